/*
 * Writes and reads word and note lists as line-based UTF-16 text. Write puts out the header and
 * then the items under one shared success flag. ReadHeader and ReadItems wrap the opened file in a
 * Reader, and ReadHeaderFrom has to run before ReadItem, because the version it stores decides how
 * a note is laid out. Fields are known by line position alone, so the line order in Write,
 * ReadHeaderFrom and ReadItem must change together. Narrow and Widen move text between 8-bit
 * strings and UTF-16, through the converter or, without one, unit by unit.
 */
#include "learner/ListFile.h"

#include "foundation/BufferedFile.h"
#include "foundation/CodeConverter.h"
#include "foundation/FileHelpers.h"
#include "foundation/UnicodeString.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/winconst.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Code page 1252 without the euro sign.
constexpr int kCodePage1252 = 5;
constexpr int kWrittenVersion = 3;
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kCR = 0x000D;
constexpr char16_t kLF = 0x000A;

// A decimal number as the run-time library reads one: blanks, a sign, digits up to the first
// non-digit; no digit gives 0. Kept within 64 bits.
int64_t ParseNumber(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    // The cap is applied at each digit, so a long digit string cannot overflow: 99999999999 stops
    // at 2147483648. The cap lies one above the int32 maximum so that -2147483648 still reads
    // exactly.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (*p - '0'), std::numeric_limits<int32_t>::max() + int64_t{1});
    return negative ? -value : value;
}

// Brings a parsed number into int32 range; 2147483648, where ParseNumber stops, becomes
// 2147483647.
int32_t ToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Lines of UTF-16 units from a buffered file, with one unit of look-ahead and a count of the units
// still in the file.
class ListFile::Reader {
public:
    Reader(BufferedFile& file, int64_t units) : mFile(file), mLeft(units) {}

    // The next unit; false at the end of the file.
    bool Next(char16_t& unit)
    {
        if (mHasPending) {
            mHasPending = false;
            unit = mPending;
            return true;
        }
        if (mFile.ReadUnicodeChar(unit) != 0)
            return false;
        // Counted when the unit leaves the file. A unit put back by ReadLine has been counted
        // already, so handing it out again must not lower mLeft.
        --mLeft;
        return true;
    }

    // A line up to CR (and the LF after it), U+2028, U+2029 or the end; lone LFs are dropped and
    // at most `longest` units kept. False when the file ended before any unit.
    bool ReadLine(UnicodeString& line, std::size_t longest = kLongestLine)
    {
        line.Empty();
        char16_t unit = 0;
        bool any = false;
        while (Next(unit)) {
            any = true;
            if (unit == kCR) {
                char16_t after = 0;
                // A unit after CR that is not LF belongs to the next line, so it is put back for
                // the following Next. When the file ends right after the CR, the line is still
                // complete.
                if (Next(after) && after != kLF) {
                    mPending = after;
                    mHasPending = true;
                }
                return true;
            }
            if (unit == kLineSeparator || unit == kParagraphSeparator)
                return true;
            if (unit == kLF)
                continue;
            // Units beyond the limit are read and dropped, so an overlong line still ends at its
            // own line end and the next call starts at the right place.
            if (line.GetLength() < longest)
                line.AppendChar(unit);
        }
        // A last line without a line end counts as a line, even if it held nothing but dropped
        // LFs.
        return any;
    }

    // Exactly `count` units as they are.
    bool ReadUnits(int64_t count, UnicodeString& text)
    {
        text.Empty();
        char16_t unit = 0;
        // Goes through Next, so a unit put back by ReadLine comes first. CR and LF are kept as
        // text here.
        for (int64_t i = 0; i < count; ++i) {
            if (!Next(unit))
                return false;
            text.AppendChar(unit);
        }
        return true;
    }

    // With 10 units left, a look-ahead that is put back lowers mLeft to 9; the pending unit brings
    // the answer back to 10.
    int64_t UnitsLeft() const { return mLeft + (mHasPending ? 1 : 0); }

private:
    BufferedFile& mFile;
    int64_t mLeft;
    char16_t mPending = 0;
    bool mHasPending = false;
};

ListFile::ListFile()
{
    CodeConverter* converter = nullptr;
    // If no converter can be made, mConverter stays null and Narrow and Widen use their plain
    // loops.
    if (CreateCodeConverter(kCodePage1252, converter))
        mConverter.reset(converter);
}

ListFile::~ListFile() = default;

// The size must be at least 1, as size - 1 is the room for characters: 36 keeps 35. Without a
// converter only the low byte of a unit survives, so U+0141 becomes 0x41.
std::string ListFile::Narrow(const UnicodeString& line, std::size_t size) const
{
    std::string text;
    if (!mConverter) {
        for (uint32_t i = 0; i < line.GetLength() && text.size() + 1 < size; ++i)
            text.push_back(static_cast<char>(line.GetAt(i) & 0xFF));
        return text;
    }
    std::vector<char> bytes(size, 0);
    const uint32_t written =
        mConverter->UnicodeToBytes(line.GetData(), line.GetLength(), bytes.data(), static_cast<uint32_t>(size - 1));
    // The cap keeps the string within the buffer whatever count the converter returns.
    return std::string(bytes.data(), std::min<std::size_t>(written, size - 1));
}

UnicodeString ListFile::Widen(std::string_view text) const
{
    UnicodeString out;
    if (!mConverter) {
        // The cast prevents sign extension where char is signed: byte 0xE9 becomes U+00E9 and not
        // U+FFE9.
        for (char c : text)
            out.AppendChar(static_cast<uint8_t>(c));
        return out;
    }
    mConverter->BytesToUnicode(text.data(), static_cast<uint32_t>(text.size()), out);
    return out;
}

bool ListFile::Write(ListFileItemList& items, std::string_view source, std::string_view firstLanguage,
                     std::string_view secondLanguage, std::string_view listName, const std::string& path,
                     std::string_view type)
{
    BufferedFile file;
    if (file.Create(path.c_str()) != 0)
        return false;
    // The lambdas below share this flag. After the first failure they write nothing more, so the
    // calls that follow need no checks of their own.
    bool ok = file.PutUnicodeChar(kByteOrderMark) == 0;
    auto units = [&](const UnicodeString& text) {
        for (uint32_t i = 0; ok && i < text.GetLength(); ++i)
            ok = file.PutUnicodeChar(text.GetAt(i)) == 0;
    };
    auto line = [&](const UnicodeString& text) {
        units(text);
        ok = ok && file.PutUnicodeChar(kCR) == 0 && file.PutUnicodeChar(kLF) == 0;
    };
    auto narrowLine = [&](std::string_view text) { line(Widen(text)); };
    auto number = [&](long long value) { narrowLine(std::to_string(value)); };

    narrowLine("[VERSION]");
    number(kWrittenVersion);
    narrowLine("[SOURCE]");
    narrowLine(source);
    narrowLine("[TYPE]");
    narrowLine(type);
    narrowLine(firstLanguage);
    narrowLine(secondLanguage);
    narrowLine(listName);
    number(items.GetCount());
    for (ListFileItem* item = items.Get('F'); ok && item; item = items.Get('N')) {
        item->mFourth = 0;
        number(item->mItem);
        number(item->mSegment);
        number(item->mOffset);
        number(item->mFourth);
        line(item->mFirstText);
        line(item->mWord);
        line(item->mThirdText);
        line(item->mMeaning);
        // The length goes ahead of the note so that line ends inside it survive: "ab", CR, LF,
        // "cd" is written as 6, the six units and a closing CR LF.
        number(item->mNote.GetLength());
        line(item->mNote);
        narrowLine(item->mTitleCode);
        std::string codes;
        // Codes 3, 7, -1, 9 give "3 7". With no codes a blank line is still written, which
        // ReadItem needs to stay in step.
        for (int32_t code : item->mCategories) {
            if (code < 0)
                break;
            if (!codes.empty())
                codes += ' ';
            codes += std::to_string(code);
        }
        narrowLine(codes);
    }
    // Closing comes before the test of ok, so it also happens after a failed write, and a failed
    // close makes the result false.
    const bool closed = file.Close() == 0;
    return ok && closed;
}

// The && chain takes the header lines in order and stops at the first one missing. Tag lines are
// passed over without being compared, and a byte-order mark delivered by the file goes with the
// first. Texts are stored as they are read, so after a failure some may be new while mVersion and
// mItemCount keep their earlier values.
bool ListFile::ReadHeaderFrom(Reader& reader)
{
    UnicodeString line;
    auto next = [&](std::string* text, std::size_t size) {
        if (!reader.ReadLine(line))
            return false;
        if (text)
            *text = Narrow(line, size);
        return true;
    };
    std::string version;
    std::string count;
    const bool complete = next(nullptr, 0) && next(&version, kTextSize) && next(nullptr, 0) &&
                          next(&mSource, kSourceSize) && next(nullptr, 0) && next(nullptr, 0) &&
                          next(&mFirstLanguage, kTextSize) && next(&mSecondLanguage, kTextSize) &&
                          next(&mListName, kTextSize) && next(&count, kTextSize);
    if (!complete)
        return false;
    mVersion = ToInt32(ParseNumber(version));
    mItemCount = ToInt32(ParseNumber(count));
    return true;
}

// kIncomplete stands both for a file that ends between items and for an item cut off in the
// middle; ReadItems then compares the number of complete items with the header's count.
ListFile::ItemResult ListFile::ReadItem(Reader& reader, ListFileItem& item)
{
    UnicodeString line;
    auto number = [&](int32_t& value) {
        if (!reader.ReadLine(line))
            return false;
        value = ToInt32(ParseNumber(Narrow(line, kTextSize)));
        return true;
    };
    auto text = [&](UnicodeString& value) { return reader.ReadLine(value); };
    if (!number(item.mItem) || !number(item.mSegment) || !number(item.mOffset) || !number(item.mFourth) ||
        !text(item.mFirstText) || !text(item.mWord) || !text(item.mThirdText) || !text(item.mMeaning))
        return ItemResult::kIncomplete;
    if (mVersion == 2) {
        // The whole note is on one line here, so the usual limit of 1023 units is lifted.
        if (!reader.ReadLine(item.mNote, std::numeric_limits<std::size_t>::max()))
            return ItemResult::kIncomplete;
    } else {
        if (!reader.ReadLine(line))
            return ItemResult::kIncomplete;
        const int64_t length = ParseNumber(Narrow(line, kTextSize));
        // Tested before reading, so a length of 5000 with 200 units left is refused at once.
        if (length < 0 || length > reader.UnitsLeft())
            return ItemResult::kBadNoteLength;
        // ReadUnits stops right behind the note. The ReadLine after it takes the closing CR LF;
        // without it the title code would read as a blank line.
        if (!reader.ReadUnits(length, item.mNote) || !reader.ReadLine(line))
            return ItemResult::kIncomplete;
    }
    if (!reader.ReadLine(line))
        return ItemResult::kIncomplete;
    item.mTitleCode = Narrow(line, kLongestTitleCode + 1);
    // The category codes are read and not used.
    if (!reader.ReadLine(line))
        return ItemResult::kIncomplete;
    return ItemResult::kComplete;
}

// Leaves mReadError alone, so GetReadError speaks of the last ReadItems call.
bool ListFile::ReadHeader(const std::string& path)
{
    mPath = path;
    BufferedFile file;
    if (file.Open(path.c_str(), 0) != 0)
        return false;
    // A unit is two bytes, so a file of 200 bytes starts the count at 100.
    Reader reader(file, platform::FileSize(platform::ResolvePath(path)) / 2);
    return ReadHeaderFrom(reader);
}

bool ListFile::ReadItems(const std::string& path, ListFileItemList& items)
{
    mPath = path;
    mReadError = ReadError::kNone;
    if (!FileExists(path)) {
        char text[1100];
        std::snprintf(text, sizeof text, "%s \nWas Not Found", path.c_str());
        AfxMessageBox(text, MB_OK);
        mReadError = ReadError::kMissingFile;
        return false;
    }
    BufferedFile file;
    if (file.Open(path.c_str(), 0) != 0) {
        mReadError = ReadError::kCannotOpen;
        return false;
    }
    Reader reader(file, platform::FileSize(platform::ResolvePath(path)) / 2);
    if (!ReadHeaderFrom(reader)) {
        mReadError = ReadError::kIncompleteHeader;
        return false;
    }
    int read = 0;
    // Runs to the end of the file and not to the count: with a count of 5, seven items are all
    // appended, while four end in kShortFile.
    for (;;) {
        // The item is owned here until it is complete, so a partly read one is freed when the loop
        // is left.
        auto item = std::make_unique<ListFileItem>();
        const ItemResult result = ReadItem(reader, *item);
        if (result == ItemResult::kBadNoteLength) {
            mReadError = ReadError::kBadNoteLength;
            return false;
        }
        if (result == ItemResult::kIncomplete)
            break;
        items.Append(item.release());
        ++read;
    }
    if (read < mItemCount) {
        mReadError = ReadError::kShortFile;
        return false;
    }
    return true;
}
