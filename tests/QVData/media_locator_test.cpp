/*
 * Runs MediaLocator against real files in temporary folders and a real INI file, and checks where
 * it finds a title's sound, video and conversation practice files. A typical test creates one-byte
 * files, writes INI keys that point at them, calls LocateTitleMedia with the fixture's title entry
 * and record, then compares four results: the locator's own state, the record, the entry and the
 * INI keys it rewrote. Files and keys have to be in place before the locator is called. The tests
 * share process-wide state (the application globals, CurrentMediaLevel and the folder behind drive
 * E:), which the fixture sets up and puts back around each test.
 */
#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Doubles as the stem of the media file names and the start of the INI keys in "@SoundLoc":
// FRE01WF holds the sound data path, FRE01WIF the word index (.in), FRE01SF the segments (.sg) and
// FRE01SIF the segment index (.si). "@VideoLoc" and "@MediaLocation" use the bare code as their
// key.
constexpr const char* kCode = "FRE01";

// GoogleTest builds a new fixture object for each test, so folders, INI file, entry and record
// start fresh; only the globals need undoing by hand.
class MediaLocatorTest : public ::testing::Test {
protected:
    testsupport::TempFolder program;
    // Invisible to the locator until UseCd maps drive E: to it and names that drive in the INI
    // file.
    testsupport::TempFolder cd;
    // Built from program, which therefore must stay declared above it: members are initialised in
    // the order of declaration.
    std::string ini = program / "MRDT.ini";
    CTitleListItem entry;
    // LocateTitleMedia fills this through a pointer. A test that calls it twice sees the values of
    // the first call unless it clears them.
    TitleMediaPaths record;

    void SetUp() override
    {
        // At this point the INI file is the single byte "x", so it has no section yet.
        Touch(ini);
        // Installed before InitAppGlobals so that a start-up that wants to end the program shows
        // as a test failure. FAIL leaves only the lambda; the assertion on the next line is what
        // stops SetUp.
        SetAppExitHook([](int status) { FAIL() << "start-up ended with " << status; });
        ASSERT_TRUE(InitAppGlobals(program.Path() + "/"));
        SetCurrentTitleCode(kCode);
        // At level 4 sound, video and conversation practice are all looked for. MediaLevels shows
        // the narrower levels: 1 gives sound alone, 0 gives nothing.
        CurrentMediaLevel = 4;
        entry.SetTitleCode(kCode);
        // The title file itself is not created. Its path matters because conversation files are
        // looked for beside it when the sound comes from the network.
        entry.mPath = program / "FRE01.QV6";
    }
    // These settings outlive the fixture object, so anything left here would reach the next test
    // in the same process. The exit hook stays in place while the globals are freed.
    void TearDown() override
    {
        FreeAppGlobals();
        SetAppExitHook({});
        platform::SetDriveFolder('E', "");
        CurrentMediaLevel = 4;
    }

    // Makes missing parent folders first, since an output stream cannot create them. An existing
    // file is cut down to the one byte, so calling this on the INI file after Write would lose its
    // keys.
    static void Touch(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "x";
    }
    // The four files of one sound set in a folder (a path ending in "/").
    static void SoundSet(const std::string& folder, const std::string& code, const std::string& data,
                         const std::string& n)
    {
        // Only the data file's name is free; the other three come from the code and the number.
        // With "CD.SND" and "1" the set is CD.SND, FRE01.in1, FRE01.sg1 and FRE01.si1.
        Touch(folder + data);
        for (const char* kind : {".in", ".sg", ".si"})
            Touch(folder + code + kind + n);
    }
    // A missing key and an empty value both come back as "", which is how the tests check that
    // nothing was remembered.
    std::string Ini(const char* section, const std::string& key)
    {
        char buffer[4096] = {};
        GetPrivateProfileString(section, key.c_str(), "", buffer, sizeof buffer, ini.c_str());
        return buffer;
    }
    void Write(const char* section, const std::string& key, const std::string& value)
    {
        WritePrivateProfileString(section, key.c_str(), value.c_str(), ini.c_str());
    }
    // Both steps are needed: the first ties E: to the temporary folder, the second tells the
    // locator which drive is the CD. Paths found this way keep the drive's spelling, as in
    // E:\Common\FRE01.SN4, and not that of the folder behind it.
    void UseCd()
    {
        platform::SetDriveFolder('E', cd.Path() + "/");
        Write("@RegularCdDrive", "Drive", "E:");
    }
    // Takes the raw bytes rather than single keys, so that a change in any section, even an
    // unexpected one, is noticed.
    std::string IniText()
    {
        std::ifstream in(ini, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(MediaLocatorTest, SoundSetsInOrderOfPreference)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> sets;  // data file, index number
        std::vector<std::string> extra;
        std::string data;  // empty: nothing found
    };
    // The first five rows pair rivals: the title's own SN3 beats CD.SND, cd2.SND beats CD.SND, the
    // title's sn2 beats cd2.SND although both share the number 2 index files, and SN4 beats SND.
    // The sixth row lacks FRE01.si4, and three files out of four count as nothing found. The last
    // row mixes upper and lower case: the files are still found, but the path is reported in the
    // locator's own spelling, FRE01.SN3.
    const Case cases[] = {
        {{{"CD.SND", "1"}, {"FRE01.SN3", "3"}}, {}, "FRE01.SN3"},
        {{{"CD.SND", "1"}}, {}, "CD.SND"},
        {{{"cd2.SND", "2"}, {"CD.SND", "1"}}, {}, "cd2.SND"},
        {{{"FRE01.sn2", "2"}, {"cd2.SND", "2"}}, {}, "FRE01.sn2"},
        {{{"FRE01.SND", "1"}, {"FRE01.SN4", "4"}}, {}, "FRE01.SN4"},
        {{}, {"FRE01.SN4", "FRE01.in4", "FRE01.sg4"}, ""},
        {{}, {"fre01.sn3", "fre01.IN3", "FRE01.sg3", "Fre01.si3"}, "FRE01.SN3"},
    };
    // Each locator finds this complete set first. An empty path after the second search then
    // proves that a failed search clears the old result, not merely that nothing was ever set.
    const std::string complete = program / "complete/";
    SoundSet(complete, kCode, "FRE01.SN4", "4");
    int n = 0;
    for (const Case& c : cases) {
        // The counter moves on here, so the failure messages below print a number one higher than
        // the folder: the row in sets0 is reported as 1.
        const std::string folder = program / ("sets" + std::to_string(n++)) + "/";
        std::filesystem::create_directories(folder);
        for (const auto& [data, index] : c.sets)
            SoundSet(folder, kCode, data, index);
        for (const std::string& file : c.extra)
            Touch(folder + file);
        MediaLocator locator;
        ASSERT_TRUE(locator.FindSoundVariant(complete, kCode));  // a search before leaves its paths
        const bool found = locator.FindSoundVariant(folder, kCode);
        EXPECT_EQ(found, !c.data.empty()) << n;
        EXPECT_EQ(locator.SoundDataPath(), c.data.empty() ? "" : folder + c.data) << n;
        if (!found) {
            EXPECT_TRUE(locator.SegmentPath().empty()) << n;
            EXPECT_TRUE(locator.WordIndexPath().empty()) << n;
        }
    }
    MediaLocator locator;
    // Folder sets0 holds index files numbered 1 for CD.SND and 3 for FRE01.SN3. The index paths
    // must follow the data file that won, hence .in3, .sg3 and .si3.
    ASSERT_TRUE(locator.FindSoundVariant(program / "sets0/", kCode));
    EXPECT_EQ(locator.WordIndexPath(), program / "sets0/FRE01.in3");
    EXPECT_EQ(locator.SegmentPath(), program / "sets0/FRE01.sg3");
    EXPECT_EQ(locator.SegmentIndexPath(), program / "sets0/FRE01.si3");
}

TEST_F(MediaLocatorTest, VideoIndexFilesInOrderOfPreference)
{
    MediaLocator locator;
    locator.SetTitleCode(kCode);
    locator.SetVideoFolder(program / "video");  // no final separator
    // The files arrive in steps to show the ranking: SM7 wins over SU7, and SU8, added later, wins
    // over both. The second search uses the same locator, so it has to look at the folder again
    // instead of keeping its earlier answer.
    Touch(program / "video/FRE01.SU7");
    Touch(program / "video/FRE01.SM7");
    ASSERT_TRUE(locator.FindVideoIndexFile());
    // A folder given without a final separator gets a backslash, even though the files were
    // created with forward slashes. The expected string spells that out.
    EXPECT_EQ(locator.VideoIndexPath(), program / "video\\FRE01.SM7");
    Touch(program / "video/FRE01.SU8");
    ASSERT_TRUE(locator.FindVideoIndexFile());
    EXPECT_EQ(locator.VideoIndexPath(), program / "video\\FRE01.SU8");
    // This folder does not exist. The failed search must also drop the SU8 path found just before.
    locator.SetVideoFolder(program / "empty/");
    EXPECT_FALSE(locator.FindVideoIndexFile());
    EXPECT_TRUE(locator.VideoIndexPath().empty());
}

TEST_F(MediaLocatorTest, MediaLocationFolderWinsAndIsNeverWritten)
{
    const std::string media = program / "QvMedia/FRE01/";
    SoundSet(media, kCode, "FRE01.SN4", "4");
    Touch(media + "FRE01.SM7");
    // Both conversation files are present so that the order shows: .cn7 is the one reported below.
    Touch(media + "FRE01.cnv");
    Touch(media + "FRE01.cn7");
    // The value is relative to the program folder; the results below are full paths that start
    // with that folder.
    Write("@MediaLocation", kCode, "QvMedia/FRE01/");
    // Remembered paths elsewhere that are complete too.
    const std::string other = program / "other/";
    // A complete rival set. It would be good enough by itself, so finding SN4 below shows that the
    // media location comes before the remembered paths.
    SoundSet(other, kCode, "FRE01.SN3", "3");
    Write("@SoundLoc", "FRE01WF", other + "FRE01.SN3");
    Write("@SoundLoc", "FRE01SF", other + "FRE01.sg3");
    Write("@SoundLoc", "FRE01WIF", other + "FRE01.in3");
    Write("@SoundLoc", "FRE01SIF", other + "FRE01.si3");

    MediaLocator locator;
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_EQ(record.mSoundFound, 1);
    EXPECT_EQ(record.mSoundDataPath, media + "FRE01.SN4");
    EXPECT_EQ(record.mWordIndexPath, media + "FRE01.in4");
    EXPECT_EQ(record.mSegmentPath, media + "FRE01.sg4");
    EXPECT_EQ(record.mSegmentIndexPath, media + "FRE01.si4");
    EXPECT_EQ(entry.Sound, 1);
    EXPECT_EQ(entry.HasConPrac, 1);
    EXPECT_TRUE(locator.VideoFound());
    EXPECT_EQ(record.mVideoFound, 1);
    EXPECT_EQ(record.mVideoPath, media);
    EXPECT_EQ(record.mVideoFolder, media);
    EXPECT_EQ(record.mConPracFound, 1);
    EXPECT_EQ(record.mConPracPath, media + "FRE01.cn7");

    // All four remembered paths now lead to the media folder instead of the rival one, while the
    // "@MediaLocation" value keeps its relative form exactly as written.
    EXPECT_EQ(Ini("@SoundLoc", "FRE01WF"), media + "FRE01.SN4");
    EXPECT_EQ(Ini("@SoundLoc", "FRE01SF"), media + "FRE01.sg4");
    EXPECT_EQ(Ini("@SoundLoc", "FRE01WIF"), media + "FRE01.in4");
    EXPECT_EQ(Ini("@SoundLoc", "FRE01SIF"), media + "FRE01.si4");
    EXPECT_EQ(Ini("@VideoLoc", kCode), media);
    EXPECT_EQ(Ini("@MediaLocation", kCode), "QvMedia/FRE01/");
}

// The shipped main INI file names the program folder itself for the demo title.
TEST_F(MediaLocatorTest, AMediaLocationOfTheProgramFolderGivesPlainPaths)
{
    const std::string folder = program.Path() + "/";
    // Three ways to write "this folder". None of them may leave a trace in the results: the paths
    // must equal the program folder plus file name, without a "./" in the middle.
    for (const char* location : {"./", ".\\", "."}) {
        SoundSet(folder, kCode, "FRE01.SN4", "4");
        // The mixed-case extension is deliberate, as file names are matched regardless of case.
        // Only the folder ends up in mVideoPath.
        Touch(folder + "FRE01.Su8");
        Write("@MediaLocation", kCode, location);
        MediaLocator locator;
        locator.LocateTitleMedia(&entry, &record);
        EXPECT_EQ(record.mSoundDataPath, folder + "FRE01.SN4") << location;
        EXPECT_EQ(record.mVideoPath, folder) << location;
        EXPECT_EQ(Ini("@SoundLoc", "FRE01WF"), folder + "FRE01.SN4") << location;
        EXPECT_EQ(Ini("@VideoLoc", kCode), folder) << location;
    }
}

TEST_F(MediaLocatorTest, RememberedSoundAndVideoBesideIt)
{
    const std::string folder = program / "remembered/";
    SoundSet(folder, kCode, "CD.SND", "1");
    Touch(folder + "FRE01.SMU");
    // All four keys lead to existing files, so the remembered set is complete and is used as it
    // stands, including a data file not named after the title.
    Write("@SoundLoc", "FRE01WF", folder + "CD.SND");
    Write("@SoundLoc", "FRE01SF", folder + "FRE01.sg1");
    Write("@SoundLoc", "FRE01WIF", folder + "FRE01.in1");
    Write("@SoundLoc", "FRE01SIF", folder + "FRE01.si1");
    // A marker value: it shows that a video found beside the sound fills mVideoPath without
    // touching mVideoFolder, whereas a media location fills both.
    record.mVideoFolder = "kept";

    MediaLocator locator;
    locator.SetTitleCode(kCode);
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_EQ(locator.SoundMode(), 1);
    EXPECT_EQ(record.mSoundDataPath, folder + "CD.SND");
    // The video is found in the sound data file's folder; the record's video folder stays.
    EXPECT_TRUE(locator.VideoFound());
    EXPECT_EQ(locator.VideoIndexPath(), folder + "FRE01.SMU");
    EXPECT_EQ(record.mVideoPath, folder);
    EXPECT_EQ(record.mVideoFolder, "kept");
    EXPECT_EQ(record.mConPracFound, 0);
}

TEST_F(MediaLocatorTest, IncompleteRememberedSoundFallsBackToTheCd)
{
    UseCd();
    SoundSet(cd / "Common/", kCode, "FRE01.SN4", "4");
    // Only two of the four keys are written, and they name a folder that does not exist, so the
    // remembered set cannot be used.
    Write("@SoundLoc", "FRE01WF", "/nowhere/FRE01.SN4");
    Write("@SoundLoc", "FRE01SF", "/nowhere/FRE01.sg4");
    MediaLocator locator;
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_EQ(record.mSoundDataPath, "E:\\Common\\FRE01.SN4");
    // This key was never written by the test. Its value shows that a set found on the CD is
    // remembered for the next time.
    EXPECT_EQ(Ini("@SoundLoc", "FRE01SIF"), "E:\\Common\\FRE01.si4");
}

TEST_F(MediaLocatorTest, NetworkSoundWithoutWebClientGivesModeThreeAndTriesTheCd)
{
    // The mark stands in place of a path, and the data and segment keys are enough to carry it.
    Write("@SoundLoc", "FRE01WF", "-NetFile");
    Write("@SoundLoc", "FRE01SF", "-NetFile");
    {
        // No web client window is given and no CD is mapped yet, so nothing is found; mode 3 still
        // records that the title asks for network sound.
        MediaLocator locator;
        locator.LocateTitleMedia(&entry, &record);
        EXPECT_FALSE(locator.SoundFound());
        EXPECT_EQ(locator.SoundMode(), 3);
        EXPECT_EQ(record.mSoundFound, 0);
    }
    UseCd();
    SoundSet(cd / "Common/", kCode, "FRE01.SN3", "3");
    {
        MediaLocator locator;
        locator.LocateTitleMedia(&entry, &record);
        // With the CD in place the sound is found there, but the mode stays 3 and does not become
        // the 1 of ordinary local files.
        EXPECT_TRUE(locator.SoundFound());
        EXPECT_EQ(locator.SoundMode(), 3);
        EXPECT_EQ(record.mSoundDataPath, "E:\\Common\\FRE01.SN3");
    }
    // A set found on the CD is stored in these keys, so the marks have to be written again before
    // the next case.
    Write("@SoundLoc", "FRE01WF", "-NetFile");
    Write("@SoundLoc", "FRE01SF", "-NetFile");
    // The locator only needs a pointer to a window object here; no window is created for it. With
    // it the network sound counts as found, in mode 2, although the CD set is still available.
    CWnd webClient;
    MediaLocator locator(&webClient);
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_EQ(locator.SoundMode(), 2);
    EXPECT_EQ(record.mSoundDataPath, "-NetFile");
}

TEST_F(MediaLocatorTest, NothingFoundLeavesTheRecordAlone)
{
    // Without a "Drive" key the CD folder is no folder at all.
    record.mSoundDataPath = "previous";
    record.mVideoPath = "previous video";
    // Unlike the two paths above, this flag does not survive an empty search: it goes in as 1 and
    // must come out as 0.
    record.mConPracFound = 1;
    MediaLocator locator;
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_FALSE(locator.SoundFound());
    EXPECT_FALSE(locator.VideoFound());
    EXPECT_EQ(record.mSoundDataPath, "previous");
    EXPECT_EQ(record.mVideoPath, "previous video");
    EXPECT_EQ(record.mConPracFound, 0);
    EXPECT_EQ(Ini("@SoundLoc", "FRE01WF"), "");
    EXPECT_EQ(Ini("@VideoLoc", kCode), "");
}

TEST_F(MediaLocatorTest, MediaLevels)
{
    const std::string media = program / "QvMedia/FRE01/";
    SoundSet(media, kCode, "FRE01.SN4", "4");
    Touch(media + "FRE01.SM7");
    Touch(media + "FRE01.cn7");
    Write("@MediaLocation", kCode, "QvMedia/FRE01/");
    // The value 7 is neither of the flag values 0 and 1, so it remains visible only if the search
    // does not write the field at all.
    record.mVideoFound = 7;
    record.mConPracFound = 7;

    CurrentMediaLevel = 1;
    MediaLocator soundOnly;
    soundOnly.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(soundOnly.SoundFound());
    EXPECT_EQ(record.mVideoFound, 7);
    EXPECT_EQ(record.mConPracFound, 7);
    EXPECT_EQ(Ini("@VideoLoc", kCode), "");

    // The first search left mSoundFound at 1; without clearing it, the check for 0 below could not
    // tell the two searches apart.
    record.Clear();
    CurrentMediaLevel = 0;
    MediaLocator none;
    none.LocateTitleMedia(&entry, &record);
    EXPECT_FALSE(none.SoundFound());
    EXPECT_EQ(record.mSoundFound, 0);
    // Even at level 0, where no file is looked for, the locator takes over the title entry.
    EXPECT_EQ(&entry, none.TitleEntry());
}

TEST_F(MediaLocatorTest, LongTitleCodesAreUsedWhole)
{
    // Forty letters, long enough to reveal a cut. If the code were shortened to 31 letters, the
    // remembered path would turn up under the shorter key, which the last check expects to be
    // empty.
    const std::string code(40, 'L');
    entry.SetTitleCode(code);
    const std::string media = program / "long/";
    SoundSet(media, code, code + ".SN4", "4");
    Write("@MediaLocation", code, "long/");
    MediaLocator locator;
    locator.SetTitleCode(code);
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_EQ(record.mSoundDataPath, media + code + ".SN4");
    EXPECT_EQ(Ini("@SoundLoc", code + "WF"), media + code + ".SN4");
    EXPECT_EQ(Ini("@SoundLoc", code.substr(0, 31) + "WF"), "");
}

TEST_F(MediaLocatorTest, UnsafeTitleCodesFindAndWriteNothing)
{
    // Sound files one folder up, reachable only through "..".
    SoundSet(program / "sub/", "X", "X.SN4", "4");
    Touch(program / "sub/X.cn7");
    // The code ".." has a media location of its own here, so it must be refused for what it is and
    // not because its key is missing.
    Write("@MediaLocation", "..", "sub/");
    // Taken after the last Write and before the first search, so every later difference would come
    // from the locator.
    const std::string before = IniText();
    // The codes hold a path separator, a bracket, a line break or a colon, or consist of dots
    // alone. Put into a path they could lead to another folder, and a line break would split an
    // INI line in two.
    for (const char* code : {"../sub/X", "..\\sub\\X", "A]B", "A\nB", "C:X", "..", "."}) {
        MediaLocator locator;
        EXPECT_FALSE(locator.FindSoundVariant(program / "deeper/", code)) << code;
        EXPECT_FALSE(locator.FindConPracVariant(program / "deeper/", code)) << code;
        locator.SetTitleCode(code);
        locator.LocateTitleMedia(&entry, &record);
        EXPECT_FALSE(locator.SoundFound()) << code;
        // With an ordinary code these two calls write to the INI file, as other tests here show.
        // They are made so that the comparison after the loop covers the direct writers as well as
        // the searches.
        locator.SetVideoPath(program.Path() + "/");
        locator.SetNetworkMedia(&entry);
    }
    EXPECT_EQ(IniText(), before);
    EXPECT_EQ(record.mSoundFound, 0);
}

TEST_F(MediaLocatorTest, VideoFoldersAreRememberedWhole)
{
    const std::string videos = program / "Videos";
    Touch(videos + "/FRE01.SU7");
    MediaLocator locator;
    locator.SetTitleCode(kCode);
    // A backslash is added only when the folder has no final separator; the second call ends in
    // "/" and is stored unchanged.
    locator.SetVideoPath(videos);
    EXPECT_EQ(Ini("@VideoLoc", kCode), videos + "\\");
    locator.SetVideoPath(videos + "/");
    EXPECT_EQ(Ini("@VideoLoc", kCode), videos + "/");

    // A new locator without a title code of its own: it takes the code from the entry and reads
    // the folder back from the INI file. A remembered folder fills both video fields.
    MediaLocator again;
    again.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(again.VideoFound());
    EXPECT_EQ(record.mVideoPath, videos + "/");
    EXPECT_EQ(record.mVideoFolder, videos + "/");

    // The mark is not a folder, so it must be stored without a separator.
    locator.SetVideoPath("-NetFile");
    EXPECT_EQ(Ini("@VideoLoc", kCode), "-NetFile");
}

TEST_F(MediaLocatorTest, NetworkVideoIsLookedForInTheProgramFolder)
{
    Write("@VideoLoc", kCode, "-NetFile");
    Touch(program / "FRE01.SMM");
    MediaLocator locator;
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_TRUE(locator.VideoFound());
    // The two video fields part ways here: mVideoPath keeps the mark while mVideoFolder names the
    // folder where FRE01.SMM was found. The INI value stays the mark, so the program folder is not
    // remembered in its place.
    EXPECT_EQ(record.mVideoPath, "-NetFile");
    EXPECT_EQ(record.mVideoFolder, program.Path() + "/");
    EXPECT_EQ(Ini("@VideoLoc", kCode), "-NetFile");
}

TEST_F(MediaLocatorTest, NetworkMediaAndTakingTheRecord)
{
    CWnd webClient;
    MediaLocator locator(&webClient);
    locator.SetNetworkMedia(&entry);
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_TRUE(locator.VideoFound());
    for (const char* key : {"FRE01WF", "FRE01SF", "FRE01WIF", "FRE01SIF"})
        EXPECT_EQ(Ini("@SoundLoc", key), "-NetFile");
    EXPECT_EQ(Ini("@VideoLoc", kCode), "-NetFile");
    EXPECT_TRUE(locator.CheckSound());
    EXPECT_EQ(locator.SoundMode(), 2);

    // Nothing in the test creates /d/ or /v/. Taking over a record copies its paths and remembers
    // them without asking whether the files exist; CheckSound does ask, which is why it then
    // answers false with mode 0.
    TitleMediaPaths chosen;
    chosen.mSoundFound = 1;
    chosen.mSoundDataPath = "/d/CD.SND";
    chosen.mWordIndexPath = "/d/FRE01.in1";
    chosen.mSegmentPath = "/d/FRE01.sg1";
    chosen.mSegmentIndexPath = "/d/FRE01.si1";
    chosen.mVideoFound = 1;
    chosen.mVideoPath = "/v/";
    locator.TakeSoundFiles(&entry, &chosen);
    locator.TakeVideoFile(&entry, &chosen);
    EXPECT_EQ(locator.SegmentIndexPath(), "/d/FRE01.si1");
    EXPECT_EQ(Ini("@SoundLoc", "FRE01WF"), "/d/CD.SND");
    EXPECT_EQ(Ini("@SoundLoc", "FRE01SF"), "/d/FRE01.sg1");
    EXPECT_EQ(Ini("@VideoLoc", kCode), "/v/");
    EXPECT_FALSE(locator.CheckSound());
    EXPECT_EQ(locator.SoundMode(), 0);
}

TEST_F(MediaLocatorTest, LocateMediaMessage)
{
    const std::string media = program / "QvMedia/FRE01/";
    SoundSet(media, kCode, "FRE01.SN4", "4");
    Write("@MediaLocation", kCode, "QvMedia/FRE01/");
    auto* locator = new MediaLocator;
    ASSERT_TRUE(locator->CreateLocatorWindow());
    const HWND hwnd = locator->GetSafeHwnd();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // The message answers 0 as long as nothing has been located, and 1 afterwards.
    EXPECT_EQ(SendMessage(hwnd, WM_LOCATE_MEDIA, 0, 0), 0);
    locator->LocateTitleMedia(&entry, &record);
    EXPECT_EQ(SendMessage(hwnd, WM_LOCATE_MEDIA, 0, 0), 1);
    EXPECT_EQ(locator->SoundMode(), 1);
    // Removing one file of the four turns the answer back to 0, so the files are checked anew for
    // each message and the earlier result is not reused.
    std::filesystem::remove(media + "FRE01.si4");
    EXPECT_EQ(SendMessage(hwnd, WM_LOCATE_MEDIA, 0, 0), 0);
    EXPECT_EQ(locator->SoundMode(), 0);
    // The window goes before the object that it belongs to.
    locator->DestroyWindow();
    delete locator;
}

TEST_F(MediaLocatorTest, ConversationPracticeFiles)
{
    const std::string sound = program / "sound/";
    SoundSet(sound, kCode, "FRE01.SN4", "4");
    Touch(sound + "FRE01.cnv");
    // Only the sound path is filled in, as the search beside the sound needs no more than its
    // folder.
    TitleMediaPaths found;
    found.mSoundDataPath = sound + "FRE01.SN4";
    // The locator's own paths from earlier searches; the conversation file has gone since.
    const std::string other = program / "other/";
    SoundSet(other, kCode, "FRE01.SN3", "3");
    Touch(other + "FRE01.cn7");
    MediaLocator locator;
    ASSERT_TRUE(locator.FindSoundVariant(other, kCode));
    ASSERT_TRUE(locator.FindConPracVariant(other, kCode));
    std::filesystem::remove(other + "FRE01.cn7");
    const std::string kept = other + "FRE01.cn7";
    // Looks beside the sound of the given record, not beside the locator's own, and puts the
    // answer in the entry. The locator's paths into the other folder must stay, even though that
    // conversation file is gone.
    EXPECT_TRUE(locator.FindConPracBesideSound(kCode, &found, &entry));
    EXPECT_EQ(entry.HasConPrac, 1);
    EXPECT_EQ(locator.ConPracPath(), kept);
    EXPECT_EQ(locator.SoundDataPath(), other + "FRE01.SN3");
    found.mSoundDataPath = program / "elsewhere/FRE01.SN4";
    locator.FindConPracBesideSound(kCode, &found, &entry);
    EXPECT_EQ(entry.HasConPrac, 0);

    // The title path's name with ".cn7", then ".cnv", in its folder.
    EXPECT_FALSE(locator.FindConPracFile(program / "nowhere/FRE01.QV6"));
    EXPECT_EQ(locator.ConPracPath(), kept);
    EXPECT_TRUE(locator.FindConPracFile(sound + "FRE01.QV6"));
    EXPECT_EQ(locator.ConPracPath(), sound + "FRE01.cnv");
    // An existing conversation path is enough.
    EXPECT_TRUE(locator.FindConPracFile(program / "nowhere/FRE01.QV6"));

    locator.TakeSoundFiles(&entry, &record);  // the record the locator fills
    EXPECT_TRUE(locator.CheckConPracFile());
    EXPECT_EQ(record.mConPracFound, 1);
    EXPECT_EQ(record.mConPracPath, sound + "FRE01.cnv");
    // A new locator has neither a conversation path nor a record to fill, and must answer false.
    EXPECT_FALSE(MediaLocator().CheckConPracFile());
}

TEST_F(MediaLocatorTest, NetworkSoundLooksForConversationBesideTheTitle)
{
    // Lies beside the title path that SetUp put into the entry. Network sound has no folder of its
    // own to search.
    Touch(program / "FRE01.cn7");
    Write("@SoundLoc", "FRE01WF", "-NetFile");
    Write("@SoundLoc", "FRE01SF", "-NetFile");
    CWnd webClient;
    MediaLocator locator(&webClient);
    locator.LocateTitleMedia(&entry, &record);
    EXPECT_EQ(record.mConPracFound, 1);
    EXPECT_EQ(record.mConPracPath, program / "FRE01.cn7");
}

TEST_F(MediaLocatorTest, TryingOneFolder)
{
    const std::string folder = program / "try";
    SoundSet(folder + "/", kCode, "FRE01.SN3", "3");
    MediaLocator locator;
    // The folder does not exist. After the failure Sound is -1, and the successful try below turns
    // it into 1.
    EXPECT_FALSE(locator.TrySoundFolder(kCode, program / "empty", &entry, &record));
    EXPECT_EQ(entry.HasConPrac, 0);
    EXPECT_EQ(entry.Sound, -1);
    EXPECT_TRUE(locator.TrySoundFolder(kCode, folder, &entry, &record));
    EXPECT_TRUE(locator.SoundFound());
    EXPECT_EQ(entry.Sound, 1);
    EXPECT_EQ(record.mSoundFound, 1);
    // The folder was passed without a final separator, so the backslash also appears in the record
    // and in the remembered path.
    EXPECT_EQ(record.mSoundDataPath, folder + "\\FRE01.SN3");
    EXPECT_EQ(Ini("@SoundLoc", "FRE01WIF"), folder + "\\FRE01.in3");
}

TEST(TitleMediaPathsTest, ClearKeepsTheVideoFolder)
{
    TitleMediaPaths record;
    // Each flag and string first gets a value that differs from its cleared state, so a field that
    // Clear misses would show up. The video folder is the one that must survive.
    record.mLocated = record.mSoundFound = record.mVideoFound = record.mConPracFound = record.mDialogMode = 1;
    record.mSoundDataPath = record.mWordIndexPath = record.mSegmentPath = record.mSegmentIndexPath = "s";
    record.mConPracPath = record.mVideoPath = "v";
    record.mVideoFolder = "folder";
    record.Clear();
    EXPECT_EQ(record.mLocated + record.mSoundFound + record.mVideoFound + record.mConPracFound + record.mDialogMode, 0);
    EXPECT_TRUE(record.mSoundDataPath.empty() && record.mWordIndexPath.empty() && record.mSegmentPath.empty() &&
                record.mSegmentIndexPath.empty() && record.mConPracPath.empty() && record.mVideoPath.empty());
    EXPECT_EQ(record.mVideoFolder, "folder");
}

}  // namespace
