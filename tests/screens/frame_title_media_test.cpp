// The started program with its real screens, panels, sound window and video control on the demo
// title: the font the frame gives the sound window, the lesson panels' labels for the open title
// and the interface language, what a title's open prepares, and a title whose media vanish or
// whose server cannot be reached while it is open, each driven through the frame's messages and
// seen on the screens.
#include "QVData/QVDoc.h"
#include "foundation/AppGlobals.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/ResourceLanguage.h"
#include "shell/WebSession.h"
#include "shell/LearnerPreferences.h"
#include "platform/menu/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/HelpWndToggle.h"
#include "screens/KestrelView.h"
#include "screens/LessonPanelIds.h"
#include "screens/StoryCtl.h"
#include "screens/TextPopupStatic.h"
#include "screens/TranslationHelpWindow.h"
#include "screens/VideoCtl.h"
#include "shell/MenuManager.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "sound/SoundWindow.h"
#include "tests/shell/ShellFixture.h"
#include "tools/titlewriter/TitleDescription.h"
#include "ui/DisplayMessages.h"
#include "ui/FontManager.h"
#include "ui/keyboard/InputServices.h"
#include "ui/story/StoryWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FrameTitleMedia : public shelltest::ShellAppTest {
protected:
    void SetUp() override
    {
        ShellAppTest::SetUp();
        CKestrelView::ResetSharedState();
        MakeProgramFolder(true);
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        platform::PumpMessages();
    }
    void TearDown() override
    {
        ShellAppTest::TearDown();
        CKestrelView::ResetSharedState();
    }

    TranslationHelpWindow* Translation() const
    {
        return dynamic_cast<TranslationHelpWindow*>(Running().Windows().translationHelp);
    }
    GrammarHelpWindow* Grammar() const { return dynamic_cast<GrammarHelpWindow*>(Running().Windows().grammarHelp); }
    StoryCtl* StoryBar() const { return CKestrelView::SharedStoryBar(); }
    std::vector<std::string> BoxesShown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::MessageBoxScript::Shown())
            texts.push_back(box.text);
        return texts;
    }
    // The demo title on the reading screen, with its sound found.
    void OnTheReadingScreenWithSound()
    {
        Services()->SwitchView(VIEW_READING);
        platform::PumpMessages();
        ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
        ASSERT_TRUE(Services()->IsSoundAvailable());
        ASSERT_NE(StoryBar(), nullptr);
        ASSERT_TRUE(StoryBar()->IsSoundAvailable());
    }
    // The frame's beliefs and the screen after the title's media went.
    void ExpectTextScreenWithoutMedia()
    {
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TEXT);
        EXPECT_FALSE(Services()->IsSoundAvailable());
        EXPECT_FALSE(Services()->IsVideoAvailable());
        EXPECT_FALSE(StoryBar()->IsSoundAvailable()) << "the story bar's sound buttons go";
        EXPECT_TRUE(app->GetTitleSession().IsOpen()) << "the title itself stays open";
    }
};

TEST_F(FrameTitleMedia, TheSoundWindowWritesInTheDisplayFontOfTheFontsFile)
{
    // The fonts file's "StandardDisplayFont" (pitch and family 34, the English standard face
    // Arial) at 14 pixels and regular weight, not the window's own Arial of 11.
    const LOGFONT& font = SoundWindowLogFont();
    EXPECT_EQ(font.lfHeight, 14);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfPitchAndFamily, 34);
    EXPECT_STREQ(font.lfFaceName, "Arial");
}

TEST_F(FrameTitleMedia, TheTranslationLabelsNameTheOpenTitlesSegmentAndWordMeanings)
{
    ASSERT_NE(Translation(), nullptr);
    ASSERT_NE(Grammar(), nullptr);
    EXPECT_EQ(Translation()->SegmentLabelWnd()->GetCaptionId(), lessonids::kCaptionSegmentMeaning);
    EXPECT_EQ(Translation()->WordLabelWnd()->GetCaptionId(), lessonids::kCaptionWordAndMeaning);
    EXPECT_EQ(Grammar()->Label()->GetCaptionId(), lessonids::kCaptionGrammar);
    EXPECT_FALSE(Grammar()->Label()->IsWindowVisible());
}

TEST_F(FrameTitleMedia, ATitleInTheLearnersOwnLanguageHasTheExplanationLabels)
{
    const std::string path = programFolder + "/EN01SAME.QV6";
    ASSERT_TRUE(titlewriter::WriteTitleFile(titlewriter::ParseDescription(R"(version 3
short "Same"
name "Same"
language "English"
target "English"
segment "A house is a building."
word "house" meaning "a building to live in"
punct "."
para
)"),
                                            path));
    Services()->GetTitleSession().Open(path);
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    ASSERT_TRUE(IsSameLanguageTitle());
    EXPECT_EQ(Translation()->SegmentLabelWnd()->GetCaptionId(), lessonids::kCaptionSegmentExplanation);
    EXPECT_EQ(Translation()->WordLabelWnd()->GetCaptionId(), lessonids::kCaptionWordMeaning);
}

TEST_F(FrameTitleMedia, AnInterfaceLanguageChangeSetsTheLabelsAgain)
{
    // Labels left with another caption (as the panels make them) get the captions of the open
    // title again when the interface language's modules are loaded.
    Translation()->SegmentLabelWnd()->SetCaptionId(lessonids::kCaptionGrammar);
    Translation()->WordLabelWnd()->SetCaptionId(lessonids::kCaptionGrammar);
    Grammar()->Label()->SetCaptionId(lessonids::kCaptionSegmentMeaning);
    ASSERT_TRUE(Running().SetResourceLanguage("English"));
    EXPECT_EQ(Translation()->SegmentLabelWnd()->GetCaptionId(), lessonids::kCaptionSegmentMeaning);
    EXPECT_EQ(Translation()->WordLabelWnd()->GetCaptionId(), lessonids::kCaptionWordAndMeaning);
    EXPECT_EQ(Grammar()->Label()->GetCaptionId(), lessonids::kCaptionGrammar);
}

// What a title's open prepares besides its screen: the text strip shows the title's short name,
// both bars know the title has sound, the video bar's media mode is set, and a keyboard
// preference the learner never chose becomes whether the title's keyboard can be toggled.
TEST_F(FrameTitleMedia, AnOpenTitlePreparesTheTextStripTheBarsAndTheKeyboardPreference)
{
    LearnerPreferences& preferences = app->GetPreferences();
    preferences.mShowKeyboard = -1;
    Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    auto* strip = dynamic_cast<TextPopupStatic*>(Running().Windows().textStrip);
    ASSERT_NE(strip, nullptr);
    UnicodeString header;
    strip->GetText(header);
    EXPECT_EQ(header, UnicodeString(u"Au march\u00E9"));
    ASSERT_TRUE(Services()->IsSoundAvailable());
    EXPECT_TRUE(StoryBar()->IsSoundAvailable());
    VideoCtl* videoBar = CKestrelView::SharedVideoBar();
    ASSERT_NE(videoBar, nullptr);
    EXPECT_TRUE(videoBar->IsSoundAvailable());
    EXPECT_NE(videoBar->GetMediaMode(), -1) << "set from the video control's answer";
    EXPECT_EQ(preferences.mShowKeyboard, CanToggleKeyboardLanguage() ? 1 : 0);
}

// The learner's fonts survive a title's open and reach the story window and the font manager (the
// story window's own font before the switch is never taken for the learner's); the repeat search
// starts grayed for the new title.
TEST_F(FrameTitleMedia, AnOpenTitleKeepsTheLearnersFontsAndHandsThemOn)
{
    LearnerPreferences& before = app->GetPreferences();
    before.mTitleFontSize = 18;
    Running().Menus().EnableFindAgainItem(true);  // as a search of the open title leaves it
    Services()->GetTitleSession().Open(programFolder + "/FE01DEMO.QV6");
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    const LearnerPreferences& prefs = app->GetPreferences();
    EXPECT_EQ(prefs.mTitleFontSize, 18);
    LOGFONT story{};
    ASSERT_NE(Running().Windows().storyWindow, nullptr);
    const ScriptConversion* conversion =
        FindConversionByLanguage(app->GetTitleSession().Document()->GetTitleLanguage());
    ASSERT_NE(conversion, nullptr);
    Running().Windows().storyWindow->SendMessage(WM_DISPLAY_GET_LOGFONT, conversion->GetScriptFlag(),
                                                 reinterpret_cast<LPARAM>(&story));
    EXPECT_EQ(story.lfHeight, 18) << "the story is shown in the learner's size";
    FontManager* fonts = GetFontManager();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->GetTitleReferenceSize(), 18);
    EXPECT_STREQ(fonts->GetReferenceFaceName(), prefs.mReferenceFontFacename);
    EXPECT_EQ(FontManager::GetBaseSize(), 180);
    const UINT repeat = GetMenuState(Running().Menus().GetTopMenu(MenuManager::kLessonMenu), 35055, MF_BYCOMMAND);
    ASSERT_NE(repeat, static_cast<UINT>(-1));
    EXPECT_NE(repeat & MF_GRAYED, 0u);
}

// The sound window hands the frame its report that the sound files went; the video control tells
// its notify window, the current screen, that the movie went.
struct LostMedia {
    const char* name;
    bool fromSoundWindow;
    UINT message;
};

class MediaVanish : public FrameTitleMedia, public ::testing::WithParamInterface<LostMedia> {};

TEST_P(MediaVanish, TheTitleGoesOnInTheTextScreenWithoutSoundOrVideo)
{
    OnTheReadingScreenWithSound();
    const size_t boxes = platform::MessageBoxScript::Shown().size();
    const HWND to = GetParam().fromSoundWindow ? Services()->GetSoundWindow()
                                               : Services()->GetCurrentScreen()->GetScreenWindow()->m_hWnd;
    EXPECT_EQ(::SendMessage(to, GetParam().message, 0, 0), 1);
    platform::PumpMessages();
    ExpectTextScreenWithoutMedia();
    EXPECT_EQ(platform::MessageBoxScript::Shown().size(), boxes) << "nothing to tell the learner";
}

INSTANTIATE_TEST_SUITE_P(Reports, MediaVanish,
                         ::testing::Values(LostMedia{"sound", true, WM_SOUND_MEDIA_MISSING},
                                           LostMedia{"video", false, WM_VIDEO_MEDIA_MISSING}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTitleMedia, AnUnreachableServerLeavesTheTitleWithoutItsMedia)
{
    OnTheReadingScreenWithSound();
    EXPECT_EQ(Running().Window().SendMessage(WM_SERVER_UNREACHABLE, 0, 0), 1);
    platform::PumpMessages();
    ASSERT_FALSE(BoxesShown().empty());
    EXPECT_EQ(BoxesShown().back(), ResourceText(IDS_SERVER_UNREACHABLE));
    ExpectTextScreenWithoutMedia();
    EXPECT_FALSE(Running().Web().IsOpen());
    EXPECT_FALSE(Running().Web().IsLoggedOn());
    EXPECT_EQ(::SendMessage(Services()->GetSoundWindow(), WM_SOUND_GET_DELIVERY_STATE, 0, 0), 0)
        << "the sound window no longer counts on its sound";
    // A second notice of the same loss (the next segment of a run) is not told again.
    const size_t boxes = BoxesShown().size();
    EXPECT_EQ(Running().Window().SendMessage(WM_SERVER_UNREACHABLE, 0, 0), 1);
    platform::PumpMessages();
    EXPECT_EQ(BoxesShown().size(), boxes);
}

// The notices no window of the program sends: each tells the learner; 1127 with wParam 0 also
// leaves for the text screen, with any other wParam it does nothing.
struct Notice {
    const char* name;
    UINT message;
    WPARAM wParam;
    UINT text;  // 0: no box
    int view;
};

class FrameNotice : public FrameTitleMedia, public ::testing::WithParamInterface<Notice> {};

TEST_P(FrameNotice, IsToldAndLeavesTheScreenAsItSays)
{
    const Notice& n = GetParam();
    OnTheReadingScreenWithSound();
    const size_t boxes = platform::MessageBoxScript::Shown().size();
    EXPECT_EQ(Running().Window().SendMessage(n.message, n.wParam, 0), 1);
    platform::PumpMessages();
    if (n.text == 0) {
        EXPECT_EQ(platform::MessageBoxScript::Shown().size(), boxes);
    } else {
        ASSERT_EQ(platform::MessageBoxScript::Shown().size(), boxes + 1);
        EXPECT_EQ(BoxesShown().back(), ResourceText(n.text));
        EXPECT_FALSE(ResourceText(n.text).empty());
    }
    EXPECT_EQ(Services()->GetCurrentViewId(), n.view);
    EXPECT_TRUE(Services()->IsSoundAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FrameNotice,
    ::testing::Values(Notice{"MediaGone", WM_FRAME_NOTICE_1127, 0, IDS_MEDIA_GONE, VIEW_TEXT},
                      Notice{"Notice1127Other", WM_FRAME_NOTICE_1127, 1, 0, VIEW_READING},
                      Notice{"Notice1132", WM_FRAME_NOTICE_1132, 0, IDS_SERVER_NOTICE, VIEW_READING},
                      Notice{"Notice1133", WM_FRAME_NOTICE_1133, 0, IDS_SERVER_NOTICE, VIEW_READING}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame's segment commands set the current screen's own buttons: the theater shows the next
// segment's press on the translation panel's step button, the full screen shows the segment play
// on the video bar's segment button; the reading screen keeps neither.
enum class OwnButton { TranslationSegmentStep, VideoBarCurrentSegment };

struct ScreenButtonCase {
    const char* name;
    int view;
    UINT command;
    OwnButton button;
    int state;
};

class ScreenButtons : public FrameTitleMedia, public ::testing::WithParamInterface<ScreenButtonCase> {
protected:
    int StateOf(OwnButton button) const
    {
        if (button == OwnButton::TranslationSegmentStep)
            return Translation()->SegmentLabelWnd()->NextButton()->GetState();
        return CKestrelView::SharedVideoBar()->SegCurrentBtn().GetState();
    }
};

TEST_P(ScreenButtons, TheFramesCommandReachesTheScreensOwnButton)
{
    const ScreenButtonCase& c = GetParam();
    Services()->SwitchView(c.view);
    platform::PumpMessages();
    ASSERT_EQ(Services()->GetCurrentViewId(), c.view);
    ASSERT_TRUE(Services()->IsSoundAvailable());
    ASSERT_NE(Translation(), nullptr);
    ASSERT_NE(Translation()->SegmentLabelWnd()->NextButton(), nullptr);
    ASSERT_NE(CKestrelView::SharedVideoBar(), nullptr);
    ASSERT_EQ(StateOf(c.button), 0);
    Running().Window().SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(StateOf(c.button), c.state);
}

INSTANTIATE_TEST_SUITE_P(Commands, ScreenButtons,
                         ::testing::Values(ScreenButtonCase{"TheaterNextSegment", VIEW_THEATER, ID_LESSON_NEXT_SEGMENT,
                                                            OwnButton::TranslationSegmentStep, 1},
                                           ScreenButtonCase{"ReadingNextSegment", VIEW_READING, ID_LESSON_NEXT_SEGMENT,
                                                            OwnButton::TranslationSegmentStep, 0},
                                           ScreenButtonCase{"FullScreenPlaySegment", VIEW_FULL_SCREEN,
                                                            ID_PLAY_SEGMENT_BUTTON, OwnButton::VideoBarCurrentSegment,
                                                            1},
                                           ScreenButtonCase{"ReadingPlaySegment", VIEW_READING, ID_PLAY_SEGMENT_BUTTON,
                                                            OwnButton::VideoBarCurrentSegment, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
