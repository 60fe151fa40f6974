/*
 * Turns a UTF-16 file into lines, using the stream's own eof and fail bits as the reader's only
 * end state. The constructor opens the file and consumes the mark, which fixes the byte order for
 * later reads. ReadNextLine filters what ReadLine returns, and ReadLine builds its text from
 * ReadUnit plus one unit of look-ahead kept between calls.
 */
#include "QVData/UnicodeTextReader.h"

#include "foundation/UnicodeCharDatabase.h"
#include "foundation/WideStringHelpers.h"
#include "platform/fs/Paths.h"

UnicodeTextReader::UnicodeTextReader(const std::string& path)
{
    const std::string real = platform::ResolvePath(path);
    if (!real.empty())
        mStream.open(real, std::ios::in | std::ios::binary);
    // An empty resolved path skips the open and leaves the stream without an error bit, so the
    // failure is set here for HasEnded to see.
    if (!mStream.is_open())
        mStream.setstate(std::ios::failbit);
    CheckByteOrderMark();
}

void UnicodeTextReader::CheckByteOrderMark()
{
    // This read uses the default low-byte-first order: bytes FF FE give 0xFEFF, bytes FE FF give
    // 0xFFFE.
    const char16_t mark = ReadUnit();
    if (HasEnded())
        return;
    if (mark == 0xFEFF) {
        mLittleEndian = 1;
        return;
    }
    if (mark == 0xFFFE) {
        mLittleEndian = 0;
        return;
    }
    mStream.setstate(std::ios::failbit);
}

char16_t UnicodeTextReader::ReadUnit()
{
    char bytes[2] = {0, 0};
    mStream.read(bytes, 2);
    if (HasEnded())
        return kNoUnit;
    const auto first = static_cast<uint8_t>(bytes[0]);
    const auto second = static_cast<uint8_t>(bytes[1]);
    if (mLittleEndian)
        return static_cast<char16_t>(first | (second << 8));
    return static_cast<char16_t>((first << 8) | second);
}

void UnicodeTextReader::ReadLine(std::u16string& text)
{
    text.clear();
    if (HasEnded())
        return;
    for (;;) {
        char16_t unit = mPushedBack;
        mPushedBack = kNoUnit;
        if (unit == kNoUnit) {
            unit = ReadUnit();
            // A last line without a break ends here and keeps the text read so far.
            if (HasEnded())
                return;
        }
        if (!UnicodeCharDatabase::IsLineBreak(unit)) {
            text.push_back(unit);
            continue;
        }
        // CR LF counts as one break, so the unit after a CR must be looked at. In "a", CR, "b" the
        // "b" is held back and starts the next line; a CR at the very end still closes its line.
        if (unit == u'\r') {
            const char16_t next = ReadUnit();
            if (!HasEnded() && next != u'\n')
                mPushedBack = next;
        }
        return;
    }
}

void UnicodeTextReader::ReadNextLine(std::u16string& text)
{
    // The text is tested before the end state, so a last line without a break is still returned. "
    // x // y" gives "x", and a line holding only a comment is skipped.
    do {
        ReadLine(text);
        const std::size_t comment = text.find(u"//");
        if (comment != std::u16string::npos)
            text.erase(comment);
        text = TrimWideString(text);
        if (!text.empty())
            return;
    } while (!HasEnded());
}
