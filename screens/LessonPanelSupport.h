// What the lesson panels share: finding the frame's services (LessonPanelHost) from the owner they
// were created with, with the stand-in answers when there is none; handing a font, a script size
// or the stress marks to their text panes; and their base window, which passes hint and tip
// notices and keys on to the owner.
#pragma once

#include "platform/window/Wnd.h"
#include "shell/LessonPanels.h"
#include "ui/CQVWnd.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

class HelpWndToggle;

// The frame's services as a panel sees them: the host's answers, else the stand-in's.
class PanelHostAccess {
public:
    static constexpr size_t kFoldFlagCount = 25;

    void SetOwner(CWnd* owner);
    LessonPanelHost* Host() const { return mHost; }

    bool MayChangeHelpSettings() const { return mHost ? mHost->MayChangeHelpSettings() : true; }
    bool HasGrammarHelpFile() const { return mHost && mHost->HasGrammarHelpFile(); }
    // Never null: the host's flags, else the panel's own (all open).
    uint8_t* FoldFlags();
    QVDoc* Document() const { return mHost ? mHost->GetTitleDocument() : nullptr; }
    LearnerService* Profile() const { return mHost ? mHost->GetLearnerProfile() : nullptr; }
    LearnerPreferences* Preferences() const { return mHost ? mHost->GetLearnerPreferences() : nullptr; }

private:
    LessonPanelHost* mHost = nullptr;
    std::array<uint8_t, kFoldFlagCount> mOwnFlags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

namespace panelfonts {

// The font of script mask 1 asked of `source`, with height pointSize x 10 and the face name, given
// to every target for all scripts (mask 0x1FFFFF).
void SetTextFont(CWnd* source, std::initializer_list<CWnd*> targets, int pointSize, const std::string& faceName);
void SetScriptFontSize(std::initializer_list<CWnd*> targets, int pointSize, uint32_t scriptMask);
void SetShowStress(std::initializer_list<CWnd*> targets, int flag);

}  // namespace panelfonts

// The base of the translation, grammar and check-words windows: their creation with their
// children, the owner they were created under (the frame) with its services, a key down passed to
// the owner (lParam (flags << 16) | repeat count), commands 1323, 1324 and 9804 turned into the
// owner's hide-hint command, a button's WM_TIP_BUTTON_ENTERED and WM_SHOW_TIP sent on to the
// owner, and the fold of a part under its label.
class LessonPanelWnd : public CQVWnd {
    DECLARE_DYNAMIC(LessonPanelWnd)

public:
    // Where the frame makes each panel, hidden, before a screen places it.
    static constexpr RECT kFramePlace{500, 60, 1000, 260};

    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;

protected:
    // Remembers the owner, creates the window as a child of it (the framework's default class
    // when none is named; the placement becomes the rectangle) and then its children. When the
    // window or a child cannot be made, the children made are freed and the window destroyed.
    BOOL CreatePanelWindow(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                           CWnd* parent, UINT id);
    // The panel's children and what follows them, once the window exists; false when one cannot
    // be made.
    virtual bool CreateChildren() = 0;
    // Frees the children (also those of a creation that failed half-way).
    virtual void DestroyChildren() = 0;
    // Folds or opens the part under `label`: the toggle changes and repaints, and the part's pane
    // (if any) shows while the part is open. Returns whether it is open now.
    static bool TogglePart(HelpWndToggle& label, CWnd* pane);
    void SendOwnerCommand(UINT command);
    // The wParam of WM_SHOW_TIP as the owner gets it: 0 unless a panel passes the button's on.
    virtual WPARAM TipWParam(WPARAM) { return 0; }

    afx_msg void OnHideHint();
    afx_msg LRESULT OnShowTip(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTipButtonEntered(WPARAM wParam, LPARAM lParam);

    CWnd* mOwner = nullptr;
    PanelHostAccess mHost;

    DECLARE_MESSAGE_MAP()
};
