// A video title's segment index: which movie belongs to the title (name, picture size, frame rate)
// and, for every segment, its frame range, kind, still frame, auxiliary value and text. The index
// is a text file of lines, 8-bit or UTF-16 little-endian with a byte-order mark, in one of five
// formats told by the extension (".SMM", ".SM7" 8-bit; ".SMU", ".SU7", ".SU8" UTF-16). Open reads
// it, FindSegmentText reads one segment's text again from the file, Save writes it in version 6, 7
// or 8. Lines are read with bounded fields: a chosen movie line whose name does not fit the
// 259-character movie name, or whose frame rate is not positive, rejects the file, so no later
// frame arithmetic divides by zero. Texts go between 8-bit and Unicode through the English
// conversion of the script conversion list.
#pragma once

#include "foundation/BufferedFile.h"
#include "foundation/UnicodeString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The chosen movie line, with the range of segment numbers of the list.
struct VideoMovieInfo {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    // Frame units in one second of the movie; every frame number of the index counts in them.
    int32_t rate = 0;
    int32_t lowestSegment = 30000;
    int32_t highestSegment = -1;
};

// One segment line. Kind: 0 "S", 1 illustrated (a still picture), 2 video.
struct VideoSegment {
    int32_t segment = 0;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    int32_t kind = 0;
    int32_t auxValue = 0;
    // -1 means the start frame.
    int32_t stillFrame = 0;
    UnicodeString text;
};

class VideoSegmentFile {
public:
    // The movie name held a buffer of 260 bytes with its terminator.
    static constexpr size_t kMaxMovieName = 259;
    // Lines are read up to this many bytes or units.
    static constexpr int kMaxLine = 1023;

    VideoSegmentFile() = default;
    VideoSegmentFile(const VideoSegmentFile&) = delete;
    VideoSegmentFile& operator=(const VideoSegmentFile&) = delete;
    ~VideoSegmentFile() = default;

    // ".SU7", ".SU8" and ".SMU", in any case, are UTF-16 files; the other names 8-bit.
    static bool IsUnicodeName(std::string_view path);
    // The file name that Save writes: folder, name and the extension of the encoding and version.
    static std::string FileNameFor(const std::string& name, const std::string& folder, bool unicode, int version);

    void Clear();
    // Reads header, type and media lines and, unless headerOnly, the segment lines. False (file
    // closed) when the file cannot be opened or its header, type or media lines are missing or bad.
    bool Open(const std::string& path, bool unicode, bool headerOnly);
    // Reads the file at the stored path again for the text of one segment; false when the segment
    // is not there before the end of the list.
    bool FindSegmentText(int32_t segment, UnicodeString& text);
    // Writes the index as folder + name + extension; a version below 7 is written as 6. False,
    // after a message box, when the file cannot be created.
    bool Save(const std::string& name, const std::string& folder, bool unicode, int version);
    // The segment number of the first record whose start frame equals that of `segment`'s record;
    // -1 when the segment is not in the list.
    int32_t FirstSegmentWithSameStart(int32_t segment) const;
    // Appends a record, following the lowest and highest segment numbers.
    void AppendSegment(const VideoSegment& record);

    int GetVersion() const { return mVersion; }
    int GetTitleMediaType() const { return mMediaType; }
    int GetSecondMediaType() const { return mSecondMediaType; }
    const VideoMovieInfo& GetMovie() const { return mMovie; }
    void SetMovie(const VideoMovieInfo& movie) { mMovie = movie; }
    VideoMovieInfo& GetMovieMutable() { return mMovie; }
    void SetMovieName(const std::string& name) { mMovieName = name; }
    const std::string& GetMovieName() const { return mMovieName; }
    const std::string& GetPath() const { return mPath; }
    const std::vector<VideoSegment>& GetSegments() const { return mSegments; }
    std::vector<VideoSegment>& GetSegments() { return mSegments; }
    int32_t GetHighestSegment() const { return mHighestSegment; }
    bool IsUnicode() const { return mUnicode; }

private:
    // One line: bytes for the numbers, letters and names; in UTF-16 files also the units read,
    // from which the texts are taken.
    struct Line {
        std::string bytes;
        std::u16string units;
    };

    // False at the end of the file before any character.
    bool ReadLine(Line& line);
    bool ReadByteLine(std::string& bytes);
    bool ReadUnitLine(std::u16string& units);
    // Header, type and media lines; chooses the movie only when `choose`.
    bool ReadHead(bool choose);
    bool ReadMediaLines(bool choose);
    // The segment's text of a segment line, by the version's layout.
    void TakeText(const Line& line, UnicodeString& text) const;
    void WriteLine(const std::string& bytes, const UnicodeString* text);

    int mVersion = 0;
    int mMediaType = 0;
    int mSecondMediaType = 0;
    VideoMovieInfo mMovie;
    std::string mMovieName;
    std::string mPath;
    std::vector<VideoSegment> mSegments;
    int32_t mHighestSegment = -1;
    bool mUnicode = false;
    BufferedFile mStream;
};
