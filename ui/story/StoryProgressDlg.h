// The small modeless dialog that the story window shows while a layout of the title runs: its
// caption says what is being laid out and its progress bar (control 1319) receives the layout
// engine's progress messages. It is centred over the main window or, when the window captioned
// with resource string 22003 is up, placed 5 pixels below that window.
#pragma once

#include "platform/dialog/Dialog.h"

#include <stdexcept>

// Resource numbers: the template, its progress bar, and the caption texts.
constexpr UINT IDD_STORY_PROGRESS = 567;
constexpr UINT IDC_STORY_PROGRESS_BAR = 1319;
constexpr UINT IDS_STORY_LAYOUT = 22001;
constexpr UINT IDS_STORY_RELAYOUT = 22002;
constexpr UINT IDS_STORY_PROGRESS_ANCHOR = 22003;
constexpr UINT IDS_STORY_PRINT_LAYOUT = 22005;

class story_progress_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StoryProgressDlg : public CDialog {
public:
    // Throws story_progress_error when the dialog cannot be made.
    StoryProgressDlg(UINT textId, CWnd* parent);
    ~StoryProgressDlg() override;
    StoryProgressDlg(const StoryProgressDlg&) = delete;
    StoryProgressDlg& operator=(const StoryProgressDlg&) = delete;

    BOOL OnInitDialog() override;
    // The control that takes the progress messages (null when the template has none).
    CWnd* ProgressBar() const;

private:
    HWND mAnchor;
};
