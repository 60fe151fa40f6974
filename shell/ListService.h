// What the main frame asks of the list manager (learner/ListManager.h), which implements it: the
// current lists of both kinds made sound, the current list's name, and the rows of the check-word
// and note lists. Header only, so that the learner library needs nothing else of the shell.
#pragma once

#include "platform/windef.h"
#include "ui/ListBoxExtractTools.h"

#include <string>

class ListService {
public:
    // Both kinds get their single DEFAULT and single current list.
    virtual void RefreshCurrentLists() = 0;
    virtual std::string GetCurrentListName() const = 0;
    // 1 with the next row in `query` (item number -1 starts), 0 at the end.
    virtual int GetNextCheckword(WPARAM wParam, CheckwordRowQuery* query) = 0;
    virtual int GetNextNote(WPARAM wParam, CheckwordRowQuery* query) = 0;
    virtual void SetTargetWindow(HWND webClient) = 0;
    // 0 local edition, 1 web edition offline, 2 web edition online.
    virtual void SetSyncMode(int mode) = 0;

protected:
    ~ListService() = default;
};
