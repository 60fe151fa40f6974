// For the helpers' tests on a fake host: a program folder with the English module (its dialog
// templates, strings and menus) loaded once for the test program.
#pragma once

#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace shelltest {

class EnglishModuleEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini"}) {
            std::error_code error;
            fs::copy(fs::path(MT_PROGRAM_DIR) / name, mFolder / name, fs::copy_options::overwrite_existing, error);
        }
        platform::SetProgramFolder(mFolder.Path());
        platform::MessageBoxScript::Start();
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        ASSERT_TRUE(LoadResourceLanguage("English"));
        platform::MessageBoxScript::Stop();
    }
    void TearDown() override
    {
        FreeResourceLanguage();
        platform::SetProgramFolder("");
    }

private:
    testsupport::TempFolder mFolder;
};

inline ::testing::Environment* const gEnglishModule = ::testing::AddGlobalTestEnvironment(new EnglishModuleEnvironment);

}  // namespace shelltest
