// The TempMedia cache of the web client: the folder "TempMedia" under the program folder that
// holds downloaded movies and exchanged files, emptied when the client is made and destroyed and
// pruned oldest first when the disk runs short; and the sound and movie requests that fill it.
#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "platform/framework/File.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "messages/SoundMessages.h"
#include "web/WebClientWnd.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// Keeps downloaded movies on disk and passes sounds on in memory. The request handlers build a
// servlet path, send it with SendRequest and return its status; on 200 the body waits in
// mReplyBody, from where a sound is copied out to the sound window and a movie is written to a
// file once old movies have made room. Sound requests read the code and format of mCurrentTitle,
// so a title has to be current first. The cache path ends in a backslash, so a file name or
// pattern can be appended directly; an empty path means there is no cache.
std::string WebClientWnd::TempMediaFolder() const
{
    const std::string& program = GetAppDirectory();
    // Without a program folder there is no cache: never a folder relative to wherever we run.
    if (program.empty())
        return std::string();
    std::string folder = program;
    AddBackslash(folder);
    return folder + kTempMediaName + "\\";
}

void WebClientWnd::PrepareTempMedia()
{
    EmptyTempMedia();
    mFreeSpaceLimit = kDefaultFreeSpaceLimit;
    const std::string folder = TempMediaFolder();
    if (!folder.empty())
        EnsureDirectory(folder);
}

int WebClientWnd::EmptyTempMedia()
{
    const std::string folder = TempMediaFolder();
    // With an empty folder the pattern below would be a bare "*.*" and the loop would delete files
    // in the current directory.
    if (folder.empty())
        return 0;
    WIN32_FIND_DATA entry;
    const HFINDFILE find = FindFirstFile((folder + "*.*").c_str(), &entry);
    if (find == INVALID_FIND_HANDLE)
        return 0;
    // FindFirstFile has already filled the first entry, so the body runs before FindNextFile is
    // asked.
    do {
        // Folders stay; a file that cannot be deleted is left.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFile((folder + entry.cFileName).c_str());
    } while (FindNextFile(find, &entry));
    FindClose(find);
    return 0;
}

// ---- Pruning ----

int WebClientWnd::GetFreeDiskMegabytes() const
{
    uint64_t free = 0;
    // A failed query counts as 0 units free, which PruneTempMedia takes as below any positive
    // limit.
    if (!GetDiskFreeSpaceEx(GetAppDirectory().c_str(), &free, nullptr, nullptr))
        return 0;
    constexpr uint64_t kUnit = 1024000;
    // Adding half a unit rounds to the nearest: 1,536,000 bytes give 2 units, 1,535,999 give 1.
    const uint64_t units = (free + kUnit / 2) / kUnit;
    // Capped before the cast, since a larger count would not fit an int.
    return units > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(units);
}

// Deletes the files that match the pattern, oldest first, until free space is above the limit,
// which is in the units of GetFreeDiskMegabytes. The result is true even when too little could be
// freed.
bool WebClientWnd::PruneTempMedia(std::string_view pattern, int limit)
{
    const std::size_t slash = pattern.find_last_of("\\/");
    // The listing yields bare names, so the folder is cut from the pattern for the deletes:
    // "A\TempMedia\*.x" gives "A\TempMedia\", and a pattern without a slash gives an empty folder.
    const std::string folder(pattern.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    if (GetFreeDiskMegabytes() >= limit)
        return true;

    struct TempMediaFile {
        std::string name;
        uint64_t written;
    };
    std::vector<TempMediaFile> files;
    WIN32_FIND_DATA entry;
    const HFINDFILE find = FindFirstFile(std::string(pattern).c_str(), &entry);
    if (find != INVALID_FIND_HANDLE) {
        do {
            // The two halves of the time become one number that sorts by age. The high half is
            // widened to 64 bits before the shift; high 1 and low 5 give 4294967301.
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.push_back({entry.cFileName, (uint64_t{entry.ftLastWriteTime.dwHighDateTime} << 32) |
                                                      entry.ftLastWriteTime.dwLowDateTime});
        } while (FindNextFile(find, &entry));
        FindClose(find);
    }
    // Oldest first; files of equal time keep the listing's order.
    std::stable_sort(files.begin(), files.end(),
                     [](const TempMediaFile& a, const TempMediaFile& b) { return a.written < b.written; });
    for (const TempMediaFile& file : files) {
        DeleteFile((folder + file.name).c_str());
        // Measured again after each delete. Once begun, pruning needs more than the limit: with a
        // limit of 50, a start at 50 deletes nothing, but a start at 49 goes on past 50 to 51.
        if (GetFreeDiskMegabytes() > limit)
            break;
    }
    return true;
}

// ---- Sound ----

LRESULT WebClientWnd::OnGetAudioKind(WPARAM target, LPARAM)
{
    if (!mCurrentTitle)
        return 0;
    // The caller may pass 0 when it wants no version; otherwise the version is stored even if the
    // title has no sound.
    if (auto* version = reinterpret_cast<int*>(target))
        *version = mCurrentTitle->SoundVersion;
    return mCurrentTitle->Sound > 0 ? 200 : 0;
}

LRESULT WebClientWnd::OnGetWordSound(WPARAM, LPARAM word)
{
    if (CurrentMediaLevel == 0 || !mCurrentTitle)
        return 0;
    return FetchSound("/servlet/Sound?sku=" + std::string(mCurrentTitle->mTitleCode) + "&wordSound=" +
                      std::to_string(static_cast<int>(word)) + "&segmentEnd=" + std::to_string(kWordSoundSegmentEnd));
}

LRESULT WebClientWnd::OnGetSegmentSound(WPARAM first, LPARAM last)
{
    // Level 0 answers 200 without a request, where OnGetWordSound answers 0, and it does so even
    // with no current title.
    if (CurrentMediaLevel == 0)
        return 200;
    if (!mCurrentTitle)
        return 0;
    return FetchSound("/servlet/Sound?sku=" + std::string(mCurrentTitle->mTitleCode) +
                      "&segmentStart=" + std::to_string(static_cast<int>(first)) +
                      "&segmentEnd=" + std::to_string(static_cast<int>(last)));
}

int WebClientWnd::FetchSound(const std::string& object)
{
    // Queued before SendRequest so that it goes with this request. The title is not tested here:
    // both callers have already done it.
    QueueHeader("accept: audio/" + std::string(mCurrentTitle->SoundFormat) + "\r\n");
    const int status = SendRequest("GET", object);
    if (status == 200)
        HandOverSound();
    return status;
}

// The body goes to the sound window, which frees it; one that nobody took is freed here.
void WebClientWnd::HandOverSound()
{
    const std::size_t length = mReplyBody.size();
    // An empty reply still gets a one-byte buffer, while the length sent stays 0.
    std::unique_ptr<BYTE[]> buffer(new BYTE[length ? length : 1]);
    std::memcpy(buffer.get(), mReplyBody.data(), length);
    FreeReplyBuffers();
    // SendMessage returns only after the window has handled the message, so its answer can decide
    // who owns the buffer. Releasing it earlier would leak a refused one.
    if (::SendMessage(mSoundWindow, WM_SOUND_DATA_READY, static_cast<WPARAM>(length),
                      reinterpret_cast<LPARAM>(buffer.get())) != 0)
        buffer.release();
}

// ---- Movies ----

LRESULT WebClientWnd::OnPrepareVideo(WPARAM, LPARAM titleCode)
{
    mVideoTitleCode = titleCode ? reinterpret_cast<const char*>(titleCode) : "";
    return SendRequest("GET", "/servlet/Video?sku=" + mVideoTitleCode + "&prepare");
}

LRESULT WebClientWnd::OnGetMovie(WPARAM letterParam, LPARAM numberParam)
{
    mVideoTitleCode = mCurrentTitle ? mCurrentTitle->mTitleCode : "";
    if (CurrentMediaLevel == 0 || CurrentMediaLevel == 1)
        return 0;
    // At level 3 a normal segment is fetched as a small one. The changed letter also begins the
    // stored file's name, so the two sizes do not share a file.
    char letter = static_cast<char>(letterParam);
    if (CurrentMediaLevel == 3 && letter == 'n')
        letter = 's';
    const std::string number = std::to_string(static_cast<int>(numberParam));
    std::string object = "/servlet/Video?sku=" + mVideoTitleCode;
    switch (letter) {
    case 'f': object += "&frame=" + number; break;
    case 'n': object += "&segment=" + number; break;
    case 'p': object += "&segment=" + number + "&poster"; break;
    case 's': object += "&segment=" + number + "&small"; break;
    // An unknown letter ends here, before a request is sent.
    default: return 400;
    }
    const int status = SendRequest("GET", object);
    if (status != 200)
        return status;
    // Room is made only once the movie has arrived, and before it is written, so the new file is
    // not among those pruned.
    PruneTempMedia(TempMediaFolder() + kMoviePattern, mFreeSpaceLimit);
    // Letter 's', code "ABC" and number 12 are stored as "sABC12.MOV".
    StoreMovie(letter + mVideoTitleCode + number);
    return 200;
}

void WebClientWnd::StoreMovie(const std::string& fileName)
{
    std::string joined;
    const std::string name = fileName + ".MOV";
    if (TempMediaFolder().empty() || !platform::SafeJoin(TempMediaFolder(), name, joined)) {
        FreeReplyBuffers();
        throw CFileException(CFileException::badPath, -1, name);
    }
    const std::string path = platform::ResolvePathForWrite(joined);
    // The body is moved out so that the reply buffers can be freed first; a write that throws then
    // leaves no old reply behind.
    const std::string body = std::move(mReplyBody);
    FreeReplyBuffers();
    WriteWholeFile(path, body.data(), body.size());
}

// Replaces the file at an already resolved path. The old file is unlinked first, and a missing one
// is no error; failure is reported only by the exception.
void WebClientWnd::WriteWholeFile(const std::string& realPath, const void* data, std::size_t size)
{
    ::unlink(realPath.c_str());
    // Written whole or not at all: a failed write leaves no partial file behind.
    platform::AtomicFile file(realPath);
    if (!(file.IsOpen() && file.Write(data, size) && file.Commit()))
        throw CFileException(CFileException::ErrnoToCause(file.Error()), file.Error(), realPath);
}
