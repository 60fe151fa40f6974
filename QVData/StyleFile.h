// A title's style file: a UTF-16 text file with the extension "sty" beside the title file that
// marks segments (headings, narrative, comments, section starts, segments without sound or games)
// and word ranges (bold, italics, colours, actor names, links). Read once, at construction, into
// a segment style map and a list of word style runs whose positions count the title's items of
// types 0 to 4 only. A missing or unreadable file gives empty results.
#pragma once

#include "QVData/SegmentStyleMap.h"
#include "QVData/StyleRun.h"

#include <cstdint>
#include <string>
#include <vector>

class UnicodeTextReader;

class StyleFile {
public:
    explicit StyleFile(const std::string& path);

    // The format versions that are read.
    static constexpr int32_t kFirstVersion = 1;
    static constexpr int32_t kLastVersion = 2;

    std::string mPath;
    int32_t mHeaderValue1 = 0;
    int32_t mHeaderValue2 = 0;
    int32_t mSegmentLineCount = 0;
    int32_t mWordLineCount = 0;
    SegmentStyleMap mSegmentStyles;
    // One run per word style line, sorted by start.
    std::vector<StyleRun> mWordRuns;

private:
    void Read();
    void ReadBody(UnicodeTextReader& reader);
    void ReadSegmentLine(const std::u16string& line);
    void ReadWordLine(const std::u16string& line);
};
