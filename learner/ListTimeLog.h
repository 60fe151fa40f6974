// The list time logs: "ListTimes.ini" in the learner's folder keeps, per title code (section) and
// list (key: kind letter, 0xB6, list name), when the list was last changed here and the server's
// date and time of its copy ("date¶time¶server date¶server time"). A log serves one kind ('c'
// check-word lists, 'n' note lists) and moves list files between the list manager and the web
// client through "TempMedia\" + list name + ".DOD" or ".UNL" under the program folder.
//
// Three variants: ListTimeLog for the local edition (every operation does nothing),
// OfflineListTimeLog for a web edition working offline (stamps and forgets entries) and
// OnlineListTimeLog for one logged on (also uploads, downloads, deletes and records the server's
// lists). The list manager makes both logs anew whenever its synchronisation mode changes.
//
// List names come from outside (files, the server): a name that is longer than 21 characters or
// could leave "TempMedia\" is not transferred (answer 0). In keys, "%" and "=" of a name are
// written as "%25" and "%3D", so that every name is stored and read back whole.
#pragma once

#include "foundation/LINKLIST.h"
#include "platform/windef.h"

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

// One list's entry as held in memory.
struct ListTimeRecord {
    char mKind = 0;
    std::string mLearner;
    std::string mTitleCode;
    std::string mListName;
    // Local change date and time, then the server's date and time.
    std::array<std::string, 4> mStamps;
};

using ListTimeRecordList = LINKLIST<ListTimeRecord>;

// Messages of the two kinds: the web client's list request, download, upload and delete.
constexpr UINT WM_WEB_LIST_CHECKWORD_LISTS = 1042;
constexpr UINT WM_WEB_LIST_NOTE_LISTS = 1043;
constexpr UINT WM_FETCH_CHECKWORD_LIST = 1044;
constexpr UINT WM_FETCH_NOTE_LIST = 1045;
constexpr UINT WM_SEND_CHECKWORD_LIST = 1047;
constexpr UINT WM_SEND_NOTE_LIST = 1048;
constexpr UINT WM_WEB_DELETE_CHECKWORD_LIST = 1052;
constexpr UINT WM_WEB_DELETE_NOTE_LIST = 1053;

class ListTimeLog {
public:
    static constexpr char kSeparator = '\xB6';
    static constexpr std::size_t kLongestTransferName = 21;

    // `kind` 'c' or 'n'; the learner's folder (ending in a separator); the local edition passes
    // empty texts and no windows.
    ListTimeLog(char kind, std::string_view learnerFolder, std::string_view learnerName, HWND webClient,
                HWND listManager);
    ListTimeLog(const ListTimeLog&) = delete;
    ListTimeLog& operator=(const ListTimeLog&) = delete;
    virtual ~ListTimeLog();

    virtual int UploadCurrentList() { return 0; }
    // Downloads the list and has the manager adopt it; true when the server answered 200.
    virtual bool Fetch(std::string_view name) { return false; }
    virtual int FetchCurrentList() { return 0; }
    virtual int ListChanged(std::string_view name) { return 0; }
    virtual void ForgetList(std::string_view name) {}
    virtual void ListLeft(std::string_view name) {}
    virtual int Upload(std::string_view name) { return 0; }
    virtual void ListDeleted(std::string_view name) {}
    virtual void TitleClosing() {}
    virtual int WriteServerStamp(char kind, const ListTimeRecord& record) { return 0; }

    // The key of a list: kind, 0xB6, the name with "%" and "=" escaped.
    static std::string EntryKey(char kind, std::string_view name);
    // The list name of a key, unescaped; false when the key is not kind + 0xB6 + name.
    static bool ParseEntryKey(std::string_view key, char& kind, std::string& name);

    const std::string& GetIniPath() const { return mIniPath; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    const std::string& GetExtension() const { return mExtension; }
    char GetKind() const { return mKind; }
    ListTimeRecordList& GetServerLists() { return mServerLists; }

protected:
    // Today and now as fields 1 and 2 of the list's entry in the current title's section; 0, and
    // nothing written, when the entry is missing or lacks its three separators.
    int Stamp(std::string_view name);
    // Removes this kind's entry of the list from the current title's section; every other entry
    // stays as it is.
    void Forget(std::string_view name);
    // Asks the web client for the server's lists and writes an entry for each.
    // Writes the server's stamp of every list it holds, except the lists named in `passedOver`.
    void RecordServerLists(const std::set<std::string>& passedOver = {});
    // The entry (this kind, name) in `titleCode`'s section with the value s3, s4, s3, s4.
    int WriteEntry(const std::string& titleCode, std::string_view name, std::string_view serverDate,
                   std::string_view serverTime);
    // "TempMedia\" + name + extension under the program folder; false for a name too long or one
    // that could leave the folder.
    bool TransferPath(std::string_view name, std::string& path) const;
    int UploadFile();
    // The manager's answer after the web client answered 200, else the web client's answer; the
    // web client's answer is kept in mDownloadAnswer.
    int DownloadFile();
    void DeleteRequest(std::string_view name);

    std::string mIniPath;
    std::string mFolder;
    std::string mSection;
    std::string mCurrentName;
    std::string mLearner;
    std::string mExtension;
    std::string mKindName;
    char mKind;
    UINT mListMessage;
    UINT mDownloadMessage;
    UINT mUploadMessage;
    UINT mDeleteMessage;
    ListTimeRecordList mServerLists;
    ListTimeRecordList mFileEntries;
    ListTimeRecord mLastRecord;
    HWND mWebClient;
    HWND mListManager;
    int mDownloadAnswer = 0;
};

class OfflineListTimeLog : public ListTimeLog {
public:
    using ListTimeLog::ListTimeLog;

    bool Fetch(std::string_view name) override;
    int ListChanged(std::string_view name) override;
    void ForgetList(std::string_view name) override;
    void ListLeft(std::string_view name) override;
    void ListDeleted(std::string_view name) override;
    int WriteServerStamp(char kind, const ListTimeRecord& record) override;
};

class OnlineListTimeLog : public OfflineListTimeLog {
public:
    using OfflineListTimeLog::OfflineListTimeLog;

    int UploadCurrentList() override;
    int FetchCurrentList() override;
    void ListLeft(std::string_view name) override;
    int Upload(std::string_view name) override;
    void ListDeleted(std::string_view name) override;
    void TitleClosing() override;

private:
    // An upload the server did not take: the list is stamped as changed here, and the server's
    // stamps at the title's close pass it over, so the next synchronisation sends it again.
    int UploadOrKeep();

    std::set<std::string> mNotUploaded;
};
