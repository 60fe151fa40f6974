// The preference file: what a read takes from which section with its limits and defaults, the
// file a write makes, the font keys of right-to-left titles, the reference font size, and the fold
// flags and default values of the shared file.
#include "LearnerTestSupport.h"

#include "learner/LearnerProfile.h"
#include "learner/PrefsFile.h"
#include "platform/fs/FileSystem.h"
#include "platform/ini/PrivateProfile.h"

#include <string>
#include <vector>

using learner_test::ReadBytes;

namespace {

// Runs the preference reader and writer on a real file in a temporary program folder and compares
// struct fields, message boxes or the exact bytes on disk. A test puts text into Prefs.ini with
// WritePrefs, or leaves the file out, then calls File() to point mFile at the folder and reads or
// writes a LearnerPreferences. The title language and the current preferences come from mHost,
// which a test changes before the call. The last two tests call the static functions of
// LearnerProfile on the same file, passing the path in a string that the first call fills.
class PrefsFileTest : public learner_test::ProgramFolderTest {
protected:
    // These limits decide the font sizes expected below: title sizes from 8 to 24 are in range,
    // and the reference size is scaled over that same span.
    std::string MainIni() const override { return "[FontRanges]\r\nDefaultMinSize=8\r\nDefaultMaxSize=24\r\n"; }
    void SetUp() override
    {
        // The base class has to set up first, because the directories are made inside its folder.
        ProgramFolderTest::SetUp();
        std::filesystem::create_directories(mFolder / "CfgData/Default");
    }

    // The path is spelled as on disk, so checks through it do not depend on how the code under
    // test resolves case and backslashes.
    std::string PrefsPath() const { return mFolder / "CfgData/Default/Prefs.ini"; }
    void WritePrefs(const std::string& text) const { mFolder.Write("CfgData/Default/Prefs.ini", text); }
    std::string PrefsText() const { return ReadBytes(PrefsPath()); }

    // A file in "CfgData\DEFAULT\" (the folder written in another case than on disk).
    PrefsFile& File()
    {
        mFile.SetFolder(ProgramPath("CfgData\\DEFAULT\\"));
        return mFile;
    }

    LearnerPreferences ReadSection(const std::string& section)
    {
        // A fresh struct for each read keeps values of an earlier case from passing as read ones.
        // The result of Read is dropped, because it is false for the sparse files used here, which
        // have no font faces or colour scheme.
        LearnerPreferences prefs;
        LearnerPreferences::SetText(prefs.mSection, section);
        File().Read("Anna", prefs);
        return prefs;
    }

    PrefsFile mFile;
};

TEST_F(PrefsFileTest, SlowFactorsAreKeptBetweenTenAndAHundredPercentWithSeventyWhenUnset)
{
    // Stored factors are negative percentages. 0 counts as unset and gives -70; the rest are
    // limited to -100..-10, so -150 becomes -100, while -5 and even the positive 20 become -10.
    const std::vector<std::pair<int, int>> cases = {{0, -70},   {-5, -10},    {-150, -100}, {20, -10},
                                                    {-55, -55}, {-100, -100}, {-10, -10},   {-101, -100}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        WritePrefs("[DEFAULT]\r\nSlowFactor=" + std::to_string(stored) + "\r\n");
        EXPECT_EQ(ReadSection("DEFAULT").mSlowFactor, read);
    }
}

TEST_F(PrefsFileTest, WordSpacingAbove100ReadsAs40)
{
    // A value above 100 is replaced by 40, not cut to 100: 100 stays, 101 gives 40. There is no
    // lower limit, so -3 passes unchanged.
    const std::vector<std::pair<int, int>> cases = {{101, 40}, {100, 100}, {-3, -3}, {5000, 40}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        WritePrefs("[DEFAULT]\r\nWordSpacing=" + std::to_string(stored) + "\r\n");
        EXPECT_EQ(ReadSection("DEFAULT").mWordSpacing, read);
    }
}

TEST_F(PrefsFileTest, ATitleSectionWithoutKeysReadsDefaultAndShowKeyboardFromBoth)
{
    // A section holding just a comment counts as having no keys, so the values come from
    // [DEFAULT]. ShowStress=5 also shows that a flag is reduced to 0 or 1.
    WritePrefs("[ABC]\r\n; only a comment\r\n[DEFAULT]\r\nShowKeyboard=1\r\nVolume=7\r\nShowStress=5\r\n"
               "CheckwordsList=Verbs\r\n");
    LearnerPreferences prefs = ReadSection("ABC");
    EXPECT_EQ(prefs.mShowKeyboard, 1);
    EXPECT_EQ(prefs.mVolume, 7);
    EXPECT_EQ(prefs.mShowStress, 1);
    EXPECT_STREQ(prefs.mCheckwordsList, "Verbs");
    // The section asked for is remembered, not the one the values were taken from.
    EXPECT_EQ(mFile.GetSection(), "ABC");
    EXPECT_EQ(mFile.GetOwner(), "Anna");

    // A single key is enough to make [ABC] count. Its missing keys are then not filled from
    // [DEFAULT]: the keyboard flag is 0 and the list name is empty although [DEFAULT] has both.
    WritePrefs("[ABC]\r\nVolume=3\r\n[DEFAULT]\r\nShowKeyboard=1\r\nVolume=7\r\nCheckwordsList=Verbs\r\n");
    prefs = ReadSection("ABC");
    EXPECT_EQ(prefs.mShowKeyboard, 0);
    EXPECT_EQ(prefs.mVolume, 3);
    EXPECT_STREQ(prefs.mCheckwordsList, "");
}

TEST_F(PrefsFileTest, MissingKeysKeepTheirValuesOrTakeTheirDefaults)
{
    // 5 lies below the minimum of 8. It reads as the default 12 and is not raised to 8.
    WritePrefs("[DEFAULT]\r\nTitleFontSize=5\r\n");
    LearnerPreferences prefs;
    // The values set here differ from what a default would give, which separates the two kinds of
    // key: volume and colour scheme keep what the caller had, while the stress flag and the list
    // name are overwritten with 0 and an empty text.
    prefs.mVolume = 9;
    prefs.mShowStress = 1;
    prefs.mColorScheme = 4;
    LearnerPreferences::SetText(prefs.mNotesList, "stale");
    EXPECT_FALSE(File().Read("Anna", prefs)) << "faces and colour scheme are missing";
    EXPECT_EQ(prefs.mVolume, 9);
    EXPECT_EQ(prefs.mShowStress, 0);
    EXPECT_EQ(prefs.mColorScheme, 4);
    EXPECT_STREQ(prefs.mNotesList, "");
    EXPECT_EQ(prefs.mMenuLanguage, 3);
    EXPECT_EQ(prefs.mTitleFontSize, 12);
    EXPECT_EQ(prefs.mReferenceFontSize, 12);
    EXPECT_STREQ(prefs.mTitleFontFacename, "Arial");
    EXPECT_STREQ(prefs.mReferenceFontFacename, "Arial");
    // The two fold strings have different defaults: "1100" for the first, empty for the second.
    EXPECT_STREQ(prefs.mConPracFoldedness, "1100");
    EXPECT_STREQ(prefs.mListenSpeakFoldedness, "");
}

TEST_F(PrefsFileTest, ReadIsTrueOnlyWithBothFacesAndTheColourScheme)
{
    // These three keys alone make the result true; the many other keys may be missing.
    const std::string all =
        "[DEFAULT]\r\nTitleFontFacename=Noto Sans\r\nReferenceFontFacename=Arial\r\nColorScheme=2\r\n";
    WritePrefs(all);
    LearnerPreferences prefs;
    EXPECT_TRUE(File().Read("Anna", prefs));
    EXPECT_EQ(prefs.mColorScheme, 2);
    for (const char* missing : {"TitleFontFacename", "ReferenceFontFacename", "ColorScheme"}) {
        SCOPED_TRACE(missing);
        // The complete file is restored in each round, so that exactly one key is missing at a
        // time.
        WritePrefs(all);
        // A null value deletes the key, as in the Windows call of this name.
        WritePrivateProfileString("DEFAULT", missing, nullptr, PrefsPath().c_str());
        LearnerPreferences other;
        EXPECT_FALSE(File().Read("Anna", other));
    }
}

TEST_F(PrefsFileTest, AWriteMakesTheWholeFile)
{
    LearnerPreferences prefs;
    LearnerPreferences::SetText(prefs.mSection, "ABC");
    prefs.mShowKeyboard = 1;
    // A flag that is neither 0 nor 1 has to come out as 1 in the file.
    prefs.mShowStress = 7;
    prefs.mHighlightPhrase = 1;
    prefs.mPhraseInfo = 1;
    prefs.mWordMeaning = 1;
    prefs.mGrammarComments = 1;
    prefs.mSegments = 1;
    prefs.mGameSounds = 1;
    // Above the limit of 100, so the file must get 40, by the same rule as on reading.
    prefs.mWordSpacing = 120;
    prefs.mVolume = 5;
    prefs.mPlayWhenCorrect = 1;
    prefs.mSlowFactor = -70;
    prefs.mMenuLanguage = 3;
    LearnerPreferences::SetText(prefs.mResourceLanguage, "English");
    prefs.mTitleFontSize = 14;
    LearnerPreferences::SetText(prefs.mReferenceFontFacename, "Times New Roman");
    prefs.mColorScheme = 2;
    LearnerPreferences::SetText(prefs.mCheckwordsList, "Verbs");
    LearnerPreferences::SetText(prefs.mNotesList, "DEFAULT");
    LearnerPreferences::SetText(prefs.mCheckwordsListOwner, "Anna");
    LearnerPreferences::SetText(prefs.mConPracFoldedness, "1100");
    // No Prefs.ini exists at this point; the write has to create it.
    EXPECT_TRUE(File().Write(prefs));
    // The lines beginning with // are ordinary entries whose key is, for example, "// +Text+", so
    // they go through the same writing as the settings. The four font entries land in [DEFAULT]
    // although the section is ABC, which means that titles share their fonts.
    EXPECT_EQ(PrefsText(), "[ABC]\r\n"
                           "// +Text+=Preferences to show\r\n"
                           "ShowKeyboard=1\r\n"
                           "ShowStress=1\r\n"
                           "HighlightSegment=0\r\n"
                           "HighlightPhrase=1\r\n"
                           "// +Reference+=reference windows to show\r\n"
                           "PhraseInfo=1\r\n"
                           "WordMeaning=1\r\n"
                           "BaseWord=0\r\n"
                           "GrammarComments=1\r\n"
                           "Segments=1\r\n"
                           "// +Sound+= Play Sound Options\r\n"
                           "GameSounds=1\r\n"
                           "WordSpacing=40\r\n"
                           "Volume=5\r\n"
                           "PlayWhenCorrect=1\r\n"
                           "AutoPlay=0\r\n"
                           "SlowFactor=-70\r\n"
                           "// +Fonts+=Fonts and Menu Language\r\n"
                           "MenuLanguage=3\r\n"
                           "ResourceLanguage=English\r\n"
                           "// +Graphics+=Backgroung Graphics\r\n"
                           "ColorScheme=2\r\n"
                           "// +Lists+=Previous Lists\r\n"
                           "CheckwordsList=Verbs\r\n"
                           "NotesList=DEFAULT\r\n"
                           "BookmarksList=\r\n"
                           "CheckwordsListOwner=Anna\r\n"
                           "NotesListOwner=\r\n"
                           "BookmarksListOwner=\r\n"
                           "ConPracFoldedness=1100\r\n"
                           "ListenSpeakFoldedness=\r\n"
                           "[DEFAULT]\r\n"
                           "TitleFontSize=14\r\n"
                           "ReferenceFontSize=12\r\n"
                           "TitleFontFacename=Arial\r\n"
                           "ReferenceFontFacename=Times New Roman\r\n");
    // Write also corrects the struct it is given: the spacing set to 120 above is 40 afterwards.
    // Callers must expect their values to change.
    EXPECT_EQ(prefs.mWordSpacing, 40);
    EXPECT_EQ(prefs.mReferenceFontSize, 12);
    EXPECT_STREQ(prefs.mTitleFontFacename, "Arial");
}

TEST_F(PrefsFileTest, WhatIsWrittenReadsBackWhole)
{
    LearnerPreferences written;
    LearnerPreferences::SetText(written.mSection, "ABC");
    LearnerPreferences::SetText(written.mConPracFoldedness, "1010");
    // Long values check that nothing is cut on the way: 24 fold flags here, an owner name of 35
    // characters and a language name of 63 below.
    LearnerPreferences::SetText(written.mListenSpeakFoldedness, std::string(24, '0'));
    LearnerPreferences::SetText(written.mCheckwordsList, "A list name of 23 chars");
    LearnerPreferences::SetText(written.mNotesListOwner, std::string(35, 'o'));
    LearnerPreferences::SetText(written.mResourceLanguage, "Espa" + std::string(59, 'n'));
    LearnerPreferences::SetText(written.mTitleFontFacename, "Noto Sans Hebrew Condensed Bld");
    LearnerPreferences::SetText(written.mReferenceFontFacename, "DejaVu Serif");
    written.mTitleFontSize = 20;
    written.mReferenceFontSize = 16;
    written.mShowStress = 1;
    written.mHighlightSegment = 1;
    written.mSlowFactor = -40;
    written.mColorScheme = 3;
    // With the range 8 to 24, a title size of 20 scales to 20 * 13/16 = 16.25, cut to 16. That
    // equals the reference size written here, so the stored and the computed size agree.
    mHost.preferences.mTitleFontSize = 20;
    EXPECT_TRUE(File().Write(written));

    LearnerPreferences read;
    LearnerPreferences::SetText(read.mSection, "ABC");
    // True because the written file holds both font faces and the colour scheme.
    EXPECT_TRUE(File().Read("Anna", read));
    EXPECT_STREQ(read.mConPracFoldedness, "1010");
    EXPECT_STREQ(read.mListenSpeakFoldedness, written.mListenSpeakFoldedness);
    EXPECT_STREQ(read.mCheckwordsList, "A list name of 23 chars");
    EXPECT_STREQ(read.mNotesListOwner, written.mNotesListOwner);
    EXPECT_STREQ(read.mResourceLanguage, written.mResourceLanguage);
    // The code is not set by this test: Read takes it from the first three letters of the resource
    // language.
    EXPECT_STREQ(read.mLanguageCode, "Esp");
    EXPECT_STREQ(read.mTitleFontFacename, "Noto Sans Hebrew Condensed Bld");
    EXPECT_STREQ(read.mReferenceFontFacename, "DejaVu Serif");
    EXPECT_EQ(read.mTitleFontSize, 20);
    EXPECT_EQ(read.mReferenceFontSize, 16);
    EXPECT_EQ(read.mShowStress, 1);
    EXPECT_EQ(read.mHighlightSegment, 1);
    EXPECT_EQ(read.mHighlightPhrase, 0);
    EXPECT_EQ(read.mSlowFactor, -40);
    EXPECT_EQ(read.mColorScheme, 3);
}

// Arabic (8) and Hebrew (13) titles keep their sizes under keys of their own, and read them back
// from there; other titles, and right-to-left ones without their own keys, use the plain keys.
TEST_F(PrefsFileTest, FontSizesAreReadUnderTheKeysTheyAreWrittenWith)
{
    struct Case {
        int language;
        const char* titleKey;
        const char* referenceKey;
    };
    // The last two cases, another language and -1, must both use the plain keys.
    const std::vector<Case> cases = {{8, "TitleFontSizeArabic", "ReferenceFontSizeArabic"},
                                     {13, "TitleFontSizeHebrew", "ReferenceFontSizeHebrew"},
                                     {5, "TitleFontSize", "ReferenceFontSize"},
                                     {-1, "TitleFontSize", "ReferenceFontSize"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The 9s under the plain keys are decoys: for Arabic and Hebrew a read from the wrong key
        // would give something other than 22.
        WritePrefs("[DEFAULT]\r\nTitleFontSize=9\r\nReferenceFontSize=9\r\n");
        mHost.titleLanguage = c.language;
        LearnerPreferences prefs;
        prefs.mTitleFontSize = 22;
        prefs.mReferenceFontSize = 18;
        EXPECT_TRUE(File().Write(prefs));
        char value[16];
        // The key is looked up directly in the file, since a write and a read that shared the same
        // wrong key would still agree with each other.
        GetPrivateProfileString("DEFAULT", c.titleKey, "", value, sizeof value, PrefsPath().c_str());
        EXPECT_STREQ(value, "22");
        GetPrivateProfileString("DEFAULT", c.referenceKey, "", value, sizeof value, PrefsPath().c_str());
        EXPECT_STREQ(value, "18");

        LearnerPreferences read;
        // The host gets fresh preferences too, so the 22 set above cannot reach the result through
        // it.
        mHost.preferences = read;
        File().Read("Anna", read);
        EXPECT_EQ(read.mTitleFontSize, 22);
    }

    // Here the Arabic keys do not exist. 17 also differs from the 16 that scaling would give for a
    // title size of 20, so it must be the stored value.
    WritePrefs("[DEFAULT]\r\nTitleFontSize=20\r\nReferenceFontSize=17\r\n");
    mHost.titleLanguage = 8;
    LearnerPreferences fallback;
    File().Read("Anna", fallback);
    EXPECT_EQ(fallback.mTitleFontSize, 20);
    EXPECT_EQ(fallback.mReferenceFontSize, 17);
}

TEST_F(PrefsFileTest, TheReferenceSizeShrinksFromTheFullSizeToThreeQuarters)
{
    // The share falls evenly from 1 at size 8 to 3/4 at 24, and the result is cut to a whole
    // number: 16 is halfway, so 16 * 7/8 = 14. Below the range the result is held at the minimum,
    // so 6 gives 8. Above it the share goes on falling: 30 * 0.65625 = 19.69 gives 19.
    const std::vector<std::pair<int, int>> cases = {{8, 8}, {16, 14}, {24, 18}, {6, 8}, {30, 19}};
    for (const auto& [title, reference] : cases) {
        SCOPED_TRACE(title);
        mHost.preferences.mTitleFontSize = title;
        File().UpdateReferenceFontSize();
        EXPECT_EQ(mHost.preferences.mReferenceFontSize, reference);
    }
    // Equal limits leave a span of zero, which must not break the division. The result is not
    // below the given minimum, nor below 6 where that minimum is smaller, as the next two lines
    // show.
    EXPECT_EQ(LearnerPreferences::ReferenceFontSize(12, 10, 10), 10);
    EXPECT_EQ(LearnerPreferences::ReferenceFontSize(12, 3, 3), 6);
    EXPECT_EQ(LearnerPreferences::ReferenceFontSize(4, 2, 30), 6);
}

TEST_F(PrefsFileTest, AFailedWriteIsShownAndTheOtherKeysAreStillTried)
{
    // The file must exist before it can be marked read-only.
    WritePrefs("[DEFAULT]\r\n");
    ASSERT_TRUE(SetFileAttributes(PrefsPath().c_str(), FILE_ATTRIBUTE_READONLY));
    LearnerPreferences prefs;
    EXPECT_FALSE(File().Write(prefs));
    // One message per entry: 32 for the section, counting its six // lines, and 4 for the fonts. A
    // failure does not end the write.
    ASSERT_EQ(Shown().size(), 36u);
    EXPECT_EQ(Shown()[0].text,
              "An Error Occured while writing to the Ini File\nSection DEFAULT Entry // +Text+\nError #5");
    EXPECT_EQ(Shown()[0].caption, "Error");
    // The fold string is tried last, so the font entries come before it in the order of writing,
    // although a new file shows them in a later section.
    EXPECT_EQ(Shown()[35].text,
              "An Error Occured while writing to the Ini File\nSection DEFAULT Entry ListenSpeakFoldedness\nError #5");
}

TEST_F(PrefsFileTest, SoundDefaultsGoIntoTheDefaultSection)
{
    // Both sections have a volume, which shows which one is changed.
    WritePrefs("[DEFAULT]\r\nVolume=1\r\n[ABC]\r\nVolume=2\r\n");
    LearnerPreferences prefs;
    LearnerPreferences::SetText(prefs.mSection, "ABC");
    prefs.mGameSounds = 1;
    prefs.mWordSpacing = 30;
    prefs.mVolume = 8;
    prefs.mPlayWhenCorrect = 1;
    prefs.mAutoPlay = 1;
    prefs.mSlowFactor = -50;
    EXPECT_TRUE(File().WriteSoundDefaults(prefs));
    // The existing key is replaced where it stands, and new keys are added at the end of their
    // section, before [ABC]. That section stays as it was although the struct names it.
    EXPECT_EQ(PrefsText(),
              "[DEFAULT]\r\nVolume=8\r\nGameSounds=1\r\nWordSpacing=30\r\nPlayWhenCorrect=1\r\nAutoPlay=1\r\n"
              "SlowFactor=-50\r\n[ABC]\r\nVolume=2\r\n");
}

TEST_F(PrefsFileTest, FoldFlagsAreOpenUnlessTheSharedFileFoldsThem)
{
    LearnerProfile::FolderFlags flags;
    // 7 is not a possible result, so a flag that the read skipped would show up.
    flags.fill(7);
    std::string path;
    LearnerProfile::ReadFolderStatus(path, flags);
    // The empty path is filled in by the call, even though the file does not exist yet; the later
    // calls pass it back in.
    EXPECT_EQ(path, ProgramPath("CfgData\\Default\\Prefs.ini"));
    for (uint8_t flag : flags)
        EXPECT_EQ(flag, 1);

    // This key belongs to flag 22; the flags without a key must stay open.
    WritePrefs("[FolderStatus]\r\nGraffiti_Segment_Meaning=0\r\n");
    LearnerProfile::ReadFolderStatus(path, flags);
    for (std::size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(flags[i], i == 22 ? 0 : 1) << i;

    // Just the first character of a value counts: "07" is taken as 0 and folds the flag, while "2"
    // is not 0 and leaves it open.
    WritePrefs("[FolderStatus]\r\nTheater_View_Segment_Meaning=0\r\nSentence_Dictation_Segment_Meaning=07\r\n"
               "Word_Dictation_Segment=2\r\n");
    LearnerProfile::ReadFolderStatus(path, flags);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[17], 1);
    EXPECT_EQ(flags[24], 0) << "one character is read";
}

TEST_F(PrefsFileTest, ADefaultValueIsWrittenOnlyIntoASectionThatHasKeys)
{
    // [Empty] has a header but no keys and is treated like a section that does not exist: the
    // result is 0.
    WritePrefs("[FolderStatus]\r\nGraffiti_Segment_Meaning=0\r\n[Empty]\r\n");
    std::string path;
    EXPECT_EQ(LearnerProfile::WriteDefaultPrefsValue(path, "Empty", "Key", "1"), 0);
    EXPECT_EQ(LearnerProfile::WriteDefaultPrefsValue(path, "Missing", "Key", "1"), 0);
    EXPECT_NE(LearnerProfile::WriteDefaultPrefsValue(path, "FolderStatus", "Crosswords_Segment", "0"), 0);
    // The refused calls leave no trace: there is no new [Missing] section and no key under
    // [Empty].
    EXPECT_EQ(PrefsText(), "[FolderStatus]\r\nGraffiti_Segment_Meaning=0\r\nCrosswords_Segment=0\r\n[Empty]\r\n");
}

}  // namespace
