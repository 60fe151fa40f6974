// What a resource script compiles to, before it is written out as C++.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A compile error at a place in a script: reported as "file:line: message".
class Error : public std::runtime_error {
public:
    // The base class keeps the bare message, so what() carries no position until Format() puts it
    // in front.
    Error(std::string file, int line, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)), line_(line)
    {
    }
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    std::string Format() const { return file_ + ":" + std::to_string(line_) + ": " + what(); }

private:
    std::string file_;
    int line_;
};

struct StringEntry {
    uint32_t id = 0;
    std::u16string text;
};

struct MenuItem {
    uint32_t id = 0;
    // In an extended menu this is the type and state values OR-ed together; in a plain one it
    // collects the option bits. POPUP items carry the popup bit in both.
    uint32_t flags = 0;
    uint32_t helpId = 0;
    std::u16string text;
    std::vector<MenuItem> children;
};

struct Menu {
    uint32_t id = 0;
    bool extended = false;
    uint32_t helpId = 0;
    std::vector<MenuItem> items;
};

struct Accel {
    uint16_t flags = 0;
    uint16_t key = 0;
    uint16_t command = 0;
};

struct AccelTable {
    uint32_t id = 0;
    std::vector<Accel> entries;
};

struct DialogControl {
    uint32_t id = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u16string className;
    std::u16string text;
    // Set instead of text when the script gives a number where the text would stand.
    uint32_t textId = 0;
};

struct Dialog {
    uint32_t id = 0;
    bool extended = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint32_t helpId = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::u16string caption;
    std::u16string className;
    uint32_t menuId = 0;
    uint16_t pointSize = 0;
    // Weight, italic and charset keep these defaults unless a DIALOGEX FONT statement gives them.
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t charset = 1;  // DEFAULT_CHARSET
    std::u16string faceName;
    std::vector<DialogControl> controls;
};

struct Cursor {
    uint32_t id = 0;
    // Set by CURSOR BUILTIN, in which case size, hot spot and pixels stay at their defaults.
    uint32_t systemId = 0;
    uint16_t width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

struct VersionString {
    std::string block;  // "040904E4"
    std::string key;
    std::u16string value;
};

struct VersionInfo {
    // The parser fills the first eleven words; the last two, the file date, stay 0.
    uint32_t fixed[13] = {};  // VS_FIXEDFILEINFO order
    std::vector<VersionString> strings;
    // Language in the low word, code page in the high one: 0x0409 with 1252 (0x04E4) is
    // 0x04E40409.
    std::vector<uint32_t> translations;
};

struct ResourceSet {
    // In ascending id order and without duplicates once Parse returns.
    std::vector<StringEntry> strings;
    std::vector<Menu> menus;
    std::vector<AccelTable> accelTables;
    std::vector<Dialog> dialogs;
    std::vector<Cursor> cursors;
    std::optional<VersionInfo> version;
};

}  // namespace rc
