#pragma once
// Speaks a language for one test, with the catalogues this build made;
// Korean, the texts' own language, again afterwards.

#include <gtest/gtest.h>

#include "lang/language.hpp"

namespace orvel {

class SpokenLanguage {
public:
    explicit SpokenLanguage(Language language) {
        EXPECT_TRUE(use_language(language, ORVEL_LOCALE_DIR)) << "no catalogue for " << to_string(language);
    }
    ~SpokenLanguage() { use_language(Language::ko); }
    SpokenLanguage(const SpokenLanguage&) = delete;
    SpokenLanguage& operator=(const SpokenLanguage&) = delete;
};

}  // namespace orvel
