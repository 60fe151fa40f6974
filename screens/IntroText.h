// The author introduction that the web client writes to "TempMedia\Intro.txt": UTF-16LE text,
// taken up to the end of the file or its first zero unit, whichever comes first. An odd last byte
// is no whole unit and is dropped; nothing is read past the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class UnicodeString;

// The text of the bytes of such a file.
std::u16string IntroTextFromBytes(const uint8_t* bytes, size_t size);
// Reads the file whole; false, leaving `text` untouched, when it cannot be read.
bool ReadIntroText(const std::string& path, UnicodeString& text);
