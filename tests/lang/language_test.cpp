// The language chosen from the environment, texts with values filled in, and
// the English catalogue as the game reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/language.hpp"
#include "lang/text_format.hpp"
#include "support/spoken_language.hpp"

namespace orvel {
namespace {

// Checks three layers of the texts: choosing a language from four environment values, filling
// values into a pattern, and looking a text up in the current language. The first three tests
// compare plain values and touch no shared state. The last two read and switch the current
// language, which the whole process shares, so they count on Korean at the start. SpokenLanguage
// gives Korean back when its scope ends, and a failed switch must leave it in place.
TEST(Language, TheEnvironmentChoosesAsGettextReadsIt) {
    struct Case {
        LocaleEnvironment environment;
        Language expected;
    };
    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; empty: unset.
    const auto env = [](std::string language, std::string lc_all, std::string lc_messages, std::string lang) {
        return LocaleEnvironment{std::move(language), std::move(lc_all), std::move(lc_messages), std::move(lang)};
    };
    // The first variable that is set decides, even when its language is not offered: en_GB in
    // LC_ALL beats ko_KR in LC_MESSAGES, and "fr:ko" gives English without trying its second entry
    // or the Korean LANG.
    const Case cases[] = {
        {env("", "", "", ""), Language::en},
        {env("", "", "", "ko_KR.UTF-8"), Language::ko},
        {env("", "", "", "C.UTF-8"), Language::en},
        {env("", "", "", "de_DE.UTF-8"), Language::en},
        {env("", "", "ko_KR.UTF-8", "en_US.UTF-8"), Language::ko},
        {env("", "en_GB.UTF-8", "ko_KR.UTF-8", ""), Language::en},
        {env("ko:en", "en_US.UTF-8", "", ""), Language::ko},
        {env("fr:ko", "", "", "ko_KR.UTF-8"), Language::en},
        // LANGUAGE's first entry decides, passing over empty ones.
        {env(":ko", "", "", "en_US.UTF-8"), Language::ko},
        {env(":", "", "", "ko_KR.UTF-8"), Language::ko},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.language + "|" + c.environment.lc_all + "|" + c.environment.lc_messages + "|" +
                     c.environment.lang);
        EXPECT_EQ(environment_language(c.environment), c.expected);
    }
}

TEST(Language, NamesReadBackAndNothingElseReads) {
    for (Language language : {Language::ko, Language::en}) EXPECT_EQ(parse<Language>(to_string(language)), language);
    // Reading is exact: upper case, a trailing space or an empty text gives nullopt, not a default
    // language.
    for (const char* text : {"", "KO", "kr", "english", "ko "}) EXPECT_EQ(parse<Language>(text), std::nullopt) << text;
}

TEST(TextFormat, ValuesFillThePlaceholdersInOrderOrByNumber) {
    struct Case {
        std::string pattern;
        std::vector<std::string> values;
        std::string expected;
    };
    // Numbers in braces count from zero, so "{1} of {0}" with a and b gives "b of a". Doubled
    // braces print as one and use up no value.
    const Case cases[] = {
        {"Wave {} 시작!", {"3"}, "Wave 3 시작!"},
        {"{}/{}단계", {"2", "4"}, "2/4단계"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{{}} stays {}", {"x"}, "{} stays x"},
        // A faulty translation shows what it lacks instead of crashing.
        {"{} and {}", {"only"}, "only and {}"},
        {"{7}", {"a"}, "{7}"},
        {"{name} {", {"a"}, "{name} {"},
        {"} alone", {}, "} alone"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fill_in(c.pattern, c.values), c.expected) << c.pattern;
}

TEST(TextFormat, NumbersAndTextsGoIn) {
    EXPECT_EQ(trf("환불 +{}G", 120), "환불 +120G");
    EXPECT_EQ(trf("{}: Wave {} 준비", std::string("계속"), 26LL), "계속: Wave 26 준비");
}

TEST(Language, EnglishComesFromTheCatalogueAndKoreanIsTheTextItself) {
    EXPECT_EQ(current_language(), Language::ko);
    EXPECT_EQ(tr("골드 부족"), "골드 부족");
    {
        const SpokenLanguage english(Language::en);
        EXPECT_EQ(current_language(), Language::en);
        EXPECT_EQ(tr("명예의 전당"), "Hall of fame");
        // The pattern is looked up with its braces still in it and filled in afterwards, so one
        // catalogue entry serves every wave number.
        EXPECT_EQ(trf("Wave {} 시작!", 7), "Wave 7 begins!");
        // A text the catalogue does not know stays as it is (a player's map name).
        EXPECT_EQ(tr("내 지도"), "내 지도");
        // In gettext catalogues the header stands under the empty text, so this keeps the header
        // from being shown for an empty label.
        EXPECT_EQ(tr(""), "");
    }
    EXPECT_EQ(current_language(), Language::ko);
    EXPECT_EQ(tr("명예의 전당"), "명예의 전당");
}

TEST(Language, AFolderWithoutTheCatalogueLeavesTheTextsKorean) {
    // A refused switch reports false and keeps the old language, so the lookup below still gives
    // the Korean text.
    EXPECT_FALSE(use_language(Language::en, "/nonexistent/locale"));
    EXPECT_EQ(current_language(), Language::ko);
    EXPECT_EQ(tr("명예의 전당"), "명예의 전당");
}

}  // namespace
}  // namespace orvel
