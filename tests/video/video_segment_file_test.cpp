/*
 * Writes small index files byte by byte into a temporary folder, opens them with VideoSegmentFile
 * and compares the movie, the segment records and the text lookup with the values in those bytes.
 * The save tests run the other way: they fill an object through SetMovie and AppendSegment, save
 * it, then compare the bytes on disk or read them back with a second object. Little helpers build
 * the padded columns, the UTF-16 bytes and the records, so expected values stay readable. Because
 * several tests compare whole files, a change of one column width, line end or extension shows up
 * here.
 */
#include "video/VideoSegmentFile.h"

#include "platform/ui/MessageBox.h"
#include "tests/QVData/ConversionListEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

// Fills with blanks on the right, so Pad("12", 10) is "12" and eight blanks. The text must not be
// longer than width: the unsigned subtraction would wrap and the string constructor would throw.
std::string Pad(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// UTF-16 little-endian bytes of ASCII text plus units given apart.
std::string Utf16(const std::u16string& units)
{
    std::string bytes;
    // Low byte first: U+0416 becomes 16 04, and the mark U+FEFF becomes FF FE at the start of a
    // file.
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Takes the length from the string itself, so the comparison covers exactly the stored units and
// does not depend on a terminator.
std::u16string Units(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

// The defaults match a segment without extra data: on a version 7 line they come out as 0 in the
// fifth column and -1 in the sixth.
VideoSegment Segment(int32_t number, int32_t start, int32_t end, int32_t kind, const std::u16string& text,
                     int32_t aux = 0, int32_t still = -1)
{
    VideoSegment record;
    record.segment = number;
    record.startFrame = start;
    record.endFrame = end;
    record.kind = kind;
    record.auxValue = aux;
    record.stillFrame = still;
    record.text.AssignCopy(text.data(), static_cast<uint32_t>(text.size()));
    return record;
}

VideoMovieInfo Movie(const std::string& name, int32_t width, int32_t height, int32_t rate)
{
    // The lowest and highest segment keep their initial values here, since the caller describes
    // just the movie line.
    VideoMovieInfo movie;
    movie.name = name;
    movie.width = width;
    movie.height = height;
    movie.rate = rate;
    return movie;
}

// The columns are segment, start, end, kind, auxiliary value, still frame and three more numbers,
// then the byte A5 opens the text. A negative segment number ends the list. The literal is split
// before "Caf" because C, a and f are hex digits and would otherwise be taken into the \xA5
// escape.
const std::string kVersion7Body = "VideoFile 7\r\nV\r\n: A Story.mov 320 240 30\r\n: E\r\n"
                                  "0 0 29 2 5 10 -1 -1 -1 \xA5Hello there\r\n"
                                  "1 30 30 1 0 -1 -1 -1 -1 \xA5"
                                  "Caf\xE9\r\n"
                                  "-99\r\n";

TEST(VideoSegmentFileTest, ReadsVersion7EightBitAndUtf16Alike)
{
    TempFolder folder;
    const std::string eightBit = folder.Write("T.SM7", kVersion7Body);
    std::u16string wide = u"\uFEFF";
    // Each byte is widened through unsigned char. Where char is signed, A5 would otherwise turn
    // into the unit FFA5 instead of 00A5, and the reader would not find the start of the text.
    for (const char byte : kVersion7Body)
        wide.push_back(static_cast<unsigned char>(byte));
    const std::string unicode = folder.Write("T.SU7", Utf16(wide));

    for (const std::string& path : {eightBit, unicode}) {
        SCOPED_TRACE(path);
        VideoSegmentFile file;
        // The encoding follows from the name alone: .SM7 gives false and .SU7 gives true, so both
        // passes share every check below.
        ASSERT_TRUE(file.Open(path, VideoSegmentFile::IsUnicodeName(path), false));
        EXPECT_EQ(file.GetVersion(), 7);
        // The type line "V" reads as 2; the illustrated title further down shows that "I" reads as
        // 1.
        EXPECT_EQ(file.GetTitleMediaType(), 2);
        EXPECT_EQ(file.GetMovieName(), "Story.mov");
        EXPECT_EQ(file.GetMovie().width, 320);
        EXPECT_EQ(file.GetMovie().height, 240);
        EXPECT_EQ(file.GetMovie().rate, 30);
        ASSERT_EQ(file.GetSegments().size(), 2u);
        const VideoSegment& first = file.GetSegments()[0];
        EXPECT_EQ(first.segment, 0);
        EXPECT_EQ(first.endFrame, 29);
        EXPECT_EQ(first.kind, 2);
        EXPECT_EQ(first.auxValue, 5);
        EXPECT_EQ(first.stillFrame, 10);
        EXPECT_EQ(Units(first.text), u"Hello there");
        EXPECT_EQ(Units(file.GetSegments()[1].text), u"Caf\u00E9");
        EXPECT_EQ(file.GetMovie().lowestSegment, 0);
        EXPECT_EQ(file.GetMovie().highestSegment, 1);
        EXPECT_EQ(file.GetHighestSegment(), 1);

        UnicodeString text;
        EXPECT_TRUE(file.FindSegmentText(1, text));
        EXPECT_EQ(Units(text), u"Caf\u00E9");
        // The string still holds the text of segment 1 from the lookup above, so the empty result
        // shows that a failed lookup clears its output.
        EXPECT_FALSE(file.FindSegmentText(7, text));
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST(VideoSegmentFileTest, Version6ColumnsGiveNumbersAndTextFromColumn34)
{
    TempFolder folder;
    // Column 33 holds a character that the reader ignores.
    const std::string line = Pad("12", 10) + Pad("1500", 10) + Pad("1620", 10) + "2  x" + "A text line";
    // Guards the layout of the line: three number columns of 10 and the four characters "2  x" put
    // the text at offset 34, counted from 0. If someone edits the padding, this stops the test
    // before it checks the wrong thing.
    ASSERT_EQ(line.find("A text"), 34u);
    const std::string path =
        folder.Write("T.SMM", "VideoFile 6\rV\r: A m.mov 1 1 600\r: E\r" + line + "\r" + Pad("-99", 33) + "\r");
    VideoSegmentFile file;
    ASSERT_TRUE(file.Open(path, false, false));
    ASSERT_EQ(file.GetSegments().size(), 1u);
    const VideoSegment& record = file.GetSegments()[0];
    EXPECT_EQ(record.segment, 12);
    EXPECT_EQ(record.startFrame, 1500);
    EXPECT_EQ(record.endFrame, 1620);
    EXPECT_EQ(record.kind, 2);
    // A version 6 line has no column for the still frame or the auxiliary value, so the still
    // frame takes the start frame, 1500, and the auxiliary value is 0.
    EXPECT_EQ(record.stillFrame, 1500);
    EXPECT_EQ(record.auxValue, 0);
    EXPECT_EQ(Units(record.text), u"A text line");
}

TEST(VideoSegmentFileTest, ListEndsAtEndOfFileAndOddLinesFollowTheRules)
{
    TempFolder folder;
    // LF-only and blank lines, a line that is no segment line, a segment line whose numbers stop
    // early (the rest keep the previous line's values), no final negative number.
    const std::string path = folder.Write("T.SM7", "VideoFile 7\n\nI\n: M other.avi 1 1 1\n: W a.avi 10 20 25\n"
                                                   ": E\n# note\n3 100 200 1 4 150 -1 -1 -1 \xA5one\n"
                                                   "4 300\n");
    VideoSegmentFile file;
    ASSERT_TRUE(file.Open(path, false, false));
    // Of the two movie lines the M line comes first but is passed over, so the W line supplies the
    // name.
    EXPECT_EQ(file.GetMovieName(), "a.avi");
    ASSERT_EQ(file.GetSegments().size(), 2u);
    const VideoSegment& second = file.GetSegments()[1];
    EXPECT_EQ(second.segment, 4);
    EXPECT_EQ(second.startFrame, 300);
    // The line "4 300" stops after two numbers. End 200 and still frame 150 therefore come from
    // segment 3, which even leaves the end before the start; code that uses these records cannot
    // count on start <= end.
    EXPECT_EQ(second.endFrame, 200);
    EXPECT_EQ(second.stillFrame, 150);
    // Unlike the numbers, the text is not carried over from the line before.
    EXPECT_TRUE(second.text.IsEmpty());
    UnicodeString text;
    EXPECT_FALSE(file.FindSegmentText(9, text));
}

TEST(VideoSegmentFileTest, MovieLineChoice)
{
    struct Case {
        const char* name;
        std::string media;
        std::string movie;
        int32_t rate;
    };
    // Among colon lines the last W or A wins and M never counts. A line without a colon is itself
    // the movie and closes the media part without ": E". In version 3 the two-letter line "ab" is
    // passed over before the movie line is taken.
    const std::vector<Case> cases = {
        {"later of W and A", "VideoFile 4\rV\r: W first.avi 1 1 30\r: A second.mov 2 2 600\r: E\r", "second.mov", 600},
        {"M skipped", "VideoFile 4\rV\r: A keep.mov 1 1 600\r: M skip.mov 1 1 30\r: E\r", "keep.mov", 600},
        {"old style line ends media", "VideoFile 5\rV\rplain.avi 1 1 15\r", "plain.avi", 15},
        {"version 3 skips short lines", "VideoFile 3\rV\rab\rold.avi 1 1 12\r", "old.avi", 12},
        {"no movie line", "VideoFile 7\rV\r: E\r", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        VideoSegmentFile file;
        ASSERT_TRUE(file.Open(folder.Write("T.SM7", c.media + "0 0 1 2 0 0 -1 -1 -1 \xA5x\r"), false, false));
        EXPECT_EQ(file.GetMovieName(), c.movie);
        EXPECT_EQ(file.GetMovie().name, c.movie);
        EXPECT_EQ(file.GetMovie().rate, c.rate);
        // The one segment line must still be found, which proves that the media part ended at the
        // right line and swallowed nothing after it. Just the count is compared, as the line has
        // version 7 form while the headers go from 3 to 7.
        EXPECT_EQ(file.GetSegments().size(), 1u);
    }
}

TEST(VideoSegmentFileTest, RefusesBadFiles)
{
    // One character over the limit and exactly the limit, so the pair of cases pins the boundary
    // itself.
    const std::string longName(VideoSegmentFile::kMaxMovieName + 1, 'n');
    const std::string fitting(VideoSegmentFile::kMaxMovieName, 'n');
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    // Rate 0 or a missing rate refuses the file because callers divide by the rate, but just for a
    // line that would be chosen: the M line with rate 0 does no harm. The two files that open end
    // right after ": E", so a missing segment list is not an error.
    const std::vector<Case> cases = {
        {"empty file", "", false},
        {"header without version", "VideoFile\rV\r: E\r", false},
        {"no type line", "VideoFile 7\r", false},
        {"type letter X", "VideoFile 7\rX\r: E\r", false},
        {"end of file in media lines", "VideoFile 7\rV\r: A m.mov 1 1 30\r", false},
        {"name longer than its buffer", "VideoFile 7\rV\r: A " + longName + " 1 1 30\r: E\r", false},
        {"name that just fits", "VideoFile 7\rV\r: A " + fitting + " 1 1 30\r: E\r", true},
        {"frame rate 0", "VideoFile 7\rV\r: A m.mov 320 240 0\r: E\r", false},
        {"frame rate missing", "VideoFile 7\rV\r: W m.mov 320 240\r: E\r", false},
        {"old style line with rate 0", "VideoFile 6\rV\rm.mov 320 240 0\r", false},
        {"rate 0 on a skipped M line", "VideoFile 7\rV\r: M m.mov 1 1 0\r: A n.mov 1 1 5\r: E\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        VideoSegmentFile file;
        // Opened with both values of the last argument, because the outcome must not depend on it.
        EXPECT_EQ(file.Open(folder.Write("T.SMM", c.bytes), false, false), c.opens);
        EXPECT_EQ(file.Open(folder.Write("T.SMM", c.bytes), false, true), c.opens);
    }
    VideoSegmentFile missing;
    EXPECT_FALSE(missing.Open("/nonexistent/folder/T.SMM", false, false));
}

TEST(VideoSegmentFileTest, OverlongLineIsCutAtTheLineLimit)
{
    TempFolder folder;
    const std::string numbers = "0 0 1 2 0 0 -1 -1 -1 \xA5";
    const std::string path =
        folder.Write("T.SM7", "VideoFile 7\rV\r: A m.mov 1 1 30\r: E\r" + numbers + std::string(3000, 'z') + "\r");
    VideoSegmentFile file;
    ASSERT_TRUE(file.Open(path, false, false));
    ASSERT_EQ(file.GetSegments().size(), 1u);
    // The number part takes 22 characters of the line, so kMaxLine - 22 letters of text remain.
    // The rest of the 3000 letters must not turn up as a second record, which the count above
    // checks. The test needs kMaxLine to stay below 3022.
    EXPECT_EQ(file.GetSegments()[0].text.GetLength(), VideoSegmentFile::kMaxLine - numbers.size());
}

TEST(VideoSegmentFileTest, Utf16LinesEndAtSeparatorsAndDropCarriageReturns)
{
    TempFolder folder;
    // U+2028 and U+2029 each end a line here, as a line feed does. A carriage return does not: the
    // one between the two Cyrillic letters is dropped and the text runs on, whereas in 8-bit files
    // a lone carriage return ends the line.
    const std::u16string text = u"\uFEFFVideoFile 7\r\nVI\u2028: A m.mov 8 6 30\r\n: E\u2029"
                                u"5 10 20 2 0 -1 -1 -1 -1 \u00A5\u0416\r\u0436\n";
    VideoSegmentFile file;
    ASSERT_TRUE(file.Open(folder.Write("T.Su7", Utf16(text)), true, false));
    EXPECT_EQ(file.GetTitleMediaType(), 2);
    // The second letter of the type line "VI" gives the second media type, with the same numbering
    // as the first.
    EXPECT_EQ(file.GetSecondMediaType(), 1);
    ASSERT_EQ(file.GetSegments().size(), 1u);
    EXPECT_EQ(Units(file.GetSegments()[0].text), u"\u0416\u0436");
}

class VideoSegmentFileSaveTest : public ::testing::Test {
protected:
    TempFolder mFolder;
    // The trailing slash is needed, because folder and title are joined as they are: "d/" and "T"
    // give "d/T.Sm7".
    std::string Folder() const { return mFolder.Path() + "/"; }
};

TEST_F(VideoSegmentFileSaveTest, WritesVersion7VideoByteForByte)
{
    VideoSegmentFile file;
    file.SetMovie(Movie("Story.mov", 320, 240, 600));
    file.AppendSegment(Segment(0, 0, 1200, 2, u"Hello", 3, 600));
    file.AppendSegment(Segment(1, 1200, 1200, 1, u""));
    ASSERT_TRUE(file.Save("TITLE", Folder(), false, 7));

    // The name fills 29 columns, width and height 6 each and the rate 5; the numbers of a segment
    // line fill 7 each. The end line is padded to 33. Lines end in a bare carriage return.
    const std::string expected = "VideoFile 7\rV\r: A " + Pad("Story.mov", 29) + " 320   240   600  \r: E\r" +
                                 "0      0      1200   2      3      600    -1     -1     -1     \xA5Hello\r" +
                                 "1      1200   1200   1      0      -1     -1     -1     -1     \xA5\r" +
                                 Pad("-99", 33) + "\r";
    EXPECT_EQ(mFolder.Read("TITLE.Sm7"), expected);
}

TEST_F(VideoSegmentFileSaveTest, WritesUtf16Version8ByteForByte)
{
    VideoSegmentFile file;
    file.SetMovie(Movie("Story.mov", 320, 240, 600));
    file.AppendSegment(Segment(4, 10, 20, 2, u"\u0416a", 0, -1));
    ASSERT_TRUE(file.Save("TITLE", Folder(), true, 8));

    // Same columns as in 8-bit, but the file opens with U+FEFF and its lines end in carriage
    // return and line feed.
    const std::u16string expected = u"\uFEFFVideoFile 8\r\nV\r\n: A Story.mov                     320   240   600  \r\n"
                                    u": E\r\n4      10     20     2      0      -1     -1     -1     -1     \u00A5"
                                    u"\u0416a\r\n-99                              \r\n";
    EXPECT_EQ(mFolder.Read("TITLE.Su8"), Utf16(expected));
}

TEST_F(VideoSegmentFileSaveTest, IllustratedTitleWritesTheAviAndAppleLinesAndReadsTheW)
{
    for (const int version : {7, 8}) {
        SCOPED_TRACE(version);
        VideoSegmentFile file;
        file.SetMovie(Movie("Pics.mov", 160, 120, 30));
        file.AppendSegment(Segment(0, 0, 0, 1, u"a"));
        file.AppendSegment(Segment(1, 30, 30, 1, u"b"));
        ASSERT_TRUE(file.Save("PIC", Folder(), false, version));
        // 8-bit version 8 has no extension of its own, so the second pass overwrites the file of
        // the first; the header line alone tells them apart.
        const std::string written = mFolder.Read("PIC.Sm7");
        // The extension of the movie given is replaced, not kept: "Pics.mov" becomes "Pics.Avi" in
        // version 7 and "Pics.Mov" in version 8.
        const std::string shown = version == 8 ? "Pics.Mov" : "Pics.Avi";
        EXPECT_EQ(written.substr(0, written.find(": E")), "VideoFile " + std::to_string(version) + "\rI\r: W " +
                                                              Pad(shown, 29) + " 160   120   30   \r: M " +
                                                              Pad("Pics.applejpeg", 29) + " 160   120   30   \r");

        VideoSegmentFile back;
        ASSERT_TRUE(back.Open(Folder() + "PIC.Sm7", false, false));
        EXPECT_EQ(back.GetMovieName(), shown);
        EXPECT_EQ(back.GetTitleMediaType(), 1);
        EXPECT_EQ(back.GetSegments().size(), 2u);
    }
}

TEST_F(VideoSegmentFileSaveTest, EmptyListWritesOnlyTheEndLine)
{
    VideoSegmentFile file;
    file.SetMovie(Movie("m.avi", 1, 2, 3));
    ASSERT_TRUE(file.Save("E", Folder(), false, 6));
    EXPECT_EQ(mFolder.Read("E.Smm"), "VideoFile 6\rI\r: W " + Pad("m.Avi", 29) + " 1     2     3    \r: M " +
                                         Pad("m.applejpeg", 29) + " 1     2     3    \r: E\r" + Pad("-99", 33) + "\r");
    VideoSegmentFile back;
    ASSERT_TRUE(back.Open(Folder() + "E.Smm", false, false));
    EXPECT_TRUE(back.GetSegments().empty());
    // With no records the range keeps its starting values, 30000 and -1. Lowest above highest thus
    // means an empty list, and a loop from lowest to highest does not run.
    EXPECT_EQ(back.GetMovie().lowestSegment, 30000);
    EXPECT_EQ(back.GetMovie().highestSegment, -1);
    EXPECT_EQ(back.GetHighestSegment(), -1);
}

TEST_F(VideoSegmentFileSaveTest, Version6RoundTripsInBothEncodings)
{
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        VideoSegmentFile file;
        file.SetMovie(Movie("v.mov", 320, 240, 600));
        file.AppendSegment(Segment(12, 1500, 1620, 2, u"Caf\u00E9 au lait"));
        // Version 5 is written as version 6.
        ASSERT_TRUE(file.Save("V6", Folder(), unicode, 5));
        const std::string name = Folder() + (unicode ? "V6.Smu" : "V6.Smm");
        VideoSegmentFile back;
        ASSERT_TRUE(back.Open(name, VideoSegmentFile::IsUnicodeName(name), false));
        EXPECT_EQ(back.GetVersion(), 6);
        ASSERT_EQ(back.GetSegments().size(), 1u);
        EXPECT_EQ(back.GetSegments()[0].segment, 12);
        EXPECT_EQ(back.GetSegments()[0].endFrame, 1620);
        // The record was saved with still frame -1, but version 6 has no place for it, so it comes
        // back as the start frame.
        EXPECT_EQ(back.GetSegments()[0].stillFrame, 1500);
        EXPECT_EQ(Units(back.GetSegments()[0].text), u"Caf\u00E9 au lait");
    }
}

TEST_F(VideoSegmentFileSaveTest, MakesTheMissingFolder)
{
    VideoSegmentFile file;
    file.SetMovie(Movie("m.mov", 1, 1, 30));
    ASSERT_TRUE(file.Save("N", Folder() + "new/", true, 7));
    EXPECT_FALSE(mFolder.Read("new/N.Su7").empty());
}

TEST_F(VideoSegmentFileSaveTest, UncreatableFileShowsTheMessageAndFails)
{
    // A plain file takes the name that Save needs as a folder, so neither the folder nor a file in
    // it can be created.
    mFolder.Write("plain", "x");
    platform::MessageBoxScript::Start();
    VideoSegmentFile file;
    EXPECT_FALSE(file.Save("N", Folder() + "plain/", false, 7));
    // Held by value, so the recorded boxes are still there after Stop.
    const auto shown = platform::MessageBoxScript::Shown();
    platform::MessageBoxScript::Stop();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "ERROR");
    EXPECT_EQ(shown[0].text, "There was an Error while attempting to save the File\nCheck to make sure all of the "
                             "Video Segment files are NOT WRITE PROTECTED");
}

TEST(VideoSegmentFileNamesTest, ExtensionsByEncodingAndVersion)
{
    EXPECT_EQ(VideoSegmentFile::FileNameFor("T", "d/", true, 6), "d/T.Smu");
    EXPECT_EQ(VideoSegmentFile::FileNameFor("T", "d/", true, 7), "d/T.Su7");
    EXPECT_EQ(VideoSegmentFile::FileNameFor("T", "d/", true, 8), "d/T.Su8");
    EXPECT_EQ(VideoSegmentFile::FileNameFor("T", "d/", false, 6), "d/T.Smm");
    EXPECT_EQ(VideoSegmentFile::FileNameFor("T", "d/", false, 7), "d/T.Sm7");
    // Versions 7 and 8 share .Sm7 in 8-bit, while UTF-16 gives each its own extension.
    EXPECT_EQ(VideoSegmentFile::FileNameFor("T", "d/", false, 8), "d/T.Sm7");
    for (const char* name : {"a.SU7", "a.su8", "a.Smu"})
        EXPECT_TRUE(VideoSegmentFile::IsUnicodeName(name)) << name;
    // Letter case does not matter, but the extension must be one of the known ones and must follow
    // a dot: "SU7" alone is refused.
    for (const char* name : {"a.SMM", "a.sm7", "a.SU9", "SU7"})
        EXPECT_FALSE(VideoSegmentFile::IsUnicodeName(name)) << name;
}

TEST(VideoSegmentFileTest, FirstSegmentWithSameStart)
{
    VideoSegmentFile file;
    file.AppendSegment(Segment(3, 100, 200, 2, u""));
    file.AppendSegment(Segment(4, 200, 300, 2, u""));
    file.AppendSegment(Segment(5, 200, 200, 1, u""));
    // Segments 4 and 5 both start at frame 200, so the earlier one is the answer, whatever their
    // kinds. Segment 3 merely ends at 200 and does not count. Arguments and results are segment
    // numbers, not positions in the list, and an unknown number gives -1.
    EXPECT_EQ(file.FirstSegmentWithSameStart(5), 4);
    EXPECT_EQ(file.FirstSegmentWithSameStart(3), 3);
    EXPECT_EQ(file.FirstSegmentWithSameStart(9), -1);
}

}  // namespace
