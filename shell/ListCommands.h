// The learner's lists of the open title: the list manager (made with the learner, renewed when
// the learner changes), the bookmark, check-word and note lists walked and toggled from the
// current word, the lists' changes and the rows the panels and activities ask for, the list
// choosers and saving the story, the check-words or the notes as text.
//
// A helper command target of the frame: the frame routes the list commands (and their update
// requests) to it through OnCmdMsg and the list messages through TakeMessage. What it needs of the
// frame it asks through ListCommandsHost, so a test runs it on a small fake host.
#pragma once

#include "platform/windef.h"
#include "shell/FrameCommandTarget.h"

#include <memory>
#include <string>

class CCmdUI;
class CTitleListItem;
class CWnd;
class FrameBars;
class LearnerPreferences;
class LearnerService;
class ListService;
class MenuManager;
class QVDoc;
class SoundSession;
class StoryWindow;
class TitleSession;

// What the lists ask of the main frame. UI thread only.
class ListCommandsHost {
public:
    virtual ~ListCommandsHost() = default;

    // The frame's window: the list manager's parent and the owner of the save dialog.
    virtual CWnd* FrameWindow() = 0;
    // The learner's data and preferences; null before the learner is known.
    virtual LearnerService* GetLearnerProfile() = 0;
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The open title: its document (null without one), its entry, its open and give-up.
    virtual TitleSession& GetTitleSession() = 0;
    // The application's names of the current lists (0 check-words, 2 notes).
    virtual void SetListName(int index, const std::string& name) = 0;
    virtual SoundSession* GetSound() const = 0;
    virtual FrameBars* GetBars() const = 0;
    virtual CWnd* GetCheckWords() const = 0;
    virtual StoryWindow* GetStoryWindow() const = 0;
    virtual HWND GetWebClientHandle() const = 0;
    // The menu bar whose list items follow the current word.
    virtual MenuManager& GetMenus() = 0;
    virtual void StopPlayback(bool restoreFocus = false) = 0;
    virtual void RestoreFocus() = 0;
};

class ListCommands : public FrameCommandTarget {
public:
    explicit ListCommands(ListCommandsHost& host);
    ~ListCommands() override;

    // Makes the list manager on the learner's data; none before the learner is known or without
    // the learner library. `syncMode` as SetSyncMode.
    void CreateListManager(int syncMode);
    // A list manager made anew, when there is one, on the learner's data (the learner changed).
    void RenewListManager(int syncMode);
    // Destroys the list manager's window and forgets it.
    void DestroyListManager();
    // The list manager; null while there is none.
    ListService* GetListService() const { return mListManager.get(); }
    CWnd* GetListManagerWindow() const;
    // The lists' synchronisation with the server: 0 local, 1 web offline, 2 web online.
    void SetSyncMode(int mode);
    // The bookmark and check-word states of `item` to the bars and the list items of the menus.
    void UpdateBookmarkState(int item);
    bool IsBookmarked() const { return mBookmarked; }
    // The save dialog on the title's name with the two parts; true with the chosen path.
    bool ChooseExportFile(const std::string& partOne, const std::string& partTwo, std::string& path);

    afx_msg void OnShowCheckwordLists();
    afx_msg void OnShowNoteLists();
    afx_msg void OnSaveStoryText();
    afx_msg void OnSaveCheckwords();
    afx_msg void OnSaveNotes();
    afx_msg void OnPreviousBookmark();
    afx_msg void OnNextBookmark();
    afx_msg void OnPreviousCheckword();
    afx_msg void OnNextCheckword();
    afx_msg void OnPreviousNote();
    afx_msg void OnNextNote();
    afx_msg void OnToggleBookmark();
    afx_msg void OnUpdateToggleBookmark(CCmdUI* cmdUI);
    afx_msg void OnToggleCheckword();
    afx_msg void OnUpdateToggleCheckword(CCmdUI* cmdUI);
    afx_msg LRESULT OnCheckwordListChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNoteListChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextCheckwordQuery(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNextNoteQuery(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnActivityNextCheckword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListMenu(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    QVDoc* OpenDocument() const;
    // Moves the current word to the list's next or previous entry.
    void GoToListEntry(int kind, bool forward);

    ListCommandsHost& mHost;
    std::unique_ptr<ListService> mListManager;
    bool mBookmarked = false;
    bool mCheckwordChecked = false;
};
