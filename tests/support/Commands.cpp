/*
 * Runs shell commands, collects what they print and turns the reports of the PDF tools into
 * counts, text, font records and pixels. Each PDF function puts the path in single quotes, passes
 * a command line to RunCommand and parses the output it gets back. PdfPictureCount judges success
 * by the exit status, the others by the text alone.
 */
#include "tests/support/Commands.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

CommandRun RunCommand(const std::string& command)
{
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t count = 0;
    // The read ends when the command closes its output. Appending by count keeps zero bytes, which
    // the binary page image needs.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, count);
    const int status = ::pclose(pipe);
    // A command ended by a signal gives -1. A command the shell can't find still exits normally,
    // with the shell's own status 127.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int PdfPageCount(const std::string& path)
{
    const std::string info = RunCommand("pdfinfo '" + path + "' 2>&1").output;
    const size_t at = info.find("Pages:");
    // The 6 is the length of "Pages:", and atoi skips the blanks after it, so "Pages:   12" gives
    // 12.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

std::string PdfText(const std::string& path)
{
    return RunCommand("pdftotext -enc UTF-8 " + Quoted(path) + " - 2>/dev/null").output;
}

std::vector<PdfFont> PdfFonts(const std::string& path)
{
    // name type... encoding emb sub uni object ID, under a header of two lines.
    std::vector<PdfFont> fonts;
    std::istringstream lines(RunCommand("pdffonts " + Quoted(path) + " 2>/dev/null").output);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {}
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        // The last five words: emb, sub, uni, object number, generation.
        if (parts.size() < 6)
            continue;
        // The type may be several words, so the emb column is counted from the end: in "Sans CID
        // TrueType Identity-H yes yes yes 12 0" there are 9 words, and word 9 - 5 = 4, counted
        // from 0, is the first "yes".
        fonts.push_back(PdfFont{parts.front(), parts[parts.size() - 5] == "yes"});
    }
    return fonts;
}

int PdfPictureCount(const std::string& path)
{
    const CommandRun run = RunCommand("pdfimages -list " + Quoted(path) + " 2>/dev/null");
    // A readable file without pictures exits with 0 and gives 0, so -1 stays distinct from it.
    if (run.status != 0)
        return -1;
    // Under a header of two lines, one line each: page, number, type ("image", or "smask" and
    // "mask" for a picture's transparency), ...
    std::istringstream lines(run.output);
    std::string line;
    int pictures = 0;
    for (int row = 0; std::getline(lines, line); ++row) {
        std::istringstream words(line);
        std::string page, number, type;
        if (row >= 2 && words >> page >> number >> type && type == "image")
            ++pictures;
    }
    return pictures;
}

std::unique_ptr<platform::gdi::PixelBuffer> PdfPagePixels(const std::string& path, int page, int dpi)
{
    const std::string number = std::to_string(page);
    const CommandRun run = RunCommand("pdftoppm -r " + std::to_string(dpi) + " -f " + number + " -l " + number +
                                      " -aa no -aaVector no " + Quoted(path) + " 2>/dev/null");
    // A binary PPM: "P6", the width, the height and 255, then three bytes a pixel.
    std::istringstream in(run.output);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
        return nullptr;
    // Exactly one blank is skipped, since the first pixel byte may itself look like a blank. For
    // "P6\n2 1\n255\n" tellg gives 10, the pixels start at 11 and the output must hold 11 + 6
    // bytes.
    const size_t start = static_cast<size_t>(in.tellg()) + 1;  // one blank after the maximum
    if (run.output.size() < start + static_cast<size_t>(width) * height * 3)
        return nullptr;
    auto pixels = std::make_unique<platform::gdi::PixelBuffer>(width, height);
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.output.data() + start);
    // The bytes 255, 128, 0 become 0xFFFF8000.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, bytes += 3)
            pixels->Row(y)[x] = 0xFF000000u | (uint32_t{bytes[0]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[2];
    return pixels;
}

}  // namespace testsupport
