/*
 * Turns index lines into segment records and back. Open reads the head through ReadHead, then
 * passes each segment line through ScanNumbers and TakeText into AppendSegment; FindSegmentText
 * walks the same lines but stops at the one wanted. The head must be read first, because it sets
 * mVersion, which decides how numbers and text are split. One stream member serves reading and
 * writing, so one call must finish, and StreamCloser close the stream, before the next begins.
 * FindSegmentText depends on the path and encoding kept from an earlier Open.
 */
#include "video/VideoSegmentFile.h"

#include "foundation/DefaultConversionList.h"
#include "foundation/FileHelpers.h"
#include "foundation/MemoryPool.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

MemoryPoolMembership gPoolMembership;

constexpr char kTextMark = '\xA5';
constexpr char16_t kTextMarkUnit = u'\u00A5';
constexpr char16_t kEndOfFileUnit = 0xFFFF;
// Save's version 6 line has three 9-wide numbers, each followed by a space, and one 4-wide number:
// 9+1+9+1+9+1+4 = 34, so the text starts at index 34.
constexpr int kVersion6TextColumn = 34;
// Scanning stops before the text, so a text that begins with digits, such as "1984", cannot be
// taken for a missing number.
constexpr size_t kVersion6NumberColumns = 33;
constexpr int32_t kEndOfSegments = -99;

// Closes the stream on every way out of a read or write.
class StreamCloser {
public:
    explicit StreamCloser(BufferedFile& stream) : mStream(stream) {}
    ~StreamCloser() { mStream.Close(); }
    StreamCloser(const StreamCloser&) = delete;
    StreamCloser& operator=(const StreamCloser&) = delete;

private:
    BufferedFile& mStream;
};

// Reads fields from an 8-bit line the way the scan formats "%c", "%s" and "%d" do, each bounded
// by the line.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : mText(text) {}

    void SkipSpace()
    {
        while (mAt < mText.size() && IsSpace(mText[mAt]))
            ++mAt;
    }
    // "%c": the next character, white space included.
    bool Char(char& out)
    {
        if (mAt >= mText.size())
            return false;
        out = mText[mAt++];
        return true;
    }
    // "%s": the next run of characters that are not white space.
    bool Word(std::string_view& out)
    {
        SkipSpace();
        const size_t start = mAt;
        while (mAt < mText.size() && !IsSpace(mText[mAt]))
            ++mAt;
        // The view points into the scanned text, so it must be used before that line is read over.
        out = mText.substr(start, mAt - start);
        return mAt > start;
    }
    // "%d": an optionally signed decimal number; values beyond 32 bits are held at the limit.
    bool Int(int32_t& out)
    {
        SkipSpace();
        // Works ahead of mAt, so a lone sign or a letter fails without being consumed; just the
        // white space before it is gone.
        size_t at = mAt;
        bool negative = false;
        if (at < mText.size() && (mText[at] == '-' || mText[at] == '+'))
            negative = mText[at++] == '-';
        const size_t digits = at;
        int64_t value = 0;
        // One above the largest int32_t, so that -2147483648 comes out exact while 2147483648 is
        // clamped to 2147483647 below. Holding the value here also keeps value * 10 well inside 64
        // bits, however many digits follow.
        constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
        while (at < mText.size() && mText[at] >= '0' && mText[at] <= '9') {
            value = std::min<int64_t>(value * 10 + (mText[at] - '0'), kLimit);
            ++at;
        }
        if (at == digits)
            return false;
        mAt = at;
        value = negative ? -value : value;
        out = static_cast<int32_t>(
            std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    std::string_view mText;
    size_t mAt = 0;
};

// Scans as many of the numbers as parse, in order; the others keep their values.
void ScanNumbers(std::string_view text, std::initializer_list<int32_t*> fields)
{
    FieldScanner scanner(text);
    for (int32_t* field : fields) {
        if (!scanner.Int(*field))
            return;
    }
}

int MediaTypeOf(char letter)
{
    switch (letter) {
    case 'S': return 0;
    case 'I': return 1;
    case 'V': return 2;
    default: return -1;
    }
}

// 8-bit text and Unicode through the English conversion; byte for unit when no list is built.
UnicodeString BytesToUnits(std::string_view bytes)
{
    UnicodeString out;
    if (const ScriptConversion* english = FindConversionByLanguage(3)) {
        english->BytesToUnicode(bytes.data(), static_cast<uint32_t>(bytes.size()), out);
        return out;
    }
    for (const char byte : bytes)
        out.AppendChar(static_cast<unsigned char>(byte));
    return out;
}

std::string UnitsToBytes(const char16_t* units, size_t count)
{
    if (count == 0)
        return {};
    if (const ScriptConversion* english = FindConversionByLanguage(3)) {
        const std::unique_ptr<char[]> bytes = english->UnicodeToBytes(UnicodeString(units, static_cast<int>(count)));
        return bytes ? std::string(bytes.get()) : std::string();
    }
    // Without a conversion, units below 0x100 pass as they are and the others become '?', so there
    // are as many bytes as units.
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(units[i] < 0x100 ? static_cast<char>(units[i]) : '?');
    return out;
}

// Measures first on a copy of the argument list, because a va_list cannot be walked twice, then
// prints into a string of that length. The + 1 covers the terminator slot that std::string already
// has; a formatting error gives an empty string.
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(static_cast<size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

bool EndsWithNoCase(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
        return (a >= 'a' && a <= 'z' ? a - 32 : a) == (b >= 'a' && b <= 'z' ? b - 32 : b);
    });
}

}  // namespace

bool VideoSegmentFile::IsUnicodeName(std::string_view path)
{
    return EndsWithNoCase(path, ".SU7") || EndsWithNoCase(path, ".SU8") || EndsWithNoCase(path, ".SMU");
}

// The folder is joined as given, so it must end in its separator. Versions 7 and 8 share ".Sm7"
// for 8-bit files; the number in the header line then tells them apart.
std::string VideoSegmentFile::FileNameFor(const std::string& name, const std::string& folder, bool unicode, int version)
{
    const char* extension = nullptr;
    if (version < 7)
        extension = unicode ? ".Smu" : ".Smm";
    else if (version == 7)
        extension = unicode ? ".Su7" : ".Sm7";
    else
        extension = unicode ? ".Su8" : ".Sm7";
    return folder + name + extension;
}

void VideoSegmentFile::Clear() { mSegments.clear(); }

// Keeps the highest number in two places. A first record numbered 5 moves the movie's range from
// 30000..-1 to 5..5; records put straight into GetSegments() skip this.
void VideoSegmentFile::AppendSegment(const VideoSegment& record)
{
    mSegments.push_back(record);
    mHighestSegment = std::max(mHighestSegment, record.segment);
    mMovie.lowestSegment = std::min(mMovie.lowestSegment, record.segment);
    mMovie.highestSegment = std::max(mMovie.highestSegment, record.segment);
}

// Line ends are skipped in front of a line, so CR LF counts once and blank lines vanish. At 1023
// bytes the line is cut, and the rest comes back as the next line.
bool VideoSegmentFile::ReadByteLine(std::string& bytes)
{
    bytes.clear();
    int c = mStream.GetChar();
    while (c == '\r' || c == '\n')
        c = mStream.GetChar();
    if (c < 0)
        return false;
    while (c >= 0 && c != '\r' && c != '\n') {
        bytes.push_back(static_cast<char>(c));
        if (bytes.size() == static_cast<size_t>(kMaxLine))
            break;
        c = mStream.GetChar();
    }
    return true;
}

// Unlike ReadByteLine, gives a blank line as an empty one, which callers must handle. readAny
// separates that from the end of the file and lets a last line without a line end through.
bool VideoSegmentFile::ReadUnitLine(std::u16string& units)
{
    units.clear();
    bool readAny = false;
    while (units.size() < static_cast<size_t>(kMaxLine)) {
        const char16_t unit = mStream.GetUnicodeChar();
        if (unit == kEndOfFileUnit)
            break;
        readAny = true;
        if (unit == u'\n' || unit == u'\u2028' || unit == u'\u2029')
            break;
        if (unit != u'\r')
            units.push_back(unit);
    }
    return readAny;
}

bool VideoSegmentFile::ReadLine(Line& line)
{
    if (!mUnicode)
        return ReadByteLine(line.bytes);
    if (!ReadUnitLine(line.units))
        return false;
    // Both forms are kept: numbers are scanned from the bytes, but text positions are found in the
    // units, since the conversion need not give one byte per unit.
    line.bytes = UnitsToBytes(line.units.data(), line.units.size());
    return true;
}

bool VideoSegmentFile::ReadHead(bool choose)
{
    Line line;
    if (!ReadLine(line))
        return false;
    FieldScanner header(line.bytes);
    std::string_view word;
    int32_t version = 0;
    if (!header.Word(word) || !header.Int(version))
        return false;
    // Set before the media lines are read, because their layout depends on it. The word in front
    // of the number is not compared with anything.
    mVersion = version;

    if (!ReadLine(line) || line.bytes.empty())
        return false;
    const int type = MediaTypeOf(line.bytes[0]);
    if (type < 0)
        return false;
    // "IV" gives types 1 and 2; "V" alone gives 2 for both.
    const int second = line.bytes.size() > 1 ? MediaTypeOf(line.bytes[1]) : -1;
    mMediaType = type;
    mSecondMediaType = second < 0 ? type : second;
    return ReadMediaLines(choose);
}

// Below version 4 the first line holding a name and three numbers is the movie line, and lines
// before it are passed over. From 4 on, a line without ':' is the movie line and ends the search,
// while ':' lines form a block in which each W or A line replaces the one before, up to the E
// line. Running out of lines fails.
bool VideoSegmentFile::ReadMediaLines(bool choose)
{
    // A chosen line must fit the movie name and give a frame rate that frame times can divide by.
    auto take = [&](std::string_view name, int32_t width, int32_t height, int32_t rate) {
        if (!choose)
            return true;
        if (name.size() > kMaxMovieName || rate <= 0)
            return false;
        mMovieName.assign(name);
        // Starting afresh also puts the segment range back to 30000 and -1 before Open appends
        // records.
        mMovie = VideoMovieInfo{};
        mMovie.name = mMovieName;
        mMovie.width = width;
        mMovie.height = height;
        mMovie.rate = rate;
        return true;
    };

    Line line;
    while (ReadLine(line)) {
        std::string_view name;
        int32_t width = 0;
        int32_t height = 0;
        int32_t rate = 0;
        if (mVersion < 4) {
            FieldScanner scanner(line.bytes);
            if (line.bytes.size() >= 4 && scanner.Word(name) && scanner.Int(width) && scanner.Int(height) &&
                scanner.Int(rate))
                return take(name, width, height, rate);
            continue;
        }
        if (line.bytes.empty() || line.bytes[0] != ':') {
            FieldScanner scanner(line.bytes);
            if (scanner.Word(name) && scanner.Int(width) && scanner.Int(height))
                scanner.Int(rate);
            return take(name, width, height, rate);
        }
        FieldScanner scanner(std::string_view(line.bytes).substr(1));
        scanner.SkipSpace();
        char kind = 0;
        if (!scanner.Char(kind))
            continue;
        if (kind == 'E')
            return true;
        if (kind != 'W' && kind != 'A')
            continue;
        // A number that does not parse stays 0, as do those after it, so ": A Film.mov 320 240"
        // has rate 0 and take refuses it when choosing.
        if (scanner.Word(name) && scanner.Int(width) && scanner.Int(height))
            scanner.Int(rate);
        if (!take(name, width, height, rate))
            return false;
    }
    return false;
}

void VideoSegmentFile::TakeText(const Line& line, UnicodeString& text) const
{
    text.Empty();
    if (mVersion >= 7) {
        if (mUnicode) {
            // The first mark counts, so later ones belong to the text; a line without a mark has
            // no text.
            const size_t mark = line.units.find(kTextMarkUnit);
            if (mark != std::u16string::npos)
                text.AssignCopy(line.units.data() + mark + 1, static_cast<uint32_t>(line.units.size() - mark - 1));
            return;
        }
        const size_t mark = line.bytes.find(kTextMark);
        if (mark != std::string::npos)
            text = BytesToUnits(std::string_view(line.bytes).substr(mark + 1));
        return;
    }
    if (mUnicode) {
        if (line.units.size() > kVersion6TextColumn)
            text.AssignCopy(line.units.data() + kVersion6TextColumn,
                            static_cast<uint32_t>(line.units.size() - kVersion6TextColumn));
        return;
    }
    if (line.bytes.size() > kVersion6TextColumn)
        text = BytesToUnits(std::string_view(line.bytes).substr(kVersion6TextColumn));
}

bool VideoSegmentFile::Open(const std::string& path, bool unicode, bool headerOnly)
{
    mPath = path;
    mMovieName.clear();
    mUnicode = unicode;
    if (mStream.Open(path.c_str(), 0) != 0)
        return false;
    const StreamCloser closer(mStream);
    if (!ReadHead(true))
        return false;
    if (headerOnly)
        return true;

    // Reached for a full read; a head-only open leaves the segment list as it was.
    Clear();
    mHighestSegment = -1;
    // Shared by all lines: a number missing from a line keeps the value it had from the line
    // before.
    VideoSegment record;
    int32_t reserved[3] = {0, 0, 0};
    Line line;
    while (ReadLine(line)) {
        if (line.bytes.empty() || (line.bytes[0] != '-' && (line.bytes[0] < '0' || line.bytes[0] > '9')))
            continue;
        if (mVersion >= 7) {
            ScanNumbers(line.bytes, {&record.segment, &record.startFrame, &record.endFrame, &record.kind,
                                     &record.auxValue, &record.stillFrame, &reserved[0], &reserved[1], &reserved[2]});
        } else {
            ScanNumbers(std::string_view(line.bytes).substr(0, kVersion6NumberColumns),
                        {&record.segment, &record.startFrame, &record.endFrame, &record.kind});
            record.stillFrame = record.startFrame;
            record.auxValue = 0;
        }
        if (record.segment < 0)
            break;
        TakeText(line, record.text);
        AppendSegment(record);
    }
    return true;
}

// Reads from disk instead of mSegments, so changes not yet saved are not seen. ReadHead(false)
// leaves the movie alone but still sets the version and media types. The text is emptied first, so
// a miss leaves it empty.
bool VideoSegmentFile::FindSegmentText(int32_t segment, UnicodeString& text)
{
    text.Empty();
    if (mStream.Open(mPath.c_str(), 0) != 0)
        return false;
    const StreamCloser closer(mStream);
    if (!ReadHead(false))
        return false;
    Line line;
    while (ReadLine(line)) {
        if (line.bytes.empty() || (line.bytes[0] != '-' && (line.bytes[0] < '0' || line.bytes[0] > '9')))
            continue;
        int32_t number = 0;
        if (!FieldScanner(line.bytes).Int(number))
            continue;
        if (number < 0)
            return false;
        if (number == segment) {
            TakeText(line, text);
            return true;
        }
    }
    return false;
}

// With segments 4, 5 and 6 starting at 100, 100 and 250, asking for 5 gives 4 and asking for 6
// gives 6. The second search cannot fail, as it meets the found record at the latest.
int32_t VideoSegmentFile::FirstSegmentWithSameStart(int32_t segment) const
{
    const auto found = std::find_if(mSegments.begin(), mSegments.end(),
                                    [&](const VideoSegment& record) { return record.segment == segment; });
    if (found == mSegments.end())
        return -1;
    const auto first = std::find_if(mSegments.begin(), mSegments.end(),
                                    [&](const VideoSegment& record) { return record.startFrame == found->startFrame; });
    return first->segment;
}

void VideoSegmentFile::WriteLine(const std::string& bytes, const UnicodeString* text)
{
    if (!mUnicode) {
        std::string line = bytes;
        if (text && !text->IsEmpty())
            line += UnitsToBytes(text->GetData(), text->GetLength());
        mStream.PutLine(line.c_str());
        return;
    }
    UnicodeString line = BytesToUnits(bytes);
    if (text)
        line.Append(*text);
    for (uint32_t i = 0; i < line.GetLength(); ++i)
        mStream.PutUnicodeChar(line.GetAt(i));
    mStream.PutUnicodeChar(u'\r');
    mStream.PutUnicodeChar(u'\n');
}

bool VideoSegmentFile::Save(const std::string& name, const std::string& folder, bool unicode, int version)
{
    mUnicode = unicode;
    mVersion = version < 7 ? 6 : version;
    const std::string path = FileNameFor(name, folder, unicode, mVersion);
    if (!folder.empty() && !IsDirectory(folder))
        EnsureDirectory(folder);
    if (mStream.Create(path.c_str()) != 0) {
        MessageBox(nullptr,
                   "There was an Error while attempting to save the File\nCheck to make sure all of the Video "
                   "Segment files are NOT WRITE PROTECTED",
                   "ERROR", MB_OK);
        return false;
    }
    const StreamCloser closer(mStream);
    if (mUnicode)
        mStream.PutUnicodeChar(u'\uFEFF');
    WriteLine(Format("VideoFile %d", mVersion), nullptr);

    // The type letter comes from the records, not from mMediaType: one segment of kind 2 makes the
    // whole title "V".
    const bool video =
        std::any_of(mSegments.begin(), mSegments.end(), [](const VideoSegment& record) { return record.kind == 2; });
    WriteLine(video ? "V" : "I", nullptr);
    const VideoMovieInfo& movie = mMovie;
    if (video) {
        WriteLine(Format(": A %-29s %-5d %-5d %-5d", movie.name.c_str(), movie.width, movie.height, movie.rate),
                  nullptr);
    } else {
        // Cuts at the first dot: "Unit.mov" in version 7 gives "Unit.Avi" on the W line and
        // "Unit.applejpeg" on the M line, which ReadMediaLines passes over. A name without a dot
        // stays whole. mMovie itself is unchanged.
        const std::string cut = movie.name.substr(0, movie.name.find('.'));
        const std::string shown = cut + (mVersion == 8 ? ".Mov" : ".Avi");
        const std::string other = cut + ".applejpeg";
        WriteLine(Format(": W %-29s %-5d %-5d %-5d", shown.c_str(), movie.width, movie.height, movie.rate), nullptr);
        WriteLine(Format(": M %-29s %-5d %-5d %-5d", other.c_str(), movie.width, movie.height, movie.rate), nullptr);
    }
    // Ends the media block. Without it the first segment line, having no ':', would be taken for
    // the movie line.
    WriteLine(": E", nullptr);

    for (const VideoSegment& record : mSegments) {
        if (mVersion >= 7) {
            const std::string numbers =
                Format("%-6d %-6d %-6d %-6d %-6d %-6d %-6d %-6d %-6d ", record.segment, record.startFrame,
                       record.endFrame, record.kind, record.auxValue, record.stillFrame, -1, -1, -1);
            if (mUnicode) {
                UnicodeString tail;
                tail.AppendChar(kTextMarkUnit);
                tail.Append(record.text);
                WriteLine(numbers, &tail);
            } else {
                WriteLine(numbers + kTextMark, &record.text);
            }
            continue;
        }
        // The widths are part of the format: a number too wide for its field would push the text
        // past the column where TakeText looks.
        WriteLine(Format("%-9d %-9d %-9d %-4d", record.segment, record.startFrame, record.endFrame, record.kind),
                  &record.text);
    }
    WriteLine(Format("%-33d", kEndOfSegments), nullptr);
    return true;
}
