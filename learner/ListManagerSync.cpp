// The list manager's synchronisation with the server's copies of the learner's lists (web
// editions): at a title's open the local lists and the server's are compared by name and by the
// stamps of "ListTimes.ini", the learner is asked about lists found on one side only and about
// lists changed on both sides, and lists are downloaded or uploaded through the list time logs;
// at the title's close the current lists are handed to the logs.
#include "learner/ListManager.h"

#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniFile.h"
#include "learner/ChoiceDlg.h"
#include "learner/LearnerProfile.h"
#include "platform/fs/Paths.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

constexpr UINT kCheckwordKindWord = 35451;
constexpr UINT kNoteKindWord = 35452;
constexpr UINT kKeepButton = 35440;
constexpr UINT kDeleteButton = 35441;
constexpr UINT kLocalButton = 35432;
constexpr UINT kServerButton = 35433;
constexpr std::size_t kLongestQuestion = 640;
constexpr std::size_t kLongestStoredValue = 128;
constexpr int kSecondButtonAnswer = 1;  // ChoiceDlg's answer for its second button

using Stamp = std::array<int, 6>;

// The decimal pieces of a stamp text, split at '-', ':', tab and 0xB6 (empty pieces skipped).
std::vector<int> StampPieces(std::string_view text)
{
    std::vector<int> pieces;
    std::string piece;
    auto flush = [&] {
        if (!piece.empty())
            pieces.push_back(std::atoi(piece.c_str()));
        piece.clear();
    };
    for (char c : text) {
        if (c == '-' || c == ':' || c == '\t' || c == ListTimeLog::kSeparator)
            flush();
        else
            piece += c;
    }
    flush();
    return pieces;
}

std::optional<Stamp> StampAt(const std::vector<int>& pieces, size_t first)
{
    if (pieces.size() < first + 6)
        return std::nullopt;
    Stamp stamp{};
    for (size_t i = 0; i < 6; ++i)
        stamp[i] = pieces[first + i];
    return stamp;
}

// 0 equal, 1 when `a` is later, 2 when `b` is later, field by field from the year.
int CompareStamps(const Stamp& a, const Stamp& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : 2;
    }
    return 0;
}

// The question's text: the first "%s" becomes the kind word, the second the list's name; any other
// "%" stays as it is, so that neither the module's text nor a name can misdirect the formatting.
std::string FormatQuestion(const std::string& format, const std::string& kindWord, const std::string& name)
{
    std::string out;
    int filled = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && filled < 2) {
            out += filled++ == 0 ? kindWord : name;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out.substr(0, kLongestQuestion);
}

std::string JoinTexts(std::initializer_list<UINT> ids, std::initializer_list<const char*> glue)
{
    std::string out;
    auto separator = glue.begin();
    for (UINT id : ids) {
        out += LoadListText(id);
        if (separator != glue.end())
            out += *separator++;
    }
    return out;
}

}  // namespace

// ---- synchronisation ----

void ListManager::SyncCheckwordLists() { SyncLists(kCheckwords, true); }
void ListManager::SyncNoteLists() { SyncLists(kNotes, false); }

bool ListManager::AskServerSet(ListTimeRecordList& set)
{
    set.DeleteAll();
    const UINT request = mKind == kCheckwords ? WM_WEB_LIST_CHECKWORD_LISTS : WM_WEB_LIST_NOTE_LISTS;
    if (!mWebClient)
        return false;
    return ::SendMessage(mWebClient, request, 0, reinterpret_cast<LPARAM>(&set)) == 200;
}

namespace {

const ListTimeRecord* FindRecord(ListTimeRecordList& set, const std::string& name)
{
    for (ListTimeRecord* record = set.Get('F'); record; record = set.Get('N')) {
        if (record->mListName == name)
            return record;
    }
    return nullptr;
}

}  // namespace

UserListInfo* ListManager::FindListExactly(const std::string& name)
{
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (list->mName == name)
            return list;
    }
    return nullptr;
}

// A synchronisation whose request for the server's lists fails ends at once: an empty answer
// would otherwise read as "the server has no lists" and have local lists offered for deletion.
// Only a download the server answered 200 gets the server's stamp, so a failed one is fetched
// again next time.
void ListManager::SyncLists(int kind, bool startsTitle)
{
    LearnerProfile::MakeProgramPath("CfgData\\" + mProfile->GetName() + "\\ListTimes.ini", mListTimesPath);
    const std::string titleCode = GetCurrentTitleCode();
    // Everything is fetched without a question only at the title where "ListTimes.ini" was
    // missing as its synchronisation began (the note lists follow the check-word lists' start).
    const bool missing = !FileExists(mListTimesPath);
    mFirstSync = missing || (!startsTitle && mFirstSync && mFirstSyncTitle == titleCode);
    mFirstSyncTitle = mFirstSync && startsTitle ? titleCode : std::string();
    UseKind(kind);
    mSyncTitleCode = titleCode;
    const char letter = kind == kCheckwords ? 'c' : 'n';
    ListTimeLog* log = LogInUse();
    ListTimeRecordList set;
    if (!AskServerSet(set)) {
        FinishSync(kind);
        return;
    }

    // Lists on the server, in the set's order.
    std::vector<ListTimeRecord> serverLists;
    for (ListTimeRecord* record = set.Get('F'); record; record = set.Get('N'))
        serverLists.push_back(*record);
    for (const ListTimeRecord& record : serverLists) {
        const bool local = FindListExactly(record.mListName) != nullptr;
        bool fetched = false;
        if (mFirstSync) {
            fetched = log && log->Fetch(record.mListName);
            if (fetched)
                log->WriteServerStamp(letter, record);
            if (local)
                continue;
        } else {
            if (local)
                continue;
            if (AskServerOnlyList(record.mListName)) {
                if (log)
                    log->ListDeleted(record.mListName);
            } else if (log) {
                fetched = log->Fetch(record.mListName);
                if (fetched)
                    log->WriteServerStamp(letter, record);
            }
        }
        UseKind(kind);
        if (!AskServerSet(set)) {
            FinishSync(kind);
            return;
        }
        if (const ListTimeRecord* again = fetched ? FindRecord(set, record.mListName) : nullptr)
            WriteListStamp(*again);
    }

    // Lists only here: DEFAULT is uploaded, every other one asked about.
    UseKind(kind);
    std::vector<UserListInfo*> localLists;
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N'))
        localLists.push_back(list);
    for (UserListInfo* list : localLists) {
        if (FindRecord(set, list->mName))
            continue;
        const std::string name = list->mName;
        const bool keep = platform::CompareNamesNoCase(name, "DEFAULT") == 0 || !AskLocalOnlyList(name);
        UseKind(kind);
        if (keep) {
            MakeCurrentByName(name, letter);
            if (log)
                log->Upload(name);
        } else {
            DeleteList(list);
        }
        UseKind(kind);
        if (!AskServerSet(set)) {
            FinishSync(kind);
            return;
        }
        if (const ListTimeRecord* again = keep ? FindRecord(set, name) : nullptr)
            WriteListStamp(*again);
    }

    // Lists on both sides: the newer side wins; changed on both, the learner chooses.
    std::vector<ListTimeRecord> bothSides;
    for (ListTimeRecord* record = set.Get('F'); record; record = set.Get('N'))
        bothSides.push_back(*record);
    for (ListTimeRecord& record : bothSides) {
        record.mKind = letter;
        const int state = CompareListStamps(record);
        if (state == 0)
            continue;
        bool upload = state == 1;
        if (state == 3)
            upload = !AskChangedList(record.mListName);
        MakeCurrentByName(record.mListName, letter);
        if (!log)
            continue;
        if (upload)
            log->Upload(record.mListName);
        else if (log->Fetch(record.mListName))
            log->WriteServerStamp(letter, record);
        UseKind(kind);
    }
    set.DeleteAll();
    FinishSync(kind);
}

void ListManager::FinishSync(int kind)
{
    UseKind(kind);
    RefreshCurrentLists();
    if (!mCurrentList)
        return;
    if (kind == kCheckwords) {
        mProfile->SetCurrentCheckwordList(mCurrentList);
        mProfile->LoadCheckwordList(*mCurrentList);
    } else {
        mProfile->SetCurrentNoteList(mCurrentList);
        mProfile->LoadNoteList(*mCurrentList);
    }
}

int ListManager::CompareListStamps(const ListTimeRecord& record)
{
    IniFile ini;
    ini.SetFileName(mListTimesPath.c_str());
    std::array<char, kLongestStoredValue + 1> value{};
    const std::string key = ListTimeLog::EntryKey(record.mKind, record.mListName);
    if (!ini.ReadString(record.mTitleCode.c_str(), key.c_str(), value.data(), value.size()) || value[0] == 0)
        return 2;
    const std::optional<Stamp> server = StampAt(StampPieces(record.mStamps[2] + "\t" + record.mStamps[3]), 0);
    if (!server)
        return 1;
    const std::vector<int> stored = StampPieces(value.data());
    const std::optional<Stamp> local = StampAt(stored, 0);
    const std::optional<Stamp> previous = StampAt(stored, 6);
    if (!local || !previous)
        return 1;
    const int r = CompareStamps(*local, *server);
    const int b = CompareStamps(*previous, *server);
    if (b == 0 || *local == *previous)
        return r;
    return 3;
}

void ListManager::WriteListStamp(const ListTimeRecord& record)
{
    IniFile ini;
    ini.SetFileName(mListTimesPath.c_str());
    const char letter = mKind == kCheckwords ? 'c' : 'n';
    const std::string& date = record.mStamps[0];
    const std::string& time = record.mStamps[1];
    std::string value = date;
    for (const std::string* part : {&time, &date, &time})
        value.append(1, ListTimeLog::kSeparator).append(*part);
    ini.WriteString(record.mTitleCode.c_str(), ListTimeLog::EntryKey(letter, record.mListName).c_str(), value.c_str());
}

bool ListManager::MakeCurrentByName(const std::string& name, char letter)
{
    UseKind(letter == 'c' ? kCheckwords : kNotes);
    UserListInfo* found = nullptr;
    for (UserListInfo* list = mLists->Get('F'); list; list = mLists->Get('N')) {
        if (list->mName == name) {
            list->mCurrent = 1;
            found = list;
        } else {
            list->mCurrent = 0;
        }
    }
    if (!found)
        return false;
    mCurrentList = found;
    // The upload that follows exports the current list of the kind: this one.
    if (mKind == kCheckwords) {
        mCurrentCheckwordList = found;
        mProfile->SetCurrentCheckwordList(found);
        mProfile->LoadCheckwordList(*found);
    } else {
        mCurrentNoteList = found;
        mProfile->SetCurrentNoteList(found);
        mProfile->LoadNoteList(*found);
    }
    return true;
}

int ListManager::AskQuestion(const std::string& format, const std::string& name, UINT firstButton, UINT secondButton)
{
    const std::string kindWord = LoadListText(mKind == kCheckwords ? kCheckwordKindWord : kNoteKindWord);
    ChoiceDlg dialog(DialogParent());
    dialog.Ask(FormatQuestion(format, kindWord, name), LoadListText(firstButton), LoadListText(secondButton), "");
    return dialog.GetAnswer();
}

bool ListManager::AskLocalOnlyList(const std::string& name)
{
    return AskQuestion(JoinTexts({35435, 35436, 35437, 35438}, {"", "", " "}), name, kKeepButton, kDeleteButton) ==
           kSecondButtonAnswer;
}

bool ListManager::AskServerOnlyList(const std::string& name)
{
    return AskQuestion(JoinTexts({35443, 35444, 35445, 35446}, {"", "", " "}), name, kKeepButton, kDeleteButton) ==
           kSecondButtonAnswer;
}

bool ListManager::AskChangedList(const std::string& name)
{
    return AskQuestion(JoinTexts({35427, 35428, 35429, 35430}, {}), name, kLocalButton, kServerButton) ==
           kSecondButtonAnswer;
}

void ListManager::SyncListsAtTitleClose()
{
    for (int kind : {kCheckwords, kNotes}) {
        UseKind(kind);
        mCurrentList = nullptr;
        TakeMarkedList();
        ListTimeLog* log = LogInUse();
        if (!log)
            continue;
        if (mCurrentList)
            log->ListLeft(mCurrentList->mName);
        log->TitleClosing();
    }
}
