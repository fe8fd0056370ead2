#pragma once
// The language the game speaks, and its texts in it. Korean is the language
// the texts are written in; every other language's texts come from a gettext
// catalogue (po/<language>.po, installed as <locale>/<language>/LC_MESSAGES/
// orvel-defense.mo) keyed by the Korean text.
//
// A text is marked where it is written: `tr("...")` where it is shown at once,
// `N_("...")` in a table whose entries are shown later through `tr`. The
// catalogue's template is extracted from these marks (po/update), and a test
// fails when the English catalogue lacks one of them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/enum_text.hpp"
#include "lang/text_mark.hpp"

namespace orvel {

enum class Language { ko, en };

// Its code, as --lang and the settings file write it.
inline constexpr EnumText<Language, 2> LANGUAGE_TEXT{{
    {Language::ko, "ko"},
    {Language::en, "en"},
}};
constexpr const auto& enum_text(Language) { return LANGUAGE_TEXT; }

// The gettext domain: the catalogues' file name.
inline constexpr std::string_view TEXT_DOMAIN = "orvel-defense";

// The locale variables as the environment holds them (empty: unset).
struct LocaleEnvironment {
    std::string language;     // LANGUAGE, a colon-separated list
    std::string lc_all;       // LC_ALL
    std::string lc_messages;  // LC_MESSAGES
    std::string lang;         // LANG
};
LocaleEnvironment locale_environment();

// The language the environment asks for, as gettext reads it: the first of
// LANGUAGE's list, else LC_ALL, LC_MESSAGES, LANG; Korean for a name starting
// with "ko", English for every other (and for none).
Language environment_language(const LocaleEnvironment& environment);

// The catalogues' folder: `locale` beside the program in a build folder,
// else <prefix>/share/locale.
std::filesystem::path locale_folder();

// Speaks `language` from now on, with its catalogue from `catalogues`: by
// default the folder given last, else locale_folder(). False when an English
// catalogue cannot be opened there: the texts then stay Korean. Call it from
// the frame-loop thread only, before texts are shown.
bool use_language(Language language, const std::filesystem::path& catalogues);
bool use_language(Language language);

// The language spoken; Korean until use_language says otherwise.
Language current_language();

// `text` in the language spoken: the catalogue's translation, or `text`
// itself in Korean or when the catalogue has none. The view stays valid
// until the next use_language.
std::string_view tr(std::string_view text);

}  // namespace orvel
