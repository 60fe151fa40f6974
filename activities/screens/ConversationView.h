// The conversation practice screen (view 10): it runs the one module "ConPrac.dll" of the program
// folder, whose window "ConversationPractice" fills the screen below the tab bar, hands it the
// exchange record and the name of a conversation to open, and gives the shared windows and the
// sound window's state back when the learner leaves. Without a usable "ConPrac.dll" the screen
// stays empty: the start stops once it found no module.
//
// The practice window is the module's; the screen only messages it, and forgets it when the module
// is closed. UI thread only.
#pragma once

#include "activities/screens/DllCommunicationView.h"
#include "platform/ole/Bstr.h"

#include <string>

class ConversationView : public DllCommunicationView {
    DECLARE_DYNCREATE(ConversationView)

public:
    static constexpr const char* kModuleFile = "ConPrac.dll";
    static constexpr const char* kWindowName = "ConversationPractice";
    static constexpr int kHelpContext = 270;
    static constexpr int kTabBarHeight = 26;

    ConversationView();
    ~ConversationView() override;

    // The conversation to open at the next start (a copy; null clears it). std::bad_alloc when the
    // copy cannot be made.
    void SetRequestedDialog(const char16_t* name);
    // The same for the frame (a text link, the open-and-go request).
    void SetRequestedDialog(const std::u16string* name) override;
    const char16_t* GetRequestedDialog() const { return mRequestedDialog; }
    // Tells the practice window that the position in the title changed.
    void PostPositionChanged();
    CWnd* GetPracticeWindow() const { return mPracticeWindow; }
    int GetReturnItem() const { return mReturnItem; }

    // ---- Screen operations ----
    void ActivateScreen() override;
    void DeactivateScreen(int nextViewId) override;
    void CloseActivity() override;
    // The practice window below the tab bar (show) or at the top of the screen; 1.
    int SetTabBarVisible(bool show, LPARAM extra) override;
    void StopActivity() override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override;
    int GetHelpContext(int which) override { return kHelpContext; }
    void OnTimer(UINT_PTR id) override;

protected:
    void OnDraw(CDC* dc) override;

    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnLeave();
    afx_msg LRESULT OnAppActivated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAppDeactivated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTabBarVisible(WPARAM wParam, LPARAM lParam);
    afx_msg void OnStopActivityCommand();
    DECLARE_MESSAGE_MAP()

private:
    // Loads the module and runs New, Create and Show; stops where the module fails.
    void StartModule();
    // A module that is missing or does not start: the screen says so and shows the tab bar again,
    // the learner's way to another screen.
    void ShowUnavailable();
    // WM_GOTO_ITEM with the return item when a title is open and its current item differs.
    void ReturnToItem();
    // The sound window's leave sequence.
    void RestoreSoundWindow();
    void FreeRequestedDialog();
    bool HasPracticeWindow() const;

    CWnd* mPracticeWindow = nullptr;
    BSTR mRequestedDialog = nullptr;
    int mReturnItem = -1;
    bool mUnavailable = false;  // the last start found no usable module
};
