// The web client's requests to the list servlet ("/servlet/UserList": the learner's check-word and
// note lists, game scores and usage statistics) and to the title servlet for an author's
// introduction. Lists travel as list exchange files: UTF-16 on disk, UTF-8 on the wire.
#include "QVData/CTitleListItem.h"
#include "QVData/TitleList.h"
#include "foundation/GameScore.h"
#include "foundation/UsageTimeRecord.h"
#include "foundation/UtfConversion.h"
#include "platform/framework/File.h"
#include "platform/fs/Paths.h"
#include "platform/http/HttpConnection.h"
#include "platform/time/Clock.h"
#include "web/ServerListReader.h"
#include "web/WebClientWnd.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

constexpr const char* kUtf8ContentType = "Content-Type: text/plain; charset=utf-8\r\n";
constexpr const char* kAsciiContentType = "Content-Type: text/plain; charset=ASCII\r\n";
constexpr int kStatsTries = 6;
constexpr int kScoreTries = 6;
constexpr int kListQueryTries = 3;
constexpr int kTransferTries = 5;
constexpr int kLongestScore = 100000;

// A zero-terminated text field read no further than its size.
std::string_view Field(const char* field, std::size_t size) { return std::string_view(field, strnlen(field, size)); }

// Takes the size from the array itself, so a field filled to its last byte without a zero is still
// read within bounds.
template <std::size_t N>
std::string_view Field(const char (&field)[N])
{
    return Field(field, N);
}

bool LengthWithin(std::string_view text, std::size_t least, std::size_t most)
{
    return text.size() >= least && text.size() <= most;
}

// Null marks a kind that has no code. IsValidUsageRecord uses that as a test, and SendStats uses
// it to pass over a record.
const char* ActivityCode(int32_t kind)
{
    switch (kind) {
    case 1: return "Rd";
    case 2: return "Ls";
    case 3: return "Cp";
    case 4: return "Gm";
    default: return nullptr;
    }
}

// The bytes of a file as UTF-16 units, little-endian; an odd last byte is no unit.
std::u16string ReadUtf16File(const char* path)
{
    // An empty resolved path and a file that does not open both end in the same fileNotFound
    // exception, so callers never get an empty text in place of a missing file.
    const std::string real = platform::ResolvePath(path ? path : "");
    std::ifstream in(real, std::ios::binary);
    if (real.empty() || !in)
        throw CFileException(CFileException::fileNotFound, -1, path ? path : "");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw CFileException(CFileException::hardIO, -1, real);
    // The division drops an odd last byte: 5 bytes give 2 units.
    std::u16string units(bytes.size() / 2, u'\0');
    // The low byte comes first, so the bytes AC 20 make the unit 0x20AC. The casts to unsigned
    // char keep a byte above 0x7F from being sign-extended into the upper half.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return units;
}

std::string ToUtf8(const std::u16string& units)
{
    // Three bytes at most per unit (a surrogate pair makes four of two units), and the final zero.
    std::vector<unsigned char> out(units.size() * 3 + 1);
    int32_t written = 0;
    ConvertUtf16ToUtf8(units.data(), units.data() + units.size(), out.data(), out.data() + out.size() - 1, written);
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(written));
}

// UTF-8 as UTF-16 bytes, little-endian, as the converter gives them.
std::string ToUtf16Bytes(std::string_view utf8)
{
    // No UTF-8 byte yields more than one unit, so the byte count is room enough; the extra unit is
    // kept out of the converter's range.
    std::vector<char16_t> units(utf8.size() + 1);
    int32_t written = 0;
    const auto* start = reinterpret_cast<const unsigned char*>(utf8.data());
    ConvertUtf8ToUtf16(start, start + utf8.size(), units.data(), units.data() + units.size() - 1, written);
    // The count is taken as bytes here, unlike in ToUtf8, where bytes and output elements are the
    // same thing.
    const std::size_t count = static_cast<std::size_t>(written) / sizeof(char16_t);
    std::string bytes(count * 2, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        // Split by arithmetic, so the file's byte order does not depend on the machine's.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return bytes;
}

}  // namespace

// ---- Usage statistics ----

bool WebClientWnd::IsValidUsageRecord(const UsageTimeRecord& record) const
{
    // The title must be in the catalogue, compared without case, and a client without a catalogue
    // accepts no record. The walk uses the catalogue's own first/next position, so a caller must
    // not be in the middle of such a walk itself.
    const std::string_view code = Field(record.mTitleCode);
    bool inCatalog = false;
    if (mCatalog)
        for (CTitleListItem* title = mCatalog->Get('F'); title && !inCatalog; title = mCatalog->Get('N'))
            inCatalog = platform::EqualNamesNoCase(Field(title->mTitleCode), code);
    return inCatalog && ActivityCode(record.mKind) && !Field(record.mLearner).empty() && record.mSeconds > 0 &&
           LengthWithin(Field(record.mDate), 4, 10) && LengthWithin(code, 4, 10);
}

// Called between the tries of one request. The caller keeps the flag for the whole series, so the
// first failure brings a pause and a new login, and later ones bring just the pause.
void WebClientWnd::PrepareRetry(bool& loggedOnAgain)
{
    // A real pause keeps the windows painted and the please-wait up, as the requests around it do;
    // the virtual clock of tests just moves on.
    if (platform::Clock::IsVirtual())
        ::Sleep(kRetryPauseMs);
    else
        WaitFor([] { std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs)); });
    if (loggedOnAgain)
        return;
    // Set before the login, whose outcome is not looked at: even a failed login is not repeated
    // within the series, and the next try shows whether it helped.
    loggedOnAgain = true;
    Login();
}

// Sends the records in one PUT and returns the status of the last try. Success or a server that is
// gone ends the series at once; any other status is tried again, six times in all. Headers and
// body are queued anew in each round because the body queue is emptied after every request.
int WebClientWnd::SendStats(const std::string& sku, const std::vector<const UsageTimeRecord*>& records)
{
    int status = 0;
    bool loggedOnAgain = false;
    for (int attempt = 0; attempt < kStatsTries; ++attempt) {
        QueueHeader(kAsciiContentType);
        ClearBodyQueue();
        // The last value returned becomes the Content-Length, so it has to be the size of the
        // whole queued body, not of the piece just added. The opening text is 11 bytes; a record
        // "Rd", "2024", 60 adds 12 with its tabs and CR LF, which makes 23.
        int length = QueueBodyText("Stats 1\r\n\r\n");
        for (const UsageTimeRecord* record : records) {
            const char* code = ActivityCode(record->mKind);
            if (!code)
                continue;
            length = QueueBodyText(std::string(code) + "\t" + std::string(Field(record->mDate)) + "\t" +
                                   std::to_string(record->mSeconds) + "\r\n");
        }
        QueueHeader("Content-Length: " + std::to_string(length) + "\r\n");
        status = SendRequest("PUT", "/servlet/UserList?stats&username=" + mUserEncoded + "&client=Sg&sku=" + sku);
        ClearBodyQueue();
        if (status == 200 || IsServerGone(status))
            return status;
        PrepareRetry(loggedOnAgain);
    }
    return status;
}

// Sends the running session's records under the current title. The result is the server's status,
// or 0 when there is no list or no title and nothing was sent.
LRESULT WebClientWnd::OnSendUsageStats(WPARAM, LPARAM lParam)
{
    FreeReplyBuffers();
    auto* list = reinterpret_cast<UsageTimeList*>(lParam);
    if (!list || !mCurrentTitle)
        return 0;
    // These are borrowed pointers: the list must keep its records until SendStats returns, since
    // every try reads them again.
    std::vector<const UsageTimeRecord*> records;
    for (UsageTimeRecord* record = list->Get('F'); record; record = list->Get('N'))
        records.push_back(record);
    return SendStats(mCurrentTitle->mTitleCode, records);
}

// Sends one record kept from earlier. Its title code comes from the record, not from the current
// title, and a null or invalid record gives 0 without a request.
LRESULT WebClientWnd::OnSendStoredStats(WPARAM, LPARAM lParam)
{
    FreeReplyBuffers();
    const auto* record = reinterpret_cast<const UsageTimeRecord*>(lParam);
    if (!record || !IsValidUsageRecord(*record))
        return 0;
    return SendStats(std::string(Field(record->mTitleCode)), {record});
}

// ---- Scores ----

bool WebClientWnd::IsValidGameScore(const GameScore& score) const
{
    if (!mCatalog)
        return false;
    // The first catalogue title that matches decides the result. The score must then lie between 1
    // and 100000, both included; 0 and 100001 are refused.
    for (CTitleListItem* title = mCatalog->Get('F'); title; title = mCatalog->Get('N')) {
        if (!platform::EqualNamesNoCase(Field(title->mTitleCode), score.mTitle))
            continue;
        return Field(score.mCode).size() == 2 && LengthWithin(Field(score.mReportDate), 4, 10) && score.mScore >= 1 &&
               score.mScore <= kLongestScore;
    }
    return false;
}

// A result of 0 means that the sender need not keep the score: it was taken, or it was null or
// invalid and never sent. A failure gives the status of the last request.
LRESULT WebClientWnd::OnSendScores(WPARAM, LPARAM lParam)
{
    FreeReplyBuffers();
    const auto* score = reinterpret_cast<const GameScore*>(lParam);
    if (!score || !IsValidGameScore(*score))
        return 0;
    // Built once, as it is the same in every try; only the queues have to be filled again.
    const std::string line = std::string(Field(score->mCode)) + "\t" + std::string(Field(score->mReportDate)) + "\t" +
                             std::to_string(score->mScore) + "\r\n";
    bool loggedOnAgain = false;
    int status = 0;
    for (int attempt = 0; attempt < kScoreTries; ++attempt) {
        QueueHeader(kUtf8ContentType);
        ClearBodyQueue();
        QueueBodyText("Scores 1\r\n\r\n");
        const int length = QueueBodyText(line);
        QueueHeader("Content-Length: " + std::to_string(length) + "\r\n");
        status = SendRequest("PUT", "/servlet/UserList?scores&username=" + mUserEncoded + "&sku=" + score->mTitle);
        ClearBodyQueue();
        if (status == 200)
            return 0;
        // A 403 is final here, whereas SendStats tries again after it.
        if (status == 403 || IsServerGone(status))
            return status;
        PrepareRetry(loggedOnAgain);
    }
    // Not taken after every try: the last status, so the sender keeps the score for later.
    return status;
}

// ---- Lists of lists ----

void WebClientWnd::ParseServerLists(std::string_view text, ListTimeRecordList& lists, char kind) const
{
    // The records carry the plain user name; the encoded form is just for request addresses.
    // Without a current title the title code is empty.
    web::ReadServerLists(text, lists, kind, mUserName, mCurrentTitle ? mCurrentTitle->mTitleCode : "");
}

// Fills the caller's list and returns the last status. A 200 with an empty body counts as a failed
// try, so after three of them the result is 200 with an empty list; a caller cannot tell from the
// status alone that entries came.
int WebClientWnd::ListServerLists(LPARAM lParam, const char* command)
{
    auto* lists = reinterpret_cast<ListTimeRecordList*>(lParam);
    if (!lists)
        return 0;
    lists->DeleteAll();
    const std::string sku = mCurrentTitle ? mCurrentTitle->mTitleCode : "";
    int status = 0;
    bool loggedOnAgain = false;
    for (int attempt = 0; attempt < kListQueryTries; ++attempt) {
        lists->DeleteAll();
        QueueHeader(kUtf8ContentType);
        status = SendRequest("GET",
                             std::string("/servlet/UserList?") + command + "&sku=" + sku + "&username=" + mUserEncoded);
        if (status == 200 && !mReplyBody.empty()) {
            // Both kinds are read with the check-word letter; the synchronisation sets its own.
            ParseServerLists(mReplyBody, *lists, 'c');
            break;
        }
        if (IsServerGone(status))
            break;
        PrepareRetry(loggedOnAgain);
    }
    return status;
}

LRESULT WebClientWnd::OnListCheckwordLists(WPARAM, LPARAM lists) { return ListServerLists(lists, "listCheckwords"); }

LRESULT WebClientWnd::OnListNoteLists(WPARAM, LPARAM lists) { return ListServerLists(lists, "listNotes"); }

// ---- List files ----

std::string WebClientWnd::ListNameOfPath(const char* path) const
{
    std::string_view name = path ? path : "";
    // The folder goes first, so that a dot in a folder name is not taken for the extension.
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // Only the last dot counts: "lists\my.week.txt" gives "my.week". A name without a dot is kept
    // whole.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return UrlEncode(name);
}

// Writes the reply body to a file and throws CFileException when the path cannot be resolved. The
// callers make sure beforehand that the body is not empty.
void WebClientWnd::StoreReplyAsUtf16(const char* path)
{
    const std::string real = platform::ResolvePathForWrite(path ? path : "");
    // Converted before the buffers are freed, because the next call gives up the reply body.
    // Freeing comes ahead of the path test, so the buffers are released even when that test
    // throws.
    const std::string bytes = ToUtf16Bytes(mReplyBody);
    FreeReplyBuffers();
    if (real.empty())
        throw CFileException(CFileException::badPath, -1, path ? path : "");
    WriteWholeFile(real, bytes.data(), bytes.size());
}

// Gets one list into the file at the path, whose bare name is also the list's name on the server.
// The result is 200 once the file is written and 0 for every failure, a gone server included. An
// exception from storing the reply passes through to the caller and ends the tries.
int WebClientWnd::FetchList(LPARAM lParam, const char* command, bool loginAfterLastTry)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    const std::string object = "/servlet/UserList?sku=" + std::string(mCurrentTitle ? mCurrentTitle->mTitleCode : "") +
                               "&username=" + mUserEncoded + "&" + command + "=" + ListNameOfPath(path);
    bool loggedOnAgain = false;
    for (int attempt = 0; attempt < kTransferTries; ++attempt) {
        QueueHeader(kAcceptHeader);
        const int status = SendRequest("GET", object);
        if (status == 200 && !mReplyBody.empty()) {
            StoreReplyAsUtf16(path);
            return 200;
        }
        if (IsServerGone(status))
            return 0;
        // The flag matters only after the fifth try. The login has been used up by the first
        // failure, so what it adds there is one more pause.
        if (loginAfterLastTry || attempt + 1 < kTransferTries)
            PrepareRetry(loggedOnAgain);
    }
    return 0;
}

LRESULT WebClientWnd::OnFetchCheckwordList(WPARAM, LPARAM path) { return FetchList(path, "sendCheckwords", true); }

LRESULT WebClientWnd::OnFetchNoteList(WPARAM, LPARAM path) { return FetchList(path, "sendNotes", false); }

// Uploads the list file and returns 1 on success, not 200 as FetchList does. A gone server gives
// its status, as does a 403 when the caller stops on refusal; 0 means that all five tries failed.
int WebClientWnd::SendList(LPARAM lParam, const char* command, bool stopsOnRefusal)
{
    const char* path = reinterpret_cast<const char*>(lParam);
    const std::string object = "/servlet/UserList?sku=" + std::string(mCurrentTitle ? mCurrentTitle->mTitleCode : "") +
                               "&username=" + mUserEncoded + "&" + command + "=" + ListNameOfPath(path);
    bool loggedOnAgain = false;
    for (int attempt = 0; attempt < kTransferTries; ++attempt) {
        // Read again for each try, since the body is moved away below and the queue is cleared
        // after the request. A file that cannot be read throws here, before this try has queued
        // anything.
        std::string body = ToUtf8(ReadUtf16File(path));
        // Taken before the move, after which the string's size can no longer be relied on. It
        // counts UTF-8 bytes, not the units of the file.
        const std::size_t length = body.size();
        SetRawBody(std::move(body));
        FreeReplyBuffers();
        QueueHeader(kUtf8ContentType);
        QueueHeader("Content-Length: " + std::to_string(length) + "\r\n");
        const int status = SendRequest("PUT", object);
        ClearBodyQueue();
        if (status == 200)
            return 1;
        if (IsServerGone(status) || (stopsOnRefusal && status == 403))
            return status;
        PrepareRetry(loggedOnAgain);
    }
    return 0;
}

// A 403 ends the upload of a check-word list, while a note list is tried again after one.
LRESULT WebClientWnd::OnSendCheckwordList(WPARAM, LPARAM path) { return SendList(path, "sendCheckwords", true); }

LRESULT WebClientWnd::OnSendNoteList(WPARAM, LPARAM path) { return SendList(path, "sendNotes", false); }

// Takes a list name rather than a path, so nothing is trimmed from it before encoding. There is a
// single try without a new login, and the caller gets the status as it came.
int WebClientWnd::DeleteList(LPARAM lParam, const char* command)
{
    const char* name = reinterpret_cast<const char*>(lParam);
    const std::string encoded = UrlEncode(name ? name : "");
    FreeReplyBuffers();
    QueueHeader(kUtf8ContentType);
    return SendRequest("GET", "/servlet/UserList?sku=" + std::string(mCurrentTitle ? mCurrentTitle->mTitleCode : "") +
                                  "&username=" + mUserEncoded + "&" + command + "=" + encoded);
}

LRESULT WebClientWnd::OnDeleteCheckwordList(WPARAM, LPARAM name) { return DeleteList(name, "deleteCheckwords"); }

LRESULT WebClientWnd::OnDeleteNoteList(WPARAM, LPARAM name) { return DeleteList(name, "deleteNotes"); }

// ---- Author's introduction ----

LRESULT WebClientWnd::OnGetAuthorIntro(WPARAM wParam, LPARAM lParam)
{
    auto* item = reinterpret_cast<CTitleListItem*>(lParam);
    if (!item)
        return 0;
    // The title stays current after this call, so later list requests go out under its code.
    SetCurrentTitle(item);
    QueueHeader(kAcceptHeader);
    const int status = SendRequest("GET", "/servlet/Title?sku=" + std::string(item->mTitleCode) +
                                              "&username=" + mUserEncoded + "&authorIntro");
    // One try only; any status but 200, or an empty body, gives 0 and leaves the target file
    // untouched.
    if (status != 200 || mReplyBody.empty())
        return 0;
    // The first message parameter carries the path of the file to write, the second the title.
    StoreReplyAsUtf16(reinterpret_cast<const char*>(wParam));
    return 200;
}
