// The title's style file: its segment styles and word style runs replace the previous title's.
#include "QVData/QVDoc.h"

#include "QVData/StyleFile.h"
#include "QVData/StyleRunList.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The style file of a title: the title file's folder and name with the extension "sty". Without
// style files the name is one that is not expected to exist, so no styles are read.
std::string StyleFilePath(const std::string& titlePath, bool readStyleFile)
{
    const std::size_t slash = titlePath.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = titlePath.substr(0, nameStart);
    if (!readStyleFile)
        return folder + "~~~.~~~";
    std::string name = titlePath.substr(nameStart);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return folder + name + ".sty";
}

// Positions grow by the items that the file does not count; they stop at the largest position.
void Grow(int32_t& position, int32_t by)
{
    const int64_t grown = int64_t{position} + by;
    position =
        grown > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(grown);
}

}  // namespace

void QVDoc::LoadStyleFile(const std::string& path)
{
    const StyleFile file(StyleFilePath(path, mReadStyleFile != 0));

    // The file counts only the items of types 0 to 4; every other item moves the runs at and
    // after it one place on.
    std::vector<StyleRun> runs = file.mWordRuns;
    const int32_t count = GetItemCount();
    std::size_t current = 0;
    int32_t skipped = 0;
    for (int32_t item = 0; item < count && current < runs.size(); ++item) {
        const int16_t type = GetTheItemType(item);
        if (type < kItemWord || type > kItemParagraph) {
            StyleRun& run = runs[current];
            if (run.mStart >= item)
                Grow(run.mStart, 1);
            Grow(run.mEnd, 1);
            ++skipped;
        }
        // A run that ends here hands over to the next one; so does one that already ended (an
        // empty run, or one inside the run before it), so that it cannot hold up the rest.
        while (current < runs.size() && int64_t{item} + 1 >= runs[current].mEnd) {
            ++current;
            if (current < runs.size()) {
                Grow(runs[current].mStart, skipped);
                Grow(runs[current].mEnd, skipped);
            }
        }
    }

    SetStyleRuns(runs);
    mSegmentStyles = file.mSegmentStyles;
}

void QVDoc::SetStyleRuns(const std::vector<StyleRun>& runs) { mStyleRuns.Assign(runs); }
