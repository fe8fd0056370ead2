// K turns the game's language between Korean and English, at once and for
// the next start; the window's title follows.

#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.hpp"
#include "app/app_tables.hpp"
#include "app/settings.hpp"
#include "support/spoken_language.hpp"
#include "view/hud_layout.hpp"

namespace orvel {
namespace {

// A K press or a starting App can change the language, and the language outlives the App that set
// it. So each test begins by settling it and ends by putting Korean back.
class LanguageSwitch : public testing::AppFixture {
protected:
    void SetUp() override {
        // The catalogues of this build, found again by K.
        { const SpokenLanguage korean(Language::ko); }
        AppFixture::SetUp();
    }
    // Without this, a test that ends in English would hand that language to whichever test runs
    // next in the process.
    void TearDown() override { use_language(Language::ko); }
    std::string title() const { return SDL_GetWindowTitle(app->sdl_window()); }
};

TEST_F(LanguageSwitch, KTurnsToEnglishAndBackAndTheSettingsKeepIt) {
    EXPECT_EQ(title(), CAPTION);
    press(SDLK_k);
    EXPECT_EQ(current_language(), Language::en);
    EXPECT_EQ(toast(), "Language: English");
    EXPECT_EQ(title(), tr(CAPTION));
    // Guards the comparison above: if tr gave the caption back untranslated, both sides would be
    // the same Korean text and still match.
    EXPECT_EQ(title().find("가온"), std::string::npos);
    EXPECT_EQ(read_settings(settings_path(folder.path())).settings.language, Language::en);
    EXPECT_EQ(status_difficulty_text(Difficulty::normal, true), "Level: Normal [D]");

    press(SDLK_k);
    EXPECT_EQ(current_language(), Language::ko);
    EXPECT_EQ(toast(), "언어: 한국어");
    EXPECT_EQ(title(), CAPTION);
    EXPECT_EQ(read_settings(settings_path(folder.path())).settings.language, Language::ko);
}

TEST_F(LanguageSwitch, ALanguageChosenOnTheCommandLineIsKeptForTheNextStart) {
    // Destroys the fixture's App, unlike app->reset(), which starts a new game in it. The folder
    // is free before a second App opens on it.
    app.reset();
    app = std::make_unique<App>(folder.path(), std::nullopt, std::filesystem::path{}, std::filesystem::path{}, true,
                                std::nullopt, Language::en);
    app->finish_writes();
    EXPECT_EQ(read_settings(settings_path(folder.path())).settings.language, Language::en);
}

}  // namespace
}  // namespace orvel
