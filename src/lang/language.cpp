#include "lang/language.hpp"

#include <libintl.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <map>
#include <system_error>

namespace orvel {
namespace {

Language spoken = Language::ko;
std::filesystem::path catalogues_used;  // the folder last given to use_language

// Translations looked up so far: gettext's own lookup reads the environment on
// every call, and the HUD asks for the same texts every frame.
std::map<std::string, std::string, std::less<>>& looked_up() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::filesystem::path running_program_folder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// The locales in which gettext translates nothing, whatever LANGUAGE says.
constexpr std::array<std::string_view, 2> UNTRANSLATED_LOCALES{"C", "POSIX"};
// Every glibc has it, and gettext translates in it.
constexpr const char* TRANSLATING_C_LOCALE = "C.UTF-8";

// The messages' part of the locale comes from the environment, else the C
// locale that speaks UTF-8. Numbers and the rest stay "C".
void enable_message_catalogues() {
    const char* chosen = std::setlocale(LC_MESSAGES, "");
    if (chosen == nullptr || std::ranges::find(UNTRANSLATED_LOCALES, std::string_view(chosen)) != UNTRANSLATED_LOCALES.end())
        std::setlocale(LC_MESSAGES, TRANSLATING_C_LOCALE);
}

}  // namespace

LocaleEnvironment locale_environment() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

Language environment_language(const LocaleEnvironment& environment) {
    // LANGUAGE's first entry (gettext passes over empty ones), else the first set of the rest.
    std::string_view name;
    std::string_view list = environment.language;
    while (name.empty() && !list.empty()) {
        const std::size_t colon = list.find(':');
        name = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    for (const std::string* next : {&environment.lc_all, &environment.lc_messages, &environment.lang}) {
        if (!name.empty()) break;
        name = *next;
    }
    return name.starts_with("ko") ? Language::ko : Language::en;
}

std::filesystem::path locale_folder() {
    const std::filesystem::path program = running_program_folder();
    std::error_code error;
    if (std::filesystem::is_directory(program / "locale", error)) return program / "locale";
    return program.parent_path() / "share" / "locale";
}

bool use_language(Language language, const std::filesystem::path& catalogues) {
    catalogues_used = catalogues;
    looked_up().clear();
    spoken = Language::ko;
    if (language == Language::ko) return true;
    enable_message_catalogues();
    // The catalogue is chosen here, not by the player's other languages.
    setenv("LANGUAGE", std::string(to_string(language)).c_str(), 1);
    const std::string domain(TEXT_DOMAIN);
    if (bindtextdomain(domain.c_str(), catalogues.c_str()) == nullptr) return false;
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    // The empty text translates to the catalogue's header once one is open.
    const char* header = dgettext(domain.c_str(), "");
    if (header == nullptr || *header == '\0') return false;
    spoken = language;
    return true;
}

bool use_language(Language language) {
    return use_language(language, catalogues_used.empty() ? locale_folder() : catalogues_used);
}

Language current_language() { return spoken; }

std::string_view tr(std::string_view text) {
    if (spoken == Language::ko || text.empty()) return text;
    auto& texts = looked_up();
    if (const auto found = texts.find(text); found != texts.end()) return found->second;
    const std::string key(text);
    const std::string domain(TEXT_DOMAIN);
    const char* translated = dgettext(domain.c_str(), key.c_str());
    return texts.emplace(key, translated == nullptr ? key : std::string(translated)).first->second;
}

}  // namespace orvel
