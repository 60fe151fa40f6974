#include "shell/KestrelApp.h"

#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/CTitleListItem.h"
#include "foundation/AppGlobals.h"
#include "foundation/CodeConverter.h"
#include "foundation/IniFile.h"
#include "foundation/DefaultConversionList.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileStartReader.h"
#include "foundation/LanguageModule.h"
#include "foundation/LanguageTable.h"
#include "foundation/RawFile.h"
#include "foundation/ResourceLanguage.h"
#include "foundation/ScriptTable.h"
#include "foundation/VersionInfo.h"
#include "foundation/WORDLIST.h"
#include "shell/LearnerService.h"
#include "platform/app/SingleInstance.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserStore.h"
#include "platform/module/Module.h"
#include "platform/shell/ShellService.h"
#include "platform/ui/MessageBox.h"
#include "shell/dialogs/AboutDlg.h"
#include "ui/FontManager.h"
#include "ui/bitmap/Image.h"
#include "ui/keyboard/InputServices.h"
#include "shell/ColorScheme.h"
#include "shell/FrameActivityInfo.h"
#include "shell/KestrelDoc.h"
#include "shell/MainFrame.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/WebClientLink.h"
#include "shell/resource.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace {

CKestrelApp* gKestrelApp = nullptr;

// The title scan's reading ahead: a few threads, each file's opening and first read being mostly
// waits on the system, and a bound on the files read and open ahead of the scan.
constexpr unsigned kScanThreads = 4;
constexpr size_t kScanReadAhead = 256;

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A title file found by the scan: its name as listed and upper-cased, and its listing entry.
struct ListedTitleFile {
    std::string name;
    std::string upper;
    std::filesystem::directory_entry entry;
};

std::string CutTo(std::string_view text, size_t max) { return std::string(text.substr(0, max)); }

std::string FolderOf(std::string_view path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

BEGIN_MESSAGE_MAP(CKestrelApp, CWinApp)
ON_COMMAND(ID_HELP_INDEX, OnHelp)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_COMMAND(ID_DEFAULT_HELP, OnHelpFinder)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CKestrelApp::CKestrelApp() : CWinApp("Meridian Tongues")
{
    gKestrelApp = this;
    SetLearnerHost(this);
    mSession.SetDocumentHost(this);
}

CKestrelApp::~CKestrelApp()
{
    StopPrefetch();
    if (GetLearnerHost() == this)
        SetLearnerHost(nullptr);
    if (gKestrelApp == this)
        gKestrelApp = nullptr;
}

CKestrelApp* GetKestrelApp() { return gKestrelApp; }

CMainFrame* CKestrelApp::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

// ---- Start and exit ----

void CKestrelApp::StartPrefetch()
{
    StopPrefetch();
    const std::string bitmaps = platform::ProgramFolder() + "KestrelBitmaps";
    mPrefetch = std::jthread([bitmaps](std::stop_token stop) {
        // Only a head start: whatever is not done here the main thread does as it needs it.
        try {
            PreloadScriptTables(kAllScripts);
            Image::PrefetchFolder(bitmaps, stop);
        } catch (...) {
        }
    });
}

void CKestrelApp::StopPrefetch()
{
    if (!mPrefetch.joinable())
        return;
    mPrefetch.request_stop();
    mPrefetch.join();
}

void CKestrelApp::FinishPrefetch()
{
    if (mPrefetch.joinable())
        mPrefetch.join();
}

BOOL CKestrelApp::InitInstance()
{
    StartPrefetch();
    mServerTitles.reset();
    mTrace = std::make_unique<TraceLog>();
    mTrace->Write("Program Initialization");
    // Every interface language loaded from here on comes with its font manager.
    InstallFontManager();

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    const std::string commandLinePath = commandLine.m_strFileName;
    // The sockets layer of the web editions needs no start here.
    mServerTitles = std::make_unique<TitleList>();

    mTrace->Write("StartSession");
    if (!StartSession())
        return FALSE;
    if (!CheckSingleInstance())
        return FALSE;
    mTrace->Write("GetVersion");
    SetVersionInfoSlot(0, GetAppVersionInfo());
    mTrace->Write("AfxOleInit");
    mTrace->Write("LoadStdProfileSettings");

    mTrace->Write("CRuntimeClass and Doc");
    // The first view is the screens' base class when the screens are built in, else the blank one.
    CRuntimeClass* firstView = CRuntimeClass::FromName("CKestrelView");
    if (!firstView)
        firstView = RUNTIME_CLASS(BlankScreenView);
    AddDocTemplate(
        new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CKestrelDoc), RUNTIME_CLASS(CMainFrame), firstView));
    mSession.SetCommandLineTitle(commandLinePath);
    // The frame and an empty document; the title itself is opened once the screens exist.
    CCommandLineInfo newDocument;
    newDocument.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!ProcessShellCommand(newDocument))
        return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        if (CView* view = frame->GetActiveView()) {
            view->Invalidate();
            view->UpdateWindow();
        }

    mTrace->Write("DefaultConversionList::InitializeList");
    DefaultConversionList::InitializeList(10, 0x1fffff, 0);

    mTrace->Write("LoadResourceDll");
    char language[35] = {};
    ReadMainIniString("ResourceLanguage", "ResourceLanguage", language, sizeof language);
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->SetResourceLanguage(language[0] ? language : "English"))
        return FALSE;

    mLearnerName = CutTo(ResourceText(IDS_DEFAULT_LEARNER), kLearnerNameMax);
    mProfile.reset();
    mSession.CreateDocument(GetEditionCode() >= 500);
    mWordList = std::make_unique<WORDLIST>();
    // The keyboards, the clipboard and the dictionary connection, in the interface language.
    InstallTextInputServices();
    InitializeOleEditControls(GetResourceLanguageId());
    mInputServicesReady = true;
    return TRUE;
}

void CKestrelApp::FillActivityInfo(FrameActivityInfo& info)
{
    GetSharedInputObjects(info.inputObjects);
    info.checkWordList = mProfile ? mProfile->GetItems(LearnerService::kCheckwordItems) : nullptr;
    info.interfaceLanguageId = GetResourceLanguageId();
    info.interfaceLanguageCode = InterfaceLanguageCode();
}

bool CKestrelApp::StartSession()
{
    const std::string folder = platform::ProgramFolder();
    if (!InitAppGlobals(folder))
        return false;
    mGlobalsReady = true;
    mWordList.reset();
    EnsureDirectory(GetAppDirectory() + "CfgData");
    EnsureDirectory(GetAppDirectory() + "CfgData\\Default");
    return true;
}

bool CKestrelApp::CheckSingleInstance()
{
    // One program per program folder: another folder is another installation, which runs beside it.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(platform::ProgramFolder(), error);
    auto lock = std::make_unique<platform::SingleInstance>(GetAppTitle() + "\n" + folder.string());
    if (lock->Acquire()) {
        mInstanceLock = std::move(lock);
        return true;
    }
    // With no lock file of the user's own to be had, nothing shows another copy running: start.
    if (!lock->HeldByAnother())
        return true;
    // The check comes before the interface language is loaded; its message is in that language.
    if (!GetResourceDll()) {
        char language[35] = {};
        ReadMainIniString("ResourceLanguage", "ResourceLanguage", language, sizeof language);
        LoadResourceLanguage(language[0] ? language : "English");
    }
    std::string text = ResourceText(IDS_ALREADY_RUNNING);
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, GetAppTitle());
    if (text.empty())
        text = GetAppTitle();
    MessageBox(HWND(), text.c_str(), "Error", MB_OK);
    return false;
}

int CKestrelApp::Run()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->PrepareRun())
        mStartFailed = true;
    int code = 0;
    if (!mStartFailed) {
        code = CWinApp::Run();
    } else {
        // A refused start takes its windows down before the exit, as a failed InitInstance does:
        // none is left for the static objects that own some to destroy after the layer is gone.
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        ExitInstance();
    }
    if (mStartFailed && code == 0)
        return 1;
    return code;
}

void CKestrelApp::RunStartSequence(const char* text)
{
    mStartStatusText = text ? text : "";
    mTrace->Write(mStartStatusText.c_str());
    CMainFrame* frame = GetMainFrame();
    mTrace->Write("SetUpMenu");
    if (frame)
        frame->SetUpMenu();
    mTrace->Write("LoadTitles");
    LoadTitles();
    mTrace->Write("SetUpViews");
    if (frame && !frame->SetUpViews(true))
        mStartFailed = true;
    mTrace->Write("NowRun");
}

int CKestrelApp::ExitInstance()
{
    StopPrefetch();
    mServerTitles.reset();
    mWordList.reset();
    mSession.CloseDocument();
    DestroyDefaultConversionList();
    mLearnerNames.clear();
    if (mGlobalsReady) {
        FreeAppGlobals();
        mGlobalsReady = false;
    }
    FreeColorScheme();
    mProfile.reset();
    mSession.DestroyDocument();
    // After the document and the lists are closed.
    if (mInputServicesReady) {
        TerminateKeyboardsAndClipboard();
        DisconnectReferenceServer();
        mInputServicesReady = false;
    }
    if (mTrace) {
        mTrace->Close();
        mTrace.reset();
    }
    mInstanceLock.reset();
    return 0;
}

// ---- Title catalogue ----

int CKestrelApp::LoadTitles()
{
    mTitleFolder = GetAppDirectory();
    const int count = ScanTitleFiles(mTitleFolder, mTitles);
    for (CTitleListItem* entry = mTitles.Get('F'); entry; entry = mTitles.Get('N')) {
        bool onServer = false;
        if (mServerTitles) {
            for (CTitleListItem* s = mServerTitles->Get('F'); s && !onServer; s = mServerTitles->Get('N'))
                onServer = std::strcmp(s->mTitleCode, entry->mTitleCode) == 0;
        }
        entry->mMenuStatus = onServer ? 3 : (entry->MediaIsOnWeb ? 1 : 0);
    }
    mTrace->Write("AddTitleMenu");
    if (CMainFrame* frame = GetMainFrame())
        frame->AddTitleMenu(mTitles);
    mTrace->Write("DONE AddTitleMenu");
    return count;
}

bool CKestrelApp::IsTitleFileName(std::string_view upperCasedName)
{
    const size_t dot = upperCasedName.find_last_of('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = upperCasedName.substr(dot);
    if (extension.size() != 4)
        return false;
    if (UpperCase(extension.substr(0, 3)) != ".QV")
        return false;
    return extension[3] == '4' || extension[3] == '6';
}

bool CKestrelApp::IsTitleAllowed(CTitleListItem& entry) const
{
    if (GetEditionCode() != kLimitedLocalEdition)
        return true;
    char limit[8] = {};
    if (ReadMainIniString("@Misc", "LimitLocal", limit, sizeof limit) && limit[0] != 'Y')
        return true;
    CMainFrame* frame = GetMainFrame();
    WebClientLink* client = frame ? frame->GetWeb()->GetClientLink() : nullptr;
    return client && client->IsLearnerLanguagePair(entry.GetLanguagePrefix());
}

LanguageModuleTitleFileCheckProc CKestrelApp::TitleFileCheck() const
{
    return platform::GetProcAddressAs<LanguageModuleTitleFileCheckProc>(GetResourceDll(),
                                                                        MAKEINTRESOURCE(kTitleFileCheckOrdinal));
}

int CKestrelApp::ScanTitleFiles(const std::string& folder, TitleList& list)
{
    const CMainFrame* mainFrame = GetMainFrame();
    const bool loggedOn = mainFrame && mainFrame->GetWeb()->IsLoggedOn();
    list.DeleteAll();
    if (IsTargetLanguageEdition()) {
        char target[36] = {};
        ReadMainIniString("@QvConfig", "Target", target, sizeof target);
        if (auto take = platform::GetProcAddressAs<LanguageModuleTargetTextProc>(GetResourceDll(),
                                                                                 MAKEINTRESOURCE(kTargetTextOrdinal)))
            take(target);
    }
    int count = 0;
    const std::string real = platform::ResolvePathOnDisk(folder);
    // The title files of the folder. A program folder served by the user's store lists the titles
    // downloaded into the store too; a title there hides the program folder's of the same name.
    std::vector<ListedTitleFile> files;
    std::unordered_set<std::string> earlier;
    for (const std::string& listed : platform::ListedFolders(real.empty() ? "." : real)) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(listed, error)) {
            std::string name = file.path().filename().string();
            std::string upper = UpperCase(name);
            if (!IsTitleFileName(upper))
                continue;
            if (!earlier.count(upper))
                files.push_back({std::move(name), upper, file});
            names.push_back(std::move(upper));
        }
        earlier.insert(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
    }
    // In name order, so that titles of equal keys keep a stable order.
    std::sort(files.begin(), files.end(),
              [](const ListedTitleFile& a, const ListedTitleFile& b) { return a.name < b.name; });
    // Only files; their starts are read ahead on other threads while this one reads the titles, each
    // file opened, read and looked at as opening it here would.
    std::erase_if(files, [](const ListedTitleFile& file) {
        // The listing's own type: no look at the disk, except for a symbolic link, which is followed.
        std::error_code kindError;
        return !file.entry.is_regular_file(kindError);
    });
    std::vector<std::string> titlePaths;
    titlePaths.reserve(files.size());
    for (const ListedTitleFile& file : files)
        titlePaths.push_back(folder + file.name);
    FileStartReader ahead(std::move(titlePaths), TitleFileDirectory::kStartBytes, kScanThreads, kScanReadAhead);
    std::unique_ptr<QVDoc> scanDocument;
    // The main INI file is read once for the cached facts of all titles, and the language module's
    // title test looked up once; both again after a message has waited for the user.
    std::optional<TitleIniSnapshot> ini;
    LanguageModuleTitleFileCheckProc check = nullptr;
    bool checkLookedUp = false;
    std::vector<std::unique_ptr<CTitleListItem>> entries;
    for (size_t index = 0; index < files.size(); ++index) {
        const std::string& name = files[index].name;
        const std::string& upper = files[index].upper;
        if (!checkLookedUp) {
            check = TitleFileCheck();
            checkLookedUp = true;
        }
        if (!check || check(upper.c_str()) == 0)
            continue;
        auto entry = std::make_unique<CTitleListItem>();
        entry->mPath = folder + name;
        entry->SetTitleCode(TitleSession::TitleCodeOf(upper));
        if (!ini)
            ini.emplace(GetMainIniPath());
        entry->ReadFromIni(*ini);
        if (loggedOn && !IsTitleAllowed(*entry))
            continue;
        bool read = false;
        std::optional<RawFileStatus> status;
        try {
            // The one title document reads no other title while it holds one open (a folder
            // browsed by the media commands): a document of the scan's own reads it then.
            if (mSession.IsOpen() && !scanDocument)
                scanDocument = std::make_unique<QVDoc>();
            QVDoc* reader = scanDocument ? scanDocument.get() : mSession.Document();
            RawFileStart start = ahead.Take(index);
            read = reader && reader->ReadTitleInfo(*entry, &status, &start);
        } catch (const qvdoc_error&) {
            read = false;
        }
        if (!read) {
            if (CMainFrame* frame = GetMainFrame())
                frame->StopIntroVideo();
            std::string text = ResourceText(IDS_TITLE_INFO_UNREADABLE);
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, entry->mPath);
            else
                text += entry->mPath;
            MessageBox(HWND(), text.c_str(), "", MB_OK);
            ini.reset();
            checkLookedUp = false;
            continue;
        }
        entry->mGroupKey = GetLanguageTable().GetSortIndex(entry->TitleLanguage);
        entry->mTargetKey = entry->TargetLanguage;
        if (std::strlen(entry->mTitleCode) > 2 && entry->mTitleCode[2] == '9') {
            entry->mGroupKey += TitleList::kLateOffset;
            entry->mTargetKey += TitleList::kLateOffset;
        }
        // Linux keeps no creation time: the last change stands in for it. The look that opening the
        // title took serves for both; without it the path is looked at, and a file that cannot be
        // keeps the largest size, as a failed std::filesystem::file_size gives it.
        if (RawFileStatus byPath;
            !status && RawFileGetPathStatus(files[index].entry.path().c_str(), byPath) == kFileStatusOk)
            status = byPath;
        const int64_t changed = status ? status->modified : 0;
        const uintmax_t size = status ? static_cast<uintmax_t>(status->size) : static_cast<uintmax_t>(-1);
        entry->SetFileTimeAndSize(static_cast<int32_t>(changed),
                                  static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX)));
        entries.push_back(std::move(entry));
        mTrace->Write("Adding %s to the titles list");
        ++count;
    }
    list.InsertAllSorted(std::move(entries));
    mTrace->Write("Done Adding");
    mSession.FindCommandLineEntry(list);
    return count;
}

// ---- Title document ----

int CKestrelApp::GetTitleLanguageId() { return mSession.TitleLanguage(); }

void CKestrelApp::TitleDocumentOpening(const std::string& path)
{
    mTitleFolder = FolderOf(path);
    for (std::string& name : mListNames)
        name = CutTo(mLearnerName, kListNameMax);
}

void CKestrelApp::TitleDocumentOpened(const QVDoc& document)
{
    if (mProfile) {
        mProfile->Open(mLearnerName, GetCurrentTitleCode(), mPreferences);
        mProfile->SetLastTitle(GetCurrentTitleCode());
    }
    mPreferences.mMenuLanguage = GetLanguageTable().FindIdByName(mPreferences.mResourceLanguage);
    const char* lists[3] = {mPreferences.mCheckwordsList, mPreferences.mBookmarksList, mPreferences.mNotesList};
    for (int n = 0; n < 3; ++n)
        if (lists[n][0])
            mListNames[n] = CutTo(lists[n], kListNameMax);
    mPreferences.mTitleFontSize = ClampFontSize(mPreferences.mTitleFontSize, document.GetTitleLanguage());
    mPreferences.mReferenceFontSize = ClampFontSize(mPreferences.mReferenceFontSize, document.GetTargetLanguage());
}

void CKestrelApp::TitleDocumentClosing() { SaveLearnerState(); }

// ---- Learner ----

void CKestrelApp::SaveLearnerState()
{
    // The floating keyboard's choices join the record once the keyboards exist.
    if (!mProfile)
        return;
    mProfile->SaveAndClose(mLearnerName, GetCurrentTitleCode(), mPreferences, mListNames[0], 1);
}

void CKestrelApp::SetLearner(std::string_view name)
{
    mProfile.reset();
    mLearnerName = CutTo(name, kLearnerNameMax);
    if (LearnerLibrary* library = GetLearnerLibrary())
        mProfile = library->MakeLearner(mLearnerName);
}

void CKestrelApp::ReadLearnerNames()
{
    mLearnerNames.clear();
    for (int n = 0;; ++n) {
        char value[64] = {};
        std::string key = "L";
        key += std::to_string(n);
        if (!ReadMainIniString("Learners", key.c_str(), value, sizeof value) || value[0] == 0)
            return;
        mLearnerNames.emplace_back(value);
    }
}

void CKestrelApp::AddLearnerName(std::string_view name)
{
    ReadLearnerNames();
    std::string key = "L";
    key += std::to_string(mLearnerNames.size());
    WriteMainIniString("Learners", key.c_str(), std::string(name).c_str());
}

const std::vector<std::string>& CKestrelApp::GetLearnerNames()
{
    ReadLearnerNames();
    return mLearnerNames;
}

// ---- Help ----

bool CKestrelApp::OpenHelpFile(UINT_PTR data, UINT command)
{
    std::string path;
    GetHelpFileBasePath(path);
    path += ".HLP";
    return WinHelp(HWND(), path.c_str(), command, data) != FALSE;
}

void CKestrelApp::OnHelp() { OpenHelpFile(0, HELP_FINDER); }

void CKestrelApp::OnAppAbout()
{
    AboutDlg about;
    about.DoModal();
}

void CKestrelApp::OnHelpFinder()
{
    // The framework's own help file: the program's file name with the extension ".HLP".
    const std::string path = platform::ProgramFolder() + "meridian.HLP";
    WinHelp(HWND(), path.c_str(), HELP_FINDER, 0);
}

const char* CKestrelApp::ShellErrorText(INT_PTR code)
{
    switch (code) {
    case 0: return "The operating system is out of memory or resources. ";
    case 2: return "The specified file was not found.  ";
    case 3: return "The specified path was not found.  ";
    case 5: return "The operating system denied access to the specified file.  ";
    case 8: return "There was not enough memory to complete the operation.  ";
    case 11: return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).  ";
    case 26: return "A sharing violation occurred.  ";
    case 27: return "The filename association is incomplete or invalid.  ";
    case 28: return "The DDE transaction could not be completed because the request timed out.  ";
    case 29: return "The DDE transaction failed.  ";
    case 30: return "The DDE transaction could not be completed because other DDE transactions were being processed.  ";
    case 31: return "There is no application associated with the given filename extension.  ";
    case 32: return "The specified dynamic-link library was not found.  ";
    default: return "An Unknown Error occurred.  \n Don't you love this one? ";
    }
}

void CKestrelApp::OpenWebHelp(const std::string& page)
{
    const std::string folder = GetAppDirectory() + "WebHelp";
    const INT_PTR result = ShellExecute(HWND(), nullptr, page.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
    if (result <= 32)
        MessageBox(HWND(), ShellErrorText(result), "", MB_OK);
}
