#include "Comunes/UWin1252.h"

#include <gtest/gtest.h>

TEST(UWin1252, IdaYVuelta)
{
    struct Caso {
        const char* Utf8;
        const char* Win1252;
    };
    const Caso casos[] = {
        {"abc", "abc"},
        {"año", "a\xF1o"},
        {"Información", "Informaci\xF3n"},
        {"€ 5", "\x80 5"},
        {"“x”", "\x93x\x94"},
        {"日本", "??"},  // outside the code page
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Utf8);
        EXPECT_EQ(Utf8AWin1252(c.Utf8), c.Win1252);
        if (std::string(c.Win1252).find('?') == std::string::npos) {
            EXPECT_EQ(Win1252AUtf8(c.Win1252), c.Utf8);
        }
    }
    EXPECT_EQ(Utf8AWin1252("\xC3"), "?");  // a cut sequence
    EXPECT_EQ(Utf8AWin1252("\xFFz"), "?z");
}
