/*
 * Checks the small helpers for paths and files, dates, UTF conversion, wide strings and scanning
 * of UTF-16 text. The date tests replace the time source or the clock, which the whole process
 * shares, and have to put it back before they end. The conversion tests go through buffers with
 * one spare element, because the converters write a terminator behind their output. The scanning
 * tests rely on the returned field count to tell a match, a mismatch and input that has run out
 * apart.
 */
#include "foundation/DateHelpers.h"
#include "foundation/FileHelpers.h"
#include "foundation/ScanUnicodeString.h"
#include "foundation/UtfConversion.h"
#include "foundation/WideStringHelpers.h"

#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/time/WallClock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Takes the year and month as people write them, while tm counts years from 1900 and months from
// 0: March 2002 becomes 102 and 2.
std::time_t LocalTime(int year, int month, int day, int hour = 10)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // A negative value lets mktime work out whether daylight saving time applies, so the hour
    // stays the one asked for.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Holds the date helpers at one moment for as long as the object lives. It needs a name in the
// test, since an unnamed temporary would be gone at the end of its statement. The destructor
// clears the source again, so later tests do not inherit the date.
class FixedNow {
public:
    explicit FixedNow(std::time_t when)
    {
        datehelpers::SetNowSource([when] { return when; });
    }
    ~FixedNow() { datehelpers::SetNowSource({}); }
};

// Converts the bytes, hands the status back through result and returns the text without its
// terminator.
std::u16string Utf16Of(const std::vector<unsigned char>& bytes, int& result, Utf8Reading reading = Utf8Reading::Lenient)
{
    std::vector<char16_t> out(bytes.size() * 2 + 2);
    int32_t outBytes = -1;
    // The limit leaves out the last unit, because the terminator may be written at the limit
    // itself.
    result = ConvertUtf8ToUtf16(bytes.data(), bytes.data() + bytes.size(), out.data(), out.data() + out.size() - 1,
                                outBytes, reading);
    // The converter reports bytes and not units: a surrogate pair gives 4, so its terminator is at
    // index 2.
    EXPECT_EQ(out[outBytes / 2], 0);
    return std::u16string(out.data(), static_cast<size_t>(outBytes / 2));
}

}  // namespace

TEST(FileHelpers, AddBackslash)
{
    struct Case {
        std::string in, out;
    };
    // An empty path stays empty, as a separator would turn it into the root. A trailing slash
    // counts as a separator too, so nothing is added to it.
    for (const Case& c : {Case{"", ""}, Case{"C:\\a\\", "C:\\a\\"}, Case{"C:\\a", "C:\\a\\"}, Case{"/tmp/", "/tmp/"}}) {
        std::string s = c.in;
        AddBackslash(s);
        EXPECT_EQ(s, c.out);
    }
    std::string folder;
    GetProgramFolder(folder);
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

TEST(FileHelpers, FileTests)
{
    const testsupport::TempFolder temp;
    const std::string folder = temp.Path();
    const std::string file = folder + "/Data.TXT";
    std::ofstream(file) << "x";
    // The lookup accepts a backslash as separator and ignores case, so this finds Data.TXT.
    EXPECT_TRUE(FileExists(folder + "\\data.txt"));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_TRUE(IsDirectory(folder));
    EXPECT_FALSE(FileExists(folder + "/none"));
    EXPECT_TRUE(EnsureDirectory(folder + "/Sub"));
    EXPECT_TRUE(EnsureDirectory(folder + "/sub"));
    // Only the last folder of a path is made; with its parent missing the call fails.
    EXPECT_FALSE(EnsureDirectory(folder + "/a/b"));
    EXPECT_EQ(GetFileModifiedYear(folder + "/none"), 0);
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    EXPECT_EQ(GetFileModifiedYear(file), now.tm_year + 1900);
    // A read-only file is deleted all the same.
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(DeleteFileIfExists(file));
    EXPECT_FALSE(FileExists(file));
    // A file that is already gone counts as deleted.
    EXPECT_TRUE(DeleteFileIfExists(file));
}

TEST(DateHelpers, TodayInTheStoredForms)
{
    FixedNow now(LocalTime(2002, 3, 5, 14));
    DateTimeParts parts;
    EXPECT_TRUE(GetCurrentDateTime(parts));
    EXPECT_EQ(parts.year, 2002);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 5);
    EXPECT_EQ(parts.hour, 14);
    char date[16], time[16];
    EXPECT_TRUE(FormatDateTime(parts, date, sizeof date, time, sizeof time));
    EXPECT_STREQ(date, "2002-03-05");
    EXPECT_STREQ(time, "14:00:00");
    char compact[16];
    // This helper reports success as 0, unlike the two above, which return true.
    EXPECT_EQ(GetTodayCompact(compact, sizeof compact), 0);
    EXPECT_STREQ(compact, "20020305");
    char iso[16];
    FormatTodayIso(iso, sizeof iso);
    EXPECT_STREQ(iso, "2002-03-05");
    char monthYear[32];
    // The month's name comes from the callback, which is asked for id 35364 in March. Any other id
    // would show up as a question mark in the result.
    FormatMonthYear(monthYear, sizeof monthYear,
                    [](UINT id) { return id == 35364 ? std::string("March") : std::string("?"); });
    EXPECT_STREQ(monthYear, "March 2002");
}

TEST(DateHelpers, TodayFollowsTheProgramsFixedClock)
{
    // The virtual clock stands still until it is advanced, so the date cannot roll over between
    // the first two calls.
    platform::Clock::UseVirtual(true, 0);
    platform::SetFixedLocalTime(2006, 11, 5, 23, 59, 59);
    char compact[16];
    char iso[16];
    GetTodayCompact(compact, sizeof compact);
    FormatTodayIso(iso, sizeof iso);
    EXPECT_STREQ(compact, "20061105");
    EXPECT_STREQ(iso, "2006-11-05");
    platform::Clock::AdvanceVirtual(1000);  // one second later it is the next day
    GetTodayCompact(compact, sizeof compact);
    EXPECT_STREQ(compact, "20061106");
    // The clock is shared by the whole process. The checks above are EXPECTs, which carry on after
    // a failure, so these two lines are still reached.
    platform::ClearFixedLocalTime();
    platform::Clock::UseVirtual(false);
}

TEST(DateHelpers, SplitTimeText)
{
    std::string year, month, day;
    datehelpers::SplitTimeText("Fri Mar 15 10:00:00 2002", year, month, day);
    EXPECT_EQ(year + month + day, "20020315");
    // A day padded with a blank comes back with two digits, "03".
    datehelpers::SplitTimeText("Tue Dec  3 10:00:00 2002", year, month, day);
    EXPECT_EQ(year + month + day, "20021203");
    datehelpers::SplitTimeText("Tue Xyz  3 10:00:00 2002", year, month, day);
    // A month name that is not known is read as January.
    EXPECT_EQ(month, "01");
}

TEST(UtfConversion, Utf8ToUtf16)
{
    int result = -1;
    EXPECT_EQ(Utf16Of({0xF0, 0x9F, 0x98, 0x80}, result), u"\xD83D\xDE00");
    EXPECT_EQ(result, kUtfConversionOk);
    EXPECT_EQ(Utf16Of({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, result), u"a\u00E9\u20AC");
    // A sequence cut off by the end of the input is reported, and what was converted before it is
    // kept.
    EXPECT_EQ(Utf16Of({'a', 0xE2}, result), u"a");
    EXPECT_EQ(result, kUtfSourceExhausted);
    // Lenient reading takes what the lead byte says, illegal or not.
    EXPECT_EQ(Utf16Of({0xC0, 0x80}, result), std::u16string(1, u'\0'));
    // The bits are simply put together: 0xD << 12 | 0x20 << 6 gives 0xD800, a lone surrogate. The
    // five bytes of the next case give 0x200000, which is above 0x10FFFF and becomes U+FFFD.
    EXPECT_EQ(Utf16Of({0xED, 0xA0, 0x80}, result), u"\xD800");
    EXPECT_EQ(Utf16Of({0xF8, 0x88, 0x80, 0x80, 0x80}, result), u"\uFFFD");
}

TEST(UtfConversion, StrictReadingRejectsIllegalSequences)
{
    // Covers stray and missing continuation bytes, forms longer than needed, an encoded surrogate,
    // a value above 0x10FFFF and lead bytes that UTF-8 does not have.
    const std::vector<std::vector<unsigned char>> illegal = {
        {0x80},
        {0xC0, 0x80},
        {0xC1, 0xBF},
        {0xE0, 0x80, 0x80},
        {0xED, 0xA0, 0x80},
        {0xF4, 0x90, 0x80, 0x80},
        {0xF8, 0x88, 0x80, 0x80, 0x80},
        {0xC3, 0x28},
        {0xFF},
        {0xF0, 0x80, 0x80, 0x80},
    };
    for (const auto& bytes : illegal) {
        // The legal start shows that strict reading stops at the bad sequence but keeps the text
        // before it.
        std::vector<unsigned char> input = {'o', 'k'};
        input.insert(input.end(), bytes.begin(), bytes.end());
        int result = -1;
        EXPECT_EQ(Utf16Of(input, result, Utf8Reading::Strict), u"ok");
        EXPECT_EQ(result, kUtfSourceIllegal) << int(bytes[0]);
    }
    int result = -1;
    // U+FFFF is a noncharacter but properly encoded, so strict reading accepts it.
    EXPECT_EQ(Utf16Of({0xF0, 0x9F, 0x98, 0x80, 0xEF, 0xBF, 0xBF}, result, Utf8Reading::Strict), u"\xD83D\xDE00\xFFFF");
    EXPECT_EQ(result, kUtfConversionOk);
}

TEST(UtfConversion, TargetLimits)
{
    const unsigned char text[] = {'a', 'b', 0xF0, 0x9F, 0x98, 0x80};
    char16_t out[4] = {1, 1, 1, 1};
    int32_t bytes = 0;
    // Two letters leave one unit free, and a surrogate pair needs two. The pair is left out whole,
    // so the output ends after 4 bytes.
    EXPECT_EQ(ConvertUtf8ToUtf16(text, text + 6, out, out + 3, bytes), kUtfTargetExhausted);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(out[2], 0);

    const char16_t units[] = {u'a', 0xD83D, 0xDE00};
    unsigned char utf8[8];
    // The letter takes one byte and the pair four, so a limit of 4 is one short and a limit of 5
    // fits exactly. The terminator then goes into utf8[5], at the limit, so the buffer must be
    // larger than the limit says.
    EXPECT_EQ(ConvertUtf16ToUtf8(units, units + 3, utf8, utf8 + 4, bytes), kUtfTargetExhausted);
    EXPECT_EQ(bytes, 1);
    EXPECT_EQ(utf8[1], 0);
    EXPECT_EQ(ConvertUtf16ToUtf8(units, units + 3, utf8, utf8 + 5, bytes), kUtfConversionOk);
    EXPECT_EQ(bytes, 5);
    EXPECT_EQ(std::vector<unsigned char>(utf8, utf8 + 6), (std::vector<unsigned char>{'a', 0xF0, 0x9F, 0x98, 0x80, 0}));
}

TEST(UtfConversion, Utf16ToUtf8)
{
    struct Case {
        std::u16string in;
        std::vector<unsigned char> out;
    };
    // Surrogates that do not form a pair, alone or in the wrong order, are written as three bytes
    // each.
    const Case cases[] = {
        {u"\xD800", {0xED, 0xA0, 0x80}},
        {u"\xDE00\xD83D", {0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}},
        {u"A\u00E9\u20AC", {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        // Three bytes per unit is the worst case, since a pair takes four for its two units. The
        // extra byte is for the terminator.
        std::vector<unsigned char> out(c.in.size() * 3 + 1);
        int32_t bytes = -1;
        EXPECT_EQ(
            ConvertUtf16ToUtf8(c.in.data(), c.in.data() + c.in.size(), out.data(), out.data() + out.size() - 1, bytes),
            0);
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + bytes), c.out);
        EXPECT_EQ(out[static_cast<size_t>(bytes)], 0);
    }
}

TEST(WideStringHelpers, TrimAndLower)
{
    EXPECT_EQ(TrimWideString(u"\u3000\u00A0 x y\u2002\u3000"), u"x y");
    // Tabs are not trimmed, unlike the plain, no-break, en and ideographic spaces above.
    EXPECT_EQ(TrimWideString(u"\tx\t"), u"\tx\t");
    EXPECT_EQ(TrimWideString(u"   "), u"");
    // U+0130 becomes a plain i, without a combining dot, so the length stays the same.
    EXPECT_EQ(LowerCaseWideString(u"AbÇ\u0416\u0130"), u"abç\u0436i");
}

TEST(ScanUnicodeString, NumbersAndStrings)
{
    int32_t n = 0;
    char16_t word[8] = {};
    // A width of 7 leaves room in word for the terminator.
    EXPECT_EQ(ScanUnicodeString(u"12 abc", "%d %7s", &n, word), 2);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(std::u16string(word), u"abc");
    // Input that ends before the first conversion gives -1, also when only blanks were skipped,
    // while text that does not match gives 0.
    EXPECT_EQ(ScanUnicodeString(u"", "%d", &n), -1);
    EXPECT_EQ(ScanUnicodeString(u"   ", "%d", &n), -1);
    EXPECT_EQ(ScanUnicodeString(u"a", "%d", &n), 0);

    struct Case {
        const char16_t* input;
        const char* format;
        int32_t value;
    };
    // A value of 0 marks a row that must not match. 4294967297 is 2^32 + 1 and keeps only its low
    // 32 bits, which is 1.
    const Case cases[] = {
        {u"0x1F", "%x", 31}, {u"ff", "%x", 255},  {u"010", "%i", 8},      {u"0x10", "%i", 16},      {u"-42", "%d", -42},
        {u"+7", "%u", 7},    {u"777", "%o", 511}, {u"12345", "%3d", 123}, {u"4294967297", "%d", 1}, {u"zz", "%36d", 0},
    };
    for (const Case& c : cases) {
        int32_t v = -99;
        const int fields = ScanUnicodeString(c.input, c.format, &v);
        if (c.value == 0) {
            EXPECT_EQ(fields, 0) << c.format;
            continue;
        }
        EXPECT_EQ(fields, 1) << c.format;
        EXPECT_EQ(v, c.value) << c.format;
    }
}

TEST(ScanUnicodeString, SizesCharactersAndCounts)
{
    int16_t small = 0;
    int32_t consumed = 0, skipped = 5;
    char16_t two[2] = {};
    // The suppressed %*d fails at the z, so %n is never reached and consumed stays 0. %2c fills
    // both units of two and writes no terminator.
    EXPECT_EQ(ScanUnicodeString(u"70000 xy%  z", "%hd %2c%% %*d%n", &small, two, &consumed), 2);
    // 70000 does not fit into 16 bits and is cut to 70000 - 65536 = 4464.
    EXPECT_EQ(small, static_cast<int16_t>(70000));
    EXPECT_EQ(two[0], u'x');
    EXPECT_EQ(two[1], u'y');
    EXPECT_EQ(consumed, 0);
    // Neither the suppressed character nor %n counts as a field, so the result is 0 although all
    // of the format was carried out.
    EXPECT_EQ(ScanUnicodeString(u"a-b", "a%*c%n", &consumed), 0);
    EXPECT_EQ(consumed, 2);
    EXPECT_EQ(ScanUnicodeString(u"7:8", "%d:%d", &skipped, &consumed), 2);
    EXPECT_EQ(skipped, 7);
    EXPECT_EQ(consumed, 8);
    EXPECT_EQ(ScanUnicodeString(u"7;8", "%d:%d", &skipped, &consumed), 1);
    char16_t word[4];
    EXPECT_EQ(ScanUnicodeString(u"abcdef", "%3[abc]", word), 1);
    EXPECT_EQ(std::u16string(word), u"abc");
    EXPECT_EQ(ScanUnicodeString(u"1.5", "%f", &skipped), 0);
}

// Strings must carry a width and destinations must match their conversions.
TEST(ScanUnicodeString, RefusesUnboundedOrMistypedDestinations)
{
    // The mark shows whether a refused conversion has written to its destination.
    char16_t word[4] = {u'!', 0, 0, 0};
    EXPECT_EQ(ScanUnicodeString(u"abcdefgh", "%s", word), 0);
    EXPECT_EQ(word[0], u'!');
    EXPECT_EQ(ScanUnicodeString(u"abcdefgh", "%[a-z]", word), 0);
    EXPECT_EQ(ScanUnicodeString(u"abcdefgh", "%3s", word), 1);
    EXPECT_EQ(std::u16string(word), u"abc");
    int32_t n = 0;
    // A destination of the wrong type, or none at all as in the next check, ends the scan before a
    // field is counted.
    EXPECT_EQ(ScanUnicodeString(u"12", "%3s", &n), 0);
    EXPECT_EQ(ScanUnicodeString(u"12", "%d"), 0);
    int16_t s = 0;
    EXPECT_EQ(ScanUnicodeString(u"12", "%d", &s), 0);
    EXPECT_EQ(ScanUnicodeString(u"12", "%ls", word), 0);
}
