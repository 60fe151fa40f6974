// Line metrics of an installed face read from the tables of its file (head, hhea, OS/2), by the
// rules of Qt's FreeType font engine and FreeType's own scaling, so that a font can be measured
// without making a Qt engine for it.
//
// A Qt engine costs fontconfig's match over every installed face, and the program measures many
// more styles than it draws with: its text panels size their lines from every style of each
// script's fonts. The Qt provider therefore measures a font from its file and makes the engine
// only when the font's glyphs are first asked for. Where the file cannot be told for sure (two
// equally close styles) or the face is not a plain scalable one, the answer is none and the
// provider makes the engine as before.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One face of a font file.
struct FaceFile {
    std::string path;
    int index = 0;

    bool operator==(const FaceFile&) const = default;
};

// Metrics in pixels, unrounded, as the engine gives them.
struct FaceLineMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double averageCharWidth = 0;
    double maxCharWidth = 0;

    bool operator==(const FaceLineMetrics&) const = default;
};

// What the metrics need of a face's tables, in font units.
struct FaceTables {
    int unitsPerEm = 0;
    int ascender = 0;  // horizontal header
    int descender = 0;
    int lineGap = 0;
    int advanceWidthMax = 0;
    int averageCharWidth = 0;  // OS/2
    bool useTypoMetrics = false;
    int typoAscender = 0;
    int typoDescender = 0;
    int typoLineGap = 0;
};

// The tables of `file` (a face of a TrueType or OpenType file or collection); none when the file
// cannot be read, or the face has bitmaps of its own (which Qt takes its line metrics from) or lacks
// a table the metrics need.
std::optional<FaceTables> ReadFaceTables(const FaceFile& file);

// The face's metrics at `pixelSize` pixels per em; none below one pixel or where the figures would
// overflow the engine's 32-bit fixed point.
std::optional<FaceLineMetrics> ScaleFaceTables(const FaceTables& tables, double pixelSize);

// Loads fontconfig's configuration and font list once for the process. A second thread that asks
// while the first is loading waits for that load instead of making a second one (fontconfig would
// load its configuration again in each thread that finds none, and keep only one).
void LoadFontconfigOnce();

class FaceFileMetrics {
public:
    // The file that Qt's font matching takes for the installed family's style (`weight` on Qt's
    // 1-1000 scale); none when no style or more than one file is the closest.
    std::optional<FaceFile> Find(const std::string& family, int weight, bool italic);
    // The face's metrics at `pixelSize` pixels per em (ReadFaceTables, ScaleFaceTables); a file's
    // tables are read once.
    std::optional<FaceLineMetrics> Measure(const FaceFile& file, double pixelSize);

private:
    struct Style {
        FaceFile file;
        int weight = 400;  // Qt's scale
        int slant = 0;     // 0 upright, 1 italic, 2 oblique
        int width = 100;
    };

    const std::vector<Style>& StylesOf(const std::string& family);

    std::mutex mLock;
    std::map<std::string, std::vector<Style>> mFamilies;
    std::map<std::pair<std::string, int>, std::optional<FaceTables>> mTables;
};

}  // namespace platform
