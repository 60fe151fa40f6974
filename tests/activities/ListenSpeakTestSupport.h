// What the listen-and-speak screen's tests share: the program folder made from the built one (the
// English module, the main INI file, the fonts file and the pictures) for the whole test program,
// the module's strings by number, and writer-made titles.
#pragma once

#include "platform/ini/PrivateProfile.h"

#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/resource/Resources.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace listenspeaktest {

class ProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path program = MT_PROGRAM_DIR;
        for (const char* name : {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "KestrelBitmaps",
                                 "CfgData", "QVStyleSheet.ini"}) {
            std::error_code error;
            fs::copy(program / name, mFolder / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     error);
        }
        // The introductions stay closed unless a test opens them: they would open over every screen.
        WritePrivateProfileString("ShowPopup", nullptr, nullptr, (mFolder / "MRDT.ini").c_str());
        platform::SetProgramFolder(mFolder.Path());
        platform::MessageBoxScript::Start();
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        ASSERT_TRUE(LoadResourceLanguage("English"));
        platform::MessageBoxScript::Stop();
    }
    void TearDown() override
    {
        FreeAppGlobals();
        platform::SetProgramFolder("");
    }

private:
    testsupport::TempFolder mFolder;
};

inline ::testing::Environment* const gProgramEnvironment = ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

inline std::string StringOf(UINT id) { return platform::FindString(AfxGetResourceHandle(), id).value_or("?"); }

// A title description of `segments` segments of one word each ("w0", "w1", ...), each with its
// translation ("s0", ...).
inline std::string NumberedTitle(int segments)
{
    std::string text = "version 3\nlanguage \"French\"\ntarget \"English\"\n";
    for (int i = 0; i < segments; ++i)
        text += "segment \"s" + std::to_string(i) + "\"\nword \"w" + std::to_string(i) + "\" meaning \"m" +
                std::to_string(i) + "\"\n";
    return text;
}

}  // namespace listenspeaktest
