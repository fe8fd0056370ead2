#pragma once
// Test helpers for files the test process really cannot read or write, also
// when the tests run as root (root ignores permission bits unless it gives up
// CAP_DAC_OVERRIDE and friends, which these helpers do for their lifetime on
// this thread).

#include <filesystem>
#include <fstream>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvel::testing {

// Permission bits hold for this thread while it lives, root or not.
class PermissionsHold {
public:
    PermissionsHold() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            have_caps_ = ::syscall(SYS_capset, &header_, reduced) == 0;
        }
    }
    ~PermissionsHold() { restore(); }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    void restore() {
        if (have_caps_) ::syscall(SYS_capset, &header_, saved_);
        have_caps_ = false;
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool have_caps_ = false;
};

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
    }
    ~ReadOnlyFolder() { make_writable(); }

    // True when a write into the folder is refused, as the test needs.
    bool effective() const {
        const auto probe = folder_ / ".probe";
        { std::ofstream out(probe); if (!out) return true; }
        std::filesystem::remove(probe);
        return false;
    }

    void make_writable() {
        hold_.restore();
        ::chmod(folder_.c_str(), 0755);
    }

private:
    std::filesystem::path folder_;
    PermissionsHold hold_;
};

// A file nobody may read; readable again when this ends.
class UnreadableFile {
public:
    explicit UnreadableFile(std::filesystem::path file) : file_(std::move(file)) { ::chmod(file_.c_str(), 0); }
    ~UnreadableFile() { ::chmod(file_.c_str(), 0644); }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // True when opening the file for reading is refused, as the test needs.
    bool effective() const { return !std::ifstream(file_); }

private:
    std::filesystem::path file_;
    PermissionsHold hold_;
};

}  // namespace orvel::testing
