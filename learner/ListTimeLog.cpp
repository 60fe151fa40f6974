/*
 * Keeps the stamps of a learner's lists in "ListTimes.ini", one section per title, and moves list
 * files between the list manager and the web client. An entry's value holds the local date and
 * time, then the server's date and time as last recorded; a difference between the pairs marks a
 * local change. Transfers work on mCurrentName, which the public calls set first. The online log
 * remembers lists whose upload failed, so that closing the title does not overwrite their local
 * stamps with the server's.
 */
#include "learner/ListTimeLog.h"

#include "foundation/AppGlobals.h"
#include "foundation/DateHelpers.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniFile.h"
#include "platform/fs/Paths.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/resource/Resources.h"
#include "platform/window/Wnd.h"

#include <vector>

namespace {

// Windows ignores case in profile keys, so entries are matched the same way.
bool SameName(std::string_view a, std::string_view b) { return platform::CompareNamesNoCase(a, b) == 0; }

constexpr UINT kCheckwordKindName = 35451;
constexpr UINT kNoteKindName = 35452;
constexpr std::size_t kKindNameLength = 23;
constexpr std::size_t kEntryValueSize = 64;
constexpr std::size_t kRecordTextLength = 35;
constexpr std::size_t kStampLength = 11;
// A section is first read with this many characters, and with twice as many while it does not fit.
constexpr DWORD kSectionReadSize = 32767;

std::string Cut(std::string_view text, std::size_t length) { return std::string(text.substr(0, length)); }

// The value's four fields; false unless it has three separators.
bool SplitValue(std::string_view value, std::array<std::string, 4>& fields)
{
    // Any separator after the third stays inside the fourth field.
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = value.find(ListTimeLog::kSeparator, start);
        if (at == std::string_view::npos)
            return false;
        fields[i] = std::string(value.substr(start, at - start));
        start = at + 1;
    }
    fields[3] = std::string(value.substr(start));
    return true;
}

std::string JoinValue(std::string_view a, std::string_view b, std::string_view c, std::string_view d)
{
    std::string value(a);
    value.append(1, ListTimeLog::kSeparator).append(b).append(1, ListTimeLog::kSeparator).append(c);
    value.append(1, ListTimeLog::kSeparator).append(d);
    return value;
}

// The entries "key=value" of a section, each ending in a zero, the list in a second zero.
std::vector<char> ReadSection(const std::string& section, const std::string& path)
{
    std::vector<char> entries(kSectionReadSize, 0);
    for (;;) {
        const DWORD got =
            GetPrivateProfileSection(section.c_str(), entries.data(), static_cast<DWORD>(entries.size()), path.c_str());
        // A section that does not fit is reported as the buffer size less two. With 32767
        // characters, an answer of 32765 therefore means cut text, and the read is repeated with
        // 65534.
        if (got + 2 < entries.size())
            return entries;
        entries.assign(entries.size() * 2, 0);
    }
}

std::string LoadKindName(char kind)
{
    char text[64] = {};
    AfxLoadString(kind == 'c' ? kCheckwordKindName : kNoteKindName, text, sizeof text);
    return Cut(text, kKindNameLength);
}

}  // namespace

ListTimeLog::ListTimeLog(char kind, std::string_view learnerFolder, std::string_view learnerName, HWND webClient,
                         HWND listManager)
    : mFolder(learnerFolder), mLearner(Cut(learnerName, kRecordTextLength)), mKind(kind), mWebClient(webClient),
      mListManager(listManager)
{
    const bool checkwords = kind == 'c';
    mListMessage = checkwords ? WM_WEB_LIST_CHECKWORD_LISTS : WM_WEB_LIST_NOTE_LISTS;
    mDownloadMessage = checkwords ? WM_FETCH_CHECKWORD_LIST : WM_FETCH_NOTE_LIST;
    // The same message number goes to both windows: the manager writes or reads the file, the web
    // client sends or fetches it.
    mUploadMessage = checkwords ? WM_SEND_CHECKWORD_LIST : WM_SEND_NOTE_LIST;
    mDeleteMessage = checkwords ? WM_WEB_DELETE_CHECKWORD_LIST : WM_WEB_DELETE_NOTE_LIST;
    mExtension = checkwords ? ".DOD" : ".UNL";
    mKindName = LoadKindName(kind);
    std::string folder = mFolder;
    AddBackslash(folder);
    mIniPath = folder + "ListTimes.ini";
}

ListTimeLog::~ListTimeLog()
{
    mServerLists.DeleteAll();
    mFileEntries.DeleteAll();
}

// Escapes "=", which would end the key in the ini file, and "%", so that the escapes can be
// undone. The name "A=50%" is stored as "A%3D50%25" after the kind letter and separator.
std::string ListTimeLog::EntryKey(char kind, std::string_view name)
{
    std::string key(1, kind);
    key += kSeparator;
    for (char c : name) {
        if (c == '%')
            key += "%25";
        else if (c == '=')
            key += "%3D";
        else
            key += c;
    }
    return key;
}

bool ListTimeLog::ParseEntryKey(std::string_view key, char& kind, std::string& name)
{
    if (key.size() < 2 || key[1] != kSeparator)
        return false;
    kind = key[0];
    name.clear();
    for (std::size_t i = 2; i < key.size(); ++i) {
        // Skips two characters here and the third by the loop's own step. Decoded text is not
        // looked at again, so "%253D" gives "%3D" and not "=".
        if (key[i] == '%' && key.substr(i, 3) == "%25") {
            name += '%';
            i += 2;
        } else if (key[i] == '%' && (key.substr(i, 3) == "%3D" || key.substr(i, 3) == "%3d")) {
            name += '=';
            i += 2;
        } else {
            name += key[i];
        }
    }
    return true;
}

// Sets the local pair to the present time and keeps the server's pair. If the server's pair is
// 9:00 and the list is stamped at 10:00, CompareListStamps sees a local change: it answers 1 while
// the server is still at 9:00, and 3 if the server has moved on to 11:00. Without a complete entry
// nothing is written and the answer is 0.
int ListTimeLog::Stamp(std::string_view name)
{
    mSection = GetCurrentTitleCode();
    IniFile ini;
    ini.SetFileName(mIniPath.c_str());
    const std::string key = EntryKey(mKind, name);
    char value[kEntryValueSize];
    std::array<std::string, 4> fields;
    if (!ini.ReadString(mSection.c_str(), key.c_str(), value, sizeof value) || !SplitValue(value, fields))
        return 0;
    DateTimeParts now;
    GetCurrentDateTime(now);
    char date[16];
    char time[16];
    FormatDateTime(now, date, sizeof date, time, sizeof time);
    return ini.WriteString(mSection.c_str(), key.c_str(), JoinValue(date, time, fields[2], fields[3]).c_str()) ? 1 : 0;
}

// Removes a list's entry by rewriting the title's section without it, and refills mFileEntries
// with the remaining entries that parse.
void ListTimeLog::Forget(std::string_view name)
{
    mSection = GetCurrentTitleCode();
    const std::string forgotten = EntryKey(mKind, name);
    const std::vector<char> entries = ReadSection(mSection, mIniPath);
    mFileEntries.DeleteAll();
    std::string kept;
    bool removed = false;
    // Each entry ends in a zero, so the step is its length plus one; an empty entry ends the list.
    for (const char* entry = entries.data(); *entry; entry += std::string_view(entry).size() + 1) {
        const std::string_view text(entry);
        const std::size_t equals = text.find('=');
        const std::string_view key = text.substr(0, equals);
        if (SameName(key, forgotten)) {
            removed = true;
            continue;
        }
        // Every other entry is written back as it was, whether it parses or not.
        kept.append(text).append(1, '\0');
        auto* record = new ListTimeRecord;
        std::string listName;
        if (equals != std::string_view::npos && ParseEntryKey(key, record->mKind, listName) &&
            SplitValue(text.substr(equals + 1), record->mStamps)) {
            record->mListName = listName;
            record->mTitleCode = mSection;
            record->mLearner = mLearner;
            mFileEntries.Append(record);
        } else {
            delete record;
        }
    }
    if (!removed)
        return;
    // The section text must end in a second zero. If no entry is left, this zero alone empties the
    // section.
    kept.append(1, '\0');
    WritePrivateProfileSection(mSection.c_str(), kept.c_str(), mIniPath.c_str());
}

// Writes the server's stamp into both pairs, which marks the list as unchanged here since that
// stamp.
int ListTimeLog::WriteEntry(const std::string& titleCode, std::string_view name, std::string_view serverDate,
                            std::string_view serverTime)
{
    IniFile ini;
    ini.SetFileName(mIniPath.c_str());
    const std::string date = Cut(serverDate, kStampLength);
    const std::string time = Cut(serverTime, kStampLength);
    return ini.WriteString(Cut(titleCode, kRecordTextLength).c_str(),
                           EntryKey(mKind, Cut(name, kRecordTextLength)).c_str(),
                           JoinValue(date, time, date, time).c_str())
               ? 1
               : 0;
}

// Takes over the server's stamps for its lists, except the names passed over, whose local stamps
// must survive to show that they still need uploading.
void ListTimeLog::RecordServerLists(const std::set<std::string>& passedOver)
{
    mServerLists.DeleteAll();
    ::SendMessage(mWebClient, mListMessage, 0, reinterpret_cast<LPARAM>(&mServerLists));
    for (ListTimeRecord* record = mServerLists.Get('F'); record; record = mServerLists.Get('N'))
        if (passedOver.count(record->mListName) == 0)
            WriteEntry(record->mTitleCode, record->mListName, record->mStamps[2], record->mStamps[3]);
}

// Gives the temporary file shared by the manager and the web client; on false the callers transfer
// nothing and answer 0.
bool ListTimeLog::TransferPath(std::string_view name, std::string& path) const
{
    if (name.size() > kLongestTransferName)
        return false;
    return platform::SafeJoin(GetAppDirectory() + "TempMedia\\", std::string(name) + mExtension, path);
}

int ListTimeLog::UploadFile()
{
    std::string path;
    if (!TransferPath(mCurrentName, path))
        return 0;
    // The manager answers 0 when the list could not be exported: nothing stale is uploaded.
    if (::SendMessage(mListManager, mUploadMessage, 0, reinterpret_cast<LPARAM>(path.c_str())) == 0)
        return 0;
    return static_cast<int>(::SendMessage(mWebClient, mUploadMessage, 0, reinterpret_cast<LPARAM>(path.c_str())));
}

int ListTimeLog::DownloadFile()
{
    mDownloadAnswer = 0;
    std::string path;
    if (!TransferPath(mCurrentName, path))
        return 0;
    const int answer =
        static_cast<int>(::SendMessage(mWebClient, mDownloadMessage, 0, reinterpret_cast<LPARAM>(path.c_str())));
    // Kept apart from the return value, which after a 200 is the manager's answer; Fetch judges by
    // this one.
    mDownloadAnswer = answer;
    if (answer != 200)
        return answer;
    return static_cast<int>(::SendMessage(mListManager, mDownloadMessage, 0, reinterpret_cast<LPARAM>(path.c_str())));
}

void ListTimeLog::DeleteRequest(std::string_view name)
{
    // A string_view need not end in a zero, so the message gets a copy that does.
    const std::string text(name);
    ::SendMessage(mWebClient, mDeleteMessage, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool OfflineListTimeLog::Fetch(std::string_view name)
{
    mCurrentName = std::string(name);
    // Reset first, so that a FetchCurrentList that downloads nothing counts as a failure.
    mDownloadAnswer = 0;
    FetchCurrentList();
    return mDownloadAnswer == 200;
}

int OfflineListTimeLog::ListChanged(std::string_view name) { return Stamp(name); }

void OfflineListTimeLog::ForgetList(std::string_view name) { Forget(name); }

void OfflineListTimeLog::ListLeft(std::string_view name) { ListChanged(name); }

void OfflineListTimeLog::ListDeleted(std::string_view name) { ForgetList(name); }

int OfflineListTimeLog::WriteServerStamp(char kind, const ListTimeRecord& record)
{
    mLastRecord = record;
    // WriteEntry builds the key from mKind, so the kind must be set before the call.
    mKind = kind;
    return WriteEntry(record.mTitleCode, record.mListName, record.mStamps[2], record.mStamps[3]);
}

int OnlineListTimeLog::UploadCurrentList() { return UploadFile(); }

int OnlineListTimeLog::FetchCurrentList() { return DownloadFile(); }

// Only the answer 1 counts as uploaded. Otherwise the name is remembered and the list stamped as
// changed, so that the next synchronisation finds it newer than the recorded server stamp.
int OnlineListTimeLog::UploadOrKeep()
{
    const int answer = UploadCurrentList();
    if (answer == 1) {
        // Clears an earlier failure, so that the title's close may record the server's stamp for
        // this list again.
        mNotUploaded.erase(mCurrentName);
        return answer;
    }
    mNotUploaded.insert(mCurrentName);
    Stamp(mCurrentName);
    return answer;
}

void OnlineListTimeLog::ListLeft(std::string_view name)
{
    mCurrentName = std::string(name);
    UploadOrKeep();
}

int OnlineListTimeLog::Upload(std::string_view name)
{
    mCurrentName = std::string(name);
    return UploadOrKeep();
}

void OnlineListTimeLog::ListDeleted(std::string_view name)
{
    DeleteRequest(name);
    ForgetList(name);
}

// Must follow the last ListLeft, as in SyncListsAtTitleClose, so that a failed final upload is
// already among the names passed over. The set is then emptied for the next title.
void OnlineListTimeLog::TitleClosing()
{
    RecordServerLists(mNotUploaded);
    mNotUploaded.clear();
}
