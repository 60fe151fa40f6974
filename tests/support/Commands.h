// Running a command-line tool from a test: its exit status and everything it wrote to its standard
// output; and what the PDF readers of poppler-utils read from a PDF: its page count, its text, its
// fonts and pictures, and a page drawn as pixels.
#pragma once

#include "platform/gdi/PixelBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct CommandRun {
    // The exit status, -1 when the command could not be run or did not exit normally.
    int status = -1;
    std::string output;
};

// Runs `command` through the shell; redirect its standard error in the command to see it too.
CommandRun RunCommand(const std::string& command);

// The page count `pdfinfo` reads from the file; -1 when it reads none.
int PdfPageCount(const std::string& path);

// The text `pdftotext` reads from the file (UTF-8, pages in order, each ended by a form feed).
std::string PdfText(const std::string& path);

struct PdfFont {
    std::string name;
    bool embedded = false;
};
// The fonts `pdffonts` lists; none when it lists none.
std::vector<PdfFont> PdfFonts(const std::string& path);

// The number of pictures `pdfimages` lists in the file (their transparency masks not counted); -1
// when it cannot read it.
int PdfPictureCount(const std::string& path);

// Page `page` (from 1) drawn by `pdftoppm` at `dpi` without smoothing; null when it could not be.
std::unique_ptr<platform::gdi::PixelBuffer> PdfPagePixels(const std::string& path, int page, int dpi);

}  // namespace testsupport
