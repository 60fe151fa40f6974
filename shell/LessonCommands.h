// The lesson's display options, copying and the right-button menu: the learner's switches for the
// segment and phrase highlights, the stress marks and the on-screen keyboard (kept in the learner's
// preferences and passed to the story window, the panels and the current screen), the keyboard
// language, copying or appending the current word, segment or note, and the menu the story window
// asks for with a right click.
//
// A helper command target of the frame: the frame routes these commands (and their update
// requests) to it through OnCmdMsg and the menu requests through TakeMessage. What it needs of the
// frame it asks through LessonCommandsHost, so a test runs it on a small fake host.
#pragma once

#include "platform/Geometry.h"
#include "shell/FrameCommandTarget.h"

#include <memory>

class CCmdUI;
class CMenu;
class CWnd;
class LearnerPreferences;
class QVDoc;
class ScreenView;
class StoryWindow;
class TitleSession;

// What the lesson commands ask of the main frame. UI thread only.
class LessonCommandsHost {
public:
    virtual ~LessonCommandsHost() = default;

    // The frame's window: the owner of the right-button menu, which sends it the chosen command.
    virtual CWnd* FrameWindow() = 0;
    // The learner's preferences; null before the learner is known.
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The open title: its document (null without one), its entry, its open and give-up.
    virtual TitleSession& GetTitleSession() = 0;
    virtual StoryWindow* GetStoryWindow() const = 0;
    virtual CWnd* GetTranslationHelp() const = 0;
    virtual CWnd* GetGrammarHelp() const = 0;
    virtual CWnd* GetCheckWords() const = 0;
    virtual ScreenView* GetCurrentScreen() const = 0;
    virtual int GetCurrentViewId() const = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
    // Property 1 of the reference server; 0 without one.
    virtual int GetReferenceServerState() const = 0;
};

class LessonCommands : public FrameCommandTarget {
public:
    // The title language whose words have their meanings in the right-button menu.
    static constexpr int kArabicLanguage = 8;

    explicit LessonCommands(LessonCommandsHost& host);
    ~LessonCommands() override;

    // The right-button menu, built for the open title; and shown at a screen point.
    void BuildContextMenu(CMenu& menu);
    void ShowContextMenu(CPoint point);

    afx_msg void OnHighlightSegment();
    afx_msg void OnHighlightPhrase();
    afx_msg void OnUpdateHighlightSegment(CCmdUI* cmdUI);
    afx_msg void OnUpdateHighlightPhrase(CCmdUI* cmdUI);
    afx_msg void OnToggleStress();
    afx_msg void OnToggleKeyboard();
    afx_msg void OnUpdateToggleKeyboard(CCmdUI* cmdUI);
    afx_msg void OnToggleKeyboardLanguage();
    afx_msg void OnCopyWord();
    afx_msg void OnCopySegment();
    afx_msg void OnAppendWord();
    afx_msg void OnAppendSegment();
    afx_msg void OnShowMeanings();
    afx_msg void OnCopyNote();
    afx_msg void OnAppendNote();
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* cmdUI);
    afx_msg void OnPasteToNote();
    afx_msg void OnUpdatePasteToNote(CCmdUI* cmdUI);
    afx_msg LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    StoryWindow* Story() const;
    QVDoc* OpenDocument() const;
    // Stops playback, sends the story window `message` and gives it the focus back.
    void SendToStory(UINT message);

    LessonCommandsHost& mHost;
    std::unique_ptr<CMenu> mContextMenu;
};
