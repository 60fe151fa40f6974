// Reads arbitrary bytes as a title's style file, with a style sheet that knows the names such
// files use, and hands the runs to a run list as the title document does.
#include "QVData/StyleFile.h"
#include "QVData/StyleRunList.h"
#include "platform/fs/Paths.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The program folder with the style sheet; removed when the run ends.
const testsupport::TempFolder& Folder()
{
    static const testsupport::TempFolder folder;
    static const bool written = [] {
        const std::u16string sheet =
            u"\uFEFF[primitives]\r\nred=\r\nblue=\r\ngreen=\r\nbold=\r\nitalics=\r\nunderlined=\r\n"
            u"title_link=\r\nexe_link=\r\nkes_link=\r\nurl_link=\r\nno_word_sound=\r\nno_word_games=\r\n"
            u"[word aggregates]\r\nlink=blue;underlined\r\nactor_name=italics\r\nactor_name_no_italics=bold\r\n";
        std::ofstream out(folder / "QVStyleSheet.ini", std::ios::binary);
        out.write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size() * 2));
        out.close();
        platform::SetProgramFolder(folder.Path());
        return true;
    }();
    (void)written;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() / "TITLE.sty";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const StyleFile file(path);
    if (!std::is_sorted(file.mWordRuns.begin(), file.mWordRuns.end(),
                        [](const StyleRun& a, const StyleRun& b) { return a.mStart < b.mStart; }))
        std::abort();
    for (const auto& [segment, names] : file.mSegmentStyles) {
        if (!std::is_sorted(names.begin(), names.end()))
            std::abort();
    }
    StyleRunList runs;
    runs.Assign(file.mWordRuns);
    runs.ResetCursor();
    if (!file.mWordRuns.empty())
        (void)runs.FindRunAt(file.mWordRuns.front().mStart);
    return 0;
}
