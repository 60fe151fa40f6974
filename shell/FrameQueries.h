// The answers to what the frame's neighbours ask it by message: the program folder, the palette,
// the learner's preferences and mode, the open title's writing direction, the panels' font; and
// the reports the frame takes without acting on them.
//
// A helper command target of the frame: the frame offers it these messages through TakeMessage.
// What it needs of the frame it asks through FrameQueriesHost, so a test runs it on a small fake
// host.
#pragma once

#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"

#include <string>

class CFont;
class LearnerPreferences;
class TitleSession;
class QVDoc;

// What the answers ask of the main frame. UI thread only.
class FrameQueriesHost {
public:
    virtual ~FrameQueriesHost() = default;

    // The learner's preferences; null before the learner is known.
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The open title: its document (null without one), its entry, its open and give-up.
    virtual TitleSession& GetTitleSession() = 0;
    virtual const std::string& GetLearnerName() const = 0;
    // The panels' style font (the first or the second copy); null before the panels exist.
    virtual CFont* GetPanelFont(bool second) const = 0;
};

class FrameQueries : public FrameCommandTarget {
public:
    // What the askers of the program folder reserve when they do not say.
    static constexpr size_t kProgramFolderRoom = 256;

    explicit FrameQueries(FrameQueriesHost& host);
    ~FrameQueries() override;

    afx_msg LRESULT OnGetProgramFolder(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPalette(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPreferences(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTitleDirection(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPanelFontA(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPanelFontB(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetLearnerMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyboardSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNoAction(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    FrameQueriesHost& mHost;
};
