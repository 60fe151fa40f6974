// Line metrics of an installed face read from its file through FreeType, by the rules of Qt's
// FreeType font engine, so that a font can be measured without making a Qt engine for it.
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

struct FT_LibraryRec_;
struct FT_FaceRec_;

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

class FaceFileMetrics {
public:
    FaceFileMetrics() = default;
    ~FaceFileMetrics();
    FaceFileMetrics(const FaceFileMetrics&) = delete;
    FaceFileMetrics& operator=(const FaceFileMetrics&) = delete;

    // The file that Qt's font matching takes for the installed family's style (`weight` on Qt's
    // 1-1000 scale); none when no style or more than one file is the closest.
    std::optional<FaceFile> Find(const std::string& family, int weight, bool italic);
    // The face's metrics at `pixelSize` pixels per em; none when the face cannot be read or is not
    // a plain scalable one (bitmap strikes, a face without horizontal header).
    std::optional<FaceLineMetrics> Measure(const FaceFile& file, double pixelSize);

private:
    struct Style {
        FaceFile file;
        int weight = 400;  // Qt's scale
        int slant = 0;     // 0 upright, 1 italic, 2 oblique
        int width = 100;
    };

    const std::vector<Style>& StylesOf(const std::string& family);
    FT_FaceRec_* FaceOf(const FaceFile& file);

    std::mutex mLock;
    FT_LibraryRec_* mLibrary = nullptr;
    bool mLibraryFailed = false;
    std::map<std::string, std::vector<Style>> mFamilies;
    // Faces stay open for the process: a font of another size needs only a new scale.
    std::map<std::pair<std::string, int>, FT_FaceRec_*> mFaces;
};

}  // namespace platform
