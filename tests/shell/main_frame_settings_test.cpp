// The frame's settings commands on the demo title: the text-size commands and SetTitleFontSize
// within the language's range, the smaller range of a low window, the rectangle slices, the
// colour factors' file and the playback settings with their saves.
#include "tests/shell/SharedProgram.h"

#include "foundation/AppGlobals.h"
#include "foundation/LanguageTable.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/UserInput.h"
#include "platform/dialog/Dialog.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/menu/Menu.h"
#include "platform/ui/DialogScript.h"
#include "QVData/QVDoc.h"
#include "shell/dialogs/FindTextDlg.h"
#include "shell/MediaPrompt.h"
#include "shell/ScreenView.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"
#include "shell/MenuManager.h"
#include "shell/SettingsCommands.h"
#include "shell/TitleSearch.h"
#include "ui/UnicodeEdit.h"
#include "tests/shell/ShellFixture.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"
#include "ui/FontManager.h"

#include <filesystem>
#include <fstream>

namespace {

using platform::DialogScript;

// Drives a running program through its frame window and checks what the settings, search and title
// commands leave behind. A test puts known values in the live preferences or font manager, sends a
// command or calls the object behind it, then reads back the preferences, the INI files, the menu
// state or the recorded message boxes. Dialog scripts are queued before the command, because the
// dialog opens and closes inside it. The later fixture starts the program on small titles written
// beforehand, to follow text sizes from one title to the next.
class FrameSettings : public shelltest::SharedProgramSuite {
protected:
    // The base set-up comes first because Running() is used right after it. Resizing here gives
    // each test the low window again, whatever height the test before it left.
    void SetUp() override
    {
        SharedProgramSuite::SetUp();
        // A client area below 700 pixels: the largest size is 30 points.
        Running().Window().MoveWindow(0, 0, 900, 600);
    }

    // One test raises DefaultMaxSize to 40; 30 is written back after every test, before the base
    // tear-down, while Program() can still be asked for its folder.
    void TearDown() override
    {
        WritePrivateProfileString("FontRanges", "DefaultMaxSize", "30", ProgramFile("MRDT.ini").c_str());
        SharedProgramSuite::TearDown();
    }

    // SendMessage returns only when the command has been handled, including any dialog it ran, so
    // a test can check the result on its next line.
    void Command(UINT id) { Running().Window().SendMessage(WM_COMMAND, id); }

    std::string ProgramFile(const std::string& name) const { return Program()->ProgramFolder() + "/" + name; }
    // Used for the file's contents, while ProgramFile above only builds a path; the fixture and
    // the program each have a ProgramFile, and they are not interchangeable.
    std::string ReadProgramFile(const std::string& name) const { return Program()->ProgramFile(name); }

    // A reference to the application's own preferences: what a test assigns here is what the next
    // command works with.
    LearnerPreferences& Prefs() { return Program()->App()->GetPreferences(); }
};

TEST_F(FrameSettings, TextSizeCommandsStepByTheStandardSize)
{
    // Sizes in tenths of a point, as the font manager holds them: 120 is 12 points.
    struct Case {
        int from;
        UINT command;
        int want;
    };
    // In these cases a step is 10 below 120 and 20 from there up: 110 goes to 120, 120 to 140. At
    // the ends the size stops: 290 reaches 300, while 300 and 80 stay put.
    for (const Case& c :
         {Case{110, ID_TEXT_LARGER, 120}, Case{120, ID_TEXT_LARGER, 140}, Case{290, ID_TEXT_LARGER, 300},
          Case{300, ID_TEXT_LARGER, 300}, Case{140, ID_TEXT_SMALLER, 120}, Case{110, ID_TEXT_SMALLER, 100},
          Case{80, ID_TEXT_SMALLER, 80}, Case{200, ID_TEXT_STANDARD, 120}, Case{200, ID_TEXT_SMALLEST, 80},
          Case{200, ID_TEXT_LARGEST, 300}}) {
        // The start is set in the font manager, not by SetTitleFontSize, so the command has to
        // step from the base size it finds there.
        FontManager::SetBaseSize(c.from);
        Command(c.command);
        EXPECT_EQ(FontManager::GetBaseSize(), c.want) << c.from << " " << c.command;
        // The preference is kept in whole points, so a base size of 140 is stored as 14.
        EXPECT_EQ(Prefs().mTitleFontSize, c.want / 10) << c.from << " " << c.command;
    }
}

TEST_F(FrameSettings, ALowWindowTakesAtMost30Points)
{
    // Written while the program is already running: the 40 expected below shows that the range is
    // taken from the file after this write, not kept from the start.
    WritePrivateProfileString("FontRanges", "DefaultMaxSize", "40", ProgramFile("MRDT.ini").c_str());
    int minSize = 0;
    int maxSize = 0;
    Running().Settings().GetFontSizeRange(minSize, maxSize);
    EXPECT_EQ(minSize, 8);
    // The lower limit wins: the file allows 40, but a client area under 700 pixels allows 30.
    EXPECT_EQ(maxSize, 30);
    Running().Window().MoveWindow(0, 0, 900, 900);
    CRect client;
    Running().Window().GetClientRect(&client);
    // MoveWindow sets the outer height, and the client area is smaller. If it came out under 700,
    // the 40 expected below would not apply, so the test stops here.
    ASSERT_GE(client.Height(), 700);
    Running().Settings().GetFontSizeRange(minSize, maxSize);
    EXPECT_EQ(maxSize, 40);
}

TEST_F(FrameSettings, TheTextSizeItemsAreGrayedAtTheEndsOfTheRange)
{
    HMENU view = Running().Menus().GetTopMenu(MenuManager::kViewMenu);
    ASSERT_NE(view, HMENU());
    // Found by its zero-based position, so an item added to or removed from the View menu ahead of
    // it means changing the 12.
    HMENU sizes = ::GetSubMenu(view, 12);
    ASSERT_NE(sizes, HMENU());
    // In the checks below, item 0 is grayed at the smallest size and item 2 at the largest. They
    // are read straight after SetTitleFontSize, so that call itself has to bring the menu up to
    // date.
    auto grayed = [&](UINT position) { return (::GetMenuState(sizes, position, MF_BYPOSITION) & MF_GRAYED) != 0; };
    Running().Settings().SetTitleFontSize(300);
    EXPECT_FALSE(grayed(0));
    EXPECT_TRUE(grayed(2));
    Running().Settings().SetTitleFontSize(80);
    EXPECT_TRUE(grayed(0));
    EXPECT_FALSE(grayed(2));
    Running().Settings().SetTitleFontSize(120);
    EXPECT_FALSE(grayed(0));
    EXPECT_FALSE(grayed(2));
}

TEST_F(FrameSettings, TheReferenceSizeShrinksWithTheTitleSize)
{
    struct Case {
        int size;
        int title;
        int reference;
    };
    // Sizes outside the range are brought to its nearest end: 20 (2 points) becomes 8 points and
    // 500 becomes 30, the top for the low window of the set-up. The reference size follows, 22 for
    // 30 and 16 for 19, but is still 8 when the title size is 8.
    for (const Case& c : {Case{300, 30, 22}, Case{80, 8, 8}, Case{20, 8, 8}, Case{500, 30, 22}, Case{190, 19, 16}}) {
        Running().Settings().SetTitleFontSize(c.size);
        EXPECT_EQ(FontManager::GetBaseSize(), c.title * 10) << c.size;
        EXPECT_EQ(Prefs().mTitleFontSize, c.title) << c.size;
        EXPECT_EQ(Prefs().mReferenceFontSize, c.reference) << c.size;
    }
}

TEST_F(FrameSettings, RectangleSlicesStartOneUnitBeforeTheSource)
{
    struct Case {
        int direction;
        int count;
        int index;
        RECT want;
    };
    const RECT source{10, 20, 110, 60};
    // Direction 0 cuts the width and 1 the height. Four slices of a width of 100 are 25 each:
    // index 3 runs from 10 + 75 - 1 = 84 to 110. Three slices of a height of 40 are 13 each, the
    // remainder dropped: index 1 runs from 20 + 13 - 1 = 32 to 20 + 26 = 46.
    for (const Case& c : {Case{0, 4, 0, RECT{9, 20, 35, 60}}, Case{0, 4, 3, RECT{84, 20, 110, 60}},
                          Case{1, 3, 1, RECT{10, 32, 110, 46}}, Case{1, 1, 0, RECT{10, 19, 110, 60}}}) {
        RECT out{};
        EXPECT_TRUE(FrameServices::GetRectSlice(source, out, c.direction, c.count, c.index));
        EXPECT_EQ(out, c.want) << c.direction << " " << c.count << " " << c.index;
    }
    // Starts out as zeros, so equality with the source shows that an unknown direction still fills
    // the result, with the whole rectangle, although the call answers false.
    RECT out{};
    EXPECT_FALSE(FrameServices::GetRectSlice(source, out, 2, 4, 0));
    EXPECT_EQ(out, source);
}

TEST_F(FrameSettings, ColourFactorsAreWrittenForTheScreenKindAndTab)
{
    // The first argument picks the key names: false gives ReadingScreenT and ReadingScreenB, true
    // gives TitleOpenTop and TitleOpenBot, each followed by the tab number. The two factors go to
    // the T or Top key and the B or Bot key in that order.
    SettingsCommands::WriteColorFactors(false, 1, 1.2, 0.5);
    SettingsCommands::WriteColorFactors(true, 0, 0.25, 2.0);
    char value[32] = {};
    const std::string file = ProgramFile("ModifyColors.ini");
    // The default is empty, so a key that was not written fails the comparison instead of passing
    // with an old value.
    GetPrivateProfileString("Colors", "ReadingScreenT1", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "1.200000");
    GetPrivateProfileString("Colors", "ReadingScreenB1", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "0.500000");
    GetPrivateProfileString("Colors", "TitleOpenTop0", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "0.250000");
    GetPrivateProfileString("Colors", "TitleOpenBot0", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "2.000000");
}

TEST_F(FrameSettings, CancellingTheColourFactorsWritesNothing)
{
    const std::string file = ProgramFile("ModifyColors.ini");
    // Another test may have written the file; it has to be absent for its absence afterwards to
    // mean anything. Removing a file that is not there is no error.
    std::filesystem::remove(file);
    const double factorA = Running().Menus().GetTabColorFactorA();
    DialogScript::Add({[](CDialog& dialog) {
        platform::TypeText(dialog, IDC_COLOR_FACTOR_A, "0.5");
        platform::ClickDialogButton(dialog, IDCANCEL);
    }});
    Command(ID_COLOR_FACTORS);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_DOUBLE_EQ(Running().Menus().GetTabColorFactorA(), factorA);
}

TEST_F(FrameSettings, TheColourFactorsAreStoredAndWrittenForTheScreen)
{
    const std::string file = ProgramFile("ModifyColors.ini");
    std::filesystem::remove(file);
    // The screen decides which keys are written, and the ReadingScreen keys read below are
    // expected only away from the title selection.
    ASSERT_NE(Running().Menus().GetMenuViewId(), VIEW_TITLE_SELECTION);
    DialogScript::Add({[](CDialog& dialog) {
        platform::TypeText(dialog, IDC_COLOR_FACTOR_A, "1.2");
        platform::TypeText(dialog, IDC_COLOR_FACTOR_B, "0.5");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    Command(ID_COLOR_FACTORS);
    EXPECT_DOUBLE_EQ(Running().Menus().GetTabColorFactorA(), 1.2);
    EXPECT_DOUBLE_EQ(Running().Menus().GetTabColorFactorB(), 0.5);
    // The dialog writes for the tab selected at the time, so the key is built from that tab rather
    // than a fixed number.
    const std::string tab = std::to_string(Running().Menus().GetSelectedTab());
    char value[32] = {};
    GetPrivateProfileString("Colors", ("ReadingScreenT" + tab).c_str(), "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "1.200000");
    GetPrivateProfileString("Colors", ("ReadingScreenB" + tab).c_str(), "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "0.500000");
    // Replaces the typed 1.2 and 0.5 in the running program, so that they do not stay in force
    // after this test.
    Running().Menus().SetTabColorFactors(1.5, 0.7);
}

TEST_F(FrameSettings, PlaybackSettingsAreStoredSavedAndKeptAsDefaults)
{
    // All three start at values other than those expected, so a setting the dialog failed to store
    // would show.
    Prefs().mSlowFactor = -30;
    Prefs().mWordSpacing = 20;
    Prefs().mGameSounds = 0;
    DialogScript::Add({[](CDialog& dialog) {
        // The slow speed is stored as the position less 100: 30 gives -70. The word spacing is
        // stored as the position itself.
        platform::ScrollControl(dialog, IDC_PLAYBACK_SLOW_SPEED, SB_THUMBPOSITION, 30);
        platform::ScrollControl(dialog, IDC_PLAYBACK_WORD_SPACING, SB_THUMBPOSITION, 55);
        platform::ClickDialogButton(dialog, IDC_PLAYBACK_GAME_SOUNDS);
        platform::ClickDialogButton(dialog, IDC_PLAYBACK_SAVE_DEFAULTS);
        platform::ClickDialogButton(dialog, IDOK);
    }});
    Command(ID_PLAYBACK_SETTINGS);
    EXPECT_EQ(Prefs().mSlowFactor, -70);
    EXPECT_EQ(Prefs().mWordSpacing, 55);
    EXPECT_EQ(Prefs().mGameSounds, 1);
    const std::string defaults = ProgramFile("CfgData/DefPref.ini");
    EXPECT_EQ(GetPrivateProfileInt("DEFAULT", "SlowFactor", 0, defaults.c_str()), -70);
    EXPECT_EQ(GetPrivateProfileInt("DEFAULT", "WordSpacing", 0, defaults.c_str()), 55);
}

TEST_F(FrameSettings, CancellingThePlaybackSettingsChangesNothing)
{
    Prefs().mSlowFactor = -30;
    const std::string defaults = ProgramFile("CfgData/DefPref.ini");
    const std::string before = ReadProgramFile("CfgData/DefPref.ini");
    DialogScript::Add({[](CDialog& dialog) {
        platform::ScrollControl(dialog, IDC_PLAYBACK_SLOW_SPEED, SB_THUMBPOSITION, 30);
        // Asking for the defaults to be saved has no effect by itself: after Cancel the file must
        // be unchanged, so the write depends on OK.
        platform::ClickDialogButton(dialog, IDC_PLAYBACK_SAVE_DEFAULTS);
        platform::ClickDialogButton(dialog, IDCANCEL);
    }});
    Command(ID_PLAYBACK_SETTINGS);
    EXPECT_EQ(Prefs().mSlowFactor, -30);
    EXPECT_EQ(ReadProgramFile("CfgData/DefPref.ini"), before);
}

TEST_F(FrameSettings, GoToSegmentStartsAtTheCurrentWordAndAnswersTheWordChosen)
{
    QVDoc* doc = Program()->App()->GetTitleSession().Document();
    int32_t current = -1;
    int32_t first = -1;
    doc->CheckCurrentItem(current, first);
    // The document counts segments and words from 0 and the dialog from 1, hence the + 1 on both.
    const std::string segment = std::to_string(doc->GetSegmentOfWord(current) + 1);
    const std::string word = std::to_string(doc->GetWordOffsetOfItem(current) + 1);
    DialogScript::Add({[&](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_GOTO_SEGMENT), segment);
        EXPECT_EQ(dialog.GetDlgItemTextString(IDC_GOTO_WORD), word);
        // A segment number past the end is taken as the last segment, and word 1 is offset 0 in
        // it, which is the word expected below.
        platform::TypeText(dialog, IDC_GOTO_SEGMENT, "9999");
        platform::TypeText(dialog, IDC_GOTO_WORD, "1");
        platform::ClickDialogButton(dialog, IDOK);
    }});
    EXPECT_EQ(Running().Search().ChooseSegmentWord(), doc->GetWordFromSegmentAndOffset(doc->GetLastSegment(), 0));
    DialogScript::AddAnswer(IDCANCEL);
    // Cancel answers -1, which callers can tell from a word because words are numbered from 0.
    EXPECT_EQ(Running().Search().ChooseSegmentWord(), -1);
}

TEST_F(FrameSettings, ASearchThatFindsNothingSaysSo)
{
    struct Case {
        UINT command;
        std::u16string text;
        bool found;
    };
    for (const Case& c : {Case{ID_FIND_TEXT, u"zzzz", false}, Case{ID_FIND_WORD_FORM, u"zzzz", false},
                          Case{ID_FIND_TEXT, u"marché", true}}) {
        // Starts a fresh record for each case, so the boxes counted below belong to this search
        // alone.
        platform::MessageBoxScript::Start();
        DialogScript::Add({[&](CDialog& dialog) {
            // The text goes in through the dialog's own edit as UTF-16, which keeps the accent of
            // the third case. The cast to a reference throws if the command opened some other
            // dialog.
            dynamic_cast<FindTextDlg&>(dialog).GetEdit()->SetText(c.text.c_str());
            platform::ClickDialogButton(dialog, IDOK);
        }});
        Command(c.command);
        const auto& boxes = platform::MessageBoxScript::Shown();
        if (c.found) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, ResourceText(IDS_TEXT_NOT_FOUND));
        }
        // A form search keeps its text apart from the text search's.
        const UnicodeString& kept =
            c.command == ID_FIND_WORD_FORM ? Running().Search().GetFormText() : Running().Search().GetSearchText();
        // The text is kept whether or not it was found.
        EXPECT_EQ(kept, UnicodeString(c.text.c_str()));
    }
}

TEST_F(FrameSettings, TheCategorySearchSaysWhenNothingOrNoWordIsFound)
{
    // With no categories there is nothing to choose from, so the message comes without the dialog
    // being opened.
    Running().Search().RunCategorySearch({});
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, ResourceText(IDS_NO_CATEGORIES));
    EXPECT_TRUE(DialogScript::Shown().empty());

    // Code 12 is on the demo title's nouns, code 19 on no word.
    struct Case {
        bool keepSecond;
        bool found;
    };
    // A word must carry every category left chosen: 12 and 19 together match nothing, while 12
    // alone finds the nouns once the click has taken 19 out.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        platform::MessageBoxScript::Start();
        DialogScript::Add({[&](CDialog& dialog) {
            if (!c.keepSecond)
                platform::ClickDialogButton(dialog, IDC_CATEGORY_FIRST + 1);
            platform::ClickDialogButton(dialog, IDOK);
        }});
        Running().Search().RunCategorySearch({12, 19});
        const auto& boxes = platform::MessageBoxScript::Shown();
        if (c.found) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, ResourceText(IDS_NO_WORD_WITH_CATEGORIES));
        }
    }
}

TEST_F(FrameSettings, TheTitleCommandsRunTheTitleDialogs)
{
    Command(ID_TITLE_INTRODUCTION);
    Command(ID_TITLE_INFORMATION);
    const auto& shown = DialogScript::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].templateId, static_cast<UINT>(IDD_TITLE_INTRODUCTION));
    EXPECT_EQ(shown[1].templateId, static_cast<UINT>(IDD_TITLE_INFO));
}

// ---- Text sizes per title language ----

// The media prompt of a title without sound: nothing more to do.
class NoMediaPrompt : public MediaPrompt {
public:
    int LocateTitleMedia(int) override { return 0; }
};

std::string OneWordTitle(const char* language, const char* word)
{
    return std::string("version 3\nlanguage \"") + language + "\"\ntarget \"English\"\nname \"" + word +
           "\"\nname2 \"One\"\nsegment \"s\"\nword \"" + word + "\" meaning \"one\"\n";
}

class TitleTextSize : public shelltest::ShellAppTest {
protected:
    // The title files are written before Start, because the catalogue is built from the folder at
    // start-up. The prompt is set once the frame runs and before a test opens a title. The return
    // type is void because ASSERT_TRUE needs it.
    void StartWith(const std::vector<std::pair<std::string, std::string>>& titles)
    {
        MakeProgramFolder(false);
        for (const auto& [name, description] : titles) {
            const std::vector<uint8_t> bytes = titlewriter::WriteTitle(titlewriter::ParseDescription(description));
            std::ofstream out(std::filesystem::path(programFolder) / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        ASSERT_TRUE(Start());
        Running().SetMediaPrompt(&prompt);
    }

    // Opens the catalogue entry of `code` as the title selection does.
    void Open(const std::string& code)
    {
        TitleList& titles = app->GetTitles();
        // Get('F') gives the first entry and Get('N') the next, until null.
        for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N')) {
            if (code != entry->mTitleCode)
                continue;
            // The session's entry is filled before Open, which is given only the path.
            Services()->GetTitleSession().Entry() = *entry;
            Services()->GetTitleSession().Open(entry->mPath);
            // Lets the messages posted by the open be handled before the caller checks anything.
            platform::PumpMessages();
            return;
        }
        FAIL() << "no catalogue entry " << code;
    }

    std::string LearnerPrefs() const { return programFolder + "/CfgData/" + app->GetLearnerName() + "/Prefs.ini"; }

    // A member, not a local of StartWith, because the frame keeps working with its address after
    // StartWith returns.
    NoMediaPrompt prompt;
};

// The text size a learner picks is kept apart for Arabic and Hebrew titles: each comes back at
// its own size, and a title of another language at the one kept under the plain keys.
TEST_F(TitleTextSize, ArabicAndHebrewTitlesKeepTheirOwnSize)
{
    StartWith({{"AR01TEST.QV6", OneWordTitle("Arabic", "\\u0633\\u0648\\u0642")},
               {"HE01TEST.QV6", OneWordTitle("Hebrew", "\\u05E9\\u05DC\\u05D5\\u05DD")},
               {"FR01TEST.QV6", OneWordTitle("French", "un")}});
    struct Case {
        const char* code;
        const char* language;
        int points;
        const char* titleKey;
        const char* referenceKey;
    };
    // Three different sizes, so a size stored under another language's key would be noticed.
    const std::vector<Case> cases = {{"AR01TEST", "Arabic", 22, "TitleFontSizeArabic", "ReferenceFontSizeArabic"},
                                     {"HE01TEST", "Hebrew", 18, "TitleFontSizeHebrew", "ReferenceFontSizeHebrew"},
                                     {"FR01TEST", "French", 14, "TitleFontSize", "ReferenceFontSize"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Open(c.code);
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(app->GetTitleLanguageId(), GetLanguageTable().FindIdByName(c.language));
        Running().Settings().SetTitleFontSize(c.points * 10);
        // Read while the title is still open, to compare with what the preferences file holds
        // after it is given up.
        const int reference = app->GetPreferences().mReferenceFontSize;
        Running().GiveUpTitle();
        platform::PumpMessages();
        ASSERT_FALSE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(app->GetTitleLanguageId(), -1);
        EXPECT_EQ(GetPrivateProfileInt("DEFAULT", c.titleKey, 0, LearnerPrefs().c_str()), c.points);
        EXPECT_EQ(GetPrivateProfileInt("DEFAULT", c.referenceKey, 0, LearnerPrefs().c_str()), reference);
    }
    // A second pass, after all three sizes were set: the last one was 14, so the Arabic title
    // coming back at 22 must have taken it from its own key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Open(c.code);
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(app->GetPreferences().mTitleFontSize, c.points);
        Running().GiveUpTitle();
        platform::PumpMessages();
    }
}

// The application is the learner data's host while it lives, and is no longer once it is gone.
TEST_F(TitleTextSize, TheApplicationIsTheLearnerHostWhileItLives)
{
    StartWith({});
    EXPECT_EQ(GetLearnerHost(), static_cast<LearnerHost*>(app.get()));
    EXPECT_EQ(&GetLearnerHost()->GetPreferences(), &app->GetPreferences());
    EXPECT_EQ(GetLearnerHost()->GetTitleLanguageId(), -1);
    // The window is destroyed and ExitInstance run while the application object still exists; only
    // then is it released, and the host has to be null from that point.
    Running().Window().DestroyWindow();
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(GetLearnerHost(), nullptr);
}

}  // namespace
