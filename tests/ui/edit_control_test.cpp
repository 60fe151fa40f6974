// The Unicode edit control on the fixed-advance test fonts (10 pixels a character): insertion at
// the caret, the maximum length with EN_MAXTEXT, the navigation keys with Shift and Ctrl, accent
// cycling, control keys turned into characters before dispatch, pasting into a single-line edit,
// cut only after the clipboard took the text, typing over a selection that does not fit,
// read-only edits, and the notifications of a change (EN_CHANGE once per paint, command 9707 when
// the focus leaves).
#include "FakeTextInputServices.h"
#include "UiTestSupport.h"

#include "ui/TextInputServices.h"
#include "ui/UnicodeEdit.h"

#include "platform/controls/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "tests/platform/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::TextOf;
using windowtest::RecordingWnd;

// Drives one edit control at a time, through window messages and direct calls, and checks its
// text, caret, selection and what its owner was told. EditTest makes the edit under a recording
// owner. Key sends key-downs straight to the window, while PreTranslateKey tries the step before
// dispatch and sends nothing on. Keyboard and clipboard are swapped with SetTextInputServices,
// where null brings back the default, and warnings are read from the beeps that MessageBoxScript
// records. A test that installs a local services object must destroy the edit or remove the
// services before that object goes out of scope.
constexpr UINT kEditId = 70;

class EditTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        owner = Top("owner", RECT{0, 0, 600, 600});
        owner->watched = {WM_COMMAND};
    }
    // The edit goes first, while its owner window still exists. Objects local to a test body are
    // already gone by now, which is why tests with their own services call edit.reset()
    // themselves.
    void TearDown() override
    {
        edit.reset();
        platform::MessageBoxScript::Stop();
        SetTextInputServices(nullptr);
        WindowTest::TearDown();
    }
    // The style is added to WS_CHILD and WS_VISIBLE, so 0 gives a single-line edit without
    // automatic scrolling. A second call destroys the previous edit, and references to it become
    // invalid.
    UnicodeEdit& Make(DWORD style, int width = 300, int height = 24)
    {
        edit = std::make_unique<UnicodeEdit>();
        EXPECT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | style, RECT{10, 10, 10 + width, 10 + height}, owner, kEditId));
        return *edit;
    }
    std::u16string Text()
    {
        UnicodeString out;
        edit->GetText(out);
        return TextOf(out);
    }
    // The 1 in lParam is the repeat count. No key-up follows, so a test that needs one sends it.
    void Key(UINT key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            edit->SendMessage(WM_KEYDOWN, key, 1);
    }
    // The key-down as the message loop hands it to the edit before dispatch.
    BOOL PreTranslateKey(UINT key)
    {
        MSG msg{};
        msg.hwnd = edit->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        return edit->PreTranslateMessage(&msg);
    }
    int Notifications(WORD code) const
    {
        // The control id sits in the low word of wParam and the notification code in the high
        // word, so commands with other ids are not counted.
        int n = 0;
        for (const auto& s : log)
            n += s.message == WM_COMMAND && s.wParam == MAKEWPARAM(kEditId, code) ? 1 : 0;
        return n;
    }
    std::pair<int32_t, int32_t> Selection()
    {
        int32_t start = 0;
        int32_t end = 0;
        edit->GetSel(&start, &end);
        // (-1, -1) stands for no selection, which keeps it apart from an empty range at offset 0.
        return edit->HasSelection() ? std::make_pair(start, end) : std::make_pair(-1, -1);
    }

    RecordingWnd* owner = nullptr;
    std::unique_ptr<UnicodeEdit> edit;
};

TEST_F(EditTest, InsertsAtTheCaret)
{
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"abc");
    EXPECT_EQ(edit->GetCaretOffset(), 0);
    // SetText left the caret at 0, so the new text lands in front and the caret ends behind it, at
    // 2. The single EN_UPDATE comes from the insertion; SetText sent none.
    edit->InsertText(UnicodeString(u"xy"));
    EXPECT_EQ(Text(), u"xyabc");
    EXPECT_EQ(edit->GetCaretOffset(), 2);
    EXPECT_TRUE(edit->IsModified());
    EXPECT_EQ(Notifications(EN_UPDATE), 1);
}

TEST_F(EditTest, MaximumLengthCutsTheInsertionAndTellsTheOwner)
{
    Make(ES_AUTOHSCROLL);
    EXPECT_EQ(edit->SendMessage(EM_LIMITTEXT, 5, 0), 0);
    edit->SetText(u"abcd");
    Key(VK_END);
    // Four of the five places are taken, so only "x" of "xyz" goes in and the owner hears
    // EN_MAXTEXT once.
    edit->InsertText(UnicodeString(u"xyz"));
    EXPECT_EQ(Text(), u"abcdx");
    EXPECT_EQ(Notifications(EN_MAXTEXT), 1);

    // A limit above the capacity is cut down to it instead of being refused.
    edit->SendMessage(EM_LIMITTEXT, 5000, 0);
    EXPECT_EQ(edit->EditTools().GetMaxLength(), UnicodeEditExtractTools::kCapacity);
}

TEST_F(EditTest, ShiftRightSelectsCharacterByCharacter)
{
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"hello world");
    Key(VK_RIGHT, 5);
    EXPECT_EQ(edit->GetCaretOffset(), 5);
    // Shift is read from the key state, so it is set around the arrows. Three steps from 5 select
    // 5 to 8, and the selection outlasts the release.
    platform::SetKeyState(VK_SHIFT, true);
    Key(VK_RIGHT, 3);
    platform::SetKeyState(VK_SHIFT, false);
    edit->SendMessage(WM_KEYUP, VK_SHIFT, 0);
    EXPECT_EQ(Selection(), std::make_pair(5, 8));
    EXPECT_EQ(edit->GetCaretOffset(), 8);
}

TEST_F(EditTest, CtrlRightGoesToTheNextWordStart)
{
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"hello big world");
    Key(VK_RIGHT, 2);
    platform::SetKeyState(VK_CONTROL, true);
    Key(VK_RIGHT);
    // "hello " is six characters, so the next word starts at 6, and "big " puts the one after at
    // 10.
    EXPECT_EQ(edit->GetCaretOffset(), 6);
    Key(VK_RIGHT);
    EXPECT_EQ(edit->GetCaretOffset(), 10);
    Key(VK_HOME);
    EXPECT_EQ(edit->GetCaretOffset(), 0);
    platform::SetKeyState(VK_CONTROL, false);
    Key(VK_END);
    EXPECT_EQ(edit->GetCaretOffset(), 15);
}

TEST_F(EditTest, LeftAndRightCrossALineEndInOnePress)
{
    Make(ES_MULTILINE | ES_AUTOVSCROLL, 300, 100);
    edit->SetText(u"ab\u2029cd");
    Key(VK_RIGHT, 2);
    EXPECT_EQ(edit->GetCaretOffset(), 2);
    Key(VK_RIGHT);
    EXPECT_EQ(edit->GetCaretOffset(), 3);
    EXPECT_EQ(edit->GetCaretLineIndex(), 1);
    Key(VK_LEFT);
    EXPECT_EQ(edit->GetCaretOffset(), 2);
    EXPECT_EQ(edit->GetCaretLineIndex(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(edit->GetCaretLineIndex(), 1);
    Key(VK_DOWN);  // the last line: nothing
    EXPECT_EQ(edit->GetCaretLineIndex(), 1);
    Key(VK_UP);
    EXPECT_EQ(edit->GetCaretLineIndex(), 0);
}

TEST_F(EditTest, PageKeysMoveTheCaretByTheClientHeight)
{
    // Three 20-pixel lines fit; every line of the text is "xx" and its newline.
    Make(ES_MULTILINE | ES_AUTOVSCROLL, 300, 3 * uitest::kLineHeight);
    edit->SetText(u"aa\nbb\ncc\ndd\nee\nff\ngg\nhh");
    const auto line = [&] { return edit->EditTools().FindLineOfPosition(edit->GetCaretOffset()); };
    Key(VK_PRIOR);  // on the first line: no move
    EXPECT_EQ(edit->GetCaretOffset(), 0);
    Key(VK_NEXT);
    EXPECT_EQ(line(), 3);
    EXPECT_EQ(edit->GetCaretOffset(), 9);
    // A repeated key moves from where the scrolled view shows the caret, with no paint between.
    edit->SendMessage(WM_KEYDOWN, VK_NEXT, 2);
    // The repeat count of 2 asks for two pages: 3 to 6, then 6 to 9, which is cut to 7.
    EXPECT_EQ(line(), 7);  // a page below line 6 is past the text: the caret goes to the last line
    Key(VK_NEXT);          // on the last line: no move
    EXPECT_EQ(line(), 7);
    Key(VK_PRIOR);
    EXPECT_EQ(line(), 4);
    // A paint between two presses must not change the step: 7 to 4 without one, then 4 to 1 after
    // it.
    edit->UpdateWindow();
    Key(VK_PRIOR);
    EXPECT_EQ(line(), 1);
}

TEST_F(EditTest, HomeAndEndGoToTheLogicalEdgesOfARightToLeftLine)
{
    // On a right-to-left line Home walks right and End walks left, so both reach the same
    // logical edges as on a left-to-right line.
    const std::u16string texts[] = {u"\u05D0\u05D1\u05D2\u05D3", u"abcd"};
    for (const std::u16string& text : texts) {
        Make(ES_AUTOHSCROLL);
        edit->SetText(text.c_str());
        // SetText leaves the caret at 0, so End has to cross the whole line before Home brings it
        // back.
        Key(VK_END);
        EXPECT_EQ(edit->GetCaretOffset(), 4) << (text[0] == u'a' ? "left to right" : "right to left");
        Key(VK_HOME);
        EXPECT_EQ(edit->GetCaretOffset(), 0);
        edit.reset();
    }
}

TEST_F(EditTest, PastingSeveralLinesIntoASingleLineEditTakesTheFirst)
{
    Make(ES_AUTOHSCROLL);
    GetTextInputServices().PutUnicodeOnClipboard(UnicodeString(u"one\r\ntwo\u2029three"), "");
    edit->SendMessage(WM_EDIT_PASTE, 0, 0);
    EXPECT_EQ(Text(), u"one");

    // The text stays on the clipboard when the first edit is replaced, so the multi-line edit can
    // paste the same contents with both kinds of line break intact.
    UnicodeEdit& multi = Make(ES_MULTILINE | ES_AUTOVSCROLL, 300, 100);
    multi.Paste();
    EXPECT_EQ(Text(), u"one\r\ntwo\u2029three");
}

// Services whose clipboard refuses every text.
class RefusingClipboard : public uitest::QuietTextInputServices {};

TEST_F(EditTest, CutDeletesOnlyWhatReachedTheClipboard)
{
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"hello");
    edit->SelectAll();
    RefusingClipboard refusing;
    SetTextInputServices(&refusing);
    // The copy is tried before the deletion. When it is refused, the text stays and a warning
    // sounds, and the selection survives, since the next Cut works without selecting again.
    edit->Cut();
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{MB_ICONWARNING}));

    SetTextInputServices(nullptr);
    edit->Cut();
    EXPECT_EQ(Text(), u"");
    UnicodeString clip;
    GetTextInputServices().GetUnicodeFromClipboard(clip);
    EXPECT_EQ(TextOf(clip), u"hello");
    // An empty selection also earns a beep, which makes two with the refused cut.
    edit->Cut();  // nothing selected
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 2u);
}

TEST_F(EditTest, TypingOverASelectionThatDoesNotFitRestoresIt)
{
    // 100 pixels less the margins hold nine characters; lines wrap (no ES_AUTOHSCROLL).
    Make(0, 100);
    edit->SetText(u"abcdefgh");
    edit->SetSel(2, 4, FALSE);
    // Replacing two of eight characters with four would make ten, one more than fit, so both the
    // text and the selection come back.
    edit->InsertText(UnicodeString(u"wxyz"));
    EXPECT_EQ(Text(), u"abcdefgh");
    EXPECT_EQ(Selection(), std::make_pair(2, 4));
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{MB_ICONWARNING}));

    // The restored selection is still live: "Q" replaces "cd" and leaves seven characters.
    edit->InsertText(UnicodeString(u"Q"));
    EXPECT_EQ(Text(), u"abQefgh");
}

TEST_F(EditTest, BackspaceTakesTheLetterWithItsMarks)
{
    Make(ES_AUTOHSCROLL);
    // The "e" and its combining accent are two code units but one visible letter, so a single
    // backspace (character 8) must remove both.
    edit->SetText(u"xe\u0301");
    Key(VK_END);
    edit->SendMessage(WM_CHAR, 8, 1);
    EXPECT_EQ(Text(), u"x");
}

TEST_F(EditTest, LosingTheFocusAfterAChangeTellsTheOwnerOnce)
{
    Make(ES_AUTOHSCROLL);
    edit->SetFocus();
    edit->SendMessage(WM_CHAR, 'a', 1);
    EXPECT_EQ(Text(), u"a");
    owner->SetFocus();
    edit->SetFocus();
    // This second loss of focus has no new change behind it: EN_KILLFOCUS is sent again, but the
    // command for a changed text is not.
    owner->SetFocus();
    int leftChanged = 0;
    for (const auto& s : log)
        leftChanged += s.message == WM_COMMAND && s.wParam == ID_EDIT_LEFT_CHANGED ? 1 : 0;
    EXPECT_EQ(leftChanged, 1);
    EXPECT_EQ(Notifications(EN_KILLFOCUS), 2);
    EXPECT_EQ(edit->SendMessage(WM_GETDLGCODE, 0, 0), 0x89);
}

TEST_F(EditTest, CtrlUpCyclesTheAccentBeforeTheCaret)
{
    uitest::CyclingServices cycling;
    SetTextInputServices(&cycling);
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"le");
    Key(VK_END);
    platform::SetKeyState(VK_CONTROL, true);
    // Successive presses go on from the letter the cycle began with: e, then é, then è.
    Key(VK_UP);
    EXPECT_EQ(Text(), u"l\u00e9");
    Key(VK_UP);
    EXPECT_EQ(Text(), u"l\u00e8");
    // Any other key starts the cycle afresh: "è" is not a letter the cycle starts from.
    platform::SetKeyState(VK_CONTROL, false);
    // Left and Right bring the caret back to the same offset, so what differs afterwards is that
    // the cycle has been forgotten.
    Key(VK_LEFT);
    Key(VK_RIGHT);
    platform::SetKeyState(VK_CONTROL, true);
    Key(VK_DOWN);
    EXPECT_EQ(Text(), u"l\u00e8");
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{MB_ICONWARNING}));
    platform::SetKeyState(VK_CONTROL, false);
    edit.reset();
}

TEST_F(EditTest, ControlKeysBecomeCharactersBeforeDispatch)
{
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"hello");
    platform::SetKeyState(VK_CONTROL, true);
    // TRUE means the key was consumed. The selection appears although nothing was dispatched, so
    // the work is done during this call.
    EXPECT_TRUE(PreTranslateKey('A'));
    EXPECT_EQ(Selection(), std::make_pair(0, 5));
    EXPECT_TRUE(PreTranslateKey('X'));
    platform::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(Text(), u"");
    // Ctrl is up again here, so a plain letter is left for normal dispatch.
    EXPECT_FALSE(PreTranslateKey('B'));
}

TEST_F(EditTest, ChangeIsNotifiedOncePerPaint)
{
    Make(ES_AUTOHSCROLL);
    // This paint settles what creation left pending, so the counts below belong to the two
    // characters.
    edit->UpdateWindow();
    edit->SendMessage(WM_CHAR, 'a', 1);
    edit->SendMessage(WM_CHAR, 'b', 1);
    EXPECT_EQ(Notifications(EN_CHANGE), 0);
    edit->UpdateWindow();
    EXPECT_EQ(Notifications(EN_CHANGE), 1);
    edit->Invalidate(TRUE);
    edit->UpdateWindow();
    EXPECT_EQ(Notifications(EN_CHANGE), 1);
    // EN_UPDATE came once per character, while EN_CHANGE waited for the paint and covered both.
    EXPECT_EQ(Notifications(EN_UPDATE), 2);
}

TEST_F(EditTest, ReadOnlyEditsKeepTheirText)
{
    Make(ES_AUTOHSCROLL | ES_READONLY);
    // Read-only stops typing, Delete and backspace, not the program: SetText works, and so does
    // WM_EDIT_CLEAR below.
    edit->SetText(u"fixed");
    edit->SendMessage(WM_CHAR, 'a', 1);
    edit->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    edit->SendMessage(WM_CHAR, 8, 1);
    EXPECT_EQ(Text(), u"fixed");
    EXPECT_FALSE(edit->IsModified());
    edit->SendMessage(WM_EDIT_CLEAR, 0, 0);
    EXPECT_EQ(Text(), u"");
}

TEST_F(EditTest, AutoHorizontalScrollKeepsTheCaretInside)
{
    Make(ES_AUTOHSCROLL, 100);
    edit->SetFocus();
    // Twenty characters need 200 pixels in a window 100 wide, so the view must scroll to keep the
    // caret between 0 and the right margin, without a scroll bar.
    for (int i = 0; i < 20; ++i)
        edit->SendMessage(WM_CHAR, 'a', 1);
    EXPECT_EQ(Text(), std::u16string(20, u'a'));
    edit->UpdateWindow();
    EXPECT_GT(edit->GetDeviceScrollPosition().x, 0);
    EXPECT_FALSE(edit->GetStyle() & WS_HSCROLL);
    RECT client;
    edit->GetClientRect(&client);
    EXPECT_LE(edit->GetCaretPoint().x, client.right - ExtractTools::kMargin);
    EXPECT_GE(edit->GetCaretPoint().x, 0);
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheWindowWidth)
{
    Make(0, 100);
    for (int i = 0; i < 12; ++i)
        edit->SendMessage(WM_CHAR, 'a', 1);
    EXPECT_EQ(Text(), std::u16string(9, u'a'));
    // Nine characters fit, and each of the three that do not gives its own beep.
    EXPECT_EQ(platform::MessageBoxScript::Beeps().size(), 3u);
}

// Services whose keyboard records the keys it is sent and gives a set pending text.
class KeyboardServices : public uitest::QuietTextInputServices {
public:
    void SendKeyToKeyboard(CWnd*, UINT message, UINT key, LPARAM) override { sent.emplace_back(message, key); }
    // The pending text is handed over but not cleared, so a test must change it before the next
    // WM_CHAR or the same text arrives again.
    void TakePendingText(UINT, UnicodeString& text, bool& deadMarkPending) override
    {
        text = UnicodeString(pending.data(), static_cast<int>(pending.size()));
        deadMarkPending = deadMark;
    }
    std::vector<std::pair<UINT, UINT>> sent;
    std::u16string pending;
    bool deadMark = false;
};

TEST_F(EditTest, KeysGoToTheKeyboardAndItsTextComesBack)
{
    KeyboardServices keyboard;
    SetTextInputServices(&keyboard);
    Make(ES_AUTOHSCROLL);
    edit->SendMessage(WM_KEYDOWN, 'Q', 1);
    edit->SendMessage(WM_KEYUP, 'Q', 1);
    edit->SendMessage(WM_SYSKEYDOWN, 'K', 1);
    // A plain key-down reaches the keyboard as WM_KEYBOARD_KEY; key-up and system key-down keep
    // their own message.
    EXPECT_EQ(keyboard.sent,
              (std::vector<std::pair<UINT, UINT>>{{WM_KEYBOARD_KEY, 'Q'}, {WM_KEYUP, 'Q'}, {WM_SYSKEYDOWN, 'K'}}));

    keyboard.pending = u"\u0436";
    // The keyboard's text is inserted in place of the 'q' that the message carries.
    edit->SendMessage(WM_CHAR, 'q', 1);
    EXPECT_EQ(Text(), u"\u0436");
    keyboard.pending = u"\r";  // a line break in a single-line edit
    edit->SendMessage(WM_CHAR, 13, 1);
    keyboard.pending.clear();
    keyboard.deadMark = true;  // a dead mark waits for its letter: no beep
    edit->SendMessage(WM_CHAR, '^', 1);
    EXPECT_EQ(Text(), u"\u0436");
    EXPECT_EQ(platform::MessageBoxScript::Beeps(), (std::vector<UINT>{MB_ICONWARNING}));
    edit.reset();
}

// Services whose keyboard shows a set script.
class ScriptKeyboardServices : public uitest::QuietTextInputServices {
public:
    uint32_t GetCurrentKeyboardScript() override { return script; }
    uint32_t script = kScriptRussian;
};

TEST_F(EditTest, AKeyboardChangeMakesItsScriptPreferred)
{
    ScriptKeyboardServices keyboard;
    SetTextInputServices(&keyboard);
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"abc");
    // Without "changed" the edit only lays out again.
    EXPECT_EQ(edit->SendMessage(WM_KEYBOARD_CHANGED, 0, 0), 0);
    EXPECT_EQ(edit->EditTools().GetPreferredConversion(), nullptr);
    // With wParam 1 the edit asks the keyboard for its script and prefers the matching conversion;
    // with 0, above, the preference stayed null.
    EXPECT_EQ(edit->SendMessage(WM_KEYBOARD_CHANGED, 1, 0), 0);
    ASSERT_NE(edit->EditTools().GetPreferredConversion(), nullptr);
    EXPECT_EQ(edit->EditTools().GetPreferredConversion()->GetScriptFlag(), kScriptRussian);
    EXPECT_EQ(edit->GetLineCount(), 1);
    // A script the edit has no conversion for changes nothing.
    keyboard.script = kAllScripts + 1;
    EXPECT_EQ(edit->SendMessage(WM_KEYBOARD_CHANGED, 1, 0), 0);
    EXPECT_EQ(edit->EditTools().GetPreferredConversion()->GetScriptFlag(), kScriptRussian);
    edit.reset();
}

TEST_F(EditTest, TabEscapeAndReturnGoToTheOwnerOnlyWhileKeysGoThere)
{
    // The last two fields are what the case expects: whether the owner sees the key-down, and
    // whether the keyboard is sent the key. Both can be false, as for Return in a single-line edit
    // that keeps its keys.
    struct Case {
        bool keysToOwner;
        DWORD style;
        UINT key;
        bool toOwner;
        bool toKeyboard;
    };
    const Case cases[] = {
        {true, 0, VK_TAB, true, false},
        {true, 0, VK_ESCAPE, true, false},
        {true, 0, VK_RETURN, true, false},
        {true, ES_MULTILINE | ES_WANTRETURN, VK_RETURN, false, true},
        // Without keys to the owner, Tab and Escape are keys like any other; Return takes the
        // display's own key handling.
        {false, 0, VK_TAB, false, true},
        {false, 0, VK_ESCAPE, false, true},
        {false, 0, VK_RETURN, false, false},
        {false, ES_MULTILINE | ES_WANTRETURN, VK_RETURN, false, true},
    };
    owner->watched = {WM_KEYDOWN};
    for (const Case& c : cases) {
        KeyboardServices keyboard;
        SetTextInputServices(&keyboard);
        Make(ES_AUTOHSCROLL | c.style);
        edit->SetKeysToOwner(c.keysToOwner);
        // The log runs on across cases, so it is emptied before the one key being counted.
        log.clear();
        edit->SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(Of(WM_KEYDOWN).size(), c.toOwner ? 1u : 0u) << c.key << " " << c.keysToOwner;
        EXPECT_EQ(keyboard.sent.size(), c.toKeyboard ? 1u : 0u) << c.key << " " << c.keysToOwner;
        // The edit goes before its services are removed and before keyboard leaves scope at the
        // end of this pass.
        edit.reset();
        SetTextInputServices(nullptr);
    }
}

TEST_F(EditTest, ForwardedKeysAreNotTurnedIntoCharacters)
{
    owner->watched = {WM_KEYDOWN};
    Make(ES_AUTOHSCROLL);
    edit->SetText(u"hello");
    edit->SetForwardKeys(true);
    platform::SetKeyState(VK_CONTROL, true);
    // The key still counts as consumed, but the owner gets it as a key-down and Ctrl+A selects
    // nothing.
    EXPECT_TRUE(PreTranslateKey('A'));
    platform::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(Selection(), std::make_pair(-1, -1));
    EXPECT_EQ(Of(WM_KEYDOWN), (std::vector<std::string>{"owner:" + std::to_string('A')}));
}

}  // namespace
