/*
 * Does the CR LF translation by hand over a stdio stream opened as binary: the mode given to Open
 * decides whether Write and ReadLine translate, and Printf formats in memory, then goes through
 * Write.
 */
#include "platform/fs/TextFile.h"

#include "platform/fs/Paths.h"

#include <cerrno>
#include <sys/file.h>
#include <vector>

namespace platform {

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const char* path, const char* mode, bool exclusive)
{
    Close();
    const std::string m = mode ? mode : "r";
    std::string cmode;
    // Other letters are dropped: "rt" becomes "rb" yet counts as text, since mText is taken from
    // the mode as given.
    for (char c : m)
        if (c == 'r' || c == 'w' || c == 'a' || c == '+')
            cmode += c;
    cmode += 'b';
    // Resolving for write may copy the file into the user's store, so a plain read must not take
    // that way.
    const bool changes = cmode[0] == 'w' || cmode[0] == 'a' || cmode.find('+') != std::string::npos;
    const std::string real = changes ? ResolvePathForWrite(path ? path : "") : ResolvePath(path ? path : "");
    if (real.empty() || (cmode[0] != 'r' && cmode[0] != 'w' && cmode[0] != 'a')) {
        errno = ENOENT;
        return false;
    }
    FILE* f = std::fopen(real.c_str(), cmode.c_str());
    if (!f)
        return false;
    if (exclusive && ::flock(fileno(f), LOCK_EX | LOCK_NB) != 0) {
        std::fclose(f);
        // Set after fclose, which may change errno itself.
        errno = EACCES;
        return false;
    }
    mFile = f;
    mText = m.find('b') == std::string::npos;
    return true;
}

void TextFile::Close()
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
}

bool TextFile::Write(const std::string& bytes)
{
    if (!mFile)
        return false;
    if (!mText)
        return std::fwrite(bytes.data(), 1, bytes.size(), mFile) == bytes.size();
    std::string out;
    out.reserve(bytes.size() + 8);
    for (char c : bytes) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return std::fwrite(out.data(), 1, out.size(), mFile) == out.size();
}

bool TextFile::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring call uses up its list, hence the copy. "%d\n" with 42 gives n = 3 and a buffer
    // of 4, for the final null.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    return Write(std::string(buffer.data(), static_cast<size_t>(n)));
}

bool TextFile::ReadLine(std::string& line)
{
    line.clear();
    if (!mFile)
        return false;
    // The end of the file counts only before the first character, so a last line without LF is
    // still returned.
    int c = std::fgetc(mFile);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = std::fgetc(mFile);
    }
    if (mText && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace platform
