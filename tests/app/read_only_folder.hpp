#pragma once
// Test helper: a folder the test process really cannot write into, also when the
// tests run as root (root ignores permission bits unless it gives up
// CAP_DAC_OVERRIDE, which this helper does for its lifetime on this thread).

#include <filesystem>
#include <fstream>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvel::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            have_caps_ = ::syscall(SYS_capset, &header_, reduced) == 0;
        }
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
        if (have_caps_) ::syscall(SYS_capset, &header_, saved_);
        have_caps_ = false;
        ::chmod(folder_.c_str(), 0755);
    }

private:
    std::filesystem::path folder_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool have_caps_ = false;
};

}  // namespace orvel::testing
