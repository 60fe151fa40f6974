// C run-time stdio files with its text modes: "r", "w" and "a" (with "t", "b" or "+"); in text mode
// "\n" is written as CR LF and CR LF reads as "\n", as the program's files are laid out.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens a Windows or Linux path (found without regard to case). `exclusive` takes an advisory
    // lock so that a second writer of ours is refused. False on failure (errno set).
    bool Open(const char* path, const char* mode, bool exclusive = false);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }

    // Writes bytes; in text mode every "\n" becomes CR LF. False on a write error.
    bool Write(const std::string& bytes);
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Reads one line without its end; false at the end of the file. In text mode CR LF ends a
    // line; in binary mode only LF does and a CR stays part of the line.
    bool ReadLine(std::string& line);

    FILE* Stream() const { return mFile; }

private:
    FILE* mFile = nullptr;
    bool mText = true;
};

}  // namespace platform
