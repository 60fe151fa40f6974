// The tips and the hint of the day: the tip window a control asks for while the pointer rests on it
// (one owner at a time, none while sound or video plays), the learner's switch that turns the tips
// off, and the hint of the day's dialog with the state it keeps in the main INI file.
//
// A helper command target of the frame: the frame routes the tip and hint commands to it through
// OnCmdMsg and the controls' tip messages through TakeMessage. What it needs of the frame it asks
// through TipsAndHintsHost, so a test runs it on a small fake host.
#pragma once

#include "platform/Geometry.h"
#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"

#include <memory>

class CCmdUI;
class CHintWnd;
class CWnd;
class Hints;
class ScreenView;
class TabWindow;

// What the tips and the hint of the day ask of the main frame. UI thread only.
class TipsAndHintsHost {
public:
    virtual ~TipsAndHintsHost() = default;

    // The frame's window: the owner of the tip window and of the hint dialog.
    virtual CWnd* FrameWindow() = 0;
    // Sound or video is playing: no tip shows then.
    virtual bool IsPlaybackBusy() const = 0;
    virtual int GetCurrentViewId() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual TabWindow* GetTabBar() const = 0;
    virtual void RestoreFocus() = 0;
    // A resource string in a box captioned with the program's title.
    virtual void ShowFrameMessage(UINT stringId) = 0;
};

class TipsAndHints : public FrameCommandTarget {
public:
    explicit TipsAndHints(TipsAndHintsHost& host);
    ~TipsAndHints() override;

    // ---- The tip window ----
    void CreateHintWindow();
    // Where a tip of `text` size shows for an owner rectangle inside the frame's rectangle.
    static CRect PlaceTip(const CRect& owner, const CRect& frame, CSize text);
    // Hides the tip and tells its owner; no owner afterwards.
    void CloseHint();
    // The owner is forgotten without being told (its window is going).
    void ForgetHintOwner();
    CHintWnd* GetHintWindow() const { return mHintWnd.get(); }
    bool IsHintShown() const { return mHintShown; }
    bool AreHintsOn() const { return mHintsOn; }

    // ---- Hint of the day ----
    // False once a hint was shown in this run; else [Hints] ShowHint (1 when missing).
    bool ShouldShowHint() const;
    // The hint dialog on the next hint of the interface language's list; at most once a run from
    // a title open. A list that cannot be read shows string 22000 and no dialog.
    void ShowHintOfTheDay();
    // Writes [Hints] ShowHint and NextHint from the hints, then closes them.
    void SaveHintState();
    void PumpHintsDialog();
    Hints* GetHints() const { return mHints.get(); }
    // As the frame closes: the hints' state is written, the hints and the tip window go.
    void Destroy();

    afx_msg LRESULT OnHintOwner(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowTip(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHideTip();
    afx_msg void OnCloseHintCommand();
    afx_msg LRESULT OnCloseHintMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnToggleHints();
    afx_msg void OnUpdateToggleHints(CCmdUI* cmdUI);
    afx_msg LRESULT OnHintsClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHintsPump(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowHintCommand();
    afx_msg void OnUpdateShowHintCommand(CCmdUI* cmdUI);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void TakeHintOwner(HWND owner);
    void CloseHints();
    void WriteHintState();

    TipsAndHintsHost& mHost;
    std::unique_ptr<CHintWnd> mHintWnd;
    HWND mHintOwner;
    bool mHintsOn = true;
    bool mHintShown = false;
    bool mHintHiddenByCommand = false;
    bool mHintEnabled = false;
    // The hint of the day: its reader and dialog, whether one was shown in this run, and the
    // same-language answer its list was opened under.
    std::unique_ptr<Hints> mHints;
    bool mHintOfTheDayShown = false;
    bool mHintsSameLanguage = false;
};
