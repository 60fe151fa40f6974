/*
 * Finds and reads the encoded sound of words and segments in a title's files. OpenFiles loads both
 * indexes into memory and keeps the data files open; this must succeed before sound can be
 * fetched. A word goes from its item number through the word-sound file to a word-index entry and
 * from there to the data file, while a segment range is cut out between two offsets of the segment
 * index. When a read from the media fails, the user is asked to replace the disc and the read is
 * tried again.
 */
#include "sound/SoundDelivery.h"

#include "platform/audio/RiffFile.h"
#include "platform/crt/Crt.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WndClass.h"
#include "messages/SoundMessages.h"

#include <sys/types.h>

#include <new>

namespace {

constexpr long kIndexHeaderBytes = 45;
// The version is the last four bytes of the header, 41 to 44.
constexpr int kVersionAt = 41;
constexpr int kChunkHeaderBytes = 20;

// The number of up to `count` leading ASCII digits, as a decimal number reads them.
int ReadDigits(const BYTE* p, int count)
{
    // Reading stops at the first other character, so "301" followed by a blank gives 301, and no
    // digit at all gives 0.
    int value = 0;
    for (int i = 0; i < count && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// Exactly `count` ASCII digits; false otherwise.
bool ReadAllDigits(const BYTE* p, int count, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(p[i] - '0');
    }
    return true;
}

bool SeekTo(std::FILE* file, uint64_t offset)
{
    return offset <= static_cast<uint64_t>(INT64_MAX) && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// Leaves the file position at the end, so a caller must seek before it reads. Failure gives 0,
// which callers treat as too short.
uint64_t FileLength(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return 0;
    const off_t end = ftello(file);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

}  // namespace

bool SoundDelivery::CreateDelivery(CWnd* parent)
{
    const char* cls = AfxRegisterWndClass(0);
    // Without WS_VISIBLE the window stays hidden; its size has no effect on the screen.
    return CreateEx(0, cls, "SoundDelivery", WS_CHILD, RECT{10, 10, 100, 200}, parent ? parent->m_hWnd : HWND(),
                    kWindowId) != FALSE;
}

int32_t SoundDelivery::GetWordEntry(int item)
{
    if (item < 0 || !mWordSoundFile)
        return -1;
    BYTE value[4];
    // Entries are 4 bytes each, so item 3 is read from bytes 12 to 15. A short read past the last
    // entry means that the item has none.
    if (!SeekTo(mWordSoundFile.get(), static_cast<uint64_t>(item) * 4) ||
        std::fread(value, 1, sizeof value, mWordSoundFile.get()) != sizeof value)
        return -1;
    return static_cast<int32_t>(GetLe32(value));
}

int SoundDelivery::ScaleLength(uint32_t length) const
{
    // MulDiv takes signed values, so larger lengths are capped first.
    const int n = length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(length);
    // Version 401 packs two samples into a byte, hence the factor 2: 400 bytes give 800 / 160 = 5.
    if (mSegmentVersion <= 500)
        return platform::MulDiv(n, mSegmentVersion == 401 ? 2 : 1, 160);
    return platform::MulDiv(n, 2, 220);
}

bool LocalSoundDelivery::OpenMedia(const SoundMediaPart* media)
{
    // Only the pointer is kept, and AskReplaceMedia reads through it later, so the media part must
    // live as long as the delivery uses it.
    mMedia = media;
    return media && OpenFiles(*media);
}

bool LocalSoundDelivery::LoadIndex(const std::string& path, std::vector<BYTE>& body, int& version)
{
    body.clear();
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    const uint64_t length = FileLength(file.get());
    // A file of exactly 45 bytes passes and gives an empty body.
    if (length < static_cast<uint64_t>(kIndexHeaderBytes) || length > 0x7FFFFFFFu)
        return false;
    BYTE header[kIndexHeaderBytes];
    if (!SeekTo(file.get(), 0) || std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return false;
    body.resize(length - kIndexHeaderBytes);
    if (!body.empty() && std::fread(body.data(), 1, body.size(), file.get()) != body.size()) {
        body.clear();
        return false;
    }
    // Set only on success; on failure the caller's version stays as it was.
    version = ReadDigits(header + kVersionAt, 4);
    return true;
}

bool LocalSoundDelivery::OpenFiles(const SoundMediaPart& media)
{
    // Drops the files and indexes of an earlier title first, so nothing of it remains if this one
    // cannot be opened.
    Close();
    mDataPath = media.soundDataPath;
    mWordIndexPath = media.wordIndexPath;
    mWordSoundPath = media.wordSoundPath;
    mSegmentDataPath = media.segmentDataPath;
    mSegmentIndexPath = media.segmentIndexPath;
    mOpen = true;

    // The word-sound file is optional: without it no word has sound.
    if (!mWordSoundPath.empty())
        mWordSoundFile.reset(std::fopen(mWordSoundPath.c_str(), "rb"));

    mWordIndexLoaded = LoadIndex(mWordIndexPath, mWordIndex, mWordVersion);
    int segmentVersion = 0;
    mSegmentIndexLoaded = LoadIndex(mSegmentIndexPath, mSegmentIndex, segmentVersion);
    // Header values below 400, including an unreadable one read as 0, count as version 301.
    mSegmentVersion = segmentVersion < 400 ? 301 : segmentVersion;
    // A missing index leaves the title without sound.
    if (!mWordIndexLoaded || !mSegmentIndexLoaded) {
        Close();
        mWordVersion = 0;
        mSegmentVersion = 0;
        return false;
    }

    mDataFile.reset(std::fopen(mDataPath.c_str(), "rb"));
    mSegmentDataFile.reset(std::fopen(mSegmentDataPath.c_str(), "rb"));
    if (!mDataFile || !mSegmentDataFile) {
        Close();
        mWordVersion = 0;
        return false;
    }
    return true;
}

// The versions, the paths and the media pointer stay; OpenFiles sets the versions and paths anew.
void LocalSoundDelivery::Close()
{
    mWordIndex.clear();
    mSegmentIndex.clear();
    mWordIndexLoaded = false;
    mSegmentIndexLoaded = false;
    mDataFile.reset();
    mSegmentDataFile.reset();
    mWordSoundFile.reset();
    mOpen = false;
}

bool LocalSoundDelivery::WordEntryAt(int32_t entry, WordEntry& out) const
{
    // Also turns away the -1 of GetWordEntry, so callers pass its result on unchecked. Bytes after
    // the last whole 8-byte entry are ignored.
    if (entry < 0 || static_cast<size_t>(entry) >= mWordIndex.size() / 8)
        return false;
    const BYTE* p = mWordIndex.data() + static_cast<size_t>(entry) * 8;
    out.offset = GetLe32(p);
    out.length = GetLe32(p + 4);
    return true;
}

// Does no range check: n must be below SegmentOffsetCount().
uint32_t LocalSoundDelivery::SegmentOffset(size_t n) const { return GetLe32(mSegmentIndex.data() + n * 4); }

bool LocalSoundDelivery::HasWordSound(int item)
{
    // While no index is loaded the answer is yes; GetWordSound then returns nothing.
    if (!mWordIndexLoaded)
        return true;
    WordEntry entry;
    if (!WordEntryAt(GetWordEntry(item), entry))
        return false;
    // Very short entries count as no sound. At segment version 401, 400 bytes scale to 5 and pass,
    // while 320 bytes scale to 4 and do not.
    return ScaleLength(entry.length) > 4;
}

bool LocalSoundDelivery::HasSegmentSound(int segment)
{
    if (!mSegmentIndexLoaded)
        return true;
    // A segment ends where the next begins, so the last offset is only an end mark: five offsets
    // describe segments 0 to 3.
    if (segment < 0 || static_cast<size_t>(segment) + 1 >= SegmentOffsetCount())
        return false;
    const uint32_t from = SegmentOffset(static_cast<size_t>(segment));
    const uint32_t to = SegmentOffset(static_cast<size_t>(segment) + 1);
    // The order is tested first because the unsigned difference would wrap to a huge length.
    return to > from && ScaleLength(to - from) > 50;
}

bool LocalSoundDelivery::ReadChunkHeader(uint64_t at, uint64_t& offsetAdd, uint64_t& length)
{
    BYTE header[kChunkHeaderBytes];
    // Asks again after each failed read until the header is read or the user cancels; on cancel
    // the target window is told before the caller gets its false.
    for (;;) {
        if (mDataFile && SeekTo(mDataFile.get(), at) &&
            std::fread(header, 1, sizeof header, mDataFile.get()) == sizeof header)
            break;
        if (AskReplaceMedia() != IDRETRY) {
            ::SendMessage(mTarget, WM_SOUND_MEDIA_MISSING, 0, 0);
            return false;
        }
    }
    return ReadAllDigits(header, 10, offsetAdd) && ReadAllDigits(header + 10, 10, length);
}

SoundBytes LocalSoundDelivery::GetWordSound(int item)
{
    WordEntry entry;
    if (!WordEntryAt(GetWordEntry(item), entry))
        return {};
    uint64_t offset = entry.offset;
    uint64_t length = entry.length;
    // For version 301 the index offset is only a base: the header before it gives a distance to
    // add and the real length. With offset 1000, the header at 980 reading 12 and 3000 means 3000
    // bytes from 1012.
    if (mWordVersion == 301) {
        // The header lies 20 bytes before the chunk's offset, so the offset cannot be below 20.
        if (offset < kChunkHeaderBytes)
            return {};
        uint64_t add = 0;
        if (!ReadChunkHeader(offset - kChunkHeaderBytes, add, length))
            return {};
        offset += add;
    }
    if (length == 0)
        return {};
    return ReadSoundBytes(mDataFile.get(), length, offset);
}

SoundBytes LocalSoundDelivery::GetSegmentSound(int first, int last)
{
    if (first < 0 || last < first || static_cast<size_t>(last) + 1 >= SegmentOffsetCount())
        return {};
    const uint32_t start = SegmentOffset(static_cast<size_t>(first));
    // Neighbouring segments lie one after another, so a run is one read. With offsets 0, 100, 250
    // and 400, segments 1 to 2 are the 300 bytes from 100.
    const uint32_t end = SegmentOffset(static_cast<size_t>(last) + 1);
    if (end <= start)
        return {};
    return ReadSoundBytes(mSegmentDataFile.get(), end - start, start);
}

SoundBytes LocalSoundDelivery::ReadSoundBytes(std::FILE* file, uint64_t length, uint64_t offset)
{
    if (!file)
        return {};
    // A chunk that runs past its file's end comes from a damaged index: it would only drive a
    // huge allocation.
    const uint64_t fileLength = FileLength(file);
    if (offset > fileLength || length > fileLength - offset)
        return {};
    // Rounds up to an even count, so 7 becomes 8. The extra byte may lie beyond the file's end;
    // the length handed out is what was really read.
    const uint64_t rounded = (length + 1) & ~uint64_t{1};
    if (rounded > 0x7FFFFFFFu)
        return {};
    SoundBytes out;
    out.data.reset(new (std::nothrow) BYTE[rounded]);
    if (!out.data || !SeekTo(file, offset))
        return {};
    for (int attempt = 0;; ++attempt) {
        // Clears the error mark of an earlier failure, which would otherwise make the retry look
        // failed too.
        std::clearerr(file);
        const size_t got = std::fread(out.data.get(), 1, rounded, file);
        if (got > 0 || !std::ferror(file)) {
            out.length = static_cast<LONG>(got);
            return out;
        }
        // One retry only. The seek is repeated because the failed read leaves the file position
        // uncertain.
        if (attempt > 0 || AskReplaceMedia() != IDRETRY || !SeekTo(file, offset))
            return {};
    }
}

int LocalSoundDelivery::AskReplaceMedia()
{
    if (MessageBox(HWND(), "Please Replace the CD", nullptr, MB_RETRYCANCEL | MB_ICONERROR) != IDRETRY)
        return IDCANCEL;
    // SendMessage returns only after the locator window has handled the message, so the caller's
    // next read comes after that. The pointer is null when OpenFiles was called without OpenMedia.
    if (mMedia)
        ::SendMessage(mMedia->mediaLocatorWindow, WM_LOCATE_MEDIA, 0, 0);
    return IDRETRY;
}
