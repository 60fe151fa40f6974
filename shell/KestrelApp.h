// The application object: start-up (InitInstance), the deferred start before the message loop
// (Run), exit (ExitInstance), and what the frame asks of it: the title catalogue, opening and
// closing the title document, and the learner (profile, preferences, list names). It owns the
// catalogue, the title session (the title document and the open title's entry), the learner
// profile with the current preferences, the word list and the learner names. One object per run; the program's is the global in the executable, and
// tests make their own. While it lives it is the learner data's host: the learner's files and the
// listen-and-speak screens take the current preferences and the title's language from it.
#pragma once

#include "QVData/TitleList.h"
#include "foundation/LanguageModule.h"
#include "shell/LearnerHost.h"
#include "shell/LearnerPreferences.h"
#include "shell/TitleSession.h"
#include "platform/framework/WinApp.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CMainFrame;
struct FrameActivityInfo;
class LearnerService;
class QVDoc;
class TraceLog;
class WORDLIST;

namespace platform {
class SingleInstance;
}

class CKestrelApp : public CWinApp, public LearnerHost, private TitleDocumentHost {
public:
    static constexpr size_t kLearnerNameMax = 35;
    static constexpr size_t kListNameMax = 31;
    // The web edition whose local titles may be limited to the learner's language pairs.
    static constexpr int kLimitedLocalEdition = 700;

    CKestrelApp();
    ~CKestrelApp() override;

    // ---- Start and exit ----
    BOOL InitInstance() override;
    // The frame's start step (colour scheme, web connection, deferred start), then the message
    // loop; a start that failed ends with a non-zero status.
    int Run() override;
    int ExitInstance() override;
    // Menus, the title catalogue and the frame's screens, once, from the frame's start step.
    void RunStartSequence(const char* text);
    // A step of the start failed: the program ends with status 1 when the loop ends.
    void MarkStartFailed() { mStartFailed = true; }
    bool StartFailed() const { return mStartFailed; }
    CMainFrame* GetMainFrame() const;
    // Waits until the start-up prefetch has done its work (tests that need its result in place).
    void FinishPrefetch();

    // ---- Title catalogue ----
    int LoadTitles();
    int ScanTitleFiles(const std::string& folder, TitleList& list);
    // The name test of the catalogue: an extension of at most 4 characters beginning ".QV" (any
    // case) whose fourth character is '4' or '6'. The resource module's test comes on top.
    static bool IsTitleFileName(std::string_view upperCasedName);
    // Edition 700 with [@Misc] LimitLocal "Y" (the default) lists only the titles whose language
    // prefix is one of the learner's language pairs on the server; every other edition lists all.
    bool IsTitleAllowed(CTitleListItem& entry) const;
    TitleList& GetTitles() { return mTitles; }
    TitleList* GetServerTitles() const { return mServerTitles.get(); }

    // ---- The open title ----
    // The title document, the open title's entry, the command line's title and the open.
    TitleSession& GetTitleSession() { return mSession; }
    const TitleSession& GetTitleSession() const { return mSession; }

    // ---- Learner ----
    void SaveLearnerState();
    void SetLearner(std::string_view name);
    const std::string& GetLearnerName() const { return mLearnerName; }
    LearnerPreferences& GetPreferences() override { return mPreferences; }
    // The open title's language (the one studied); -1 with no title open.
    int GetTitleLanguageId() override;
    // The current learner's data; null before a learner is set or without the learner library.
    LearnerService* GetLearnerProfile() const { return mProfile.get(); }
    const std::string& GetListName(int n) const { return mListNames.at(n); }
    // 0 check-word, 1 bookmark, 2 note list; cut to kListNameMax.
    void SetListName(int n, std::string_view name) { mListNames.at(n) = std::string(name.substr(0, kListNameMax)); }
    void AddLearnerName(std::string_view name);
    const std::vector<std::string>& GetLearnerNames();
    // The application's share of an activity's exchange record: the shared input objects.
    void FillActivityInfo(FrameActivityInfo& info);

    // ---- Help ----
    // The interface language's help file (program folder, language code, "MRDT4", ".HLP") with
    // the help command and its data; false when it is not available.
    virtual bool OpenHelpFile(UINT_PTR data, UINT command);
    // A page of the "WebHelp" folder with the desktop; a failure is told in a message box.
    virtual void OpenWebHelp(const std::string& page);
    // The message box text for a shell answer of 32 or less.
    static const char* ShellErrorText(INT_PTR code);

protected:
    afx_msg void OnHelp();
    afx_msg void OnHelpFinder();
    // The About box (command 57664).
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    // Loads on another thread what the start-up will ask for (the conversion tables, the bitmaps
    // of the program folder), so that the main thread finds it made; nothing waits for it.
    void StartPrefetch();
    // Asks the prefetch to end and waits for it: before the shared image state is reset or goes.
    void StopPrefetch();
    bool StartSession();
    bool CheckSingleInstance();
    // The language module's test of a title file's name (null when the module has none).
    LanguageModuleTitleFileCheckProc TitleFileCheck() const;
    void ReadLearnerNames();
    // The learner's share of the title document's open and close.
    void TitleDocumentOpening(const std::string& path) override;
    void TitleDocumentOpened(const QVDoc& document) override;
    void TitleDocumentClosing() override;

    std::unique_ptr<TraceLog> mTrace;
    TitleList mTitles;
    std::string mStartStatusText;
    std::unique_ptr<TitleList> mServerTitles;
    std::array<std::string, 3> mListNames;  // check-word, bookmark and note list
    LearnerPreferences mPreferences;
    std::unique_ptr<LearnerService> mProfile;
    std::string mLearnerName;
    TitleSession mSession;
    std::string mTitleFolder;
    std::unique_ptr<WORDLIST> mWordList;
    std::vector<std::string> mLearnerNames;
    std::unique_ptr<platform::SingleInstance> mInstanceLock;
    bool mGlobalsReady = false;
    bool mStartFailed = false;
    bool mInputServicesReady = false;
    std::jthread mPrefetch;  // last: joined before the other members go
};

// The running application object, or null.
CKestrelApp* GetKestrelApp();
