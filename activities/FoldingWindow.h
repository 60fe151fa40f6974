// One panel of an exercise text window: a header, which is a folder button carrying the caption,
// and below it a scrolling Unicode text body that the learner can fold away. A click on the folder
// folds or opens the panel, hides or shows the body and tells the parent (WM_COMMAND 5209); a
// folded panel draws a grey bar beside its folder. Mouse notices of the panel and its children
// have the main window close the hint popup (WM_COMMAND 1323).
//
// The panel starts folded with its button in the normal state; the text window opens or folds it
// and gives a folded panel only its header height. The panel owns its button and its body.
#pragma once

#include "ui/CQVWnd.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

class CFont;
class CPictBtn;
class ExerciseScreenLink;
class UnicodeStatic;

// A panel whose window or text body could not be made.
class folding_window_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FoldingWindow : public CQVWnd {
    DECLARE_DYNAMIC(FoldingWindow)

public:
    static constexpr UINT kPanelId = 1001;
    static constexpr int kFolded = 8;

    // Creates the hidden panel as a child of `parent`, its folder button and its hidden body.
    // `screen` gives the body's fonts and the button's background (may be null); the caption font
    // is not owned. Throws folding_window_error when the panel or its body cannot be made (the
    // body's failure is shown first with string 35088).
    FoldingWindow(CWnd* parent, ExerciseScreenLink* screen, CFont* captionFont, UINT tipId, UINT captionId);
    ~FoldingWindow() override;

    // The header height.
    int32_t GetHeight() override;
    // Keeps the rectangle and its width, moves there, lays the panel out and repaints it.
    void MoveTo(const RECT& rect) override;
    // Has the main window close the hint popup, then the usual handling.
    void OnMouseMove(UINT flags, CPoint point) override;

    // The folder button shows state 1 (pressed).
    virtual void PressButton();
    // Flips the fold state (open becomes 1, folded 0), sets the button and tells the parent.
    virtual void ToggleFold();

    // Fold state 0 when open, else 8; the button follows, the body at the next layout.
    void SetOpen(bool open);
    // Nonzero when folded.
    int IsFolded() const { return mFoldState; }
    // The folder button's bitmap height.
    int32_t GetHeaderHeight() const;
    // The body's line height plus 2.
    int32_t GetBodyLineHeight() const;
    void SetText(const char16_t* text);
    void SetCaptionId(UINT captionId);
    void SetTipId(UINT tipId);
    void SetLineCount(int32_t count) { mLineCount = count; }
    int32_t GetLineCount() const { return mLineCount; }
    // Selects the language's conversion in the body.
    void SetLanguage(int languageId);

    CPictBtn& FolderButton() const { return *mButton; }
    UnicodeStatic& Body() const { return *mBody; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnFolderClicked();
    afx_msg void OnChildMouse();

    DECLARE_MESSAGE_MAP()

private:
    void CreateFolderButton(UINT tipId, UINT captionId);
    void CreateBody();
    void Layout();
    // WM_COMMAND 5209 to the parent.
    void ReportFoldChange();
    void CloseHintPopup();

    UINT mTipId = 0;
    UINT mCaptionId = 0;
    CFont* mCaptionFont = nullptr;          // not owned
    CWnd* mParent = nullptr;                // the text window
    ExerciseScreenLink* mScreen = nullptr;  // may be null
    std::unique_ptr<CPictBtn> mButton;
    std::unique_ptr<UnicodeStatic> mBody;
    int mFoldState = kFolded;
    int32_t mLineCount = 1;
    int32_t mWidth = 0;
};
