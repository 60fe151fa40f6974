#include "shell/MediaManagement.h"

#include "QVData/MediaLocator.h"
#include "QVData/TitleMediaPaths.h"
#include "foundation/AppGlobals.h"
#include "foundation/UtfConversion.h"
#include "shell/LearnerService.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/framework/WinApp.h"
#include "platform/time/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndMessageMap.h"
#include "shell/dialogs/CopyMediaPromptDlg.h"
#include "shell/KestrelApp.h"
#include "shell/MainFrame.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/ResourceText.h"
#include "shell/dialogs/TitleFolderBrowserDlg.h"
#include "shell/WebMediaClient.h"
#include "shell/resource.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace mediacopy {

int64_t SecondsLeft(int64_t elapsedSeconds, int64_t totalBytes, int64_t copiedBytes)
{
    if (copiedBytes <= 0)
        return 0;
    // In long double: elapsed x total passes 64 bits only for absurd sizes, but the estimate must
    // not wrap then either.
    const long double estimate = static_cast<long double>(elapsedSeconds) * static_cast<long double>(totalBytes) /
                                 static_cast<long double>(copiedBytes);
    return static_cast<int64_t>(estimate) - elapsedSeconds;
}

std::string ProgressLine(const std::string& phaseText, int64_t secondsLeft)
{
    return phaseText + "           " + std::to_string(secondsLeft) + " seconds left";
}

std::string TemporaryName(const std::string& target) { return target + ".copying"; }

namespace {

// Closes a descriptor when the copy leaves, and removes the temporary file unless it was kept.
struct TemporaryTarget {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TemporaryTarget()
    {
        if (fd >= 0)
            ::close(fd);
        if (!keep && !path.empty())
            ::unlink(path.c_str());
    }
};

struct SourceFile {
    int fd = -1;
    ~SourceFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

CopyResult Fail(CopyResult result, int error)
{
    SetLastError(platform::ErrnoToWin32(error));
    return result;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

CopyResult CopyFile(const std::string& source, const std::string& target, size_t blockSize,
                    const std::function<void(int64_t bytes)>& afterBlock)
{
    const std::string realSource = platform::ResolvePath(source);
    const std::string realTarget = platform::ResolvePathForWrite(target);
    if (realSource.empty() || realTarget.empty())
        return Fail(CopyResult::CopyFailed, ENOENT);
    SourceFile in;
    in.fd = ::open(realSource.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return Fail(CopyResult::CopyFailed, errno);
    TemporaryTarget out;
    out.path = TemporaryName(realTarget);
    out.fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out.fd < 0) {
        out.path.clear();  // nothing was made
        return Fail(CopyResult::CopyFailed, errno);
    }
    const size_t block = blockSize == 0 ? size_t{8} << 20 : blockSize;
    // The kernel copies each block where it can (as cp does); through a buffer where it cannot.
    bool kernelCopy = true;
    std::unique_ptr<char[]> buffer;
    for (;;) {
        size_t filled = 0;
        // A whole block (or the rest of the file) before it counts as copied.
        while (filled < block && kernelCopy) {
            const ssize_t moved = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, block - filled, 0);
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved < 0 && filled == 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
                kernelCopy = false;
                break;
            }
            if (moved < 0)
                return Fail(CopyResult::ReadWriteFailed, errno);
            if (moved == 0)
                break;
            filled += static_cast<size_t>(moved);
        }
        if (!kernelCopy) {
            if (!buffer)
                buffer.reset(new char[block]);
            while (filled < block) {
                const ssize_t got = ::read(in.fd, buffer.get() + filled, block - filled);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return Fail(CopyResult::ReadWriteFailed, errno);
                if (got == 0)
                    break;
                filled += static_cast<size_t>(got);
            }
            if (filled > 0 && !WriteAll(out.fd, buffer.get(), filled))
                return Fail(CopyResult::ReadWriteFailed, errno == 0 ? ENOSPC : errno);
        }
        if (filled == 0)
            break;
        if (afterBlock)
            afterBlock(static_cast<int64_t>(filled));
        if (filled < block)
            break;
    }
    if (::close(out.fd) != 0) {
        out.fd = -1;
        return Fail(CopyResult::ReadWriteFailed, errno);
    }
    out.fd = -1;
    if (::rename(out.path.c_str(), realTarget.c_str()) != 0)
        return Fail(CopyResult::CopyFailed, errno);
    out.keep = true;
    return CopyResult::Done;
}

}  // namespace mediacopy

namespace {

std::string Utf8(const UnicodeString& text)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(text.GetLength()) * 4 + 1);
    int32_t written = 0;
    ConvertUtf16ToUtf8(text.GetData(), text.GetData() + text.GetLength(), bytes.data(), bytes.data() + bytes.size() - 1,
                       written);
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(written));
}

// Every "%s" of a resource text replaced by `value`, and "%%" by "%": resource texts are never
// used as printf formats.
std::string FillText(const std::string& format, const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == '%')) {
            out += format[i + 1] == 's' ? value : "%";
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithExtension(const std::string& path, const std::string& extension)
{
    const std::string name = FileNameOf(path);
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, path.size() - name.size() + dot);
    return stem + "." + extension;
}

bool Exists(const std::string& path)
{
    return !path.empty() && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Deletes a file whose read-only attribute is cleared first; true when it is gone.
bool DeleteTarget(const std::string& path)
{
    const DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFile(path.c_str()) != FALSE;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code error;
    const std::filesystem::path realA = std::filesystem::weakly_canonical(platform::ResolvePath(a), error);
    const std::filesystem::path realB = std::filesystem::weakly_canonical(platform::ResolvePath(b), error);
    std::string textA = realA.string();
    std::string textB = realB.string();
    while (textA.size() > 1 && textA.back() == '/')
        textA.pop_back();
    while (textB.size() > 1 && textB.back() == '/')
        textB.pop_back();
    return platform::CompareNamesNoCase(textA, textB) == 0;
}

int64_t SizeOf(const std::string& path)
{
    const int64_t size = platform::FileSize(platform::ResolvePath(path));
    return size < 0 ? 0 : size;
}

std::string Formatted(const char* format, const std::string& a, const std::string& b, DWORD error)
{
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str(), static_cast<int>(error));
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, a.c_str(), b.c_str(), static_cast<int>(error));
    text.resize(static_cast<size_t>(size));
    return text;
}

std::string Formatted(const char* format, const std::string& a, DWORD error)
{
    const int size = std::snprintf(nullptr, 0, format, a.c_str(), static_cast<int>(error));
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, a.c_str(), static_cast<int>(error));
    text.resize(static_cast<size_t>(size));
    return text;
}

// The buffer of WM_VIDEO_MEDIA_CHECK as the video control reads it: the text and its room.
struct MovieNameBuffer {
    char* text = nullptr;
    size_t room = 0;
};

constexpr const char* kCopyIntoFailed = "CopyFile Failed\n%s\nWas Not Copied into\n%s\nLastError=%d";
constexpr const char* kCopyFailed = "CopyFile Failed\n%s\nWas Not Copied\nLastError=%d";
constexpr const char* kCreateFailed = "Create Directory Failed\n%s\nWas Not Created\nLastError=%d";
constexpr int kQuietSoundBlocks = 11;

}  // namespace

// The media of a title that the install offers to copy.
struct MediaManagement::MediaSet {
    std::string soundData;
    std::string wordIndex;
    std::string segment;
    std::string segmentIndex;
    std::string videoIndex;  // empty without video
    std::string movie;       // empty without video
};

BEGIN_MESSAGE_MAP(MediaManagement, CCmdTarget)
ON_COMMAND(ID_INSTALL_TITLE, OnCopyTitleMedia)
ON_COMMAND(ID_REMOVE_TITLE, OnRemoveTitleMedia)
END_MESSAGE_MAP()

MediaManagement::MediaManagement(CMainFrame& frame) : mFrame(frame)
{
    SetTitleChooser({});
    SetClock({});
}

MediaManagement::~MediaManagement() = default;

void MediaManagement::SetTitleChooser(TitleChooser chooser)
{
    if (chooser) {
        mChooser = std::move(chooser);
        return;
    }
    mChooser = [this](const std::string& prompt, const std::string& initialFolder, ChosenTitle& chosen) {
        TitleFolderBrowserDlg browser(&mFrame);
        if (browser.Run(prompt, initialFolder) != IDOK || !browser.GetSelectedEntry())
            return false;
        chosen.entry = *browser.GetSelectedEntry();
        chosen.folder = browser.GetResultFolder();
        return true;
    };
}

void MediaManagement::SetClock(std::function<int64_t()> seconds)
{
    if (seconds) {
        mClock = std::move(seconds);
        return;
    }
    mClock = [] { return static_cast<int64_t>(platform::Clock::NowMs() / 1000); };
}

std::vector<std::string> MediaManagement::OwnTitleFiles(const std::string& programFolder, const CTitleListItem& entry)
{
    const std::string code = entry.mTitleCode;
    std::vector<std::string> files;
    if (code.empty() || !platform::IsSafeComponent(code))
        return files;
    const std::string titleName = FileNameOf(entry.mPath);
    std::vector<std::string> names;
    if (!titleName.empty() && platform::IsSafeComponent(titleName))
        names.push_back(titleName);
    for (const char* suffix : {".sty", ".POS", ".WSN", " unique list.DOD"})
        names.push_back(code + suffix);
    for (const std::string& name : names) {
        const std::string path = programFolder + name;
        const DWORD attributes = GetFileAttributes(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(path);
    }
    return files;
}

bool MediaManagement::IsSharedSoundFile(const std::string& path)
{
    const std::string name = FileNameOf(path);
    return platform::CompareNamesNoCase(name, "CD.SND") == 0 || platform::CompareNamesNoCase(name, "cd2.SND") == 0;
}

void MediaManagement::ShowMessage(const std::string& text) const
{
    MessageBox(mFrame.GetSafeHwnd(), text.c_str(), GetAppTitle().c_str(), MB_OK);
}

// ---- Command 35046: install a title and offer to copy its media ----

void MediaManagement::OnCopyTitleMedia()
{
    char drive[4] = {};
    ReadMainIniString("@RegularCdDrive", "Drive", drive, sizeof drive);
    const std::string initialFolder = drive[0] ? std::string(1, drive[0]) + ":\\" : std::string();
    const int savedDrive = platform::_getdrive();
    ChosenTitle chosen;
    const bool chose = mChooser(ResourceText(IDS_INSTALL_PROMPT), initialFolder, chosen);
    if (savedDrive != 0)
        platform::_chdrive(savedDrive);
    SetCurrentDirectory(GetAppDirectory().c_str());
    if (!chose)
        return;
    const CTitleListItem& entry = chosen.entry;
    const std::string titleFolder = FolderOf(entry.mPath);
    if (SameFolder(titleFolder, GetAppDirectory()))
        return;
    std::string report;
    if (!InstallTitleFiles(entry, report))
        return;
    ShowMessage(report);

    MediaSet set;
    if (FindMediaToOffer(entry, titleFolder, set) && AskToCopy(set) && !CopyMedia(entry.mTitleCode, set))
        return;
    FinishInstall(entry.mTitleCode);
}

bool MediaManagement::ReplaceFile(const std::string& source, const std::string& target, bool endOnDeleteFailure)
{
    if (!DeleteTarget(target)) {
        ShowMessage(FillText(ResourceText(IDS_FILE_NOT_REPLACED), target));
        if (endOnDeleteFailure)
            return false;
    }
    if (::CopyFile(source.c_str(), target.c_str(), FALSE))
        return true;
    ShowMessage(Formatted(kCopyIntoFailed, source, target, GetLastError()));
    return false;
}

bool MediaManagement::InstallTitleFiles(const CTitleListItem& entry, std::string& report)
{
    const std::string programFolder = GetAppDirectory();
    const std::string code = entry.mTitleCode;
    if (code.empty() || !platform::IsSafeComponent(code))
        return false;
    const std::string titleName = FileNameOf(entry.mPath);
    if (!platform::IsSafeComponent(titleName))
        return false;
    const std::string titleFolder = FolderOf(entry.mPath);
    const std::string target = programFolder + titleName;
    if (!ReplaceFile(entry.mPath, target, true))
        return false;
    const std::string styleSource = WithExtension(entry.mPath, "sty");
    const std::string styleTarget = WithExtension(target, "sty");
    if (Exists(styleSource) && !ReplaceFile(styleSource, styleTarget, true))
        return false;
    const std::string positionTarget = WithExtension(target, "POS");
    if (!DeleteTarget(positionTarget)) {
        ShowMessage(FillText(ResourceText(IDS_FILE_NOT_REPLACED), positionTarget));
        return false;
    }
    const std::string positionSource = WithExtension(entry.mPath, "POS");
    if (Exists(positionSource) && !ReplaceFile(positionSource, positionTarget, true))
        return false;
    const std::string listName = code + " unique list.DOD";
    if (Exists(titleFolder + listName)) {
        if (!ReplaceFile(titleFolder + listName, programFolder + listName, false))
            return false;
        // The title's own words become a check-word list through the import tool.
        mFrame.GetLinks()->ImportUniqueWordList(code);
    }

    report = ResourceText(IDS_INSTALL_REPORT_A) + "\n\n" + ResourceText(IDS_INSTALL_REPORT_B) + "\n" +
             Utf8(entry.mSecondName) + "\n\n" + ResourceText(IDS_INSTALL_REPORT_C) + "\n" + target;
    if (Exists(styleTarget))
        report += "\n" + styleTarget;
    return true;
}

bool MediaManagement::FindMediaToOffer(const CTitleListItem& entry, const std::string& folder, MediaSet& set)
{
    MediaLocator locator;
    const std::string code = entry.mTitleCode;
    std::string found;
    for (const std::string& candidate : {folder, folder + "COMMON\\", folder + "..\\COMMON\\"}) {
        if (locator.FindSoundVariant(candidate, code)) {
            found = candidate;
            break;
        }
    }
    if (found.empty())
        return false;
    set.soundData = locator.SoundDataPath();
    set.wordIndex = locator.WordIndexPath();
    set.segment = locator.SegmentPath();
    set.segmentIndex = locator.SegmentIndexPath();
    locator.SetTitleCode(code);
    locator.SetVideoFolder(found);
    if (!locator.FindVideoIndexFile())
        return true;
    const std::string movieName = MovieNameOf(locator.VideoIndexPath());
    if (movieName.empty() || !platform::IsSafeComponent(movieName))
        return true;
    set.videoIndex = locator.VideoIndexPath();
    set.movie = FolderOf(set.videoIndex) + movieName;
    return true;
}

std::string MediaManagement::MovieNameOf(const std::string& indexPath) const
{
    const HWND video = mFrame.GetVideoControl();
    if (!video || indexPath.empty())
        return {};
    char name[260] = {};
    MovieNameBuffer buffer{name, sizeof name};
    if (::SendMessage(video, WM_VIDEO_MEDIA_CHECK, reinterpret_cast<WPARAM>(indexPath.c_str()),
                      reinterpret_cast<LPARAM>(&buffer)) == 0)
        return {};
    return name;
}

bool MediaManagement::AskToCopy(const MediaSet& set)
{
    int64_t total = SizeOf(set.soundData) + SizeOf(set.wordIndex) + SizeOf(set.segment) + SizeOf(set.segmentIndex);
    if (!set.movie.empty())
        total += SizeOf(set.movie) + SizeOf(set.videoIndex);
    const int neededMb = static_cast<int>(total / 1'000'000);
    const std::string programFolder = GetAppDirectory();
    int freeMb = 0;
    if (const auto* web = dynamic_cast<const WebMediaClient*>(mFrame.GetWebClient())) {
        freeMb = web->GetFreeDiskMegabytes();
    } else {
        uint64_t freeBytes = 0;
        GetDiskFreeSpaceEx(programFolder.c_str(), &freeBytes, nullptr, nullptr);
        freeMb = static_cast<int>(freeBytes / 1'024'000);
    }
    // The drive of the program folder where the drive table maps one, else the folder itself.
    std::string drive = programFolder;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const std::string mapped = platform::DriveFolder(letter);
        if (!mapped.empty() && platform::IsPathInside(mapped, programFolder)) {
            drive = std::string(1, letter) + ":";
            break;
        }
    }
    CopyMediaPromptDlg question(&mFrame);
    return question.RunWithText(CopyMediaPromptDlg::Question(neededMb, freeMb, drive)) == IDOK;
}

bool MediaManagement::CopyMedia(const std::string& code, const MediaSet& set)
{
    CWaitCursor wait;
    const std::string mediaRoot = GetAppDirectory() + "QvMedia";
    const std::string mediaFolder = mediaRoot + "\\" + code + "\\";
    for (const std::string& folder : {mediaRoot, mediaRoot + "\\" + code}) {
        if (CreateDirectory(folder.c_str()) || GetLastError() == ERROR_ALREADY_EXISTS)
            continue;
        ShowMessage(Formatted(kCreateFailed, folder, GetLastError()));
        return false;
    }

    auto progress = std::make_unique<ProgressDlg>(&mFrame, nullptr);
    if (progress->GetSafeHwnd()) {
        CRect own;
        progress->GetWindowRect(&own);
        mFrame.ScreenToClient(&own);
        progress->MoveWindow(own.left, own.top, own.Width() * 2, own.Height());
    }
    progress->SetStep(IDS_COPY_PHASE_SOUND, 0);

    const bool video = !set.movie.empty();
    const int64_t phaseBytes[3] = {SizeOf(set.wordIndex) + SizeOf(set.soundData),
                                   SizeOf(set.segment) + SizeOf(set.segmentIndex), video ? SizeOf(set.movie) : 0};
    const int64_t total = phaseBytes[0] + phaseBytes[1] + phaseBytes[2] + (video ? SizeOf(set.videoIndex) : 0);
    const int64_t start = mClock();
    int64_t copied = 0;
    int64_t phaseDone = 0;
    int phase = 0;
    int soundBlocks = 0;
    bool quiet = false;

    auto afterBlock = [&](int64_t bytes) {
        copied += bytes;
        phaseDone += bytes;
        const std::string phaseText = ResourceText(IDS_COPY_PHASE_SOUND + static_cast<UINT>(phase));
        const int percent =
            phaseBytes[phase] > 0 ? static_cast<int>(std::min<int64_t>(100, phaseDone * 100 / phaseBytes[phase])) : 100;
        if (quiet && ++soundBlocks <= kQuietSoundBlocks) {
            progress->SetText(phaseText + " ", percent);
            return;
        }
        progress->SetText(mediacopy::ProgressLine(phaseText, mediacopy::SecondsLeft(mClock() - start, total, copied)),
                          percent);
    };
    auto copy = [&](const std::string& source, size_t block) {
        const std::string target = mediaFolder + FileNameOf(source);
        if (!platform::IsSafeComponent(FileNameOf(source))) {
            SetLastError(ERROR_BAD_PATHNAME);
            ShowMessage(Formatted(kCopyIntoFailed, source, target, GetLastError()));
            return false;
        }
        DeleteTarget(target);
        const mediacopy::CopyResult result = mediacopy::CopyFile(source, target, block, afterBlock);
        if (result == mediacopy::CopyResult::Done)
            return true;
        const DWORD error = GetLastError();
        progress.reset();
        if (result == mediacopy::CopyResult::ReadWriteFailed)
            ShowMessage(Formatted(kCopyFailed, source, error));
        else
            ShowMessage(Formatted(kCopyIntoFailed, source, target, error));
        return false;
    };
    auto enterPhase = [&](int next) {
        phase = next;
        phaseDone = 0;
        progress->SetStep(IDS_COPY_PHASE_SOUND + static_cast<UINT>(next), 0);
    };

    if (!copy(set.wordIndex, 0))
        return false;
    quiet = true;
    if (!copy(set.soundData, mediacopy::kSoundBlock))
        return false;
    quiet = false;
    enterPhase(1);
    if (!copy(set.segment, mediacopy::kSoundBlock) || !copy(set.segmentIndex, 0))
        return false;
    if (video) {
        enterPhase(2);
        if (!copy(set.movie, mediacopy::kVideoBlock) || !copy(set.videoIndex, 0))
            return false;
    }
    progress->SetText("Loading the New Title List", 100);
    progress.reset();
    // Only a whole set is named to the locator.
    const std::string relative = "QvMedia\\" + code + "\\";
    WriteMainIniString("@MediaLocation", code.c_str(), relative.c_str());
    return true;
}

void MediaManagement::FinishInstall(const std::string& code)
{
    CKestrelApp* app = GetKestrelApp();
    if (app && app->GetLearnerProfile())
        app->GetLearnerProfile()->SetLastTitle(code);
    const std::string section = "PREF-" + mFrame.GetLearnerName();
    WriteMainIniString(section.c_str(), "LastTitle", code.c_str());
    ReloadAndReturn();
}

void MediaManagement::ReloadAndReturn()
{
    // The open title is closed first: the title selection is then shown on the new catalog.
    mFrame.CloseTitleSession();
    if (CKestrelApp* app = GetKestrelApp())
        app->LoadTitles();
    mFrame.GiveUpTitle();
}

// ---- Command 1383: remove a title and its media ----

void MediaManagement::OnRemoveTitleMedia()
{
    mFrame.StopPlayback();
    const int savedDrive = platform::_getdrive();
    ChosenTitle chosen;
    if (!mChooser(ResourceText(IDS_REMOVE_PROMPT), std::string(), chosen))
        return;
    const CTitleListItem& entry = chosen.entry;
    const std::string name = Utf8(entry.mSecondName);
    const std::string question =
        FillText(ResourceText(IDS_REMOVE_QUESTION), name) + "\n\nPlease Exit Other Applications\n";
    const int answer =
        MessageBox(mFrame.GetSafeHwnd(), question.c_str(), ResourceText(IDS_REMOVE_CAPTION).c_str(), MB_OKCANCEL);
    std::string deleted;
    if (answer == IDOK) {
        if (savedDrive != 0)
            platform::_chdrive(savedDrive);
        if (Exists(entry.mPath)) {
            // The media are found before the title's files go.
            CTitleListItem found = entry;
            RemoveFoundMedia(found, deleted);
            for (const std::string& path : OwnTitleFiles(GetAppDirectory(), entry))
                DeleteListed(path, deleted);
        }
    }
    const std::string report = ResourceText(IDS_REMOVE_REPORT_FIRST) + "\n" + name + "\n\n" + deleted +
                               ResourceText(IDS_REMOVE_REPORT_LAST) + "\n";
    ShowMessage(report);
    if (savedDrive != 0)
        platform::_chdrive(savedDrive);
    ReloadAndReturn();
}

void MediaManagement::DeleteListed(const std::string& path, std::string& report)
{
    DeleteTarget(path);
    report += path + "\n";
}

void MediaManagement::RemoveFoundMedia(const CTitleListItem& entry, std::string& report)
{
    MediaLocator locator(mFrame.GetWebClient());
    TitleMediaPaths record;
    record.Clear();
    CTitleListItem searched = entry;
    locator.SetTitleCode(entry.mTitleCode);
    locator.LocateTitleMedia(&searched, &record);
    if (!record.mSoundFound || record.mSoundDataPath == MediaLocator::kNetFile)
        return;
    std::vector<std::string> media;
    if (IsSharedSoundFile(record.mSoundDataPath)) {
        if (Exists(record.mSoundDataPath))
            ShowMessage("The Word Sound File may be needed by other Meridian Tongues titles.\n" +
                        record.mSoundDataPath + "\nWill Not be Deleted");
    } else {
        media.push_back(record.mSoundDataPath);
    }
    media.insert(media.end(), {record.mWordIndexPath, record.mSegmentPath, record.mSegmentIndexPath});
    if (record.mConPracFound)
        media.push_back(record.mConPracPath);
    if (locator.VideoFound() && record.mVideoPath != MediaLocator::kNetFile) {
        const std::string movie = MovieNameOf(locator.VideoIndexPath());
        if (!movie.empty() && platform::IsSafeComponent(movie))
            media.push_back(FolderOf(locator.VideoIndexPath()) + movie);
        media.push_back(locator.VideoIndexPath());
    }
    for (const std::string& path : media)
        if (Exists(path))
            DeleteListed(path, report);
}
