/*
 * Holds the process-wide state of keyboard input in one InputState and answers every global
 * service call from it. Settings such as the languages, the accent script and the default Latin
 * choice are stored even while no keyboard objects exist. InitializeKeyboardsAndClipboard later
 * builds the objects from those stored values, and once they exist the setters pass changes on to
 * them as well. The two adapter classes forward virtual calls from the edit controls and the story
 * window to the same global functions. When a detach leaves no users, the keyboard objects are
 * deleted, so callers must expect null from the getters before start-up and after that point.
 */
#include "ui/keyboard/InputServices.h"

#include "ui/TextInputServices.h"
#include "ui/UnicodeEdit.h"
#include "ui/story/StoryServices.h"
#include "ui/keyboard/AccentCycleTable.h"
#include "ui/keyboard/AutomationReferenceServer.h"
#include "ui/keyboard/KeyMapPS.h"
#include "ui/keyboard/KeyboardArray.h"
#include "ui/keyboard/KeyboardMessages.h"
#include "ui/keyboard/UnicodeClipboard.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/ScriptConversion.h"
#include "platform/Immortal.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// What the edit controls use of the services while the floating keyboard exists.
class KeyboardInputServices final : public TextInputServices {
public:
    // The leading :: in these forwarders matters: without it the name would resolve to the member
    // itself and the call would recurse without end.
    void SetAccentCycling(bool inProgress) override { ::SetAccentCycling(inProgress); }
    void ResetAccentCycle() override { ::ResetAccentCycle(); }
    void CycleAccent(const UnicodeString& cluster, int direction, uint32_t scriptFlags, UnicodeString& variant) override
    {
        // The global CycleAccent changes its argument in place, so the cluster is copied first and
        // the caller's own string stays as it was. Without an accent table the variant comes back
        // empty.
        variant = cluster;
        ::CycleAccent(variant, direction, scriptFlags);
    }
    bool ClipboardHasText() override { return ::ClipboardHasText(); }
    void GetUnicodeFromClipboard(UnicodeString& out) override { ::GetUnicodeFromClipboard(out); }
    bool PutUnicodeOnClipboard(const UnicodeString& text, const std::string& bytes) override
    {
        return ::PutUnicodeOnClipboard(text, bytes);
    }
    void AttachEditToKeyboard(CWnd* edit) override { ::AttachEditToKeyboard(edit); }
    void DetachEditFromKeyboard(CWnd* edit) override { ::DetachEditFromKeyboard(edit); }
    // The null position means that an edit control asks for the keyboard without naming a place
    // for it.
    void ShowKeyboardFor(CWnd* edit) override { ::ShowKeyboardFor(edit, nullptr); }
    void HideKeyboardFor(CWnd* edit) override { ::HideKeyboardFor(edit); }
    CWnd* GetKeyboardWindow() override { return GetFloatingKeyboard(); }
    void SendKeyToKeyboard(CWnd*, UINT message, UINT key, LPARAM flags) override;
    void TakePendingText(UINT character, UnicodeString& text, bool& deadMarkPending) override;
    void ToggleKeyboardLanguage() override { ::ToggleKeyboardLanguage(); }
    uint32_t GetCurrentKeyboardScript() override { return ::GetCurrentKeyboardScript(); }

private:
    // The key press count at which TakePendingText last handed out text; an equal count means that
    // no new press has come since.
    uint32_t mTakenPress = 0;
};

// What the story window uses of the services.
class InputStoryServices final : public StoryServices {
public:
    void ConnectReferenceServer(const std::string& folder) override { ::ConnectReferenceServer(folder); }
    ReferenceServerDriver* GetReferenceServer() override { return ::GetReferenceServer(); }
    void InitializeKeyboardsAndClipboard() override { ::InitializeKeyboardsAndClipboard(); }
    void SetTitleLanguage(int language, int notify) override { ::SetTitleLanguage(language, notify != 0); }
};

// Everything the services remember between calls. The plain values outlive the keyboard objects,
// so a keyboard built again after a deletion starts with the settings last given.
struct InputState {
    int interfaceLanguage = -1;
    // The value -1 means not chosen yet; InitializeOleEditControls fills the title language in
    // only while it still has this value.
    int titleLanguage = -1;
    int defaultLatinLanguage = 3;
    bool useDefaultLatin = true;
    uint32_t accentScript = 1;
    int accentLanguage = 3;
    bool showKeyboard = true;
    // While this is set, ShowKeyboard leaves the showing and hiding to it and returns its answer.
    KeyboardVisibilityCallback visibilityCallback = nullptr;
    // The floating keyboard is constructed with a reference to this list, so the list must be made
    // before it and released after it.
    std::unique_ptr<KeyboardArray> keyboards;
    std::unique_ptr<AccentCycleTable> accentTable;
    std::unique_ptr<KeyMapPS> keyboard;
    std::unique_ptr<AutomationReferenceServer> referenceServer;
    std::string referenceFolder;
    KeyboardInputServices editServices;
    InputStoryServices storyServices;
};

InputState& State()
{
    // Built on the first call, so the state is ready whichever service is used first.
    static platform::Immortal<InputState> state;
    return *state;
}

// Also serves as the clean-up after a failed start, when some of the pointers may still be null;
// reset accepts that.
void DeleteKeyboardObjects()
{
    InputState& state = State();
    // The edit controls lose the services first, so none of them can reach a keyboard that is
    // being taken apart. The keyboard then goes before the list it refers to.
    SetTextInputServices(nullptr);
    state.keyboard.reset();
    state.accentTable.reset();
    state.keyboards.reset();
}

// The window argument is ignored: the key goes to the keyboard's picture whichever edit control
// sent it.
void KeyboardInputServices::SendKeyToKeyboard(CWnd*, UINT message, UINT key, LPARAM flags)
{
    KeyMapPS* keyboard = GetFloatingKeyboard();
    if (!keyboard)
        return;
    CKBD1& picture = keyboard->GetDisplay().GetPicture();
    // The picture may not have a window yet, and then the key is dropped. WM_KEYBOARD_KEY is sent
    // on as WM_KEYBOARD_KEY_DOWN, while other messages keep their number.
    if (picture.m_hWnd)
        picture.SendMessage(message == WM_KEYBOARD_KEY ? WM_KEYBOARD_KEY_DOWN : message, key, flags);
}

// Hands out the text of a key press once. If the press count is 5 and mTakenPress is 4, the
// pending text is given and mTakenPress becomes 5; a second call at count 5 gives empty text with
// deadMarkPending set. Both outputs are reset first, so they are defined on the early returns too.
void KeyboardInputServices::TakePendingText(UINT, UnicodeString& text, bool& deadMarkPending)
{
    text.Empty();
    deadMarkPending = false;
    KeyMapPS* keyboard = GetFloatingKeyboard();
    if (!keyboard)
        return;
    const KeyMapDisplay& display = keyboard->GetDisplay();
    const uint32_t press = display.GetTyping().GetPressCount();
    if (press == mTakenPress) {
        // A character that no key press of the keyboard gave (the text was taken already).
        deadMarkPending = true;
        return;
    }
    mTakenPress = press;
    text = display.GetPendingText();
    // A dead mark counts as pending only when the press gave no text, so the caller can tell a
    // waiting accent from a key that produced characters.
    deadMarkPending = text.IsEmpty() && display.GetPendingDeadMark() != kNoDeadMark;
}

}  // namespace

// ---- Start-up, exit and the shared objects ----

void InstallTextInputServices()
{
    RegisterClipboardObjectClass();
    SetStoryServices(&State().storyServices);
}

// Can be called repeatedly: an existing keyboard ends the call at once with true, and the
// clipboard object is not created a second time here.
bool InitializeKeyboardsAndClipboard()
{
    InputState& state = State();
    if (state.keyboard)
        return true;
    try {
        // The list comes first because the floating keyboard's constructor takes a reference to
        // it. The accent table is given the script and language that were stored before it
        // existed.
        state.keyboards = std::make_unique<KeyboardArray>();
        state.accentTable = std::make_unique<AccentCycleTable>();
        state.accentTable->SelectByScript(state.accentScript);
        state.accentTable->SetLanguage(state.accentLanguage);
        state.keyboard = std::make_unique<KeyMapPS>(*state.keyboards, state.interfaceLanguage, state.titleLanguage);
        KeyboardElement* latin = state.keyboards->KeyboardForLanguage(state.defaultLatinLanguage);
        if (state.useDefaultLatin)
            state.keyboards->UseDefaultLatin(*latin);
        // The list and the floating keyboard each need the default Latin choice;
        // SetDefaultLatinKeyboard keeps the same pair in step later.
        state.keyboard->SetDefaultLatin(*latin, state.useDefaultLatin);
    } catch (const std::exception&) {
        // Whatever was made before the exception is released again, so the rest of the code finds
        // either all three objects or none.
        DeleteKeyboardObjects();
        return false;
    }
    // Published only after all the objects stand, so an edit control never sees a half-built set.
    // The result then depends on the clipboard alone: false from here still leaves the keyboard in
    // place.
    SetTextInputServices(&state.editServices);
    return CreateClipboardObject();
}

// Takes the same way out as an edit control that leaves, so the keyboard objects are deleted only
// when Detach answers 0.
void TerminateKeyboardsAndClipboard()
{
    DetachEditFromKeyboard(nullptr);
    ReleaseClipboardObject();
}

// Gives null when the keyboards were not initialized; nothing is attached then.
KeyMapPS* AttachEditToKeyboard(CWnd* edit)
{
    KeyMapPS* keyboard = State().keyboard.get();
    if (keyboard)
        keyboard->Attach(edit);
    return keyboard;
}

// A zero from Detach deletes the keyboard, the accent table and the keyboard list together.
// Pointers obtained earlier from the getters dangle after that, so fetch them anew rather than
// keeping them across a detach.
void DetachEditFromKeyboard(CWnd* edit)
{
    KeyMapPS* keyboard = State().keyboard.get();
    if (keyboard && keyboard->Detach(edit) == 0)
        DeleteKeyboardObjects();
}

KeyboardArray* GetKeyboardArray() { return State().keyboards.get(); }

AccentCycleTable* GetAccentCycleTable() { return State().accentTable.get(); }

AutomationReferenceServer* GetReferenceServer() { return State().referenceServer.get(); }

KeyMapPS* GetFloatingKeyboard() { return State().keyboard.get(); }

// The pointers are lent, not owned by the record, and each one can be null. They hold only until
// the keyboard objects are deleted or the dictionary server is replaced or disconnected.
void GetSharedInputObjects(SharedInputObjects& objects)
{
    InputState& state = State();
    objects.keyboard = state.keyboard.get();
    objects.accentTable = state.accentTable.get();
    objects.referenceServer = state.referenceServer.get();
    objects.clipboardObject = AddRefClipboardObject();
    // The record lends the object; the reference taken to read it is given back.
    if (objects.clipboardObject)
        ReleaseClipboardObject();
}

// ---- Languages ----

void InitializeOleEditControls(int language)
{
    // With no title language chosen, a call with 2 sets both languages to 2. A later call with 5
    // moves the interface language to 5 and leaves the title language at 2, while the accent
    // language follows the argument both times.
    InputState& state = State();
    state.interfaceLanguage = language;
    if (state.titleLanguage == -1)
        state.titleLanguage = language;
    SetAccentLanguage(language);
}

int GetInterfaceLanguage() { return State().interfaceLanguage; }

void SetTitleLanguage(int language, bool notify)
{
    InputState& state = State();
    state.titleLanguage = language;
    SetAccentLanguage(language);
    // A language without a conversion leaves the accent script as it was.
    if (const ScriptConversion* conversion = FindConversionByLanguage(language))
        SetAccentScript(conversion->GetScriptFlag());
    // Without a keyboard the stored language is enough, because InitializeKeyboardsAndClipboard
    // passes it to the new one.
    if (state.keyboard)
        state.keyboard->SelectKeyboardForLanguage(language, notify);
}

// Once a keyboard exists, its title keyboard decides the answer, not the stored number. The result
// is that keyboard's first language, so for a keyboard serving several languages it can differ
// from the one passed to SetTitleLanguage. The stored value is the fallback when the name finds no
// keyboard.
int GetTitleLanguage()
{
    const InputState& state = State();
    if (!state.keyboard)
        return state.titleLanguage;
    const KeyboardElement* keyboard = state.keyboards->KeyboardByName(state.keyboard->GetTitleKeyboardName());
    return keyboard ? keyboard->GetFirstLanguage() : state.titleLanguage;
}

void SetAccentScript(uint32_t scriptFlag)
{
    InputState& state = State();
    // Stored before the check, so a script chosen before start-up is applied when the table is
    // made. SetAccentLanguage works the same way.
    state.accentScript = scriptFlag;
    if (state.accentTable)
        state.accentTable->SelectByScript(scriptFlag);
}

void SetAccentLanguage(int language)
{
    InputState& state = State();
    state.accentLanguage = language;
    if (state.accentTable)
        state.accentTable->SetLanguage(language);
}

// ---- Keyboards ----

KeyboardElement* GetKeyboardByName(const std::string& name)
{
    KeyboardArray* keyboards = GetKeyboardArray();
    return keyboards ? keyboards->KeyboardByName(name) : nullptr;
}

KeyboardElement* GetKeyboardForLanguage(int language)
{
    KeyboardArray* keyboards = GetKeyboardArray();
    return keyboards ? keyboards->KeyboardForLanguage(language) : nullptr;
}

void SelectKeyboardInGroup(const KeyboardElement& keyboard)
{
    if (KeyboardArray* keyboards = GetKeyboardArray())
        keyboards->SelectInGroup(keyboard);
}

void FillKeyboardCombo(CComboBox& combo, int language)
{
    if (KeyboardArray* keyboards = GetKeyboardArray())
        keyboards->FillKeyboardCombo(combo, language);
}

void FillLatinKeyboardCombo(CComboBox& combo)
{
    if (KeyboardArray* keyboards = GetKeyboardArray())
        keyboards->FillLatinKeyboardCombo(combo);
}

// Both languages go into the search along with the script, and CanToggleKeyboardLanguage searches
// with the same pair.
KeyboardElement* GetStartKeyboard(uint32_t scriptFlag)
{
    const InputState& state = State();
    return state.keyboards ? state.keyboards->FindKeyboard(scriptFlag, state.interfaceLanguage, state.titleLanguage)
                           : nullptr;
}

uint32_t GetCurrentKeyboardScript()
{
    const KeyMapPS* keyboard = State().keyboard.get();
    const KeyboardElement* shown = keyboard ? keyboard->GetDisplay().GetCurrentKeyboard() : nullptr;
    // With no keyboard shown the answer is 1, the same script flag that accentScript starts with.
    return shown ? shown->GetScriptFlag() : 1;
}

bool GetDefaultLatinKeyboard(int* language)
{
    const InputState& state = State();
    // The pointer may be null when the caller wants just the flag.
    if (language)
        *language = state.defaultLatinLanguage;
    return state.useDefaultLatin;
}

void SetDefaultLatinKeyboard(int language, bool use)
{
    InputState& state = State();
    // Both values are kept even when no list exists, since start-up reads them to set up the new
    // objects.
    state.defaultLatinLanguage = language;
    state.useDefaultLatin = use;
    if (!state.keyboards)
        return;
    KeyboardElement* latin = state.keyboards->KeyboardForLanguage(language);
    if (use)
        state.keyboards->UseDefaultLatin(*latin);
    else
        state.keyboards->UseOwnLayouts();
    if (state.keyboard)
        state.keyboard->SetDefaultLatin(*latin, use);
}

// Decides whether a switch between the interface and the title keyboard would change anything. It
// refuses when the objects are missing, when the keyboard forbids toggling, or when the interface
// keyboard already serves the title language.
bool CanToggleKeyboardLanguage()
{
    const InputState& state = State();
    if (!state.keyboards || !state.keyboard || !state.keyboard->IsToggleAllowed())
        return false;
    const KeyboardElement* interface = state.keyboards->KeyboardForLanguage(state.interfaceLanguage);
    if (interface->Serves(state.titleLanguage))
        return false;
    const KeyboardElement* title = state.keyboards->KeyboardForLanguage(state.titleLanguage);
    const KeyboardElement* shown = state.keyboard->GetDisplay().GetCurrentKeyboard();
    // With nothing shown there is no keyboard to compare, so the toggle is allowed.
    if (!shown)
        return true;
    const KeyboardElement* ofScript =
        state.keyboards->FindKeyboard(shown->GetScriptFlag(), state.interfaceLanguage, state.titleLanguage);
    const bool servesOne =
        ofScript && (ofScript->Serves(state.interfaceLanguage) || ofScript->Serves(state.titleLanguage));
    // When the interface, title and shown keyboards all have Latin keys and the shown script leads
    // to a keyboard for one of the two languages, a default Latin layout in force rules the toggle
    // out. If it is not in force, the same case gives true.
    if (servesOne && interface->HasLatinKeys() && title->HasLatinKeys() && shown->HasLatinKeys())
        return !state.keyboards->IsDefaultLatinInForce();
    return true;
}

int ToggleKeyboardLanguage()
{
    if (!CanToggleKeyboardLanguage())
        return 0;
    // No null check is needed: CanToggleKeyboardLanguage gives true only when the keyboard exists.
    return State().keyboard->ToggleKeyboard();
}

void SelectTitleLanguageKeyboard()
{
    KeyMapPS* keyboard = State().keyboard.get();
    if (keyboard)
        keyboard->GetDisplay().SelectKeyboardByName(keyboard->GetTitleKeyboardName());
}

// ---- Showing the floating keyboard ----

void SetKeyboardVisibilityCallback(KeyboardVisibilityCallback callback) { State().visibilityCallback = callback; }

// Stores the flag first, so later ShowKeyboardFor calls obey it even when apply is false. With a
// callback set, the result is the callback's answer and not the previous flag.
bool ShowKeyboard(bool show, bool apply)
{
    InputState& state = State();
    const bool previous = state.showKeyboard;
    state.showKeyboard = show;
    if (state.visibilityCallback)
        return state.visibilityCallback(show ? 1 : 0, apply ? 1 : 0) != 0;
    if (!apply)
        return previous;
    if (!show) {
        HideKeyboardFor(nullptr);
        return previous;
    }
    CWnd* focus = CWnd::GetFocus();
    // The focused window is asked whether it takes keyboard input; a zero answer, which windows
    // that don't know the message normally give, leaves the keyboard as it is.
    if (focus && focus->SendMessage(WM_QUERY_KEYBOARD_TARGET) != 0)
        ShowKeyboardFor(focus, nullptr);
    return previous;
}

void ShowKeyboardFor(CWnd* window, const POINT* position)
{
    InputState& state = State();
    if (!state.keyboard)
        return;
    // The target is set before showing, and a null window clears it. ShowFor also receives the
    // show flag, so this call does not override a keyboard that was switched off.
    state.keyboard->SetTarget(window ? window->m_hWnd : HWND());
    state.keyboard->ShowFor(state.showKeyboard, position);
}

// Ignores which window asks: the one floating keyboard is hidden and loses its target, whoever it
// was serving.
void HideKeyboardFor(CWnd*)
{
    KeyMapPS* keyboard = State().keyboard.get();
    if (!keyboard)
        return;
    keyboard->Hide();
    keyboard->SetTarget(HWND());
}

bool GetKeyboardPosition(POINT* point)
{
    KeyMapPS* keyboard = State().keyboard.get();
    // The keyboard object can exist before its window does, and then there is no position. The
    // caller's point is left untouched on false.
    if (!keyboard || !point || !keyboard->m_hWnd)
        return false;
    RECT rect;
    keyboard->GetWindowRect(&rect);
    *point = POINT{rect.left, rect.top};
    return true;
}

void SetKeyboardPosition(POINT point)
{
    if (KeyMapPS* keyboard = State().keyboard.get())
        keyboard->PlaceAt(point);
}

// ---- Accent cycling ----

void CycleAccent(UnicodeString& text, int direction, uint32_t scriptMask)
{
    // Without a table the text is emptied rather than left alone, so a caller does not mistake its
    // own cluster for a variant.
    if (AccentCycleTable* table = GetAccentCycleTable())
        table->Cycle(text, direction, scriptMask);
    else
        text.Empty();
}

bool SetAccentCycling(bool cycling)
{
    AccentCycleTable* table = GetAccentCycleTable();
    return table ? table->SetCycling(cycling) : false;
}

void ResetAccentCycle()
{
    if (AccentCycleTable* table = GetAccentCycleTable())
        table->ResetCycle();
}

// ---- Dictionary server ----

bool ConnectReferenceServer(const std::string& folder)
{
    InputState& state = State();
    state.referenceFolder = folder;
    // The stored folder ends in a backslash whatever the caller passed: C:\Dict becomes C:\Dict\,
    // and an empty folder becomes a single backslash.
    if (state.referenceFolder.empty() || state.referenceFolder.back() != '\\')
        state.referenceFolder += '\\';
    // The new driver stays local until it has been created and opened. If either step fails, the
    // driver held until then is dropped too, so GetReferenceServer gives null after a failed
    // connection.
    auto driver = std::make_unique<AutomationReferenceServer>();
    uint32_t status = 0;
    if (!driver->CreateDispatch(AutomationReferenceServer::kProgId, status)) {
        // A server that is simply not installed is the ordinary case here: say nothing.
        if (status != AutomationReferenceServer::kClassNotRegistered) {
            char text[32];
            // The prefix takes 6 characters and the code 8 hexadecimal digits, which with the
            // closing zero makes 15 of the 32 bytes.
            std::snprintf(text, sizeof(text), "SCODE %08X", status);
            MessageBox(HWND(), text, nullptr, 0);
        }
        state.referenceServer.reset();
        return false;
    }
    if (!driver->Open(state.referenceFolder)) {
        // The dispatch was created successfully just before, so it is released here before the
        // driver itself goes.
        driver->ReleaseDispatch();
        state.referenceServer.reset();
        return false;
    }
    state.referenceServer = std::move(driver);
    return true;
}

void DisconnectReferenceServer()
{
    InputState& state = State();
    // The dispatch is released while the driver still exists. Calling this with no server
    // connected does nothing.
    if (state.referenceServer)
        state.referenceServer->ReleaseDispatch();
    state.referenceServer.reset();
}
