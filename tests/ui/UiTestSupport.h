// The UI toolkit's tests: every test program that includes this header builds the global script
// conversion list on the fake fonts once, before its first test (UiFixtures.h), and frees it after
// the last.
#pragma once

#include "UiFixtures.h"

#include <gtest/gtest.h>

namespace uitest {

class ConversionListEnvironment : public ::testing::Environment {
public:
    void SetUp() override { BuildConversionList(mFonts); }
    void TearDown() override
    {
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
    }

private:
    FakeFontProvider mFonts;
};

inline ::testing::Environment* const gConversionListEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConversionListEnvironment);

}  // namespace uitest
