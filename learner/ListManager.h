// The list manager: a hidden child window of the main frame, named "ListManager", that owns the
// learner's use of named check-word and note lists for the open title. Each kind keeps exactly one
// list named "DEFAULT" and exactly one current list; whenever the current list of a kind or its
// contents change, the frame is sent that kind's change message (1399 check-words, 1400 notes).
// Every change of a list is told to that kind's list time log.
//
// The frame calls the direct operations; the list chooser and the list dialogs send the window
// messages below, all synchronously. A list operation first sets the kind in use (0 check-words,
// 2 notes, -1 none). Item numbers that the title document refuses (not a word, beyond its items)
// are dropped from a check-word list the first time a query meets them; no title-document
// exception leaves a handler. UI thread only.
#pragma once

#include "learner/ListFile.h"
#include "learner/ListTimeLog.h"
#include "learner/UserListInfo.h"
#include "messages/ListMessages.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Wnd.h"
#include "shell/ListService.h"
#include "ui/ListBoxExtractTools.h"
#include "ui/UnicodeListBox.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LearnerProfile;
class QVDoc;
class WORDLIST;

// The record through which list boxes pull their rows: texts[0] the check-word entry text,
// texts[2] the note entry text; texts[1] is not touched here.
using ListItemQuery = CheckwordRowQuery;

// Handled by the manager (WM_NEXT_CHECKWORD and WM_LIST_GOTO_ITEM come from ui/).
constexpr UINT WM_SELECT_LIST = 1279;
constexpr UINT WM_LIST_NAME_EXISTS = 1280;
constexpr UINT WM_DELETE_LIST = 1226;
constexpr UINT WM_NEW_LIST = 1342;
constexpr UINT WM_RENAME_LIST = 1343;
constexpr UINT WM_CLEAR_LIST = 1344;
constexpr UINT WM_DELETE_CURRENT_LIST = 1345;
constexpr UINT WM_PRINT_LIST_REQUEST = 1346;
constexpr UINT WM_IMPORT_LIST = 1348;
constexpr UINT WM_EXPORT_LIST = 1349;
constexpr UINT WM_COPY_LIST = 35033;
constexpr UINT ID_NEW_LIST_FROM_SEGMENTS = 1474;
constexpr UINT ID_NEW_LIST_FROM_CATEGORIES = 1475;
constexpr UINT ID_LIST_HELP = 57670;
constexpr UINT kListHelpTopic = 560;

// Inserts `item` before the first larger number of `items`; an item already there is not added
// again, so that an item list stays ascending without duplicates. True when it was added.
bool InsertAscending(WORDLIST& items, int32_t item);

// Checks the name in `nameEdit` with `owner` (WM_LIST_NAME_EXISTS); a taken name is told (string
// 35273, caption 35133) and the focus goes back to the field. True when the name is taken; an
// empty name is not asked about and leaves `taken` as it was.
bool CheckTypedListName(CDialog& dialog, CWnd* owner, int nameEdit, bool& taken);

// The text of resource string `id` of the interface language's module ("" when missing).
std::string LoadListText(UINT id);
constexpr UINT kListCaptionText = 35133;
constexpr UINT kListNameTakenText = 35273;

class ListManager : public CWnd, public ListService {
public:
    static constexpr int kNoKind = -1;
    static constexpr int kCheckwords = 0;
    static constexpr int kNotes = 2;

    // Creates the hidden window under `frame`; the list file and the profile's item lists are
    // taken when it is created. None of the three is owned.
    ListManager(CWnd* frame, QVDoc* doc, LearnerProfile* profile);
    ~ListManager() override;

    CWnd* ListWindow() override { return this; }
    void SetTargetWindow(HWND webClient) override { mWebClient = webClient; }
    // Makes both list time logs anew: 0 local, 1 web offline, 2 web online.
    void SetSyncMode(int mode) override;

    // ---- current lists ----
    // Both collections get their single DEFAULT and single current list.
    void RefreshCurrentLists() override;
    std::string GetCurrentListName() const override;
    std::string GetCurrentCheckwordListName() const override;
    std::string GetCurrentNoteListName() const override;
    UserListInfo* GetCurrentCheckwordList() const { return mCurrentCheckwordList; }
    UserListInfo* GetCurrentNoteList() const { return mCurrentNoteList; }
    // Sets the kind in use: 0 check-words, 2 notes (anything else: none).
    void UseKind(int kind);
    int GetKind() const { return mKind; }

    // ---- item queries ----
    // 1 with the next entry in `query`, 0 at the end of the list.
    int GetNextCheckword(WPARAM wParam, ListItemQuery* query) override;
    int GetNextNote(WPARAM wParam, ListItemQuery* query) override;

    // ---- handlers (also reached by message) ----
    int SelectList(UserListInfo* list);
    int ListNameExists(std::string_view name);
    int GotoListItem(int n);
    int NewList();
    int RenameList();
    int CopyList();
    int ClearList();
    int DeleteCurrentList(bool ask);
    int DeleteList(UserListInfo* list);
    int PrintListRequest();

    // ---- the list chooser ----
    // Runs the chooser on the check-word (note) lists; the kind in use is none afterwards.
    void ShowCheckwordLists() override;
    void ShowNoteLists() override;
    // Writes the current list's entries, as the chooser shows them, to a text file.
    void SaveCheckwordsAsText(const std::string& path) override;
    void SaveNotesAsText(const std::string& path) override;
    // The chooser while it is open (parent of every message box of the list operations).
    CWnd* GetChooser() const { return mChooser; }

    // ---- import and export (ListManagerExchange.cpp) ----
    // Through the platform's file dialogs, for the kind in use.
    void ExportList();
    void ImportList();
    // Exports the current list of `kind` into `path` for an upload: 1 when the file was written,
    // 0 when it was not (nothing stale is then uploaded).
    int SendList(int kind, const std::string& path);
    // Takes a downloaded list file as the list named after the file.
    int FetchCheckwordList(const std::string& path);
    int FetchNoteList(const std::string& path);
    // Items of the list in use as exchange records, and exchange records into the list in use
    // (checked against the open title).
    void CollectItems(ListFileItemList& items);
    void ImportItems(ListFileItemList& items);

    // ---- synchronisation with the server's copies (ListManagerSync.cpp) ----
    // At a title's open in a web edition, after RefreshCurrentLists: check-words, then notes.
    void SyncCheckwordLists() override;
    void SyncNoteLists() override;
    // At a title's close, before the profile saves its lists: the current lists go to the logs.
    void SyncListsAtTitleClose() override;
    // The record's list against "ListTimes.ini": 0 in step, 1 changed here only (or a damaged
    // entry), 2 newer on the server (or no entry), 3 changed on both sides.
    int CompareListStamps(const ListTimeRecord& record);
    // Both stamps of the record's list become the server's (its first date and time).
    void WriteListStamp(const ListTimeRecord& record);
    // The lists named exactly `name` of kind letter 'c' or 'n' become current (every other list
    // loses its mark) and the profile loads its items; false when there is none.
    bool MakeCurrentByName(const std::string& name, char letter);
    const std::string& GetListTimesPath() const { return mListTimesPath; }
    bool IsFirstSync() const { return mFirstSync; }

    // ---- generated check-word lists (ListManagerGenerate.cpp) ----
    void NewListFromSegments();
    void NewListFromCategories();
    // The rows the category dialog offers: every code of at least 40 words, ascending, as
    // "name \t(count) \tid" with id 12000 + code and the name that `nameOf`(id) gives.
    static std::vector<std::string> CategoryRows(const std::map<int32_t, int32_t>& counts,
                                                 const std::function<std::string(UINT)>& nameOf);

    // The names of the collection in use into the learner's preference file.
    void SaveListNames();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnNextCheckword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListGotoItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListNameExists(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRenameList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCopyList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteCurrentList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintListRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImportList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExportList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFetchCheckwordList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFetchNoteList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendCheckwordList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendNoteList(WPARAM wParam, LPARAM lParam);
    afx_msg void OnListHelp();
    afx_msg void OnNewListFromSegments();
    afx_msg void OnNewListFromCategories();
    DECLARE_MESSAGE_MAP()

private:
    // The single DEFAULT and single current list of the collection in use; answers the current.
    UserListInfo* EnsureDefaultAndCurrent();
    // True when the title document calls `item` a word; refused numbers are not words.
    bool IsWordItem(int32_t item);
    void TellFrameChanged();
    ListTimeLog* LogInUse() const;
    // A message box of a list operation, parented to the open chooser.
    int ListMessageBox(UINT textId, UINT type);
    int Confirm(UINT textId);
    // Runs the name dialog (caption string `captionId`); a new descriptor of the kind in use
    // (value 1, current title, the learner as owner), or null when cancelled or the name is taken.
    std::unique_ptr<UserListInfo> AskNewListName(UINT captionId);
    // The descriptor takes the current mark and the first display mark only.
    static void MarkCurrent(UserListInfo& list);
    // Removes and deletes `list` from the collection in use.
    void RemoveFromLists(UserListInfo* list);
    // The chooser on the lists of `kind`, shown, or hidden writing the entries to `path`.
    void RunChooser(int kind, int visible, const char* path);
    // The marked list of the collection in use becomes the current one.
    void TakeMarkedList();
    // The parent of the list operations' dialogs: the open chooser, else the manager.
    CWnd* DialogParent();
    // Writes the list in use under the current list's name; false when the file was not written.
    bool WriteListFile(const std::string& path, const std::string& firstLanguage, const std::string& secondLanguage);
    // The list named `name` of the collection in use becomes current (a new one when none is);
    // the item list in use is emptied first. `titleCode` is the new descriptor's.
    UserListInfo* TakeFetchedList(const std::string& name, const std::string& titleCode);
    // The pending descriptor of a generated list: the typed name, else one asked for.
    bool TakePendingName();
    // The end of both generator commands: export and/or adopt the new list.
    void FinishGeneratedList(int exportList, int create);
    void AdoptNewList();
    // `startsTitle`: the check-word synchronisation, the first of a title's pair, decides anew
    // whether the first-synchronisation rule holds; the note one that follows keeps its answer.
    void SyncLists(int kind, bool startsTitle);
    void FinishSync(int kind);
    // The server's lists of the kind in use and the current title (empty when it cannot be asked).
    // The server's lists of the kind in use; false when the request did not answer 200.
    bool AskServerSet(ListTimeRecordList& set);
    UserListInfo* FindListExactly(const std::string& name);
    // The two-answer question of the format (kind word and name filled in); ChoiceDlg's answer.
    int AskQuestion(const std::string& format, const std::string& name, UINT firstButton, UINT secondButton);
    // True when the learner chose the second button: delete here, delete on the server, take the
    // server's list.
    bool AskLocalOnlyList(const std::string& name);
    bool AskServerOnlyList(const std::string& name);
    bool AskChangedList(const std::string& name);

    CWnd* mFrame;
    QVDoc* mDoc;
    LearnerProfile* mProfile;
    std::unique_ptr<ListFile> mListFile;
    WORDLIST* mCheckwordItems = nullptr;
    WORDLIST* mNoteItems = nullptr;
    int mKind = kNoKind;
    WORDLIST* mItems = nullptr;
    UserListCollection* mLists = nullptr;
    UserListInfo* mCurrentList = nullptr;
    UserListInfo* mCurrentCheckwordList = nullptr;
    UserListInfo* mCurrentNoteList = nullptr;
    UINT mChangedMessage = WM_CHECKWORD_LIST_CHANGED;
    CWnd* mChooser = nullptr;
    std::unique_ptr<ListTimeLog> mNoteLog;
    std::unique_ptr<ListTimeLog> mCheckwordLog;
    int mSyncMode = 0;
    HWND mWebClient{};
    uint8_t mInteractive = 1;
    int32_t mRunningIndex = 0;
    // A generated list being made: its items, its descriptor, the category rows and ids, the name.
    std::unique_ptr<WORDLIST> mNewItems;
    std::unique_ptr<UserListInfo> mPendingList;
    std::vector<std::string> mCategoryRows;
    std::vector<int> mChosenCategories;
    std::string mTypedName;
    // The synchronisation's title code (descriptors of downloaded note lists), the learner's
    // "ListTimes.ini", and whether a synchronisation found none (kept until the program ends).
    std::string mSyncTitleCode;
    std::string mListTimesPath;
    bool mFirstSync = false;
    std::string mFirstSyncTitle;  // the title whose synchronisation follows the first-time rule
};
