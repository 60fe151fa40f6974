// The title selection tests: one program folder for the run (the built English module, the INI
// files and pictures, copied into a temp folder), the conversion list on the fake fixed-advance
// fonts, the font manager and colour scheme 0; catalogue entries made from a few fields; and a
// stand-in for the web client's language-pair names.
#pragma once

#include "platform/ini/PrivateProfile.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "screens/LanguagePairNames.h"
#include "shell/ColorScheme.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tests/support/TempFolder.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace titleseltest {

class TitleSelEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path program = MT_PROGRAM_DIR;
        for (const char* name :
             {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "KestrelBitmaps", "CfgData"}) {
            std::error_code error;
            fs::copy(program / name, mFolder / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     error);
        }
        // The introductions stay closed unless a test opens them: they would open over every screen.
        WritePrivateProfileString("ShowPopup", nullptr, nullptr, (mFolder / "MRDT.ini").c_str());
        qvdata_test::BuildConversionList(mFonts, 15);
        platform::SetProgramFolder(mFolder.Path());
        platform::MessageBoxScript::Start();
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        InstallFontManager();
        ASSERT_TRUE(LoadResourceLanguage("English"));
        ASSERT_TRUE(CreateColorScheme(0));
        platform::MessageBoxScript::Stop();
    }
    void TearDown() override
    {
        FreeColorScheme();
        FreeResourceLanguage();
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
        platform::SetProgramFolder("");
    }

private:
    testsupport::TempFolder mFolder;
    FakeFontProvider mFonts;
};

inline TitleSelEnvironment* const gEnvironment =
    static_cast<TitleSelEnvironment*>(::testing::AddGlobalTestEnvironment(new TitleSelEnvironment));

// A catalogue entry: its code, row text and languages.
inline CTitleListItem* MakeEntry(const std::string& code, const std::u16string& name, int language = 4, int target = 3)
{
    auto* entry = new CTitleListItem;
    entry->SetTitleCode(code);
    entry->mName = UnicodeString(name.c_str());
    entry->mSecondName = UnicodeString(name.c_str());
    entry->TitleLanguage = language;
    entry->TargetLanguage = target;
    entry->mPath = code + ".QV6";
    return entry;
}

// The web client's names of language pairs: user classes first, else descriptions.
class FakePairNames : public LanguagePairNames {
public:
    std::map<std::string, std::u16string> classes;
    std::map<std::string, std::u16string> descriptions;

    bool FindUserClassName(std::string_view code, UnicodeString& name) override
    {
        const auto found = classes.find(std::string(code));
        if (found == classes.end())
            return false;
        name = UnicodeString(found->second.c_str());
        return true;
    }
    bool GetLanguagePairDescription(std::string_view code, UnicodeString& name) const override
    {
        const auto found = descriptions.find(std::string(code));
        name = UnicodeString(found == descriptions.end() ? u"" : found->second.c_str());
        return true;
    }
};

}  // namespace titleseltest
