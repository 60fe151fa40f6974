// The floating keyboard and the text-input services on the headless window layer: the Unicode
// clipboard on the in-process clipboard, the shared objects and their lifetime, languages and
// toggling, showing and hiding on the timers, typing through the picture into a target window and
// into a Unicode edit control, the dictionary server's quiet absence, and the key faces of the
// picture.
#include "UiTestSupport.h"

#include "ui/TextInputServices.h"
#include "ui/UnicodeEdit.h"
#include "ui/keyboard/AccentCycleTable.h"
#include "ui/keyboard/InputServices.h"
#include "ui/keyboard/KeyMapPS.h"
#include "ui/keyboard/KeyboardArray.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/keyboard/UnicodeClipboard.h"
#include "ui/story/StoryServices.h"

#include "foundation/AppGlobals.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/memory/MemoryClipboard.h"
#include "platform/Geometry.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Input.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/FakeDictServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::TextOf;
using windowtest::RecordingWnd;

// Writes each UTF-16 unit low byte first, the order of the clipboard block, so U+041F becomes 1F
// 04. No terminator is added; a caller that compares a whole block appends the two zero bytes
// itself.
std::vector<uint8_t> Bytes(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

// The services keep their state for the whole process, so SetUp puts languages, flags and callback
// back to known values before each test. It does not create the keyboards: a test calls Start when
// it is ready, which leaves room to change the surroundings first.
class InputServicesTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        platform::SetClipboardBackend(&clipboard);
        // Registered anew for each test, because one of them unregisters the class to see what
        // happens without it.
        RegisterClipboardObjectClass();
        InitializeOleEditControls(3);
        // Title, interface and default Latin keyboard all begin at language 3, so each test starts
        // from "US - International" with the default Latin keyboard in force.
        SetTitleLanguage(3, false);
        SetDefaultLatinKeyboard(3, true);
        ShowKeyboard(true, false);
        SetKeyboardVisibilityCallback(nullptr);
        SetAccentScript(1);
        SetAccentLanguage(3);
    }
    void TearDown() override
    {
        // A living edit control holds a reference to the keyboard. It has to go first, or the
        // keyboard would outlast the Terminate call and the check for null below would fail.
        edit.reset();
        TerminateKeyboardsAndClipboard();
        FreeAppGlobals();
        // This also checks the test itself: an AttachEditToKeyboard without its matching detach
        // leaves the keyboard alive and fails here.
        EXPECT_EQ(GetFloatingKeyboard(), nullptr);
        platform::SetClipboardBackend(nullptr);
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
    // The main INI file names a dictionary server on a port nothing listens on, so that a
    // server on the usual port of this machine changes nothing.
    static void UseNoDictionaryServer(const testsupport::TempFolder& program)
    {
        program.Write("MRDT.ini", "[@ReferenceServer]\r\nServer=127.0.0.1:" +
                                      std::to_string(FakeDictServer::UnusedPort()) + "\r\n");
        // A fatal assertion in a helper ends only the helper; the calling test carries on, with
        // the failure recorded.
        ASSERT_TRUE(InitAppGlobals(program.Path() + "/"));
    }
    // EXPECT is used because a fatal assertion needs a function that returns void. The returned
    // reference is good only until the last reference to the keyboard is released.
    KeyMapPS& Start()
    {
        EXPECT_TRUE(InitializeKeyboardsAndClipboard());
        return *GetFloatingKeyboard();
    }
    // Registering a name that is already registered gives the same number again, so this matches
    // the format used by the services.
    UINT Format() const { return RegisterClipboardFormat(kClipboardFormatName); }
    // Sends a press at the middle of the key and returns when it has been handled. There is no
    // button-up message: the press alone types the character or latches Shift.
    void ClickKey(KeyMapPS& keyboard, int position)
    {
        CKBD1& picture = keyboard.GetDisplay().GetPicture();
        const RECT r = CKBD1::KeyRect(position);
        picture.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    platform::MemoryClipboard clipboard;
    // Owned by the fixture, so TearDown can destroy the control even when a failed assertion
    // leaves the test early.
    std::unique_ptr<UnicodeEdit> edit;
};

// ---- The Unicode clipboard ----

TEST_F(InputServicesTest, UnicodeTextRoundTripsWithItsEightBitForm)
{
    Start();
    const std::u16string text = u"\u041f\u0440\u0438\u0432\u0435\u0442 \u2014 ok";
    // The caller supplies both forms. The six Cyrillic letters are question marks in the 8-bit
    // text and the dash is a plain hyphen, so reading the text back unharmed proves that the
    // Unicode block was used.
    ASSERT_TRUE(PutUnicodeOnClipboard(UnicodeString(text.data(), static_cast<int>(text.size())), "?????? - ok"));
    std::vector<uint8_t> unicode = Bytes(text);
    unicode.insert(unicode.end(), {0, 0});
    EXPECT_EQ(clipboard.Contents().at(Format()), unicode);
    const std::string eightBit = "?????? - ok";
    // The range runs one past the size to take in the zero that ends c_str(): 11 characters make
    // 12 bytes.
    EXPECT_EQ(clipboard.Contents().at(CF_TEXT),
              std::vector<uint8_t>(eightBit.c_str(), eightBit.c_str() + eightBit.size() + 1));
    EXPECT_TRUE(ClipboardHasText());
    // Starting with "old" shows that the read replaces the former text and does not add to it.
    UnicodeString back(u"old");
    EXPECT_TRUE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), text);
}

TEST_F(InputServicesTest, EmptyTextIsOneZeroUnitAndAnEmptyEightBitText)
{
    Start();
    // Empty text is still text: both formats are placed, holding nothing but their terminators,
    // and the read succeeds. An empty clipboard, in contrast, makes the read fail.
    ASSERT_TRUE(PutUnicodeOnClipboard(UnicodeString(), ""));
    EXPECT_EQ(clipboard.Contents().at(Format()), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(clipboard.Contents().at(CF_TEXT), (std::vector<uint8_t>{0}));
    UnicodeString back(u"old");
    EXPECT_TRUE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), u"");
}

TEST_F(InputServicesTest, TheEightBitCopyIsSizedByItsOwnLength)
{
    Start();
    // Six characters and a zero make 7 bytes although the Unicode text has two units; the reverse
    // case gives 2 + 1 = 3. A size taken from the Unicode length would cut the first short and run
    // past the end of the second.
    ASSERT_TRUE(PutUnicodeOnClipboard(UnicodeString(u"ab"), "abcdef"));
    EXPECT_EQ(clipboard.Contents().at(CF_TEXT).size(), 7u);
    ASSERT_TRUE(PutUnicodeOnClipboard(UnicodeString(u"abcdef"), "ab"));
    EXPECT_EQ(clipboard.Contents().at(CF_TEXT).size(), 3u);
}

TEST_F(InputServicesTest, TextFromAnotherProgramIsConvertedFromItsEightBitForm)
{
    Start();
    // With no block in the private format, the read falls back to CF_TEXT and converts it: byte
    // 0xE9 becomes U+00E9.
    clipboard.Put({{CF_TEXT, {'c', 'a', 'f', 0xE9, 0}}});
    EXPECT_TRUE(ClipboardHasText());
    UnicodeString back;
    EXPECT_TRUE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), u"caf\u00e9");
}

TEST_F(InputServicesTest, ReadsStopAtTheEndOfTheBlock)
{
    Start();
    // Neither block has a terminator, and the Unicode one ends in half a unit. The read takes the
    // two whole units and drops the odd byte. It also prefers the Unicode block, as the result is
    // "ab" and not "xy".
    clipboard.Put({{Format(), {'a', 0, 'b', 0, 'c'}}, {CF_TEXT, {'x', 'y'}}});
    UnicodeString back;
    EXPECT_TRUE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), u"ab");
    // The 8-bit path is bounded in the same way: two bytes without a zero give two characters.
    clipboard.Put({{CF_TEXT, {'x', 'y'}}});
    EXPECT_TRUE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), u"xy");
}

TEST_F(InputServicesTest, AnEmptyOrClosedClipboardGivesNoText)
{
    Start();
    clipboard.Put({});
    UnicodeString back(u"old");
    EXPECT_FALSE(ClipboardHasText());
    // A failed read empties the caller's string, so "old" does not survive to be taken for
    // clipboard text.
    EXPECT_FALSE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), u"");
    // A clipboard that cannot be opened, as when another program holds it, makes copying, asking
    // and reading all return false.
    clipboard.SetOpenable(false);
    EXPECT_FALSE(PutUnicodeOnClipboard(UnicodeString(u"x"), "x"));
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_FALSE(GetUnicodeFromClipboard(back));
}

TEST_F(InputServicesTest, WithoutTheDataObjectCopyingFailsAndPastingStillReadsText)
{
    // This has to come before initialization, which needs the class to make the data object. Start
    // is not used because it expects initialization to succeed, and here it returns false while
    // still creating the keyboards.
    platform::UnregisterDataObjectClass(kClipboardObjectProgId);
    EXPECT_FALSE(InitializeKeyboardsAndClipboard());
    EXPECT_NE(GetFloatingKeyboard(), nullptr);  // the keyboards are kept
    EXPECT_EQ(AddRefClipboardObject(), nullptr);
    EXPECT_FALSE(PutUnicodeOnClipboard(UnicodeString(u"x"), "x"));
    // The failed copy leaves nothing behind, not even the 8-bit form.
    EXPECT_TRUE(clipboard.Contents().empty());
    clipboard.Put({{CF_TEXT, {'o', 'k', 0}}});
    UnicodeString back;
    EXPECT_TRUE(GetUnicodeFromClipboard(back));
    EXPECT_EQ(TextOf(back), u"ok");
}

TEST_F(InputServicesTest, TheDataObjectLivesWhileAReferenceIsHeld)
{
    Start();
    ClipboardDataObject* object = AddRefClipboardObject();
    ASSERT_NE(object, nullptr);
    // This gives up the services' own reference. The one taken above keeps the object alive, and
    // with it the format number and the ability to copy.
    TerminateKeyboardsAndClipboard();
    EXPECT_NE(GetClipboardFormat(), 0u);
    EXPECT_TRUE(PutUnicodeOnClipboard(UnicodeString(u"x"), "x"));
    // The last reference goes here: the format number falls back to 0, and a further AddRef gives
    // null instead of making a new object.
    ReleaseClipboardObject();
    EXPECT_EQ(GetClipboardFormat(), 0u);
    EXPECT_EQ(AddRefClipboardObject(), nullptr);
}

// ---- Objects and languages ----

TEST_F(InputServicesTest, StartingTwiceMakesOneSetOfObjects)
{
    KeyMapPS& keyboard = Start();
    KeyboardArray* keyboards = GetKeyboardArray();
    // A second start succeeds but creates nothing and takes no further reference, so the count
    // stays at 1 and a single Terminate is enough.
    EXPECT_TRUE(InitializeKeyboardsAndClipboard());
    EXPECT_EQ(GetFloatingKeyboard(), &keyboard);
    EXPECT_EQ(GetKeyboardArray(), keyboards);
    SharedInputObjects objects;
    GetSharedInputObjects(objects);
    EXPECT_EQ(objects.keyboard, &keyboard);
    EXPECT_EQ(objects.accentTable, GetAccentCycleTable());
    EXPECT_EQ(objects.referenceServer, nullptr);
    EXPECT_NE(objects.clipboardObject, nullptr);
    EXPECT_EQ(keyboard.GetReferenceCount(), 1);
}

TEST_F(InputServicesTest, TheKeyboardGoesWithItsLastReference)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* a = Top("a", RECT{0, 0, 50, 20});
    RecordingWnd* b = Top("b", RECT{0, 0, 50, 20});
    EXPECT_EQ(AttachEditToKeyboard(a), &keyboard);
    AttachEditToKeyboard(b);
    AttachEditToKeyboard(a);
    // One reference belongs to the services and one to each of the three attach calls, which makes
    // 4. The list of windows names each window once, however often it was attached.
    EXPECT_EQ(keyboard.GetReferenceCount(), 4);
    EXPECT_EQ(keyboard.AttachedWindows(), (std::vector<HWND>{a->m_hWnd, b->m_hWnd}));
    // Leaves three references. Window a was attached twice and needs two detaches; the keyboard
    // then lives on for b alone. From the last detach on, the local reference must not be used, so
    // the checks go through the accessors.
    TerminateKeyboardsAndClipboard();
    DetachEditFromKeyboard(a);
    DetachEditFromKeyboard(a);
    EXPECT_NE(GetFloatingKeyboard(), nullptr);
    DetachEditFromKeyboard(b);
    EXPECT_EQ(GetFloatingKeyboard(), nullptr);
    EXPECT_EQ(GetKeyboardArray(), nullptr);
    EXPECT_EQ(GetAccentCycleTable(), nullptr);
}

TEST_F(InputServicesTest, ATitleLanguageWithItsOwnKeyboardWaitsForTheToggle)
{
    KeyMapPS& keyboard = Start();
    EXPECT_EQ(keyboard.GetShownKind(), 1);
    // Setting the title language only prepares its keyboard. The shown kind stays 1, the interface
    // keyboard, until the toggle makes it 0, the title keyboard.
    SetTitleLanguage(1, false);
    EXPECT_EQ(GetInterfaceLanguage(), 3);
    EXPECT_EQ(keyboard.GetTitleKeyboardName(), "Russian Student");
    EXPECT_EQ(GetTitleLanguage(), 1);
    EXPECT_EQ(keyboard.GetShownKind(), 1);
    EXPECT_EQ(keyboard.GetDisplay().GetCurrentKeyboard()->GetName(), "US - International");
    EXPECT_TRUE(CanToggleKeyboardLanguage());
    EXPECT_EQ(ToggleKeyboardLanguage(), 1);
    EXPECT_EQ(keyboard.GetShownKind(), 0);
    EXPECT_EQ(keyboard.GetDisplay().GetCurrentKeyboard()->GetName(), "Russian Student");
    EXPECT_EQ(GetCurrentKeyboardScript(), 0x8u);
    // The accent table follows the keyboard on show, so the toggle moves it to language 1 as well.
    EXPECT_EQ(GetAccentCycleTable()->GetLanguage(), 1);
    ToggleKeyboardLanguage();
    EXPECT_EQ(keyboard.GetDisplay().GetCurrentKeyboard()->GetName(), "US - International");
}

TEST_F(InputServicesTest, TogglingBetweenLatinKeyboardsWaitsForTheDefaultLatinToBeOff)
{
    Start();
    SetTitleLanguage(4, false);
    // Language 4 is French, another Latin keyboard. While the default Latin keyboard is in force
    // it stands in for both, so there is nothing to toggle and the call returns 0.
    EXPECT_FALSE(CanToggleKeyboardLanguage());
    EXPECT_EQ(ToggleKeyboardLanguage(), 0);
    SetDefaultLatinKeyboard(3, false);
    EXPECT_TRUE(CanToggleKeyboardLanguage());
    SetTitleLanguage(3, false);
    EXPECT_FALSE(CanToggleKeyboardLanguage());  // one keyboard serves both
}

TEST_F(InputServicesTest, TheDefaultLatinKeyboardAppliesToTheLatinKeyboards)
{
    KeyMapPS& keyboard = Start();
    int language = 0;
    EXPECT_TRUE(GetDefaultLatinKeyboard(&language));
    EXPECT_EQ(language, 3);
    EXPECT_EQ(keyboard.GetDefaultLatinName(), "US - International");
    SetDefaultLatinKeyboard(4, true);
    EXPECT_EQ(keyboard.GetDefaultLatinName(), "French");
    // The addresses are compared, not the contents: with the default in force, Polish hands out
    // the very key map that belongs to French. Switching the default off gives Polish its own map
    // back.
    EXPECT_EQ(&GetKeyboardByName("Polish")->GetKeyMap(), &GetKeyboardByName("French")->GetOwnKeyMap());
    SetDefaultLatinKeyboard(4, false);
    EXPECT_EQ(&GetKeyboardByName("Polish")->GetKeyMap(), &GetKeyboardByName("Polish")->GetOwnKeyMap());
    EXPECT_FALSE(keyboard.GetUseDefaultLatin());
}

// ---- Showing and hiding ----

TEST_F(InputServicesTest, TheKeyboardShowsOnceItsTargetIsVisible)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30}, 0);
    ShowKeyboardFor(target, nullptr);
    // The request alone is not enough: 300 ms pass with a hidden target and nothing appears. After
    // the target is shown, 100 ms are still too few and 300 ms in all suffice.
    platform::AdvanceTime(300);
    EXPECT_FALSE(keyboard.IsWindowVisible());
    target->ShowWindow(SW_SHOW);
    platform::AdvanceTime(100);
    EXPECT_FALSE(keyboard.IsWindowVisible());
    platform::AdvanceTime(200);
    EXPECT_TRUE(keyboard.IsWindowVisible());
    // Fitted on the first showing: the tabs hold the whole keyboard page.
    RECT tabs;
    RECT page;
    keyboard.GetTabControl()->GetWindowRect(&tabs);
    keyboard.GetDisplay().GetWindowRect(&page);
    EXPECT_GE(tabs.right - tabs.left, page.right - page.left);
    HideKeyboardFor(target);
    // Hiding is delayed as well. The keyboard is still there right after the call and gone once
    // 250 ms have passed.
    EXPECT_TRUE(keyboard.IsWindowVisible());
    platform::AdvanceTime(250);
    EXPECT_FALSE(keyboard.IsWindowVisible());
}

// An answer box in the upper half of the screen: the keyboard opens under it, covering none of
// it, and the tab strip covers none of the keyboard page.
TEST_F(InputServicesTest, TheKeyboardOpensBesideItsTargetNotOverIt)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* target = Top("target", RECT{100, 150, 500, 190});
    ShowKeyboardFor(target, nullptr);
    platform::AdvanceTime(300);
    ASSERT_TRUE(keyboard.IsWindowVisible());
    RECT sheet;
    keyboard.GetWindowRect(&sheet);
    RECT box;
    target->GetWindowRect(&box);
    RECT both;
    // IntersectRect returns false when the rectangles share no area, which is the wanted result
    // here; touching edges do not count as overlap.
    EXPECT_FALSE(IntersectRect(&both, &sheet, &box));
    EXPECT_GE(sheet.top, box.bottom);
    EXPECT_EQ(sheet.left, box.left);
    RECT page;
    keyboard.GetDisplay().GetWindowRect(&page);
    RECT strip = page;
    ASSERT_NE(keyboard.GetTabControl(), nullptr);
    keyboard.GetTabControl()->GetWindowRect(&strip);
    RECT display = strip;
    // With FALSE, AdjustRect turns the tab control's window rectangle into the area left for
    // pages, below the tabs. A page starting higher than that would lie under the tab strip.
    keyboard.GetTabControl()->AdjustRect(FALSE, &display);
    EXPECT_GE(page.top, display.top);
}

TEST_F(InputServicesTest, ShowKeyboardAsksTheFocusWindowAndStoresTheFlag)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* plain = Top("plain", RECT{0, 0, 100, 30});
    plain->SetFocus();
    // The return value is the flag as it was before the call: true from SetUp, true again from
    // this call, then false after the flag has been cleared. The plain focus window does not ask
    // for a keyboard, so none appears.
    EXPECT_TRUE(ShowKeyboard(true, true));
    platform::AdvanceTime(500);
    EXPECT_FALSE(keyboard.IsWindowVisible());
    EXPECT_TRUE(ShowKeyboard(false, true));
    EXPECT_FALSE(ShowKeyboard(true, false));
}

TEST_F(InputServicesTest, AVisibilityCallbackDecidesInstead)
{
    KeyMapPS& keyboard = Start();
    // The lambda captures nothing, so its record has to be static. It is cleared first because a
    // static outlives one run of the test.
    static std::vector<std::pair<int, int>> calls;
    calls.clear();
    SetKeyboardVisibilityCallback([](int show, int apply) -> uint8_t {
        calls.emplace_back(show, apply);
        return 7;
    });
    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30});
    // A target is set and visible, so the keyboard staying hidden can be put down to the callback.
    // It is called once, with both arguments as 1.
    keyboard.SetTarget(target->m_hWnd);
    EXPECT_TRUE(ShowKeyboard(true, true));
    platform::AdvanceTime(500);
    EXPECT_FALSE(keyboard.IsWindowVisible());
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 1}}));
    SetKeyboardVisibilityCallback(nullptr);
}

TEST_F(InputServicesTest, CapsLockOfThePictureFollowsThePhysicalKey)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30});
    // The last argument is the toggle state: Caps Lock is on but not held down. The keyboard is
    // asked for again after each change so that the picture takes up the new state, 2 for on and 0
    // for off.
    platform::SetKeyState(VK_CAPITAL, false, true);
    ShowKeyboardFor(target, nullptr);
    platform::AdvanceTime(100);
    EXPECT_EQ(keyboard.GetDisplay().GetPicture().GetCapsState(), 2);
    platform::SetKeyState(VK_CAPITAL, false, false);
    ShowKeyboardFor(target, nullptr);
    platform::AdvanceTime(100);
    EXPECT_EQ(keyboard.GetDisplay().GetPicture().GetCapsState(), 0);
}

// ---- Typing ----

TEST_F(InputServicesTest, ClicksOnThePictureAreDeliveredToTheTarget)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30});
    // The window records only the messages listed here, as its name and the character code, in
    // order of arrival.
    target->watched = {WM_CHAR, WM_DEADCHAR};
    keyboard.SetTarget(target->m_hWnd);
    ClickKey(keyboard, 29);  // a
    ClickKey(keyboard, 0);   // dead grave
    ClickKey(keyboard, 29);
    ClickKey(keyboard, 41);  // Shift latches for one key
    ClickKey(keyboard, 30);
    ClickKey(keyboard, 30);
    // The first click gives 97, "a". The dead grave gives no WM_CHAR, only WM_DEADCHAR with 768,
    // the combining grave U+0300, and the next "a" arrives as 224, "à". The latched Shift makes
    // 83, "S", and is then used up, so the same key gives 115, "s".
    EXPECT_EQ(Of(WM_CHAR), (std::vector<std::string>{"target:97", "target:224", "target:83", "target:115"}));
    EXPECT_EQ(Of(WM_DEADCHAR), (std::vector<std::string>{"target:768"}));
}

TEST_F(InputServicesTest, KeysForwardedToThePictureBecomePendingText)
{
    KeyMapPS& keyboard = Start();
    KeyMapDisplay& page = keyboard.GetDisplay();
    // Takes a key code instead of a click. Code 0x41 finds position 29, which is drawn pressed
    // until the key-up message sets it back to -1, and the text waits in the page for the caller
    // to fetch.
    page.ForwardKeyToPicture(0x41, 1, 0);
    EXPECT_EQ(TextOf(page.GetPendingText()), u"a");
    EXPECT_EQ(page.GetPicture().GetPressedPosition(), 29);
    page.GetPicture().SendMessage(WM_KEYUP, 0x41, 0);
    EXPECT_EQ(page.GetPicture().GetPressedPosition(), -1);
    // Ctrl with a letter gives its control character, so A becomes U+0001.
    platform::SetKeyState(VK_CONTROL, true);
    page.ForwardKeyToPicture(0x41, 1, 0);
    EXPECT_EQ(TextOf(page.GetPendingText()), u"\u0001");
    platform::SetKeyState(VK_MENU, true);
    page.ForwardKeyToPicture(0x41, 1, 0);  // Ctrl with Alt is AltGr
    EXPECT_EQ(TextOf(page.GetPendingText()), u"\u00e1");
    platform::SetKeyState(VK_CONTROL, false);
    platform::SetKeyState(VK_MENU, false);
    // The page also answers which position belongs to a key code, without typing anything.
    EXPECT_EQ(page.SendMessage(WM_KEYBOARD_KEY_POSITION, 0xBF), 51);
}

TEST_F(InputServicesTest, KeyCapsOfThePicture)
{
    KeyMapPS& keyboard = Start();
    KeyMapDisplay& page = keyboard.GetDisplay();
    KeyCapRecord cap;
    // The picture asks the page for its key faces by message. The caller owns the record and fills
    // in position and modifiers; the page fills in the rest and returns 1.
    cap.position = 13;
    EXPECT_EQ(page.SendMessage(WM_KEYCAP_REQUEST, 0, reinterpret_cast<LPARAM>(&cap)), 1);
    EXPECT_STREQ(cap.text, "BS");
    EXPECT_EQ(cap.drawFlags, 0x825u);
    // A fresh record for each request keeps the text or flags of the last answer from passing the
    // next check.
    cap = KeyCapRecord();
    cap.position = 29;
    cap.modifiers = kModifierShift;
    page.SendMessage(WM_KEYCAP_REQUEST, 0, reinterpret_cast<LPARAM>(&cap));
    EXPECT_STREQ(cap.text, "A");
    EXPECT_EQ(cap.deadKey, 0);
    cap = KeyCapRecord();
    cap.position = 0;
    page.SendMessage(WM_KEYCAP_REQUEST, 0, reinterpret_cast<LPARAM>(&cap));
    // The face shows the ordinary grave character, while typing the key sends the combining one,
    // 768. The deadKey flag tells the two kinds of key apart.
    EXPECT_STREQ(cap.text, "`");
    EXPECT_EQ(cap.deadKey, 1);
    cap = KeyCapRecord();
    // There is no key at position 200, so the request is answered with 0.
    cap.position = 200;
    EXPECT_EQ(page.SendMessage(WM_KEYCAP_REQUEST, 0, reinterpret_cast<LPARAM>(&cap)), 0);
}

TEST_F(InputServicesTest, AnEditControlTypesWithTheKeyboardLayout)
{
    Start();
    RecordingWnd* owner = Top("owner", RECT{0, 0, 400, 100});
    edit = std::make_unique<UnicodeEdit>();
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 310, 34}, owner, 70));
    edit->SetFocus();
    // Sends the messages in the order a real key press gives them. The control needs the key-down
    // to look the key up in the layout; the WM_CHAR that follows is matched to that key.
    const auto type = [this](UINT key, UINT character) {
        edit->SendMessage(WM_KEYDOWN, key, 1);
        edit->SendMessage(WM_CHAR, character, 1);
        edit->SendMessage(WM_KEYUP, key, 1);
    };
    type(0x41, 'a');
    type(0xC0, '`');  // dead grave: nothing yet
    type(0x45, 'e');
    type(0xC0, '`');
    type(0x42, 'b');
    edit->SendMessage(WM_CHAR, 'z', 1);  // no key of the keyboard gave it
    UnicodeString text;
    edit->GetText(text);
    // The first grave waits and joins the "e" to make U+00E8. The second has no combination with
    // "b", so both characters are typed. The lone "z" had no key-down before it and is dropped.
    EXPECT_EQ(TextOf(text), u"a\u00e8`b");
    // One reference for the services and one for the edit control, which gives its own back when
    // it is destroyed.
    EXPECT_EQ(GetFloatingKeyboard()->GetReferenceCount(), 2);
    edit.reset();
    EXPECT_EQ(GetFloatingKeyboard()->GetReferenceCount(), 1);
}

TEST_F(InputServicesTest, AnEditControlCyclesAccentsWithTheLanguagesTable)
{
    Start();
    RecordingWnd* owner = Top("owner", RECT{0, 0, 400, 100});
    edit = std::make_unique<UnicodeEdit>();
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 10, 310, 34}, owner, 70));
    edit->SetText(u"le");
    // Moves the caret behind the "e", since the cycling changes the letter before the caret.
    edit->SendMessage(WM_KEYDOWN, VK_END, 1);
    platform::SetKeyState(VK_CONTROL, true);
    const auto text = [this] {
        UnicodeString out;
        edit->GetText(out);
        return TextOf(out);
    };
    // With Ctrl held, Up steps forward through the accents of the letter, from e to è to é, and
    // Down steps back to è.
    edit->SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(text(), u"l\u00e8");
    edit->SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(text(), u"l\u00e9");
    edit->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(text(), u"l\u00e8");
    platform::SetKeyState(VK_CONTROL, false);
}

TEST_F(InputServicesTest, ChoosingInTheComboTellsTheAttachedEditsOnce)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* edit1 = Top("edit1", RECT{0, 0, 50, 20});
    RecordingWnd* edit2 = Top("edit2", RECT{0, 0, 50, 20});
    edit1->watched = {WM_KEYBOARD_CHANGED};
    edit2->watched = {WM_KEYBOARD_CHANGED};
    AttachEditToKeyboard(edit1);
    AttachEditToKeyboard(edit1);
    AttachEditToKeyboard(edit2);
    keyboard.GetDisplay().SelectKeyboardByName("Greek");
    keyboard.GetDisplay().SelectKeyboardByName("Greek");
    keyboard.GetDisplay().SelectKeyboardByName("no such keyboard");  // the first entry
    // Each selection sends one message to each window, although edit1 is attached twice. The value
    // is 1 when the keyboard changes and 0 when the chosen one was already in use, as with the
    // second "Greek". An unknown name selects the first entry, which is a change again.
    EXPECT_EQ(Of(WM_KEYBOARD_CHANGED),
              (std::vector<std::string>{"edit1:1", "edit2:1", "edit1:0", "edit2:0", "edit1:1", "edit2:1"}));
    EXPECT_EQ(keyboard.GetDisplay().GetCurrentKeyboard()->GetName(), "US - International");
    EXPECT_EQ(keyboard.GetShownKind(), 1);
    keyboard.GetDisplay().SelectKeyboardByName("Greek");
    // Greek is neither the title keyboard nor the interface keyboard, so the shown kind is -1. The
    // accent table still follows it, to language 12.
    EXPECT_EQ(keyboard.GetShownKind(), -1);
    EXPECT_EQ(GetAccentCycleTable()->GetLanguage(), 12);
    // Three detaches match the three attaches; with one fewer, the check in TearDown would find
    // the keyboard still alive.
    DetachEditFromKeyboard(edit1);
    DetachEditFromKeyboard(edit1);
    DetachEditFromKeyboard(edit2);
}

TEST_F(InputServicesTest, ThePreferencesPageTypesACodeAndSetsTheDefaultLatinKeyboard)
{
    KeyMapPS& keyboard = Start();
    // The page is activated before its controls are used, and the check of its window handle
    // guards the calls that follow.
    ASSERT_TRUE(keyboard.SetActivePage(1));
    KeyMapPreferences& preferences = keyboard.GetPreferences();
    ASSERT_NE(preferences.m_hWnd, nullptr);
    EXPECT_EQ(preferences.GetDlgItemTextString(IDC_INTERFACE_KEYBOARD), "US - International");
    EXPECT_EQ(preferences.IsDlgButtonChecked(IDC_USE_DEFAULT_LATIN), 1u);

    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30});
    target->watched = {WM_CHAR};
    keyboard.SetTarget(target->m_hWnd);
    preferences.SetDlgItemText(IDC_CHARACTER_CODE, "e9");
    preferences.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TYPE_CODE_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(Of(WM_CHAR), (std::vector<std::string>{"target:0"}));
    preferences.SetDlgItemText(IDC_CHARACTER_CODE, "10000");  // low 16 bits 0: nothing
    preferences.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TYPE_CODE_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(Of(WM_CHAR).size(), 1u);

    auto* latin = dynamic_cast<CComboBox*>(preferences.GetDlgItem(IDC_DEFAULT_LATIN_COMBO));
    ASSERT_NE(latin, nullptr);
    latin->SetCurSel(latin->FindStringExact(-1, "Spanish"));
    // Changing a combo box from code sends its parent no CBN_SELCHANGE, so the test sends the
    // message a user's choice would cause. The same holds for the check box below and BN_CLICKED.
    preferences.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_LATIN_COMBO, CBN_SELCHANGE), 0);
    EXPECT_EQ(keyboard.GetDefaultLatinName(), "Spanish");
    int language = 0;
    EXPECT_TRUE(GetDefaultLatinKeyboard(&language));
    EXPECT_EQ(language, 2);
    preferences.CheckDlgButton(IDC_USE_DEFAULT_LATIN, 0);
    preferences.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USE_DEFAULT_LATIN, BN_CLICKED), 0);
    // Clearing the box has to reach three places: the stored setting, the combo, which is
    // disabled, and the keyboard array, where the Latin keyboards use their own maps again.
    EXPECT_FALSE(GetDefaultLatinKeyboard(&language));
    EXPECT_FALSE(latin->IsWindowEnabled());
    EXPECT_FALSE(GetKeyboardArray()->IsDefaultLatinInForce());
}

// ---- The dictionary server ----

TEST_F(InputServicesTest, TheStoryWindowReachesTheServicesOnceInstalled)
{
    // Installed before GetStoryServices is called, so that the calls through the story interface
    // arrive at the real keyboard services.
    InstallTextInputServices();
    StoryServices& story = GetStoryServices();
    story.InitializeKeyboardsAndClipboard();
    ASSERT_NE(GetFloatingKeyboard(), nullptr);
    story.SetTitleLanguage(1, 0);
    EXPECT_EQ(GetFloatingKeyboard()->GetTitleKeyboardName(), "Russian Student");
    const testsupport::TempFolder program;
    // The settings have to be loaded before connecting, because they name the server to try.
    UseNoDictionaryServer(program);
    story.ConnectReferenceServer("/opt/program");
    EXPECT_EQ(story.GetReferenceServer(), nullptr);
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    // Takes the installed services out again, so that they do not remain for the tests that
    // follow.
    SetStoryServices(nullptr);
}

TEST_F(InputServicesTest, TheDictionaryServerIsQuietlyNotAvailable)
{
    const testsupport::TempFolder program;
    UseNoDictionaryServer(program);
    EXPECT_FALSE(ConnectReferenceServer("C:\\Reference"));
    EXPECT_EQ(GetReferenceServer(), nullptr);
    // The failed connection is reported by the return value alone; no message box was put up for
    // the user.
    EXPECT_TRUE(platform::MessageBoxScript::Shown().empty());
    // Disconnecting without a connection is allowed and leaves the server null.
    DisconnectReferenceServer();
    EXPECT_EQ(GetReferenceServer(), nullptr);
}

// ---- The picture ----

TEST_F(InputServicesTest, KeyFacesOfThePicture)
{
    KeyMapPS& keyboard = Start();
    RecordingWnd* target = Top("target", RECT{0, 0, 100, 30});
    ShowKeyboardFor(target, nullptr);
    platform::AdvanceTime(250);
    ASSERT_TRUE(keyboard.IsWindowVisible());
    CKBD1& picture = keyboard.GetDisplay().GetPicture();
    picture.Invalidate(FALSE);
    picture.UpdateWindow();
    CClientDC dc(&picture);
    const RECT dead = CKBD1::KeyRect(0);
    const RECT letter = CKBD1::KeyRect(29);
    const RECT shift = CKBD1::KeyRect(41);
    // Three pixels in from the corner lies on the key's face, past the border and clear of the
    // glyph. The three colours tell dead keys, character keys and keys such as Shift apart.
    EXPECT_EQ(dc.GetPixel(dead.left + 3, dead.top + 3), RGB(255, 226, 214));
    EXPECT_EQ(dc.GetPixel(letter.left + 3, letter.top + 3), RGB(250, 250, 245));
    EXPECT_EQ(dc.GetPixel(shift.left + 3, shift.top + 3), RGB(218, 222, 230));
    // This point lies outside the keys and shows the background of the picture.
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(176, 182, 192));
    ClickKey(keyboard, 41);  // a latched Shift is drawn down
    // No Invalidate is needed this time: the click marks the changed key for painting itself, and
    // the update only carries the painting out.
    picture.UpdateWindow();
    EXPECT_EQ(dc.GetPixel(shift.left + 3, shift.top + 3), RGB(150, 176, 226));
    EXPECT_EQ(picture.LatchedModifiers(), kModifierShift);
}

}  // namespace
