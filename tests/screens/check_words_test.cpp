// The check-words window with its button panel and the hidden panels, on a learner profile of the
// temp program folder and a title made by the title writer: the word on neither list, adding and
// removing the current word, notes typed, cleared and pasted (also from a clipboard that cannot be
// read), going to list items, the tab switches, the right-to-left list buttons and the text popup;
// and, on a fake of the learner data, the list a note is stored in.
#include "LessonPanelTestSupport.h"

#include "messages/ExerciseMessages.h"
#include "foundation/AppGlobals.h"
#include "learner/LearnerProfile.h"
#include "learner/ListManager.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/memory/MemoryClipboard.h"
#include "screens/CheckWordsWindow.h"
#include "screens/GrammarHelpWindow.h"
#include "screens/LessonPanelIds.h"
#include "screens/TextPopupStatic.h"
#include "tests/support/FakeLearner.h"
#include "ui/UnicodeEdit.h"
#include "ui/UnicodeListBox.h"
#include "ui/keyboard/UnicodeClipboard.h"

#include <optional>

namespace {

using paneltest::PanelTest;
using paneltest::Units;

const char* const kTitle = R"(
version 3
language "Spanish"
target "English"
segment "One"
word "uno" meaning "one"
space
word "dos" meaning "two"
space
word "tres" meaning "three"
space
word "cuatro" meaning "four"
)";

// A clipboard whose reads fail after the first `readable` ones (the first answers whether text is
// there, the next reads it).
class FlakyClipboard : public ClipboardBackend {
public:
    int readable = 1;
    bool Put(const ClipboardContents& contents) override { return mMemory.Put(contents); }
    std::optional<ClipboardContents> Get() override
    {
        if (readable-- <= 0)
            return std::nullopt;
        return mMemory.Get();
    }

private:
    platform::MemoryClipboard mMemory;
};

class CheckWordsTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        platform::SetClipboardBackend(&clipboard);
        RegisterClipboardObjectClass();
        CreateClipboardObject();
        OpenTitle(kTitle);
        // Each test its own title code, so that notes stored by one do not reach another.
        titleCode = "CW" + std::to_string(++sTitleCount);
        SetCurrentTitleCode(titleCode);
        profile = std::make_unique<LearnerProfile>("DEFAULT");
        ASSERT_TRUE(profile->Open("DEFAULT", titleCode, frame->prefs));
        frame->profile = profile.get();
        // A notes table that is still empty when the title opens does not take the title code
        // (the word-list table's reading returns before it), so its first note could not be read
        // back; the test names the title as a table that held a note would.
        profile->GetNotesTable().SetSearchTitle(titleCode);
        grammar = std::make_unique<GrammarHelpWindow>();
        ASSERT_TRUE(grammar->CreatePanel(main.get()));
        window = std::make_unique<CheckWordsWindow>();
        ASSERT_TRUE(window->CreatePanel(main.get(), grammar.get()));
        window->Show(SW_SHOW);
        window->SetPlacement(POINT{700, 400}, POINT{406, 60});
    }
    void TearDown() override
    {
        window.reset();
        grammar.reset();
        frame->profile = nullptr;
        profile.reset();
        platform::SetClipboardBackend(nullptr);
        PanelTest::TearDown();
    }
    int32_t Word(const std::u16string& text) { return FindWord(text); }
    void MakeCurrent(const std::u16string& text)
    {
        document->SetCurrentItem(Word(text));
        window->UpdateForWord(Word(text));
    }
    std::vector<int32_t> Items(int kind)
    {
        std::vector<int32_t> out;
        WORDLIST* list = profile->GetItems(kind);
        for (int32_t* item = list->Get('F'); item; item = list->Get('N'))
            out.push_back(*item);
        return out;
    }
    std::u16string Note(const std::u16string& word)
    {
        UnicodeString text;
        profile->GetNoteText(Word(word), text);
        return Units(text);
    }
    std::u16string EditText()
    {
        UnicodeString text;
        window->NoteEdit()->GetText(text);
        return Units(text);
    }
    void PutText(const std::u16string& text) { PutUnicodeOnClipboard(UnicodeString(text.c_str()), "x"); }
    std::vector<WPARAM> ClickCommands(CPictBtn& button)
    {
        main->received.clear();
        button.Click();
        platform::PumpMessages();
        std::vector<WPARAM> commands;
        for (WPARAM id : main->Commands())
            if (id != ID_CLOSE_HINT_POPUP)  // the button's tip handling, passed on
                commands.push_back(id);
        return commands;
    }

    static inline int sTitleCount = 0;
    FlakyClipboard clipboard;
    std::string titleCode;
    std::unique_ptr<LearnerProfile> profile;
    std::unique_ptr<GrammarHelpWindow> grammar;
    std::unique_ptr<CheckWordsWindow> window;
};

TEST_F(CheckWordsTest, StartsOnTheGrammarTabWithTheGrammarWindowInside)
{
    clipboard.readable = 1000;
    EXPECT_EQ(window->GetMode(), CheckWordsWindow::kGrammarMode);
    EXPECT_EQ(grammar->GetParent(), window.get());
    EXPECT_TRUE(grammar->IsWindowVisible());
    EXPECT_FALSE(window->List()->IsWindowVisible());
    // The grammar window fills the content area below the 48-pixel panel and its margin.
    const RECT placed = bartest::BarTest::RectIn(*grammar);
    EXPECT_EQ(placed.top, GramCheckNotesCtl::kMargin + GramCheckNotesCtl::kPanelHeight);
    // The strip lies over the panel's top 26 pixels; until a title opens no tab is current and
    // only the grammar tool shows.
    EXPECT_TRUE(window->ButtonPanel()->TabStrip()->IsWindowVisible());
    EXPECT_EQ(bartest::BarTest::RectIn(*window->ButtonPanel()->TabStrip()).bottom, GramCheckNotesCtl::kTabHeight);
    EXPECT_EQ(window->ButtonPanel()->TabStrip()->GetCurrentTab(), -1);
    EXPECT_TRUE(window->ButtonPanel()->GrammarToolButton().IsWindowVisible());
    EXPECT_FALSE(window->ButtonPanel()->ExpandButton().IsWindowVisible());
    EXPECT_FALSE(window->ButtonPanel()->CheckwordButton().IsWindowVisible());
    window->SetListMode(0);
    EXPECT_EQ(window->ButtonPanel()->TabStrip()->GetCurrentTab(), 0);
    EXPECT_TRUE(window->ButtonPanel()->CheckwordButton().IsWindowVisible());
    EXPECT_FALSE(window->HiddenCheckwordPanel()->IsWindowVisible());
    EXPECT_FALSE(window->HiddenNotesPanel()->IsWindowVisible());
}

TEST_F(CheckWordsTest, AWordOnNeitherListShowsNothingAndEnablesByListPositions)
{
    clipboard.readable = 1000;
    int first = 0;
    int last = 0;
    profile->ToggleListItem(LearnerProfile::kCheckwordItems, Word(u"uno"), first, last);
    profile->ToggleListItem(LearnerProfile::kCheckwordItems, Word(u"cuatro"), first, last);
    window->ButtonPanel()->OnNotesTab();
    MakeCurrent(u"dos");
    EXPECT_FALSE(window->IsCheckword());
    EXPECT_EQ(window->ButtonPanel()->CheckwordButton().GetState(), 0);
    EXPECT_EQ(window->HiddenCheckwordPanel()->CheckwordButton().GetState(), 0);
    EXPECT_EQ(EditText(), u"");
    // Between the two check-words: both list buttons enabled; the empty note list: both disabled.
    EXPECT_EQ(window->ButtonPanel()->NextCheckwordButton().GetState(), 0);
    EXPECT_EQ(window->ButtonPanel()->PreviousCheckwordButton().GetState(), 0);
    EXPECT_EQ(window->ButtonPanel()->NextNoteButton().GetState(), 4);
    EXPECT_EQ(window->ButtonPanel()->PreviousNoteButton().GetState(), 4);
    ASSERT_FALSE(frame->checkwordNavigation.empty());
    EXPECT_EQ(frame->checkwordNavigation.back(), (std::pair<bool, bool>{false, false}));
    EXPECT_EQ(frame->noteNavigation.back(), (std::pair<bool, bool>{true, true}));
    // At the first check-word the previous button is disabled.
    MakeCurrent(u"uno");
    EXPECT_TRUE(window->IsCheckword());
    EXPECT_EQ(window->ButtonPanel()->CheckwordButton().GetState(), 8);
    EXPECT_EQ(window->ButtonPanel()->PreviousCheckwordButton().GetState(), 4);
}

TEST_F(CheckWordsTest, AddingTheCurrentWordSelectsItsRowAndRemovingItLeavesNone)
{
    clipboard.readable = 1000;
    window->ButtonPanel()->OnCheckwordsTab();
    EXPECT_EQ(window->GetMode(), CheckWordsWindow::kListMode);
    document->SetCurrentItem(Word(u"tres"));
    EXPECT_TRUE(window->ToggleCurrentCheckword());
    EXPECT_EQ(Items(LearnerProfile::kCheckwordItems), std::vector<int32_t>{Word(u"tres")});
    EXPECT_EQ(window->ButtonPanel()->CheckwordButton().GetState(), 8);
    EXPECT_EQ(window->HiddenNotesPanel()->CheckwordButton().GetState(), 8);
    EXPECT_FALSE(window->ToggleCurrentCheckword());
    EXPECT_TRUE(Items(LearnerProfile::kCheckwordItems).empty());
    EXPECT_EQ(window->ButtonPanel()->CheckwordButton().GetState(), 0);
    EXPECT_EQ(window->List()->SelectItemNumber(-1), -1);
}

TEST_F(CheckWordsTest, TypingIntoAnEmptyNoteListsTheWordAndClearingItRemovesIt)
{
    clipboard.readable = 1000;
    document->SetCurrentItem(Word(u"dos"));
    window->ButtonPanel()->OnNotesTab();
    ASSERT_EQ(window->GetMode(), CheckWordsWindow::kNotesMode);
    ASSERT_TRUE(window->NoteEdit()->IsWindowVisible());
    window->NoteEdit()->SetFocus();
    for (char16_t c : std::u16string(u"hi"))
        window->NoteEdit()->SendMessage(WM_CHAR, c, 1);
    main->SetFocus();  // the edit reports its change when it loses the focus
    EXPECT_EQ(Note(u"dos"), u"hi");
    EXPECT_EQ(Items(LearnerProfile::kNoteItems), std::vector<int32_t>{Word(u"dos")});
    window->NoteEdit()->SetFocus();
    window->NoteEdit()->SelectAll();
    window->NoteEdit()->SendMessage(WM_CHAR, 8, 1);
    main->SetFocus();
    EXPECT_EQ(EditText(), u"");
    EXPECT_EQ(Note(u"dos"), u"");
    EXPECT_TRUE(Items(LearnerProfile::kNoteItems).empty());
}

TEST_F(CheckWordsTest, PasteOutsideTheNotesTabAppendsAfterOneBlank)
{
    clipboard.readable = 1000;
    window->ButtonPanel()->OnCheckwordsTab();
    document->SetCurrentItem(Word(u"tres"));
    PutText(u"first");
    window->PasteToNote();
    EXPECT_EQ(Note(u"tres"), u"first");
    EXPECT_EQ(Items(LearnerProfile::kNoteItems), std::vector<int32_t>{Word(u"tres")});
    PutText(u"second");
    window->PasteToNote();
    EXPECT_EQ(Note(u"tres"), u"first second");
    // A note ending in white space takes no further blank.
    document->SetCurrentItem(Word(u"uno"));
    PutText(u"a ");
    window->PasteToNote();
    PutText(u"b");
    window->PasteToNote();
    EXPECT_EQ(Note(u"uno"), u"a b");
}

TEST_F(CheckWordsTest, AClipboardThatCannotBeReadStoresNothingAndBeeps)
{
    window->ButtonPanel()->OnGrammarTab();
    document->SetCurrentItem(Word(u"uno"));
    clipboard.readable = 1000;
    PutText(u"kept");
    window->PasteToNote();
    ASSERT_EQ(Note(u"uno"), u"kept");
    platform::MessageBoxScript::ClearRecord();
    clipboard.readable = 1;  // text is offered, but the read fails
    PutText(u"lost");
    window->PasteToNote();
    EXPECT_EQ(Note(u"uno"), u"kept");
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 1u);
    // An empty clipboard stores nothing and does not beep.
    clipboard.readable = 0;
    window->PasteToNote();
    EXPECT_EQ(Note(u"uno"), u"kept");
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 1u);
}

TEST_F(CheckWordsTest, GoingToAListItemPastTheListAnswersZero)
{
    clipboard.readable = 1000;
    frame->watched.push_back(WM_GOTO_ITEM);
    int first = 0;
    int last = 0;
    profile->ToggleListItem(LearnerProfile::kCheckwordItems, Word(u"tres"), first, last);
    EXPECT_EQ(window->SendMessage(WM_LIST_GOTO_ITEM, 1, 0), 0);
    EXPECT_EQ(window->SendMessage(WM_LIST_GOTO_ITEM, static_cast<WPARAM>(-1), 0), 0);
    EXPECT_TRUE(frame->Of(WM_GOTO_ITEM).empty());
    EXPECT_EQ(window->SendMessage(WM_LIST_GOTO_ITEM, 0, 0), 1);
    ASSERT_EQ(frame->Of(WM_GOTO_ITEM).size(), 1u);
    EXPECT_EQ(frame->Of(WM_GOTO_ITEM)[0].wParam, static_cast<WPARAM>(Word(u"tres")));
    // The note list: empty, so nothing.
    EXPECT_EQ(window->SendMessage(WM_LIST_GOTO_NOTE_ITEM, 0, 0), 0);
}

TEST_F(CheckWordsTest, InARightToLeftTitleTheLeftListButtonGoesToTheNextCheckword)
{
    clipboard.readable = 1000;
    frame->rightToLeft = true;
    // The current word between two check-words: both list buttons enabled.
    int first = 0;
    int last = 0;
    profile->ToggleListItem(LearnerProfile::kCheckwordItems, Word(u"uno"), first, last);
    profile->ToggleListItem(LearnerProfile::kCheckwordItems, Word(u"cuatro"), first, last);
    document->SetCurrentItem(Word(u"dos"));
    window->ButtonPanel()->OnCheckwordsTab();
    window->Layout();
    GramCheckNotesCtl& panel = *window->ButtonPanel();
    const RECT left = bartest::BarTest::RectIn(panel.PreviousCheckwordButton());
    const RECT right = bartest::BarTest::RectIn(panel.NextCheckwordButton());
    ASSERT_LT(left.left, right.left);
    EXPECT_EQ(ClickCommands(panel.PreviousCheckwordButton()), std::vector<WPARAM>{ID_NEXT_CHECKWORD});
    EXPECT_EQ(ClickCommands(panel.NextCheckwordButton()), std::vector<WPARAM>{ID_PREVIOUS_CHECKWORD});
    // The note buttons keep their commands and exchange their tips.
    window->ButtonPanel()->OnNotesTab();
    panel.EnableNextNote(true);
    panel.EnablePreviousNote(true);
    EXPECT_EQ(ClickCommands(panel.PreviousNoteButton()), std::vector<WPARAM>{ID_PREVIOUS_NOTE});
    EXPECT_EQ(panel.PreviousNoteButton().GetTipId(), 35270);
    EXPECT_EQ(panel.NextNoteButton().GetTipId(), 35269);
    // Left to right the buttons are as they read.
    frame->rightToLeft = false;
    window->Layout();
    EXPECT_EQ(ClickCommands(panel.NextCheckwordButton()), std::vector<WPARAM>{ID_NEXT_CHECKWORD});
}

TEST_F(CheckWordsTest, TheExpandButtonOpensTheListDialogOfTheTab)
{
    clipboard.readable = 1000;
    GramCheckNotesCtl& panel = *window->ButtonPanel();
    panel.OnCheckwordsTab();
    EXPECT_EQ(ClickCommands(panel.ExpandButton()), std::vector<WPARAM>{ID_SHOW_CHECKWORD_LISTS});
    panel.OnNotesTab();
    EXPECT_EQ(ClickCommands(panel.ExpandButton()), std::vector<WPARAM>{ID_SHOW_NOTE_LISTS});
    EXPECT_EQ(panel.ExpandButton().GetTipId(), 35268);
    // The check-word button asks the frame to add or remove the word.
    EXPECT_EQ(ClickCommands(panel.CheckwordButton()), std::vector<WPARAM>{ID_TOGGLE_CHECKWORD});
}

// The tab pictures hold no names: the strip writes them, each legible (ink at least 9 rows high,
// as capitals of 9 pixels make) and inside its own tab, at the panel's width on an 800 by 600
// screen. The names' ink is what differs from the same strip painted without names.
TEST_F(CheckWordsTest, EveryTabNameIsLegibleAndStaysInsideItsTab)
{
    BitmapTabWnd& strip = *window->ButtonPanel()->TabStrip();
    strip.MoveWindow(RECT{0, 0, 252, GramCheckNotesCtl::kTabHeight}, FALSE);
    const auto paint = [&] {
        strip.Invalidate(FALSE);
        strip.UpdateWindow();
        const platform::gdi::PixelBuffer* pixels = platform::WindowPixels(strip.m_hWnd);
        EXPECT_NE(pixels, nullptr);
        std::vector<uint32_t> copy;
        for (int y = 0; pixels && y < GramCheckNotesCtl::kTabHeight; ++y)
            for (int x = 0; x < 252; ++x)
                copy.push_back(pixels->At(x, y));
        return copy;
    };
    const std::vector<uint32_t> named = paint();
    for (int tab = 0; tab < 3; ++tab)
        strip.SetTabCaption(tab, "");
    const std::vector<uint32_t> plain = paint();
    ASSERT_EQ(named.size(), plain.size());
    for (int tab = 0; tab < 3; ++tab) {
        const RECT r = strip.GetTabRect(tab);
        int top = GramCheckNotesCtl::kTabHeight;
        int bottom = -1;
        int atTheEdges = 0;  // a name that spills over reaches the two columns at its tab's edges
        for (int y = 0; y < GramCheckNotesCtl::kTabHeight; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (named[y * 252 + x] == plain[y * 252 + x])
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                atTheEdges += x < r.left + 2 || x >= r.right - 2 ? 1 : 0;
            }
        EXPECT_GE(bottom - top + 1, 9) << "tab " << tab;
        EXPECT_EQ(atTheEdges, 0) << "tab " << tab;
    }
}

TEST_F(CheckWordsTest, SelectingTheCurrentTabSendsItsCommandAgain)
{
    clipboard.readable = 1000;
    GramCheckNotesCtl& panel = *window->ButtonPanel();
    panel.OnCheckwordsTab();
    ASSERT_EQ(window->GetMode(), CheckWordsWindow::kListMode);
    window->SendMessage(WM_COMMAND, lessonids::kGrammarTab, 0);  // the window alone changes mode
    EXPECT_EQ(window->GetMode(), CheckWordsWindow::kGrammarMode);
    panel.OnCheckwordsTab();  // tab 1 is current already: the command still reaches the window
    EXPECT_EQ(window->GetMode(), CheckWordsWindow::kListMode);
    EXPECT_EQ(panel.TabStrip()->GetCurrentTab(), 1);
    // Without a keyboard language to switch to, the notes tab shows no keyboard button.
    panel.OnNotesTab();
    EXPECT_FALSE(panel.KeyboardButton().IsWindowVisible());
    EXPECT_TRUE(panel.NextNoteButton().IsWindowVisible());
    EXPECT_FALSE(panel.NextCheckwordButton().IsWindowVisible());
}

TEST_F(CheckWordsTest, CreatedByClassNameTheFrameGetsItsInterfaces)
{
    clipboard.readable = 1000;
    for (const char* name : {kCheckWordsClass, kTextPopupClass}) {
        CObject* made = CRuntimeClass::CreateObject(name);
        EXPECT_NE(made, nullptr) << name;
        delete made;
    }
    std::unique_ptr<CObject> popupObject(CRuntimeClass::CreateObject(kTextPopupClass));
    auto* popup = dynamic_cast<TextPopup*>(popupObject.get());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->CreatePanel(main.get(), UnicodeString(u" ")));
    CWnd* wnd = popup->GetPanelWindow();
    EXPECT_FALSE(wnd->IsWindowVisible());
    EXPECT_TRUE(wnd->GetStyle() & WS_BORDER);
    const RECT place = bartest::BarTest::RectIn(*wnd);
    EXPECT_EQ(place.left, 450);
    EXPECT_EQ(place.right - place.left, 150);
    EXPECT_EQ(place.bottom - place.top, 45);
    popup->SetPopupText(UnicodeString(u"Au marché"));
    popup->ShowPopup(SW_SHOW);
    EXPECT_TRUE(wnd->IsWindowVisible());
    UnicodeString text;
    static_cast<TextPopupStatic*>(wnd)->GetText(text);
    EXPECT_EQ(Units(text), u"Au marché");
}

// The window on a fake of the learner data, which writes down what the window stores and lists.
class CheckWordsOnFakeLearner : public CheckWordsTest {
protected:
    void SetUp() override
    {
        CheckWordsTest::SetUp();
        frame->profile = &learner;
    }

    testsupport::FakeLearner learner;
};

TEST_F(CheckWordsOnFakeLearner, APastedNoteGoesToTheCurrentNoteListElseToThePreferencesOne)
{
    struct Case {
        std::optional<std::string> currentList;
        const char* preferencesList;
        std::string storedIn;
    };
    const Case cases[] = {
        {"Travel", "Kitchen", "Travel"},
        {std::nullopt, "Kitchen", "Kitchen"},
        {"", "Kitchen", ""},  // a current list without a name is still the current list
    };
    clipboard.readable = 1000;
    window->ButtonPanel()->OnCheckwordsTab();
    const std::string dos = std::to_string(Word(u"dos"));
    for (const Case& c : cases) {
        learner.currentNoteList = c.currentList;
        LearnerPreferences::SetText(frame->prefs.mNotesList, c.preferencesList);
        learner.notes.clear();
        learner.calls.clear();
        learner.GetItems(LearnerService::kNoteItems)->DeleteAll();
        document->SetCurrentItem(Word(u"dos"));
        PutText(u"hi");
        window->PasteToNote();
        PutText(u"there");
        window->PasteToNote();
        const std::vector<std::string> expected = {
            "SetNote " + titleCode + " " + c.storedIn + " " + dos + " hi",
            "Toggle 1 " + dos,
            "SetNote " + titleCode + " " + c.storedIn + " " + dos + " hi there",
        };
        EXPECT_EQ(learner.calls, expected) << c.preferencesList;
    }
}

}  // namespace
