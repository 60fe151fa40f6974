// Every test program that includes this header builds the global script conversion list once,
// before its first test (see ConversionListSetup.h), and frees it after the last.
#pragma once

#include "ConversionListSetup.h"

#include <gtest/gtest.h>

namespace qvdata_test {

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

}  // namespace qvdata_test
