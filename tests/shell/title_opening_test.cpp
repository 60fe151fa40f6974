// The title open's state and its own steps on a fake host, without a frame: the first screen by
// the entry's letter, the media prompt and its retry, the video control's media level and the
// movie the search found, the network title's media, the open's record in the main INI file, the
// caption and the title selection's page on the way back.
#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/IniFile.h"
#include "messages/VideoMessages.h"
#include "shell/FrameServices.h"
#include "shell/MediaPrompt.h"
#include "shell/TitleOpening.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"
#include "tests/support/RecordingWnd.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The frame's side: a video control that records what it is sent.
class FakeHost : public TitleOpeningHost {
public:
    testsupport::RecordingWnd video;
    bool hasVideo = true;
    bool webOpen = false;
    bool videoNow = false;
    int handedOver = 0;

    HWND GetVideoControl() const override { return hasVideo ? video.m_hWnd : HWND(); }
    bool IsWebSessionOpen() const override { return webOpen; }
    void HandSharedWindowsToScreens() override { ++handedOver; }
    bool IsVideoAvailableNow() override { return videoNow; }
};

// A media prompt that answers as told and counts its runs.
class FakePrompt : public MediaPrompt {
public:
    int answer = 0;
    bool declined = false;
    int runs = 0;

    int LocateTitleMedia(int) override
    {
        ++runs;
        return answer;
    }
    bool DeclinedAskingAgain() const override { return declined; }
};

class TitleOpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.Write("MRDT.ini", "[@FE01DEMO]\nTitleType=2\n");
        ASSERT_TRUE(InitAppGlobals(folder.Path()));
        host.video.watched = {WM_VIDEO_SET_MEDIA_LEVEL, WM_VIDEO_SELECT_SOURCE, WM_VIDEO_OPEN_MOVIE, WM_VIDEO_IS_OPEN};
        // The level's movie kinds and the movie's path live only as long as the message.
        host.video.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message == WM_VIDEO_SET_MEDIA_LEVEL) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(lParam);
                kinds = {bytes[0], bytes[1], bytes[2]};
            } else if (message == WM_VIDEO_OPEN_MOVIE) {
                movie = reinterpret_cast<const char*>(lParam);
            }
        };
        ASSERT_TRUE(host.video.CreateEx(0, nullptr, "video", WS_OVERLAPPED, CRect(0, 0, 320, 240), HWND(), 0));
        opening.Entry().SetTitleCode("FE01DEMO");
        opening.SetMediaPrompt(&prompt);
    }
    void TearDown() override
    {
        opening.DestroyMediaRecords();
        host.video.DestroyWindow();
        SetEditionCode(1000);
        CurrentMediaLevel = 4;
    }
    // The wParam of each message `message` the video control received.
    std::vector<WPARAM> Sent(UINT message) const
    {
        std::vector<WPARAM> values;
        for (const testsupport::Sent& sent : host.video.Received())
            if (sent.message == message)
                values.push_back(sent.wParam);
        return values;
    }

    testsupport::TempFolder folder;
    FakeHost host;
    FakePrompt prompt;
    TitleSession session;
    TitleOpening opening{host, session};
    std::array<unsigned char, 3> kinds{};
    std::string movie;
};

struct UseViewCase {
    uint8_t letter;
    bool video;
    int expected;
};

class FirstScreen : public ::testing::TestWithParam<UseViewCase> {};

TEST_P(FirstScreen, FollowsTheUseViewLetter)
{
    const UseViewCase& c = GetParam();
    EXPECT_EQ(TitleOpening::FirstViewForUseView(c.letter, c.video), c.expected) << int(c.letter);
}

// A letter of no screen opens as an entry without a letter: the title never opens on no screen.
INSTANTIATE_TEST_SUITE_P(Letters, FirstScreen,
                         ::testing::Values(UseViewCase{'Z', false, VIEW_ZOOM}, UseViewCase{'Z', true, VIEW_ZOOM},
                                           UseViewCase{0, true, VIEW_THEATER}, UseViewCase{0, false, VIEW_READING},
                                           UseViewCase{200, true, VIEW_THEATER}, UseViewCase{'B', false, VIEW_THEATER},
                                           UseViewCase{'C', false, VIEW_CONVERSATION},
                                           UseViewCase{'G', false, VIEW_GAME}, UseViewCase{'L', false, VIEW_EXERCISES},
                                           UseViewCase{'S', false, VIEW_LISTEN_SPEAK},
                                           UseViewCase{'T', false, VIEW_TEXT}, UseViewCase{'V', true, VIEW_READING},
                                           UseViewCase{'5', false, VIEW_READING},
                                           UseViewCase{'X', true, VIEW_THEATER}));

TEST_F(TitleOpeningTest, TheCommandLineLetterChoosesTheFirstScreenOnce)
{
    opening.Entry().UseView = 'T';
    opening.SetCommandLineUseView('G');
    EXPECT_EQ(opening.TakeFirstView(false), VIEW_GAME);
    EXPECT_EQ(opening.TakeFirstView(false), VIEW_TEXT);
}

TEST_F(TitleOpeningTest, TheMissingMediaPromptRunsOnlyWithoutSoundAtALevelAboveNothing)
{
    struct Case {
        bool sound;
        int level;
        int runs;
    };
    for (const Case& c : {Case{true, 4, 0}, Case{false, 0, 0}, Case{false, 4, 1}}) {
        prompt.runs = 0;
        EXPECT_TRUE(opening.PromptForMissingMedia(c.sound, c.level, true));
        EXPECT_EQ(prompt.runs, c.runs) << c.sound << " " << c.level;
    }
    opening.SetMediaPrompt(nullptr);
    EXPECT_TRUE(opening.PromptForMissingMedia(false, 4, true));
    EXPECT_EQ(opening.LocateMedia(0), 0);
}

TEST_F(TitleOpeningTest, ACancelledPromptIsSkippedOnceWhenAskedTo)
{
    prompt.answer = MediaPrompt::kCancelled;
    EXPECT_FALSE(opening.PromptForMissingMedia(false, 4, true));
    EXPECT_TRUE(opening.PromptForMissingMedia(false, 4, true));
    EXPECT_EQ(prompt.runs, 1);
    // The skip is used up: the next open asks again.
    EXPECT_FALSE(opening.PromptForMissingMedia(false, 4, false));
    EXPECT_EQ(prompt.runs, 2);
    // Without the skip a cancelled prompt comes back at the next open.
    EXPECT_FALSE(opening.PromptForMissingMedia(false, 4, false));
    EXPECT_EQ(prompt.runs, 3);
}

TEST_F(TitleOpeningTest, DecliningToBeAskedAgainHoldsUntilTheNextOpenUnlessVideoIsThere)
{
    prompt.declined = true;
    host.videoNow = true;
    opening.PromptForMedia();
    EXPECT_FALSE(opening.IsMediaPromptDeclined());
    host.videoNow = false;
    opening.PromptForMedia();
    EXPECT_TRUE(opening.IsMediaPromptDeclined());
    opening.NoteSoundDialogShown();
    opening.BeginOpen();
    EXPECT_FALSE(opening.IsMediaPromptDeclined());
    EXPECT_FALSE(opening.SoundDialogShown());
}

TEST_F(TitleOpeningTest, TheMediaLevelCarriesTheServersMovieKindsOnlyForTheWebCatalogue)
{
    opening.Entry().HasVideoPoster = true;
    opening.Entry().HasVideoSmall = true;
    CurrentMediaLevel = 2;
    opening.SendMediaLevel();
    EXPECT_EQ(Sent(WM_VIDEO_SET_MEDIA_LEVEL), std::vector<WPARAM>{4});
    EXPECT_EQ(kinds, (std::array<unsigned char, 3>{0, 0, 0}));

    for (const bool kindThree : {true, false}) {
        opening.Entry().mItemKind = kindThree ? 3 : 0;
        opening.Entry().MediaIsOnWeb = !kindThree;
        kinds = {};
        opening.SendMediaLevel();
        EXPECT_EQ(Sent(WM_VIDEO_SET_MEDIA_LEVEL).back(), 2u);
        EXPECT_EQ(kinds, (std::array<unsigned char, 3>{1, 0, 1}));
    }
    // The web session's level goes with the entry's kinds, whatever the title.
    opening.Entry().mItemKind = 0;
    opening.Entry().MediaIsOnWeb = false;
    kinds = {};
    opening.SendMediaLevel(1);
    EXPECT_EQ(Sent(WM_VIDEO_SET_MEDIA_LEVEL).back(), 1u);
    EXPECT_EQ(kinds, (std::array<unsigned char, 3>{1, 0, 1}));

    host.hasVideo = false;
    const size_t before = Sent(WM_VIDEO_SET_MEDIA_LEVEL).size();
    opening.SendMediaLevel();
    EXPECT_EQ(Sent(WM_VIDEO_SET_MEDIA_LEVEL).size(), before);
}

TEST_F(TitleOpeningTest, TheFoundMovieOpensFromTheFolderWhereItsIndexWasFound)
{
    opening.CreateMediaRecords(nullptr);
    TitleMediaPaths& paths = *opening.MediaPaths();
    paths.mVideoFolder = "D:\\Searched";
    host.video.answers[WM_VIDEO_IS_OPEN] = 1;

    // Nothing found: nothing is sent.
    EXPECT_FALSE(opening.OpenFoundVideo("C:\\Titles\\FE01DEMO.QV6"));
    EXPECT_TRUE(host.video.Received().empty());

    struct Case {
        const char* found;
        const char* movie;
    };
    paths.mVideoFound = 1;
    for (const Case& c : {Case{"E:\\Movies\\", "E:\\Movies\\FE01DEMO.QV6"}, Case{"", "D:\\Searched\\FE01DEMO.QV6"},
                          Case{"-NetFile", "D:\\Searched\\FE01DEMO.QV6"}}) {
        paths.mVideoPath = c.found;
        EXPECT_TRUE(opening.OpenFoundVideo("C:\\Titles\\FE01DEMO.QV6"));
        EXPECT_EQ(movie, c.movie);
    }
    // A local title's movie comes from the disc; the screens get the video control again.
    EXPECT_EQ(Sent(WM_VIDEO_SELECT_SOURCE), (std::vector<WPARAM>{1, 1, 1}));
    EXPECT_EQ(host.handedOver, 3);

    // Media on the web need a web session; a web edition then takes them from the server.
    opening.Entry().MediaIsOnWeb = true;
    EXPECT_FALSE(opening.OpenFoundVideo("FE01DEMO.QV6"));
    host.webOpen = true;
    SetEditionCode(400);
    host.video.answers[WM_VIDEO_IS_OPEN] = 0;
    EXPECT_FALSE(opening.OpenFoundVideo("FE01DEMO.QV6"));
    EXPECT_EQ(Sent(WM_VIDEO_SELECT_SOURCE).back(), 0u);
}

TEST_F(TitleOpeningTest, ANetworkTitlesMediaAreTheServersAsTheCatalogueListsThem)
{
    opening.CreateMediaRecords(nullptr);
    CTitleListItem& entry = opening.Entry();
    entry.Sound = 1;
    entry.HasVideoSmall = true;
    entry.HasConPrac = 0;
    opening.TakeNetworkMedia("C:\\Program");
    const TitleMediaPaths& paths = *opening.MediaPaths();
    EXPECT_EQ(entry.mPath, "C:\\Program");
    EXPECT_EQ(paths.mSoundFound, 1);
    EXPECT_EQ(paths.mVideoFound, 1);
    EXPECT_EQ(paths.mConPracFound, 0);
    for (const std::string* path : {&paths.mSoundDataPath, &paths.mSegmentPath, &paths.mVideoPath, &paths.mVideoFolder})
        EXPECT_EQ(*path, "-NetFile");
}

TEST_F(TitleOpeningTest, ADownloadedTitlesNetworkMediaAreRememberedUnderItsOwnCode)
{
    opening.CreateMediaRecords(nullptr);
    // A title opened from the disk earlier: the locator was given its code, and its sound is
    // remembered in a folder of its own.
    const char* const local[][2] = {{"FE02LOCWF", "/d/FE02LOC.SN4"},
                                    {"FE02LOCSF", "/d/FE02LOC.sg4"},
                                    {"FE02LOCWIF", "/d/FE02LOC.in4"},
                                    {"FE02LOCSIF", "/d/FE02LOC.si4"}};
    for (const auto& [key, value] : local)
        WriteMainIniString("@SoundLoc", key, value);
    WriteMainIniString("@VideoLoc", "FE02LOC", "/d/");
    opening.Locator()->SetTitleCode("FE02LOC");

    // Then a title from the web catalogue is downloaded.
    SetCurrentTitleCode("FE01DEMO");
    opening.Entry().Sound = 1;
    opening.TakeNetworkMedia(folder.Path());

    const auto ini = [](const char* section, const std::string& key) {
        char value[256] = {};
        ReadMainIniString(section, key.c_str(), value, sizeof value);
        return std::string(value);
    };
    for (const auto& [key, value] : local)
        EXPECT_EQ(ini("@SoundLoc", key), value) << key;
    EXPECT_EQ(ini("@VideoLoc", "FE02LOC"), "/d/");
    for (const char* kind : {"WF", "SF", "WIF", "SIF"})
        EXPECT_EQ(ini("@SoundLoc", std::string("FE01DEMO") + kind), "-NetFile") << kind;
    EXPECT_EQ(ini("@VideoLoc", "FE01DEMO"), "-NetFile");

    // Opened again later without a web session: the remembered location says the web client
    // delivers the sound, so no one is asked where it is.
    CWnd webClient;
    MediaLocator offline(&webClient);
    offline.SetTitleCode("FE01DEMO");
    TitleMediaPaths record;
    offline.LocateTitleMedia(&opening.Entry(), &record);
    EXPECT_TRUE(offline.SoundFound());
    EXPECT_EQ(offline.SoundMode(), 2);
    EXPECT_EQ(record.mSoundDataPath, "-NetFile");
}

TEST_F(TitleOpeningTest, TheFinishedOpenRecordsTheTitleTypeAndTheMediaFound)
{
    opening.CreateMediaRecords(nullptr);
    opening.SetOpenInProgress(true);
    opening.ReadTitleType();
    opening.RecordOpen(true, false);
    opening.RememberOpened();
    EXPECT_EQ(opening.Entry().TitleType, 2);
    EXPECT_EQ(opening.Entry().Sound, 1);
    EXPECT_EQ(opening.Entry().HasConPrac, 1);
    EXPECT_EQ(opening.MediaPaths()->mLocated, 1);
    EXPECT_FALSE(opening.IsOpenInProgress());
    EXPECT_STREQ(session.LastOpenedEntry().mTitleCode, "FE01DEMO");
    int stored = 0;
    EXPECT_TRUE(ReadMainIniInt("@FE01DEMO", "TitleType", stored));
    EXPECT_EQ(stored, 2);

    // A section without a title type gives 0, which is written back.
    opening.Entry() = CTitleListItem();
    opening.Entry().SetTitleCode("NEWTITLE");
    opening.BeginOpen();
    opening.ReadTitleType();
    opening.RecordOpen(false, false);
    EXPECT_EQ(opening.Entry().TitleType, 0);
    EXPECT_EQ(opening.Entry().Sound, -1);
    EXPECT_TRUE(ReadMainIniInt("@NEWTITLE", "TitleType", stored));
    EXPECT_EQ(stored, 0);
}

TEST_F(TitleOpeningTest, TheCaptionNamesTheTitleInItsOwnLanguage)
{
    opening.Entry().mName = UnicodeString(u"Le petit");
    opening.Entry().mSecondName = UnicodeString(u"\u5c0f\u3055\u3044");
    EXPECT_EQ(opening.Caption("Meridian", 3), "Meridian  Le petit");
    EXPECT_EQ(opening.Caption("Meridian", 12), "Meridian  \xe5\xb0\x8f\xe3\x81\x95\xe3\x81\x84");
}

TEST_F(TitleOpeningTest, TheTitleSelectionPageOnTheWayBack)
{
    struct Case {
        int page;
        bool web;
        int expected;
    };
    for (const Case& c :
         {Case{0, false, 0}, Case{0, true, FrameServices::kWebTitlesPage},
          Case{FrameServices::kWebTitlesPage, false, FrameServices::kWebTitlesPage},
          Case{FrameServices::kReferencePage, true, FrameServices::kReferencePage},
          Case{FrameServices::kReferencePage, false, FrameServices::kReferencePage}, Case{2, false, 0}}) {
        opening.SetSelectionPage(c.page);
        host.webOpen = c.web;
        EXPECT_EQ(opening.PageOnReturn(), c.expected) << c.page << " " << c.web;
        EXPECT_EQ(opening.SelectionPage(), c.expected);
    }
}

}  // namespace
