// The floating keyboard: a modeless property sheet with the keyboard page (a combo box of
// keyboards above the keyboard picture) and the preferences page (which keyboard serves the
// interface and the title language, and the default Latin keyboard). Key presses from the picture
// become the page's pending text, which the target edit control takes when it receives the
// character; clicks on the picture are delivered to the target as WM_CHAR or WM_DEADCHAR.
// The sheet keeps a reference count: the program holds one, every attached edit one more; it shows
// and hides itself on timer 1 (250 ms) so that it appears only once its target is visible, and
// timer 2 (100 ms) brings the picture's Caps Lock in line with the physical one.
#pragma once

#include "ui/keyboard/KeyboardPicture.h"
#include "ui/keyboard/KeyboardTyping.h"

#include "foundation/UnicodeString.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/dialog/PropertySheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KeyboardArray;
class KeyboardElement;
class KeyMapPS;

class KeyMapDisplay : public CPropertyPage {
public:
    KeyMapDisplay(KeyMapPS& sheet, KeyboardArray& keyboards);

    // Sends 9715 to the picture (wParam the key code, lParam repeat count and flags).
    void ForwardKeyToPicture(UINT keyCode, UINT repeatCount, UINT keyFlags);
    // 1 insert the pending text; 0 a dead mark waits; -1 nothing to insert.
    int GetPendingTextState(bool singleLine) const { return mTyping.GetPendingTextState(singleLine); }
    const UnicodeString& GetPendingText() const { return mTyping.GetPendingText(); }
    char16_t GetPendingDeadMark() const { return mTyping.GetDeadMark(); }
    // Sends the single unit as WM_CHAR to the target and empties the pending text.
    void TypeCharacter(char16_t code);
    // Selects the name in the combo (the first entry when absent), as if the learner chose it.
    void SelectKeyboardByName(const std::string& name);

    KeyboardElement* GetCurrentKeyboard() const { return mKeyboard; }
    CKBD1& GetPicture() { return mPicture; }
    // Control 1004 of the template; null before the page is made.
    CComboBox* GetCombo() const;
    const KeyboardTyping& GetTyping() const { return mTyping; }

    BOOL OnInitDialog() override;

protected:
    afx_msg LRESULT OnKeyCapRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFontOption(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyPress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeliver(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyPosition(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelEndOk();
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void MakeCurrent(KeyboardElement* keyboard);
    std::string SelectedName() const;

    KeyMapPS& mSheet;
    KeyboardArray& mKeyboards;
    KeyboardElement* mKeyboard = nullptr;
    KeyboardTyping mTyping;
    int mPageWidth = 0;
    bool mSelectionChanged = false;
    CKBD1 mPicture;
};

class KeyMapPreferences : public CPropertyPage {
public:
    KeyMapPreferences(KeyMapPS& sheet, KeyboardArray& keyboards);
    // Shows the sheet's keyboard names and default Latin choice.
    void Refresh();

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTypeCode();
    afx_msg void OnDefaultLatinChosen();
    DECLARE_MESSAGE_MAP()

private:
    void Apply();

    KeyMapPS& mSheet;
    KeyboardArray& mKeyboards;
    bool mBusy = false;
};

class KeyMapPS : public CPropertySheet {
public:
    static constexpr int kShow = 64;
    static constexpr int kHide = 128;
    // Makes the hidden modeless window; the interface keyboard is the interface language's and
    // the title language's keyboard is selected (with notification).
    KeyMapPS(KeyboardArray& keyboards, int interfaceLanguage, int titleLanguage);
    // The languages the keyboard page starts with.
    int GetStartInterfaceLanguage() const { return mInterfaceLanguage; }
    int GetStartTitleLanguage() const { return mTitleLanguage; }
    ~KeyMapPS() override;

    void Attach(CWnd* edit);
    // The new reference count.
    int Detach(CWnd* edit);
    int GetReferenceCount() const { return mReferences; }
    void ShowFor(bool show, const POINT* position);
    void Hide();
    void PlaceAt(POINT screenPoint);
    void SelectKeyboardForLanguage(int language, bool notify);
    void SetTitleKeyboardName(const std::string& name, bool notify);
    void SetDefaultLatin(const KeyboardElement& keyboard, bool use);
    // Switches between the interface and the title keyboard; gives 1.
    int ToggleKeyboard();
    // The sheet's decision for a keyboard chosen on the keyboard page.
    void KeyboardChosen(KeyboardElement& keyboard);
    // Each attached window once per run of equal entries.
    std::vector<HWND> AttachedWindows() const;

    void SetTarget(HWND target) { mTarget = target; }
    // The target, else the sheet's parent.
    CWnd* TargetWindow() const;

    KeyMapDisplay& GetDisplay() { return mDisplay; }
    const KeyMapDisplay& GetDisplay() const { return mDisplay; }
    KeyMapPreferences& GetPreferences() { return mPreferences; }
    int GetShownKind() const { return mShownKind; }
    bool GetUseDefaultLatin() const { return mUseDefaultLatin; }
    const std::string& GetInterfaceKeyboardName() const { return mInterfaceKeyboard; }
    const std::string& GetTitleKeyboardName() const { return mTitleKeyboard; }
    const std::string& GetDefaultLatinName() const { return mDefaultLatin; }
    bool IsToggleAllowed() const { return mToggleAllowed; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    DECLARE_MESSAGE_MAP()

private:
    void ShowOrHide();
    void SyncCapsLock();
    void Fit();
    // Moves the hidden sheet beside its target window (KeyboardPlacement.h).
    void PlaceBesideTarget(CWnd& target);
    void NotifyMain(UINT message, WPARAM wParam);
    // The keyboard of exactly that name, null for none.
    KeyboardElement* KeyboardNamed(const std::string& name) const;

    KeyMapDisplay mDisplay;
    KeyMapPreferences mPreferences;
    KeyboardArray& mKeyboards;
    int mReferences = 1;
    bool mFitted = false;
    bool mPlacedByCaller = false;  // ShowFor was given a position since the sheet was last hidden
    bool mToggleAllowed = true;
    int mShowRequest = kShow;
    int mShownKind = 1;
    bool mUseDefaultLatin = true;
    std::string mInterfaceKeyboard;
    std::string mTitleKeyboard;
    std::string mDefaultLatin;
    std::vector<CWnd*> mAttached;
    HWND mTarget{};
    int mInterfaceLanguage;
    int mTitleLanguage;
};
