// The web client window: a hidden child of the main frame (id 3001) through which the web editions
// make every request to the server. It keeps the connection data (server, learner, proxy and its
// credentials, the session cookie), runs the request engine that every request goes through
// (queued header lines, an optional body, the exact bytes on the wire, the reply's status, head
// and body, a watchdog timer), and carries the user servlet's requests: login, logout,
// registration, the language pairs (user classes) and the password change. Requests are
// synchronous for their callers; a reply is the caller's to read until the next request. While a
// request waits for the server the windows stay painted and, after a moment, the please-wait
// notice counts the seconds (platform::RunBusy): nothing else runs meanwhile. The notice stays up
// until the program is back in its message loop, so the requests of one task share it.
// Results are HTTP statuses, transport errors from 12000 (12029: the server cannot be reached),
// and the client's own small codes (0: no connection or no media, 3: no language pair, 400: no
// such movie). It also fetches sound (handed to the sound window) and movies (kept in the
// "TempMedia" cache), and carries the learner's lists, scores and usage statistics.
// Passwords, proxy credentials and the session cookie are kept in memory only and never shown.
#pragma once

#include "learner/ListTimeLog.h"
#include "platform/http/HttpConnection.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Wnd.h"
#include "screens/LanguagePairNames.h"
#include "shell/WebClientLink.h"
#include "shell/WebMediaClient.h"
#include "web/CodeNameItem.h"
#include "web/ReplyParsers.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTitleListItem;
class GameScore;
struct UsageTimeRecord;
class TitleList;
class UnicodeString;
class WebClientDialogs;

class WebClientWnd : public CWnd, public WebClientLink, public LanguagePairNames, public WebMediaClient {
    DECLARE_DYNCREATE(WebClientWnd)

public:
    static constexpr UINT_PTR kWatchdogTimer = 116;
    static constexpr UINT kWatchdogMs = 30000;
    // Requests that wait this long in one task bring up the please-wait notice; the timer ends the
    // task, and closes a notice its requests brought up, once the program is back in its loop.
    static constexpr uint64_t kPleaseWaitDelayMs = 500;
    static constexpr UINT_PTR kPleaseWaitTimer = 117;
    // The pause between two tries of a request to a server in trouble.
    static constexpr DWORD kRetryPauseMs = 300;
    // Whether a request's result says the server is gone for now: it could not be reached, or it
    // did not answer in time. Tries stop then, as each further one would wait as long.
    static bool IsServerGone(int status)
    {
        return status == platform::http::kErrorCannotConnect || status == platform::http::kErrorTimeout;
    }
    // The user-class replies are read as this many bytes whatever their Content-Length says.
    static constexpr int kUserClassReplyLength = 10000;
    static constexpr const char* kAcceptHeader = "Accept: text/plain; charset=utf-8\r\n";
    static constexpr const char* kUserIniName = "QVUser.ini";
    static constexpr const char* kTempMediaName = "TempMedia";
    // The free space the media cache leaves on the disk, in units of 1,024,000 bytes.
    static constexpr int kDefaultFreeSpaceLimit = 20;
    // Reply buffers up to this size keep their room from one request to the next.
    static constexpr std::size_t kKeptReplyRoom = 4 * 1024 * 1024;

    WebClientWnd();
    ~WebClientWnd() override;

    // Makes the hidden child window under the main frame.
    bool CreateClient(CWnd* parent);
    BOOL DestroyWindow() override;
    // The dialogs the logon asks: the client's own real dialogs unless others are set (not owned;
    // null: none).
    void SetDialogs(WebClientDialogs* dialogs) { mDialogs = dialogs; }
    // The program's help at a topic; the application sets how it is opened.
    void SetHelpOpener(std::function<void(int topic)> opener) { mHelpOpener = std::move(opener); }
    void OpenHelp(int topic) const;

    // Keeps the connection data and opens the Internet session once per run. The server text is
    // "host", "host:port" or either after "https://". False when no session is usable.
    bool Connect(TitleList* catalog, std::string_view userName, std::string_view password, std::string_view server,
                 std::string_view proxyName, std::string_view languagePair);

    // ---- Request engine (WebClientWnd.cpp) ----
    // Sends a request with the queued header lines and body. 200 with the body in the reply; 407
    // for a 401 or 407 reply; another status with an empty body; a transport error from 12000;
    // 0 when no request could be opened (no connection).
    int SendRequest(std::string_view verb, std::string_view object);
    // A complete header line ending in CR LF; an empty text is ignored.
    void QueueHeader(std::string_view text);
    // Appends a text to the body; returns the body's new length.
    int QueueBodyText(std::string_view text);
    // A body given whole, in place of the queued texts.
    void SetRawBody(std::string body);
    void ClearBodyQueue();
    void QueueSessionHeaders();
    // The value of the reply header with this exact key ("Set-Cookie:"), or empty.
    std::string GetReplyHeader(std::string_view key) const { return web::GetReplyHeader(mReplyHeaders, key); }
    // The interface language's 8-bit text as percent-encoded UTF-8 (at most 127 bytes of it).
    std::string UrlEncode(std::string_view text) const;
    void FreeReplyBuffers();
    const std::string& GetReplyBody() const { return mReplyBody; }
    int GetContentLength() const { return static_cast<int>(mReplyBody.size()); }
    // A positive length replaces the reply's Content-Length (the body is read up to it); 0 restores.
    void SetFixedBodyLength(int length) { mFixedBodyLength = length; }

    // ---- User servlet (WebClientUser.cpp) ----
    int Login();
    int CreateNewUser();
    CodeNameItem* SelectLanguagePair(bool askWhenMissing);
    int AddUserClass(std::string_view code);
    int RemoveUserClass(std::string_view code);
    // Only the new password is used; on 200 it replaces the kept one, and it becomes the password
    // that working offline checks (RememberOfflinePassword).
    int ChangePassword(std::string_view userName, std::string_view oldPassword, std::string_view newPassword);
    // Keeps `password` for `user` in the per-user INI `userIni` as the one that working offline
    // checks: "encPass", a salted one-way hash; an older clear "tPass" is removed.
    static void RememberOfflinePassword(const std::string& userIni, const std::string& user, std::string_view password);
    // Whether a typed text is the password of the logon (for the password change to check).
    bool IsCurrentPassword(std::string_view typed) const { return UrlEncode(typed) == mPasswordEncoded; }
    // The frame's account commands: the password change, and the language-pair dialog on the
    // server's pairs and the learner's, both asked of the server first.
    int RunChangePassword() override;
    int RunLanguagePairs() override;
    bool IsLearnerLanguagePair(std::string_view prefix) override;
    int GetAllUserClasses();
    int GetUserClasses();
    // Fills `list` from a code/name reply and records each name under [LangDesc]; 200 or 401.
    int ParseCodeNameItems(std::string_view text, CodeNameList& list);
    bool FindUserClassName(std::string_view code, UnicodeString& name) override;
    bool GetLanguagePairDescription(std::string_view code, UnicodeString& name) const override;
    // 200 with new proxy credentials for the next connection, 407 when none were given.
    int AskProxyCredentials();
    // The logout request when a connection exists; 1.
    LRESULT OnLogout(WPARAM = 0, LPARAM = 0);

    // ---- Title catalogue and title files (WebClientTitles.cpp) ----
    // Reads the server's catalogue into the title catalog: 200, or 0 after six failed tries (the
    // catalog then keeps what it had). A first-time learner gets media level 4 and the language
    // pair of the first title.
    int LoadTitleCatalog() override;
    // Replaces the catalog's titles by the records of a catalogue reply. A record whose title code
    // could not name a file is dropped, as is a record the text ends in. True.
    bool ParseAvailableTitles(std::string_view text);
    // The same reading into any catalog, with no window or connection.
    static void ReadCatalogue(std::string_view text, TitleList& catalog);
    // The item whose code the sound, video and list requests name; 1.
    int SetCurrentTitle(CTitleListItem* item) override;
    CTitleListItem* GetCurrentTitle() const { return mCurrentTitle; }
    // The title file and the other files of the item, stored whole in the item's folder; the
    // title-file request's status when it failed, else 1 after WM_TITLE_FILES_READY went to the
    // reply window. A file that cannot be stored throws CFileException.
    LRESULT OnLoadTitle(WPARAM, LPARAM item);
    LRESULT OnLoadVideoIndexFile(WPARAM, LPARAM item);
    LRESULT OnLoadConPracFile(WPARAM, LPARAM item);
    LRESULT OnLoadStyleFile(WPARAM, LPARAM item);
    // The words of the catalogue's SOUND, V... and F... values.
    static void ParseSoundKinds(CTitleListItem& item, std::string_view value);
    static void ParseVideoKinds(CTitleListItem& item, std::string_view value);
    static void ParseFileKinds(CTitleListItem& item, std::string_view value);

    // ---- Media cache (WebClientMedia.cpp) ----
    // Deletes every file of the TempMedia folder (folders stay); 0.
    int EmptyTempMedia() override;
    // The TempMedia folder under the program folder, ending in a backslash; empty while the
    // program folder is not known.
    std::string TempMediaFolder() const;
    int GetFreeSpaceLimit() const { return mFreeSpaceLimit; }
    // While the program folder's disk has less than `limit` units free, deletes the files of the
    // pattern's folder that match it, oldest first, until more than `limit` are free; true.
    bool PruneTempMedia(std::string_view pattern, int limit);
    // Free space of the program folder's disk in units of 1,024,000 bytes, rounded; 0 when the
    // disk cannot be asked.
    int GetFreeDiskMegabytes() const override;
    // The media step's question: a title language is offered when it is one of the learner's pairs.
    bool OffersTitleLanguage(std::string_view prefix) override { return IsLearnerLanguagePair(prefix); }

    // ---- Sound and movies from the server (WebClientMedia.cpp) ----
    // The segmentEnd that every word-sound request sends: a word request names no segment.
    static constexpr int kWordSoundSegmentEnd = 0;
    static constexpr const char* kMoviePattern = "*.MOV";
    // The title's SoundVersion into the int at wParam; 200 when the title has network sound.
    LRESULT OnGetAudioKind(WPARAM target, LPARAM);
    // The sound of one word (by word-index entry) or of segments first..last, handed to the
    // sound window with WM_SOUND_DATA_READY on 200; the request's status.
    LRESULT OnGetWordSound(WPARAM, LPARAM word);
    LRESULT OnGetSegmentSound(WPARAM first, LPARAM last);
    LRESULT OnPrepareVideo(WPARAM, LPARAM titleCode);
    // A movie ('f' frame, 'n' normal, 'p' poster, 's' small) stored as "TempMedia\<letter><code>
    // <number>.MOV": 200, 0 without media, 400 for another letter, or the request's status.
    LRESULT OnGetMovie(WPARAM letter, LPARAM number);
    const std::string& GetVideoTitleCode() const { return mVideoTitleCode; }

    // ---- Lists, scores, usage statistics and the author's introduction (WebClientLists.cpp) ----
    // Usage totals (a list of UsageTimeRecord) for the current title, or one stored record.
    LRESULT OnSendUsageStats(WPARAM, LPARAM records);
    LRESULT OnSendStoredStats(WPARAM, LPARAM record);
    // One GameScore: 0 once sent (or not to be sent), else the last failure's status.
    LRESULT OnSendScores(WPARAM, LPARAM score);
    // The server's lists of the current title into a ListTimeRecordList; the last try's status.
    LRESULT OnListCheckwordLists(WPARAM, LPARAM lists);
    LRESULT OnListNoteLists(WPARAM, LPARAM lists);
    // A list file (lParam its path) from the server, stored as UTF-16: 200 or 0.
    LRESULT OnFetchCheckwordList(WPARAM, LPARAM path);
    LRESULT OnFetchNoteList(WPARAM, LPARAM path);
    // A list file (lParam its path) to the server as UTF-8: 1, 12029, 403 (check-words) or 0.
    LRESULT OnSendCheckwordList(WPARAM, LPARAM path);
    LRESULT OnSendNoteList(WPARAM, LPARAM path);
    LRESULT OnDeleteCheckwordList(WPARAM, LPARAM name);
    LRESULT OnDeleteNoteList(WPARAM, LPARAM name);
    // The title's introduction (lParam the title item) into the file at wParam: 200 or 0.
    LRESULT OnGetAuthorIntro(WPARAM path, LPARAM item);
    bool IsValidUsageRecord(const UsageTimeRecord& record) const;
    bool IsValidGameScore(const GameScore& score) const;
    void ParseServerLists(std::string_view text, ListTimeRecordList& lists, char kind) const;

    // ---- State ----
    CodeNameList& GetAllClasses() { return mAllClasses; }
    CodeNameList& GetLearnerClasses() { return mLearnerClasses; }
    bool IsFirstTimeUser() const { return mFirstTimeUser; }
    bool IsConnected() const { return mConnected; }
    const std::string& GetLanguagePairCode() const { return mLanguagePair; }
    const std::string& GetLocale() const { return mLocale; }
    const std::string& GetHost() const { return mHost; }
    int GetPort() const { return mPort; }
    const std::string& GetUserName() const { return mUserName; }
    HWND GetSoundWindow() const { return mSoundWindow; }
    TitleList* GetTitleCatalog() const { return mCatalog; }
    void SetTitleCatalog(TitleList* catalog) { mCatalog = catalog; }
    // The interface language's three-letter code ("Eng").
    std::string GetInterfaceCode() const { return GetInterfaceLanguage().code; }
    int GetInterfaceLanguageId() const { return GetInterfaceLanguage().id; }
    // The path of the per-user INI file "QVUser.ini" in the program folder.
    std::string UserIniPath() const;

protected:
    // The interface language: its three-letter code ("Eng") and id; from the loaded resource module.
    struct InterfaceLanguage {
        std::string code;
        int id = -1;
    };
    virtual InterfaceLanguage GetInterfaceLanguage() const;

    void OnTimer(UINT_PTR id);
    LRESULT OnSetReplyWindow(WPARAM, LPARAM);
    LRESULT OnSetSoundWindow(WPARAM, LPARAM);
    LRESULT OnSetAuxWindow(WPARAM, LPARAM);

private:
    // At construction: an empty TempMedia folder that exists, and the free-space limit.
    void PrepareTempMedia();
    // Sound and movies: one sound request with its accept header, and the hand-over of its body.
    int FetchSound(const std::string& object);
    void HandOverSound();
    void StoreMovie(const std::string& fileName);
    // Lists, scores and statistics.
    int SendStats(const std::string& sku, const std::vector<const UsageTimeRecord*>& records);
    int ListServerLists(LPARAM lists, const char* command);
    int FetchList(LPARAM path, const char* command, bool loginAfterLastTry);
    int SendList(LPARAM path, const char* command, bool stopsOnRefusal);
    int DeleteList(LPARAM name, const char* command);
    // The file name of a list path without folder and extension, URL-encoded.
    std::string ListNameOfPath(const char* path) const;
    // The reply body, UTF-8, stored as UTF-16 (no byte-order mark) at a program path.
    void StoreReplyAsUtf16(const char* path);
    // Replaces the file at a real path by these bytes; CFileException when it cannot be written.
    static void WriteWholeFile(const std::string& realPath, const void* data, std::size_t size);
    void OpenInternetSession();
    bool ConnectToServer();
    void StartWatchdog();
    void StopWatchdog();
    // One request on a new connection, waited for with the windows alive.
    int Exchange(std::string_view verb, std::string_view object, std::string body);
    // Blocking work (a request, a pause between tries) done while the windows stay painted. The
    // waits of one task (until the program is back in its loop) are counted together: once they
    // have lasted kPleaseWaitDelayMs, the please-wait comes up and counts the seconds.
    void WaitFor(const std::function<void()>& work);
    void ShowWaiting();
    // The program is back in its loop: the task is over, and the please-wait its waits brought up goes.
    void EndTask();
    // The watchdog's message box.
    void ReportLostServer();
    std::string TakeBody();
    bool StartSession();
    void KeepSessionCookie();
    bool ShowPleaseWait(bool& firstUse);
    void ClosePleaseWait();
    int LoginTries(int tries);
    int LoginOnce();
    // Between two tries of one request: a pause, and a new logon after the request's first failure
    // only, so a server in trouble is not asked again and again.
    void PrepareRetry(bool& loggedOnAgain);
    std::string LearnerPath(std::string_view command) const;
    // Title files: the file of `kind` asked for under `requestKind`, stored as <code>.<kind>.
    int LoadTitleFile(CTitleListItem& item, std::string_view requestKind, std::string_view kind);
    void StoreReplyBody(const CTitleListItem& item, std::string_view kind);
    static void ApplyCatalogueLine(CTitleListItem& item, std::string_view key, std::string_view value);
    static void AddCatalogueItem(TitleList& catalog, CTitleListItem* item);
    void SetUpFirstTimeUser();

    // User classes.
    CodeNameList mAllClasses;
    CodeNameList mLearnerClasses;
    bool mFirstTimeUser = false;
    bool mWatchdogOff = false;
    std::unique_ptr<WebClientDialogs> mOwnDialogs;
    WebClientDialogs* mDialogs = nullptr;
    std::function<void(int topic)> mHelpOpener;
    bool mPleaseWaitShown = false;
    // The please-wait brought up by the waits of a task (not by its caller), since when it counts,
    // and whether a task's waits are going on, since when.
    bool mPleaseWaitForWaits = false;
    std::chrono::steady_clock::time_point mPleaseWaitSince;
    bool mTaskWaiting = false;
    std::chrono::steady_clock::time_point mTaskSince;
    bool mFirstLogin = true;
    bool mFirstRegistration = true;

    // Server.
    int mPort = 0;
    std::string mHost;
    int mFreeSpaceLimit = 0;
    bool mHttps = false;
    std::string mLanguagePair;
    HWND mReplyWindow;
    HWND mSoundWindow;
    HWND mAuxWindow;
    TitleList* mCatalog = nullptr;
    CTitleListItem* mCurrentTitle = nullptr;
    int mFixedBodyLength = 0;
    std::string mVideoTitleCode;

    // The Internet session (settings and proxy) and the connection (server and credentials).
    bool mSessionOpen = false;
    bool mHasConnection = false;
    bool mConnected = false;
    platform::http::HttpSettings mSettings;
    platform::http::HttpTarget mTarget;
    platform::http::HttpProxy mConnectionProxy;

    // Learner and proxy.
    std::string mUserEncoded;
    std::string mPasswordEncoded;
    std::string mUserName;
    std::string mProxyUser;
    std::string mProxyPassword;
    std::string mProxyName;
    std::string mCookie;
    std::string mLocale;

    // The reply.
    std::string mReplyHeaders;
    std::string mReplyBody;

    // The request.
    std::vector<std::string> mHeaderQueue;
    std::vector<std::string> mBodyQueue;
    int mBodyLength = 0;  // 0 no body, > 0 the queued texts, -1 the raw body
    std::string mRawBody;

    // What a request's wait shows.
    struct WaitNotice : platform::BusyNotice {
        explicit WaitNotice(WebClientWnd& client) : mClient(client) {}
        void StillBusy(uint64_t) override { mClient.ShowWaiting(); }
        WebClientWnd& mClient;
    };
    WaitNotice mWaitNotice{*this};

    DECLARE_MESSAGE_MAP()
};
