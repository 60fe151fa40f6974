// The authoring operations of the video segment window (edition -2): the index made in memory for
// a title without one, editing the segment list, and saving, backing up and reading back the index.
#include "platform/fs/Paths.h"
#include "platform/video/MovieSource.h"
#include "video/VideoSegmentWindow.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr char kBackupFolder[] = "TempVidBackup\\";
constexpr size_t kNameSuffixRoom = 260;

// Gives the extension with its dot in upper case, so "clip.mov" gives ".MOV". A dot before the
// last separator belongs to a folder name, so "a.b\clip" gives an empty string.
std::string UpperExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot);
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which accented letters can have.
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

// Frames per second, rounded to nearest by adding half the frame length before the division: with
// a time scale of 600 and a frame length of 41, (600 + 20) / 41 gives 15. The answer is 0 without
// a movie or a positive frame length.
long VideoSegmentWindow::MovieFrameRate() const
{
    const platform::video::Movie* movie = mpVideoStream ? mpVideoStream->GetMovie() : nullptr;
    if (!movie || movie->FrameLength() <= 0)
        return 0;
    return static_cast<long>((platform::video::kMovieTimeScale + movie->FrameLength() / 2) / movie->FrameLength());
}

void VideoSegmentWindow::MakeIndexInMemory()
{
    mIndexInMemory = true;
    VideoMovieInfo movie;
    movie.name = mIndexName;

    // Cleared before asking, so a window that does not answer leaves 0, which
    // CompleteIndexInMemory takes as no rate told.
    mFrameRateAnswer = 0;
    std::array<char, kNameSuffixRoom> suffix{};
    VideoNameBuffer suffixBuffer{suffix.data(), suffix.size()};
    ::SendMessage(mNotify, WM_VIDEO_ASK_FRAME_RATE, reinterpret_cast<WPARAM>(&mFrameRateAnswer),
                  reinterpret_cast<LPARAM>(&suffixBuffer));
    // The other window writes into this buffer; the forced end keeps the string made from it
    // within the array.
    suffix.back() = '\0';
    mNameSuffix = suffix.data();
    movie.name += mNameSuffix;
    if (mpVideoStream)
        mpVideoStream->SetFrameRate(mFrameRateAnswer);

    movie.width = mDisplayWidth;
    movie.height = mDisplayHeight;
    movie.rate = mFrameRateAnswer;
    mIndex->SetMovie(movie);
    // One segment stands for the whole movie. Its end and still frame are placeholders until
    // CompleteIndexInMemory sets them.
    VideoSegment whole;
    whole.segment = 0;
    whole.startFrame = 0;
    whole.endFrame = static_cast<int32_t>(mFrameLimit);
    whole.kind = 2;
    whole.stillFrame = -1;
    mIndex->AppendSegment(whole);
    // Points into the index itself, so later changes through mMovieInfo change what SaveIndex
    // writes, and the pointer is good only as long as this index lives.
    mMovieInfo = &mIndex->GetMovieMutable();
    mMovieInfo->lowestSegment = 0;
    mMovieInfo->highestSegment = mHighestSegment;
    mIndex->SetMovieName(mMovieInfo->name);
    mCurrentRecord = 0;
}

void VideoSegmentWindow::CompleteIndexInMemory()
{
    if (!mpVideoStream || !mMovieInfo || !mIndex)
        return;
    // Nobody told the rate the index should count in: the movie's own.
    if (mMovieInfo->rate <= 0)
        mMovieInfo->rate = static_cast<int32_t>(MovieFrameRate());
    mpVideoStream->SetFrameRate(mMovieInfo->rate);
    mMovieInfo->width = mpVideoStream->GetNativeWidth();
    mMovieInfo->height = mpVideoStream->GetNativeHeight();
    // Read back after being set, so the index holds the rate the stream reports, not the one asked
    // for.
    mMovieInfo->rate = static_cast<int32_t>(mpVideoStream->GetFrameRate());
    mMovieInfo->lowestSegment = 0;
    mMovieInfo->highestSegment = 0;
    auto& list = mIndex->GetSegments();
    if (list.empty())
        return;
    list.front().stillFrame = 0;
    list.front().endFrame = static_cast<int32_t>(DurationFrames());
}

// Answers 1 only when every variant was written, and 0 outside the authoring edition or without an
// index.
int VideoSegmentWindow::SaveIndex(bool useFolder, const std::string& folder)
{
    if (mEdition != kAuthoringEdition || !mIndex)
        return 0;
    const std::string target = JoinVideoPath(useFolder ? folder : mVideoFolder, "");
    struct Variant {
        bool unicode;
        int version;
    };
    // A .MOV title gets five files, any other four, since version 8 is added only for that
    // extension.
    std::vector<Variant> variants;
    if (UpperExtension(mMoviePath) == ".MOV")
        variants.push_back({true, 8});
    variants.insert(variants.end(), {{true, 7}, {false, 7}, {true, 6}, {false, 6}});
    // Save stands before the && so that one failed variant does not keep the later ones from being
    // tried.
    bool allWritten = true;
    for (const Variant& variant : variants)
        allWritten = mIndex->Save(mIndexName, target, variant.unicode, variant.version) && allWritten;
    return allWritten ? 1 : 0;
}

void VideoSegmentWindow::BackupIndex()
{
    // The names are joined without a separator, so mVideoFolder must already end in one.
    mBackupFolder = mVideoFolder + kBackupFolder;
    SaveIndex(true, mBackupFolder);
}

void VideoSegmentWindow::ReloadIndex(std::vector<VideoSegment>** out)
{
    mSavedFolder = mVideoFolder;
    mUseSavedFolder = true;
    LoadSegmentFile(mIndexName, mVideoFolder);
    // The position follows the list as it stands after loading: 0 with at least one record, -1
    // with none.
    mCurrentRecord = mIndex && !mIndex->GetSegments().empty() ? 0 : -1;
    mCurSeg = 0;
    GetSegmentList(out);
}

void VideoSegmentWindow::LoadBackupIndex(std::vector<VideoSegment>** out)
{
    // Cleared first, so each early return below leaves the caller with null and not an old list.
    if (out)
        *out = nullptr;
    mSavedFolder = mVideoFolder;
    const std::string backup = mVideoFolder + kBackupFolder;
    // Without a backup file, loading would make a fresh index in memory in place of the open one.
    static constexpr std::array<const char*, 5> kExtensions = {".SU8", ".SM7", ".SU7", ".SMM", ".SMU"};
    const bool exists = std::any_of(kExtensions.begin(), kExtensions.end(), [&](const char* extension) {
        return FileExists(JoinVideoPath(backup, mIndexName + extension));
    });
    if (!exists)
        return;
    // A backup that cannot be read leaves the open index as it was.
    std::unique_ptr<VideoSegmentFile> previous = std::move(mIndex);
    // Moving the owning pointer does not move the index, so this raw pointer stays good while
    // `previous` holds it.
    VideoMovieInfo* previousInfo = mMovieInfo;
    const int previousRecord = mCurrentRecord;
    const bool previousOpen = mMovieOpen;
    mUseSavedFolder = true;
    const bool loaded = LoadSegmentFile(mIndexName, backup);
    mUseSavedFolder = false;
    // Put back after success and failure alike, so later saves go to the title's folder and not to
    // the backup.
    mVideoFolder = mSavedFolder;
    if (!loaded) {
        mIndex = std::move(previous);
        mMovieInfo = previousInfo;
        mCurrentRecord = previousRecord;
        mMovieOpen = previousOpen;
        return;
    }
    mCurrentRecord = mIndex->GetSegments().empty() ? -1 : 0;
    mCurSeg = 0;
    GetSegmentList(out);
}

void VideoSegmentWindow::AppendSegment(const VideoSegment& record)
{
    if (!mIndex)
        return;
    // The record may lie in the list itself, which the append may move.
    const VideoSegment copy = record;
    mIndex->AppendSegment(copy);
    mCurrentRecord = static_cast<int>(mIndex->GetSegments().size()) - 1;
}

// Removes the given record and all after it; the record before it becomes the current one.
void VideoSegmentWindow::TruncateSegments(const VideoSegment* record)
{
    if (!mIndex || !record)
        return;
    auto& list = mIndex->GetSegments();
    auto at = list.end();
    // A pointer into the list is taken by position, which tells apart records with the same
    // segment number. Any other record is a copy, matched to the first one with its number.
    if (record >= list.data() && record < list.data() + list.size())
        at = list.begin() + (record - list.data());
    else
        at = std::find_if(list.begin(), list.end(),
                          [record](const VideoSegment& r) { return r.segment == record->segment; });
    if (at == list.end())
        return;
    // Worked out before the erase, which makes the iterator invalid. Cutting at position 3 leaves
    // 2 as current; cutting at 0 empties the list and leaves -1.
    const int before = static_cast<int>(at - list.begin()) - 1;
    list.erase(at, list.end());
    mCurrentRecord = before;
}
