// What the main frame asks of the list manager (learner/ListManager.h), which implements it and
// which the learner library makes (shell/LearnerService.h): its window, the current lists of both
// kinds made sound, the current list's name, the rows of the check-word and note lists, the list
// chooser, saving a list as text and the synchronisation with the server. Header only.
#pragma once

#include "platform/windef.h"
#include "ui/ListBoxExtractTools.h"

#include <string>

class CWnd;

class ListService {
public:
    virtual ~ListService() = default;

    // The manager's hidden window: the target of its popup menu's commands.
    virtual CWnd* ListWindow() = 0;
    // Both kinds get their single DEFAULT and single current list.
    virtual void RefreshCurrentLists() = 0;
    virtual std::string GetCurrentListName() const = 0;
    // The names of the current check-word and note lists; empty when there is none.
    virtual std::string GetCurrentCheckwordListName() const = 0;
    virtual std::string GetCurrentNoteListName() const = 0;
    // 1 with the next row in `query` (item number -1 starts), 0 at the end.
    virtual int GetNextCheckword(WPARAM wParam, CheckwordRowQuery* query) = 0;
    virtual int GetNextNote(WPARAM wParam, CheckwordRowQuery* query) = 0;
    virtual void SetTargetWindow(HWND webClient) = 0;
    // 0 local edition, 1 web edition offline, 2 web edition online.
    virtual void SetSyncMode(int mode) = 0;
    // The list chooser on the check-word or note lists (the frame's list commands).
    virtual void ShowCheckwordLists() = 0;
    virtual void ShowNoteLists() = 0;
    // The current list's entries into a text file the learner chose.
    virtual void SaveCheckwordsAsText(const std::string& path) = 0;
    virtual void SaveNotesAsText(const std::string& path) = 0;
    // Web editions: after a title opened (check-words, then notes), and when it closes.
    virtual void SyncCheckwordLists() = 0;
    virtual void SyncNoteLists() = 0;
    virtual void SyncListsAtTitleClose() = 0;
};
