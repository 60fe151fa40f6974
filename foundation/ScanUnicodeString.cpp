/*
 * Walks a narrow format and a UTF-16 input side by side and stores the converted fields through
 * typed pointers. Each call makes one Scanner, whose read position, next destination and count of
 * stored fields only move forward. Numbers are gathered in one step and stored in another, so a
 * suppressed one is read without using up a destination. The first mismatch, missing destination
 * or wrong destination type ends the scan, and what was stored by then stays stored.
 */
#include "foundation/ScanUnicodeString.h"

#include "foundation/UnicodeCharDatabase.h"

#include <cctype>

namespace scanunicode {

namespace {

// Serves a single scan: it points into the caller's input and destination list without copying
// either, so both must outlive it.
class Scanner {
public:
    // A null input is scanned as an empty text.
    Scanner(const char16_t* input, std::initializer_list<Destination> destinations)
        : mInput(input ? input : u""), mNext(destinations.begin()), mEnd(destinations.end())
    {
    }

    int Run(const char* format);

private:
    bool AtEnd() const { return mInput[mRead] == 0; }
    char16_t Peek() const { return mInput[mRead]; }
    void SkipWhitespace()
    {
        while (!AtEnd() && UnicodeCharDatabase::IsWhitespace(Peek()))
            ++mRead;
    }
    // The next destination when it has type T; null when none is left or it has another type.
    template <typename T>
    T* Take()
    {
        if (mNext == mEnd)
            return nullptr;
        // The destination is used up even when its type is wrong; the callers then end the scan,
        // so no later field can land in the wrong place.
        T* const* p = std::get_if<T*>(mNext);
        ++mNext;
        return p ? *p : nullptr;
    }
    bool ReadNumber(int base, int width, uint32_t& value);
    bool StoreInteger(char size, uint32_t value);

    const char16_t* mInput;
    const Destination* mNext;
    const Destination* mEnd;
    unsigned mRead = 0;
    int mStored = 0;
    // Set once a conversion finds input, stored or not, so that running out of input later answers
    // 0 and not -1: "%*d %d" on "5" gives 0.
    bool mConverted = false;
};

int DigitValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'z')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'Z')
        return unit - u'A' + 10;
    // Above every base in use, so any other unit ends the digit loop.
    return 99;
}

// Reads a signed number (base 0: by prefix) within width units (0: no limit). False when no digit
// was read.
bool Scanner::ReadNumber(int base, int width, uint32_t& value)
{
    // -1 means no limit: only a positive count is lowered, so it never reaches 0.
    int left = width > 0 ? width : -1;
    auto canRead = [&] { return left != 0 && !AtEnd(); };
    auto take = [&] {
        ++mRead;
        if (left > 0)
            --left;
    };
    bool negative = false;
    // The sign counts against the width: width 3 on "-125" reads -12.
    if (canRead() && (Peek() == u'-' || Peek() == u'+')) {
        negative = Peek() == u'-';
        take();
    }
    bool digits = false;
    // The leading 0 is a digit in its own right, so "0" alone, or "0x" with nothing after it,
    // reads as 0. With base 0, "0x1F" gives 31, "017" gives 15, and "08" gives 0 and stops before
    // the 8.
    if ((base == 0 || base == 16) && canRead() && Peek() == u'0') {
        take();
        digits = true;
        if (canRead() && (Peek() == u'x' || Peek() == u'X')) {
            take();
            base = 16;
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0)
        base = 10;
    uint32_t v = 0;
    while (canRead() && DigitValue(Peek()) < base) {
        v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(Peek()));  // wraps past 32 bits
        take();
        digits = true;
    }
    // Negated modulo 2^32: "-1" becomes 0xFFFFFFFF, which StoreInteger writes to an int32_t as -1.
    value = negative ? 0u - v : v;
    return digits;
}

// The signed type is tested without moving mNext, so that Take can still try the unsigned type on
// the same destination. With "h" only the low 16 bits are kept: 65537 stores 1.
bool Scanner::StoreInteger(char size, uint32_t value)
{
    if (size == 'h') {
        if (mNext == mEnd)
            return false;
        if (int16_t* const* p = std::get_if<int16_t*>(mNext)) {
            ++mNext;
            **p = static_cast<int16_t>(value);
            return true;
        }
        uint16_t* d = Take<uint16_t>();
        if (!d)
            return false;
        *d = static_cast<uint16_t>(value);
        return true;
    }
    if (mNext == mEnd)
        return false;
    if (int32_t* const* p = std::get_if<int32_t*>(mNext)) {
        ++mNext;
        **p = static_cast<int32_t>(value);
        return true;
    }
    uint32_t* d = Take<uint32_t>();
    if (!d)
        return false;
    *d = value;
    return true;
}

int Scanner::Run(const char* format)
{
    const int kEndOfInput = -1;
    auto endResult = [&] { return mConverted || mStored ? mStored : kEndOfInput; };
    for (const char* f = format ? format : ""; *f;) {
        // std::isspace needs a value in the unsigned char range; a negative char would be
        // undefined behaviour.
        const unsigned char fc = static_cast<unsigned char>(*f);
        if (std::isspace(fc)) {
            while (*f && std::isspace(static_cast<unsigned char>(*f)))
                ++f;
            // One run of whitespace in the format matches any amount in the input, including none.
            SkipWhitespace();
            continue;
        }
        if (fc != '%') {
            if (AtEnd())
                return endResult();
            // The format byte is compared with the unit by value, so a literal can match units up
            // to U+00FF only.
            if (Peek() != fc)
                return mStored;
            ++mRead;
            ++f;
            continue;
        }
        ++f;
        const bool suppress = *f == '*';
        if (suppress)
            ++f;
        int width = 0;
        while (*f >= '0' && *f <= '9')
            width = width * 10 + (*f++ - '0');
        char size = 0;
        if (*f == 'h' || *f == 'l' || *f == 'L')
            size = *f++;
        // When the format ends inside a conversion, f stays on the terminator and the 0 goes to
        // the default case, which ends the scan.
        const char conversion = *f ? *f++ : 0;
        switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'p': {
            SkipWhitespace();
            if (AtEnd())
                return endResult();
            const int base = conversion == 'i'                                               ? 0
                             : conversion == 'o'                                             ? 8
                             : (conversion == 'x' || conversion == 'X' || conversion == 'p') ? 16
                                                                                             : 10;
            uint32_t value = 0;
            mConverted = true;
            if (!ReadNumber(base, width, value))
                return mStored;
            if (suppress)
                break;
            // "p" stores 32 bits whatever size letter was given.
            if (!StoreInteger(conversion == 'p' ? 'l' : size, value))
                return mStored;
            ++mStored;
            break;
        }
        case 'c': {
            if (size)
                return mStored;
            if (AtEnd())
                return endResult();
            mConverted = true;
            // Unlike "s", this skips no whitespace and writes no terminator. If the input ends
            // early, fewer than `count` units are written and the field still counts.
            const int count = width > 0 ? width : 1;
            char16_t* out = suppress ? nullptr : Take<char16_t>();
            if (!suppress && !out)
                return mStored;
            for (int i = 0; i < count && !AtEnd(); ++i) {
                if (out)
                    out[i] = Peek();
                ++mRead;
            }
            if (!suppress)
                ++mStored;
            break;
        }
        case '[':
            // The set is read from the format but does not limit the units.
            if (*f == '^')
                ++f;
            // A "]" in first place belongs to the set: in "[]a]" the set ends at the second one.
            if (*f == ']')
                ++f;
            while (*f && *f != ']')
                ++f;
            if (*f == ']')
                ++f;
            [[fallthrough]];
        case 's': {
            // The width is the only bound on what is written to the destination, so a conversion
            // without one stops before anything is stored.
            if (size || width <= 0)
                return mStored;
            SkipWhitespace();
            if (AtEnd())
                return endResult();
            mConverted = true;
            char16_t* out = suppress ? nullptr : Take<char16_t>();
            if (!suppress && !out)
                return mStored;
            int n = 0;
            while (n < width && !AtEnd() && !UnicodeCharDatabase::IsWhitespace(Peek())) {
                if (out)
                    out[n] = Peek();
                ++n;
                ++mRead;
            }
            if (out)
                out[n] = 0;
            if (!suppress)
                ++mStored;
            break;
        }
        case 'n': {
            if (suppress)
                break;
            if (size == 'h') {
                if (!StoreInteger('h', mRead))
                    return mStored;
                break;
            }
            // The units read so far are stored without raising mStored, so this field is missing
            // from the result.
            int32_t* out = Take<int32_t>();
            if (!out)
                return mStored;
            *out = static_cast<int32_t>(mRead);
            break;
        }
        // Whitespace before the percent sign is skipped, which an ordinary literal does not do.
        case '%':
            SkipWhitespace();
            if (AtEnd())
                return endResult();
            if (Peek() != u'%')
                return mStored;
            ++mRead;
            break;
        default: return mStored;
        }
    }
    return mStored;
}

}  // namespace

int Scan(const char16_t* input, const char* format, std::initializer_list<Destination> destinations)
{
    // The scanner is gone before the call returns, while the array behind the destination list
    // still exists.
    Scanner scanner(input, destinations);
    return scanner.Run(format);
}

}  // namespace scanunicode
