/*
 * Looks for a title's media by building file names from a folder, the title code and fixed
 * extensions, then testing which of them exist. A full search settles sound first, because the
 * video and conversation-practice steps fall back on the folder where the sound was found. Each
 * folder attempt writes straight into the locator's path members, so a later attempt replaces what
 * an earlier one left. A hit is copied to the caller's record, if there is one, and written to the
 * main INI file, where the next search can pick it up. The marker "-NetFile" stands in place of a
 * path for media from the web client and is compared as an exact string.
 */
#include "QVData/MediaLocator.h"

#include "QVData/CTitleListItem.h"
#include "QVData/TitleCode.h"
#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "platform/fs/Paths.h"

#include <fstream>

int CurrentMediaLevel = 4;

namespace {

// In "@MediaLocation" and "@VideoLoc" the key is the title code itself. "@SoundLoc" holds four
// keys per code, the code plus a suffix, and "@RegularCdDrive" has the one key "Drive".
constexpr const char* kMediaLocationSection = "@MediaLocation";
constexpr const char* kSoundLocSection = "@SoundLoc";
constexpr const char* kVideoLocSection = "@VideoLoc";
constexpr const char* kCdDriveSection = "@RegularCdDrive";
// Remembered paths are read whole; Linux paths do not fit the old 260-byte buffers.
constexpr std::size_t kPathBuffer = 4096;

// One sound file family: the data file (built from the code, or a fixed name) and the three
// index files.
struct SoundSet {
    const char* dataExtension;  // appended to the code
    const char* fixedDataName;  // used instead when set
    // The three index names are built from the code even when the data file has a fixed name, so
    // several titles can share one "CD.SND" in a folder.
    const char* wordIndex;
    const char* segment;
    const char* segmentIndex;
};

// In order of preference; the first set whose four files all exist wins.
constexpr SoundSet kSoundSets[] = {
    {".SN4", nullptr, ".in4", ".sg4", ".si4"},    {".SN3", nullptr, ".in3", ".sg3", ".si3"},
    {".sn2", nullptr, ".in2", ".sg2", ".si2"},    {".SND", nullptr, ".in1", ".sg1", ".si1"},
    {nullptr, "cd2.SND", ".in2", ".sg2", ".si2"}, {nullptr, "CD.SND", ".in1", ".sg1", ".si1"},
};

// Both extension lists are in order of preference: the first file that exists ends the search.
constexpr const char* kVideoIndexExtensions[] = {".SU8", ".SM7", ".SU7", ".SMM", ".SMU"};
constexpr const char* kConPracExtensions[] = {".cn7", ".cnv"};

// Needed before a code is appended: "/media" and "ABC" would otherwise join to "/mediaABC".
std::string WithSeparator(std::string folder)
{
    AddBackslash(folder);
    return folder;
}

// The drive and folder part of a path, with its final separator; empty when it has none.
std::string FolderOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The file name of a path without its folder and extension.
std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is sought after the folder is cut off, so a dot in a folder name does no harm. Just
    // the last extension goes: "a.b.SN4" gives "a.b".
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// A folder that happens to bear the name of a media file does not count as one.
bool IsFile(const std::string& path) { return !path.empty() && FileExists(path) && !IsDirectory(path); }

bool OpensForReading(const std::string& path)
{
    if (path.empty())
        return false;
    // The standard stream knows nothing of the platform layer's path rules, so it is given the
    // resolved path. Directories are ruled out first because on Linux opening one for reading can
    // succeed.
    const std::string real = platform::ResolvePath(path);
    if (real.empty() || IsDirectory(path))
        return false;
    std::ifstream in(real, std::ios::binary);
    return in.is_open();
}

std::string ReadMainIni(const char* section, const std::string& key)
{
    std::string buffer(kPathBuffer, '\0');
    if (!ReadMainIniString(section, key.c_str(), buffer.data(), buffer.size()))
        return std::string();
    // Cuts the buffer at the terminator. Without this the text would keep its 4096 characters,
    // never equal "-NetFile", and carry NUL bytes into joined paths.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// The program folder followed by a folder given relative to it; a leading "./" names the program
// folder itself and is not kept, so that the paths found and remembered are plain.
std::string InProgramFolder(std::string relative)
{
    // Repeated prefixes go too: "././media" becomes "media". A lone "." ends up empty and so gives
    // the program folder itself.
    while (relative.size() >= 2 && relative[0] == '.' && (relative[1] == '/' || relative[1] == '\\'))
        relative.erase(0, 2);
    if (relative == ".")
        relative.clear();
    return GetAppDirectory() + relative;
}

// The CD folder "X:\Common\" of the drive in "@RegularCdDrive"; empty without a drive.
std::string CdFolder()
{
    const std::string drive = ReadMainIni(kCdDriveSection, "Drive");
    if (drive.empty())
        return std::string();
    // Only the first character of the setting counts, so "D", "D:" and "D:\" all give
    // "D:\Common\".
    return std::string(1, drive[0]) + ":\\Common\\";
}

}  // namespace

BEGIN_MESSAGE_MAP(MediaLocator, CWnd)
ON_MESSAGE(WM_LOCATE_MEDIA, OnLocateMedia)
END_MESSAGE_MAP()

MediaLocator::MediaLocator(CWnd* webClient) : mWebClient(webClient) {}

BOOL MediaLocator::CreateLocatorWindow() { return CreateMessageOnly(); }

// Worked out anew at each call, so an empty title code follows the application when its current
// title changes.
std::string MediaLocator::EffectiveCode() const { return mTitleCode.empty() ? GetCurrentTitleCode() : mTitleCode; }

LRESULT MediaLocator::OnLocateMedia(WPARAM, LPARAM) { return CheckSound() ? 1 : 0; }

bool MediaLocator::CheckSound()
{
    // Reset first, so that an early exit for an empty path or a lacking file leaves mode 0.
    mSoundMode = 0;
    if (mSoundDataPath.empty())
        return false;
    if (mSoundDataPath == kNetFile) {
        // Without a web client the mode still records network sound (3), but the answer is false,
        // which lets LocateTitleMedia go on to the CD.
        mSoundMode = mWebClient ? 2 : 3;
        return mWebClient != nullptr;
    }
    for (const std::string* path : {&mSoundDataPath, &mSegmentPath, &mWordIndexPath, &mSegmentIndexPath}) {
        if (!IsFile(*path))
            return false;
    }
    mSoundMode = 1;
    return true;
}

// For code "ABC" the first set needs ABC.SN4, ABC.in4, ABC.sg4 and ABC.si4 in the folder; if one
// is lacking, the next set is tried. The members are assigned after all four tests pass, so they
// never mix files of two sets. A failed search, or a refused code, empties all four, including
// paths from an earlier success.
bool MediaLocator::FindSoundVariant(const std::string& folder, std::string_view code)
{
    if (IsSafeTitleCode(code)) {
        const std::string base = folder + std::string(code);
        for (const SoundSet& set : kSoundSets) {
            const std::string data = set.fixedDataName ? folder + set.fixedDataName : base + set.dataExtension;
            const std::string wordIndex = base + set.wordIndex;
            const std::string segment = base + set.segment;
            const std::string segmentIndex = base + set.segmentIndex;
            // The fifth set shares its index extensions with the third, and the sixth with the
            // fourth; they differ in the data file, so ABC.sn2 wins over cd2.SND.
            if (!IsFile(data) || !IsFile(wordIndex) || !IsFile(segment) || !IsFile(segmentIndex))
                continue;
            mSoundDataPath = data;
            mWordIndexPath = wordIndex;
            mSegmentPath = segment;
            mSegmentIndexPath = segmentIndex;
            return true;
        }
    }
    mSoundDataPath.clear();
    mWordIndexPath.clear();
    mSegmentPath.clear();
    mSegmentIndexPath.clear();
    return false;
}

bool MediaLocator::FindVideoIndexFile() { return FindVideoIndexFile(EffectiveCode()); }

bool MediaLocator::FindVideoIndexFile(const std::string& code)
{
    if (IsSafeTitleCode(code) && !mVideoFolder.empty()) {
        const std::string base = WithSeparator(mVideoFolder) + code;
        for (const char* extension : kVideoIndexExtensions) {
            if (IsFile(base + extension)) {
                mVideoIndexPath = base + extension;
                return true;
            }
        }
    }
    mVideoIndexPath.clear();
    return false;
}

// The folder must already end in a separator. On failure the previous conversation path stays, so
// callers must go by the result and not by the path.
bool MediaLocator::FindConPracVariant(const std::string& folder, std::string_view code)
{
    if (!IsSafeTitleCode(code))
        return false;
    const std::string base = folder + std::string(code);
    for (const char* extension : kConPracExtensions) {
        if (IsFile(base + extension)) {
            mConPracPath = base + extension;
            return true;
        }
    }
    return false;
}

// Conversation practice is tested before sound, so the entry's HasConPrac is set even when the
// folder has no sound. The entry's Sound is written on success alone.
bool MediaLocator::TryFolder(std::string_view code, std::string folder, CTitleListItem* entry)
{
    AddBackslash(folder);
    const bool conPrac = FindConPracVariant(folder, code);
    if (entry)
        entry->HasConPrac = conPrac ? 1 : 0;
    if (!FindSoundVariant(folder, code))
        return false;
    if (entry)
        entry->Sound = 1;
    return true;
}

// Code "ABC" gives the keys ABCWF, ABCSF, ABCWIF and ABCSIF; ReadRememberedSound must use the same
// suffixes.
void MediaLocator::RememberSound(const std::string& code)
{
    if (!IsSafeTitleCode(code))
        return;
    WriteMainIniString(kSoundLocSection, (code + "WF").c_str(), mSoundDataPath.c_str());
    WriteMainIniString(kSoundLocSection, (code + "SF").c_str(), mSegmentPath.c_str());
    WriteMainIniString(kSoundLocSection, (code + "WIF").c_str(), mWordIndexPath.c_str());
    WriteMainIniString(kSoundLocSection, (code + "SIF").c_str(), mSegmentIndexPath.c_str());
}

// "-NetFile" is written without a separator, since one added at its end would make the comparisons
// with the marker fail.
void MediaLocator::RememberVideo(const std::string& code)
{
    if (!IsSafeTitleCode(code))
        return;
    // A folder is remembered whole, with its final separator, so that it reads back as itself.
    const std::string location = mVideoPath == kNetFile ? mVideoPath : WithSeparator(mVideoPath);
    WriteMainIniString(kVideoLocSection, code.c_str(), location.c_str());
}

// The record is a parameter because TrySoundFolder passes one that the locator does not keep in
// mMediaPaths.
void MediaLocator::CommitSound(const std::string& code, TitleMediaPaths* record)
{
    mSoundFound = true;
    if (record) {
        record->mSoundFound = 1;
        record->mSoundDataPath = mSoundDataPath;
        record->mWordIndexPath = mWordIndexPath;
        record->mSegmentPath = mSegmentPath;
        record->mSegmentIndexPath = mSegmentIndexPath;
    }
    RememberSound(code);
}

// Fills the sound paths from the INI file without looking at the disk; CheckSound must follow to
// confirm the files.
bool MediaLocator::ReadRememberedSound(const std::string& code)
{
    mSoundDataPath = ReadMainIni(kSoundLocSection, code + "WF");
    mSegmentPath.clear();
    mWordIndexPath.clear();
    mSegmentIndexPath.clear();
    if (mSoundDataPath.empty())
        return false;
    mSegmentPath = ReadMainIni(kSoundLocSection, code + "SF");
    if (mSegmentPath.empty())
        return false;
    // The two other index paths stay empty here. That is enough for network sound, where
    // CheckSound looks at the data path alone; with a local data path its file test fails on the
    // empty names.
    if (mSegmentPath == kNetFile)
        return true;
    mWordIndexPath = ReadMainIni(kSoundLocSection, code + "WIF");
    if (mWordIndexPath.empty())
        return false;
    mSegmentIndexPath = ReadMainIni(kSoundLocSection, code + "SIF");
    return !mSegmentIndexPath.empty();
}

// The entry and record may be null. Both pointers are kept, not copied, and later calls such as
// CheckConPracFile write through the record, so it must outlive them or be replaced first.
void MediaLocator::LocateTitleMedia(CTitleListItem* entry, TitleMediaPaths* record)
{
    mTitleEntry = entry;
    mMediaPaths = record;
    if (CurrentMediaLevel == 0)
        return;
    const std::string code = EffectiveCode();
    if (!IsSafeTitleCode(code)) {
        mSoundFound = false;
        mVideoFound = false;
        return;
    }

    std::string mediaFolder;
    const std::string mediaLocation = ReadMainIni(kMediaLocationSection, code);
    bool found = false;
    if (!mediaLocation.empty()) {
        mediaFolder = InProgramFolder(mediaLocation);
        found = TryFolder(code, mediaFolder, entry);
    }
    // The remembered paths come second, so a folder configured for the title overrides them. Files
    // that have since vanished fail CheckSound and the search moves on.
    if (!found && ReadRememberedSound(code))
        found = CheckSound();
    if (!found) {
        const std::string cd = CdFolder();
        found = !cd.empty() && TryFolder(code, cd, entry);
    }
    if (found)
        CommitSound(code, mMediaPaths);
    else
        mSoundFound = false;

    // At level 1 the video and conversation results of an earlier search stay as they were.
    if (CurrentMediaLevel == 1)
        return;
    LocateVideo(code, mediaFolder);
    LocateConPrac();
}

// Path and folder are set before the search and stay set when it fails. For "-NetFile" the index
// file is sought in the program folder, as the marker names no folder.
bool MediaLocator::TryVideoLocation(const std::string& code, const std::string& location)
{
    mVideoPath = location;
    mVideoFolder = location == kNetFile ? GetAppDirectory() : location;
    return FindVideoIndexFile(code);
}

// Tries the title's media folder, the remembered location, the CD and finally the folder of the
// sound file. On failure the record is left untouched.
void MediaLocator::LocateVideo(const std::string& code, const std::string& mediaFolder)
{
    bool found = !mediaFolder.empty() && TryVideoLocation(code, mediaFolder);
    if (!found) {
        const std::string remembered = ReadMainIni(kVideoLocSection, code);
        found = !remembered.empty() && TryVideoLocation(code, remembered);
    }
    // True for the first two locations only; for the CD or the sound's folder the record's
    // mVideoFolder keeps its old value.
    const bool searchedFolderKept = found;
    if (!found) {
        const std::string cd = CdFolder();
        found = !cd.empty() && TryVideoLocation(code, cd);
        // Network sound is left out because its marker has no folder part.
        if (!found && mSoundFound && mSoundDataPath != kNetFile)
            found = TryVideoLocation(code, FolderOf(mSoundDataPath));
    }
    if (!found) {
        mVideoFound = false;
        return;
    }
    mVideoFound = true;
    if (mMediaPaths) {
        mMediaPaths->mVideoFound = 1;
        mMediaPaths->mVideoPath = mVideoPath == kNetFile ? mVideoPath : WithSeparator(mVideoFolder);
        if (searchedFolderKept)
            mMediaPaths->mVideoFolder = mVideoFolder;
    }
    RememberVideo(code);
}

void MediaLocator::LocateConPrac()
{
    // Cleared first, so that each early return below leaves the record saying that nothing was
    // found.
    if (mMediaPaths) {
        mMediaPaths->mConPracFound = 0;
        mMediaPaths->mConPracPath.clear();
    }
    const std::string code = mTitleEntry ? std::string(mTitleEntry->mTitleCode) : EffectiveCode();
    std::string folder;
    // Local sound: look beside the segment index file. Network sound: look beside the title file,
    // which needs an entry. With neither there is no folder to search.
    if (mSoundDataPath != kNetFile && !mSegmentIndexPath.empty())
        folder = FolderOf(mSegmentIndexPath);
    else if (mSoundDataPath == kNetFile && mTitleEntry)
        folder = FolderOf(mTitleEntry->mPath);
    else
        return;
    if (!FindConPracVariant(WithSeparator(folder), code))
        return;
    if (mMediaPaths) {
        mMediaPaths->mConPracFound = 1;
        mMediaPaths->mConPracPath = mConPracPath;
    }
}

// The new pointers are kept even when the record is null; the paths then stay as they were.
void MediaLocator::TakeSoundFiles(CTitleListItem* entry, TitleMediaPaths* record)
{
    mTitleEntry = entry;
    mMediaPaths = record;
    if (!record)
        return;
    mSoundFound = record->mSoundFound != 0;
    mSoundDataPath = record->mSoundDataPath;
    mWordIndexPath = record->mWordIndexPath;
    mSegmentPath = record->mSegmentPath;
    mSegmentIndexPath = record->mSegmentIndexPath;
    RememberSound(EffectiveCode());
}

void MediaLocator::TakeVideoFile(CTitleListItem* entry, TitleMediaPaths* record)
{
    mTitleEntry = entry;
    mMediaPaths = record;
    if (!record)
        return;
    mVideoFound = record->mVideoFound != 0;
    mVideoPath = record->mVideoPath;
    RememberVideo(EffectiveCode());
}

// Leaves mVideoFolder alone, so FindVideoIndexFile goes on searching the folder set before.
void MediaLocator::SetVideoPath(const std::string& path)
{
    mVideoPath = path;
    RememberVideo(EffectiveCode());
}

// Reaches the locator and the INI file but not the record, which the caller must update itself.
void MediaLocator::SetNetworkMedia(CTitleListItem* entry)
{
    mTitleEntry = entry;
    mSoundFound = true;
    mVideoFound = true;
    mSoundDataPath = kNetFile;
    mWordIndexPath = kNetFile;
    mSegmentPath = kNetFile;
    mSegmentIndexPath = kNetFile;
    mVideoPath = kNetFile;
    const std::string code = EffectiveCode();
    RememberSound(code);
    RememberVideo(code);
}

// A failure empties the locator's four sound paths but leaves the found flag and the INI file
// alone.
BOOL MediaLocator::TrySoundFolder(std::string_view code, const std::string& folder, CTitleListItem* entry,
                                  TitleMediaPaths* record)
{
    if (!TryFolder(code, folder, entry))
        return FALSE;
    CommitSound(std::string(code), record);
    return TRUE;
}

BOOL MediaLocator::FindConPracBesideSound(std::string_view code, TitleMediaPaths* record, CTitleListItem* entry)
{
    // FindConPracVariant overwrites the conversation path on success; the copy undoes that, as
    // just the entry's flag is wanted.
    const std::string savedConPrac = mConPracPath;
    const std::string savedData = mSoundDataPath;
    const std::string folder = record ? FolderOf(record->mSoundDataPath) : std::string();
    const bool found = FindConPracVariant(WithSeparator(folder), code);
    if (entry)
        entry->HasConPrac = found ? 1 : 0;
    mConPracPath = savedConPrac;
    mSoundDataPath = savedData;
    return TRUE;
}

BOOL MediaLocator::FindConPracFile(const std::string& path)
{
    // A conversation path that already opens wins, whatever path is given. Otherwise "/m/ABC.SN4"
    // leads to "/m/ABC.cn7" and then "/m/ABC.cnv".
    if (OpensForReading(mConPracPath))
        return TRUE;
    const std::string saved = mConPracPath;
    const std::string base = FolderOf(path) + BaseNameOf(path);
    for (const char* extension : kConPracExtensions) {
        if (OpensForReading(base + extension)) {
            mConPracPath = base + extension;
            return TRUE;
        }
    }
    mConPracPath = saved;
    return FALSE;
}

// A failure does not clear the record; an earlier result stays in it.
BOOL MediaLocator::CheckConPracFile()
{
    if (!OpensForReading(mConPracPath))
        return FALSE;
    if (mMediaPaths) {
        mMediaPaths->mConPracFound = 1;
        mMediaPaths->mConPracPath = mConPracPath;
    }
    return TRUE;
}
