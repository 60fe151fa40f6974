#include "ui/bitmap/Image.h"

#include "platform/Immortal.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/DC.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"
#include "ui/bitmap/BmpFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The header and colour table every image draws with.
struct SharedInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// A file read and taken apart; the colour table is always read, whether or not the load asked.
struct DecodedFile {
    bmp::ParseResult result = bmp::ParseResult::ShortHeader;
    bmp::BmpFile file;
};

// The bitmap files decoded so far, by resolved path, so that loading a file again (the buttons of
// the screens share their bitmaps) costs a stat and a copy instead of a read and a parse. An entry
// serves only while a stat of its path gives the identity it was read with. A file modified shortly
// before it was read is not kept: a second write within the file system's time resolution could
// leave its identity unchanged. Only files that decoded well are kept, so a file that was missing
// or damaged is looked at afresh each time. Bounded in bytes, the least recently used going first.
class DecodedFiles {
public:
    // The entry for `path` when the file there is still the one it was read from. The stat is made
    // outside the lock; an entry another thread replaced meanwhile is left to that thread.
    std::shared_ptr<const DecodedFile> Find(const std::string& path)
    {
        platform::FileStamp identity;
        std::shared_ptr<const DecodedFile> decoded;
        {
            const std::lock_guard lock(mMutex);
            const auto found = mEntries.find(path);
            if (found == mEntries.end())
                return nullptr;
            identity = found->second.identity;
            decoded = found->second.decoded;
        }
        struct stat info {};
        const bool unchanged = ::stat(path.c_str(), &info) == 0 && platform::FileStamp(info) == identity;
        const std::lock_guard lock(mMutex);
        const auto found = mEntries.find(path);
        const bool same = found != mEntries.end() && found->second.decoded == decoded;
        if (!unchanged) {
            if (same)
                Forget(found);
            return nullptr;
        }
        if (same)
            found->second.lastUse = ++mUses;
        return decoded;
    }

    // Keeps a file read at `readStart` (the coarse real-time clock, which file times come from) and
    // answers the copy to use: when the other thread kept the same file meanwhile, its copy, so that
    // the file is kept once and its images share its pixels.
    std::shared_ptr<const DecodedFile> Keep(const std::string& path, const struct stat& info, const timespec& readStart,
                                            std::shared_ptr<const DecodedFile> decoded)
    {
        if (decoded->result != bmp::ParseResult::Ok || !S_ISREG(info.st_mode))
            return decoded;
        const timespec& modified = info.st_mtim;
        const bool settled =
            modified.tv_sec + kSettleSeconds < readStart.tv_sec ||
            (modified.tv_sec + kSettleSeconds == readStart.tv_sec && modified.tv_nsec < readStart.tv_nsec);
        const size_t bytes = Bytes(path, *decoded);
        if (!settled || bytes > kByteLimit)
            return decoded;
        const platform::FileStamp identity(info);
        const std::lock_guard lock(mMutex);
        if (const auto old = mEntries.find(path); old != mEntries.end()) {
            if (old->second.identity == identity) {
                old->second.lastUse = ++mUses;
                return old->second.decoded;
            }
            Forget(old);
        }
        while (mBytes + bytes > kByteLimit)
            Forget(std::min_element(mEntries.begin(), mEntries.end(),
                                    [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
        mEntries.emplace(path, Entry{identity, decoded, bytes, ++mUses});
        mBytes += bytes;
        return decoded;
    }

    void Clear()
    {
        const std::lock_guard lock(mMutex);
        mEntries.clear();
        mBytes = 0;
        mUses = 0;
    }

private:
    // Seconds a file's modification time must lie before its read: more than the coarsest file
    // time resolution (2 seconds) and the clock tick.
    static constexpr time_t kSettleSeconds = 2;
    // The start-up bitmaps take well under a megabyte.
    static constexpr size_t kByteLimit = 8u << 20;

    struct Entry {
        platform::FileStamp identity;
        std::shared_ptr<const DecodedFile> decoded;
        size_t bytes;
        uint64_t lastUse;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    static size_t Bytes(const std::string& path, const DecodedFile& decoded)
    {
        return path.size() + sizeof(Entry) + decoded.file.pixels.size() + decoded.file.colours.size() * sizeof(RGBQUAD);
    }
    void Forget(Entries::iterator entry)
    {
        mBytes -= entry->second.bytes;
        mEntries.erase(entry);
    }

    std::mutex mMutex;  // over the members below; never held while a file is read or parsed
    Entries mEntries;
    size_t mBytes = 0;
    uint64_t mUses = 0;
};

// Apart from the rest of the shared state, which is assigned whole, and never destroyed, so that a
// prefetch still running while the program's statics go cannot reach a destroyed cache.
DecodedFiles& Files()
{
    static platform::Immortal<DecodedFiles> files;
    return *files;
}

struct ImageShared {
    SharedInfo info;
    CPalette* palette = nullptr;
    std::string fallback;
    std::string prefix;
};

ImageShared& Shared()
{
    static ImageShared shared;
    return shared;
}

void Tell(const std::string& text, UINT type = MB_OK) { AfxMessageBox(text.c_str(), type); }

// Closes a file descriptor however the read ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : mFd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(mFd, other.mFd);
        return *this;
    }
    ~FileDescriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    explicit operator bool() const { return mFd >= 0; }
    int Get() const { return mFd; }

private:
    int mFd;
};

// The file's bytes from its start, in one read when its size is known (`expected`, for a regular
// file, which a read fills short only at its end); a read error ends the bytes there (a folder
// opens and gives none).
void ReadWhole(int fd, bool regular, size_t expected, std::vector<uint8_t>& bytes)
{
    bytes.resize(expected + 1);  // one byte more sees a file that grew
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const size_t wanted = bytes.size() - filled;
        const ssize_t got = ::read(fd, bytes.data() + filled, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
        if (regular && static_cast<size_t>(got) < wanted)
            break;
    }
    bytes.resize(filled);
}

// Closes the dump file however the replacement ends.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

Image::Image(const std::string& path, CPalette* paletteToFill) : mPaletteToFill(paletteToFill)
{
    if (Load(path, paletteToFill, false))
        return;
    const std::string fallback = Shared().fallback;
    if (!fallback.empty()) {
        Load(fallback, mPaletteToFill, true);
        return;
    }
    Tell("No Bitmap\n" + path);
}

Image::~Image() = default;

namespace {

// The file at a real path decoded, from the kept files when it is unchanged; null when it does not
// open.
std::shared_ptr<const DecodedFile> Decode(const std::string& resolved)
{
    DecodedFiles& files = Files();
    if (std::shared_ptr<const DecodedFile> kept = files.Find(resolved))
        return kept;
    timespec readStart{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &readStart);
    const FileDescriptor file(::open(resolved.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return nullptr;
    struct stat info {};
    const bool regular = ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
    std::vector<uint8_t> bytes;
    ReadWhole(file.Get(), regular, regular ? static_cast<size_t>(info.st_size) : 0, bytes);
    auto decoded = std::make_shared<DecodedFile>();
    decoded->result = bmp::ParseBmp(std::move(bytes), true, decoded->file);
    if (regular)
        return files.Keep(resolved, info, readStart, std::move(decoded));
    return decoded;
}

// The file a program path names, decoded; null when it does not open. The path as spelt is tried
// first: when it opens (or stats as a kept file), resolving it would give that same path, so the
// case-insensitive resolution is needed only for a path that is not there as spelt.
std::shared_ptr<const DecodedFile> DecodePath(const std::string& path)
{
    const std::string spelled = platform::SpelledPath(path);
    if (std::shared_ptr<const DecodedFile> decoded = Decode(spelled))
        return decoded;
    const std::string resolved = platform::ResolvePath(path);
    return resolved == spelled ? nullptr : Decode(resolved);
}

}  // namespace

bool Image::Load(const std::string& path, CPalette* paletteToFill, bool quiet)
{
    std::shared_ptr<const DecodedFile> decoded = DecodePath(path);
    if (!decoded && !Shared().prefix.empty())
        decoded = DecodePath(Shared().prefix + path);
    if (!decoded) {
        if (!quiet)
            Tell(path + "\n NOT FOUND");
        return false;
    }
    const bmp::BmpFile& file = decoded->file;
    const bmp::ParseResult result = decoded->result;
    if (result != bmp::ParseResult::Ok) {
        if (!quiet) {
            if (result == bmp::ParseResult::Damaged)
                Tell(path + "\n MAY BE CORRUPT");
            Tell("Can't Load Bitmap", MB_OK | MB_ICONINFORMATION);
        }
        return false;
    }

    mFileHeader = file.fileHeader;
    mInfo = file.infoHeader;
    mColourCount = file.colourCount;
    mStride = file.stride;
    // Shared with the decoded file, which may be kept for later loads: changes go to a copy.
    mPixels = std::shared_ptr<const std::vector<uint8_t>>(decoded, &file.pixels);
    mOwnPixels = nullptr;
    mBounds = RECT{0, 0, mInfo.biWidth, mInfo.biHeight};

    if (paletteToFill && mColourCount > 0) {
        SharedInfo& shared = Shared().info;
        std::fill(std::begin(shared.colours), std::end(shared.colours), RGBQUAD{});
        std::copy(file.colours.begin(), file.colours.end(), shared.colours);
        std::vector<uint8_t> record(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * mColourCount);
        auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(mColourCount);
        for (int i = 0; i < mColourCount; ++i) {
            const RGBQUAD& c = file.colours[i];
            palette->palPalEntry[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
        }
        paletteToFill->DeleteObject();
        if (paletteToFill->CreatePalette(palette))
            mPalette = paletteToFill;
    }
    return true;
}

const BITMAPINFO* Image::PrepareInfo() const
{
    SharedInfo& shared = Shared().info;
    shared.header = mInfo;
    return reinterpret_cast<const BITMAPINFO*>(&shared);
}

void Image::Draw(CDC* dc, const RECT& rect) const
{
    if (!dc || !IsLoaded())
        return;
    const int rows = std::min<int>(GetHeight(), std::max<int>(0, rect.bottom - rect.top));
    dc->SetDIBitsToDevice(rect.left, rect.top, GetWidth(), GetHeight(), 0, 0, 0, rows, mPixels->data(), PrepareInfo(),
                          DIB_RGB_COLORS);
}

void Image::DrawPart(CDC* dc, const RECT& destination, const RECT& source) const
{
    StretchDraw(dc, destination, source, SRCCOPY);
}

void Image::DrawUnscaled(CDC* dc, const RECT& rect) const
{
    const int width = std::min<int>(GetWidth(), rect.right - rect.left);
    const int height = std::min<int>(GetHeight(), rect.bottom - rect.top);
    if (width <= 0 || height <= 0)
        return;
    const RECT destination{rect.left, rect.top, rect.left + width, rect.top + height};
    const RECT source{0, GetHeight() - height, width, GetHeight()};
    StretchDraw(dc, destination, source, SRCCOPY);
}

void Image::StretchDraw(CDC* dc, const RECT& destination, const RECT& source, DWORD rop) const
{
    if (!dc || !IsLoaded())
        return;
    dc->StretchDIBits(destination.left, destination.top, destination.right - destination.left,
                      destination.bottom - destination.top, source.left, source.top, source.right - source.left,
                      source.bottom - source.top, mPixels->data(), PrepareInfo(), DIB_RGB_COLORS, rop);
}

CPalette* Image::PaletteInUse() const { return mPalette ? mPalette : Shared().palette; }

COLORREF Image::PaletteColour(int index) const
{
    if (index < 0 || index > 255)
        return CLR_INVALID;
    if (CPalette* palette = PaletteInUse()) {
        PALETTEENTRY entry;
        if (palette->GetPaletteEntries(static_cast<UINT>(index), 1, &entry) == 1)
            return RGB(entry.peRed, entry.peGreen, entry.peBlue);
        return CLR_INVALID;
    }
    const RGBQUAD& c = Shared().info.colours[index];
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

int Image::PixelIndex(const uint8_t* row, int x) const
{
    switch (mInfo.biBitCount) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    default: return row[x];
    }
}

void Image::DrawTransparent(int index, CDC* dc, int x, int y) const
{
    if (!dc || !IsLoaded())
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    const bool trueColour = mInfo.biBitCount == 24;
    const COLORREF skip = PaletteColour(index);
    // Each palette index is looked up once a call; colours fit in 24 bits, else are CLR_INVALID,
    // so this value marks an index not looked up yet.
    constexpr COLORREF kNotLookedUp = 0x01000000;
    std::array<COLORREF, 256> colours;
    colours.fill(kNotLookedUp);
    // One row at a time goes to the context: its colours and which of them are drawn.
    std::vector<COLORREF> rowColours(static_cast<size_t>(width));
    const std::unique_ptr<bool[]> drawn(new bool[static_cast<size_t>(width)]);
    for (int r = 0; r < height; ++r) {
        const uint8_t* row = mPixels->data() + static_cast<size_t>(r) * mStride;
        for (int c = 0; c < width; ++c) {
            if (trueColour) {
                const uint8_t* p = row + c * 3;
                rowColours[c] = RGB(p[2], p[1], p[0]);
                drawn[c] = rowColours[c] != skip;
                continue;
            }
            const int pixel = PixelIndex(row, c);
            drawn[c] = pixel != index;
            if (!drawn[c])
                continue;
            COLORREF& colour = colours[pixel];
            if (colour == kNotLookedUp)
                colour = PaletteColour(pixel);
            rowColours[c] = colour;
        }
        dc->SetPixelRow(x, y + height - r, rowColours.data(), drawn.get(), width);
    }
}

void Image::SetPalette(CPalette* palette)
{
    mPalette = palette;
    Shared().palette = palette;
}

void Image::ReplaceColorIndex(int from, int to)
{
    if (!IsLoaded())
        return;
    if (mColourCount != 0) {
        // Only an image that has the byte takes a copy of its own.
        const auto first = std::find(mPixels->begin(), mPixels->end(), from);
        if (first == mPixels->end())
            return;
        const auto start = first - mPixels->begin();
        std::vector<uint8_t>& pixels = OwnPixels();
        for (auto byte = pixels.begin() + start; byte != pixels.end(); ++byte) {
            if (*byte == from)
                *byte = static_cast<uint8_t>(to);
        }
        return;
    }
    if (mInfo.biBitCount != 24)
        return;
    if (!PaletteInUse())
        return;
    const COLORREF fromColour = PaletteColour(from);
    const COLORREF toColour = PaletteColour(to);
    if (fromColour == CLR_INVALID || toColour == CLR_INVALID)
        return;
    std::vector<uint8_t>& pixels = OwnPixels();
    std::unique_ptr<FILE, FileCloser> dump(std::fopen(platform::ResolvePathForWrite("WhatsUp.txt").c_str(), "w"));
    for (int r = 0; r < GetHeight(); ++r) {
        for (int c = 0; c < GetWidth(); ++c) {
            const size_t offset = static_cast<size_t>(r) * mStride + static_cast<size_t>(c) * 3;
            uint8_t* p = pixels.data() + offset;
            // The bytes are blue, green, red: read in this order they make the COLORREF.
            const COLORREF value = (static_cast<COLORREF>(p[0]) << 16) | (static_cast<COLORREF>(p[1]) << 8) | p[2];
            if (dump) {
                for (int k = 0; k < 3; ++k)
                    std::fprintf(dump.get(), "%d %d %x \n", int(offset + k), int(offset + k), p[k]);
                std::fprintf(dump.get(), " %x \n", value);
            }
            if (value != fromColour)
                continue;
            if (dump)
                std::fprintf(dump.get(), "Changed \n");
            p[0] = GetBValue(toColour);
            p[1] = GetGValue(toColour);
            p[2] = GetRValue(toColour);
        }
    }
}

void Image::ReplaceColorIndexTwoTone(int from, int upper, int lower)
{
    if (!IsLoaded())
        return;
    std::vector<uint8_t>& pixels = OwnPixels();
    const size_t half = pixels.size() / 2;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == from)
            pixels[i] = static_cast<uint8_t>(i > half ? upper : lower);
    }
}

const std::vector<uint8_t>& Image::Pixels() const
{
    static const std::vector<uint8_t> none;
    return mPixels ? *mPixels : none;
}

std::vector<uint8_t>& Image::OwnPixels()
{
    if (!mOwnPixels) {
        auto own = std::make_shared<std::vector<uint8_t>>(*mPixels);
        mOwnPixels = own.get();
        mPixels = std::move(own);
    }
    return *mOwnPixels;
}

CPalette* Image::GetImagePalette() { return Shared().palette; }

void Image::SetFallbackImage(const std::string& path) { Shared().fallback = path; }

void Image::SetFolderPrefix(const std::string& prefix) { Shared().prefix = prefix; }

const RGBQUAD* Image::SharedColourTable() { return Shared().info.colours; }

void Image::ResetSharedState()
{
    Shared() = ImageShared{};
    Files().Clear();
}

namespace {

bool IsBitmapName(std::string_view name)
{
    constexpr std::string_view kExtension = ".bmp";
    return name.size() >= kExtension.size() &&
           platform::CompareNamesNoCase(name.substr(name.size() - kExtension.size()), kExtension) == 0;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

void Image::PrefetchFolder(const std::string& folder, std::stop_token stop)
{
    const std::string real = platform::ResolvePath(folder);
    if (real.empty())
        return;
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(real.c_str()));
    if (!listing)
        return;
    while (!stop.stop_requested()) {
        const dirent* entry = ::readdir(listing.get());
        if (!entry)
            return;
        // Spelt as the disk has it, the path is the one a load of the file resolves to.
        if (IsBitmapName(entry->d_name))
            Decode(platform::SpelledPath(real + '/' + entry->d_name));
    }
}

bool Image::HasKeptCopy(const std::string& path) { return Files().Find(platform::ResolvePath(path)) != nullptr; }
