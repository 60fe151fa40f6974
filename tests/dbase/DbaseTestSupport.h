// Helpers shared by the dBase engine's tests: a scratch folder per test, copies of the
// reference tables, and reading a tag's order.
#pragma once

#include "dbase/d4all.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dbtest {

namespace fs = std::filesystem;

// A fresh folder under the build tree, removed when the test ends.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& suffix = "")
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + suffix;
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = fs::path(MT_BINARY_DIR) / "dbase-scratch" / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline fs::path referenceDir() { return fs::path(MT_SOURCE_DIR) / "tests" / "fixtures" / "dbase-reference"; }

// Copies the reference tables of `sub` ("small" or "large") into `dir`, writable.
inline void copyReference(const std::string& sub, const ScratchDir& dir)
{
    for (const auto& e : fs::directory_iterator(referenceDir() / sub)) {
        fs::path to = dir.path() / e.path().filename();
        fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
}

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Record numbers in the order of the selected tag, from the top, by skips.
inline std::vector<long> tagOrder(DATA4* d)
{
    std::vector<long> out;
    for (int r = d4top(d); r == r4success; r = d4skip(d, 1))
        out.push_back(d4recNo(d));
    return out;
}

// The same order walked from the bottom with backward skips, reversed back.
inline std::vector<long> tagOrderBackwards(DATA4* d)
{
    std::vector<long> out;
    for (int r = d4bottom(d); r == r4success; r = d4skip(d, -1))
        out.insert(out.begin(), d4recNo(d));
    return out;
}

inline std::string pad(const std::string& s, size_t n)
{
    std::string out = s.substr(0, std::min(s.size(), n));
    out.resize(n, ' ');
    return out;
}

inline std::string rightAlign(long v, size_t n)
{
    std::string s = std::to_string(v);
    return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
}

inline std::string field(DATA4* d, const char* name) { return f4str(d4field(d, name)); }

// The program's four schemas: Chkword and Bookmark, NOTES, GAMESC.
inline const FIELD4INFO kWordFields[] = {
    {"TITLE", r4str, 8, 0}, {"LISTNAME", r4str, 20, 0}, {"ITEMNO", r4num, 10, 0}, {nullptr, 0, 0, 0}};
inline const TAG4INFO kWordTags[] = {{"WITEM", "TITLE+LISTNAME+STR(ITEMNO,10)", ".NOT.deleted()", r4unique, 0},
                                     {"WLIST", "TITLE+LISTNAME", ".NOT.deleted()", r4uniqueContinue, 0},
                                     {nullptr, nullptr, nullptr, 0, 0}};
inline const FIELD4INFO kNoteFields[] = {{"TITLE", r4str, 8, 0},
                                         {"LISTNAME", r4str, 20, 0},
                                         {"ITEMNO", r4num, 10, 0},
                                         {"NOTES", r4memo, 10, 0},
                                         {nullptr, 0, 0, 0}};
inline const TAG4INFO kNoteTags[] = {{"NITEM", "TITLE+LISTNAME+STR(ITEMNO,10)", ".NOT.deleted()", r4unique, 0},
                                     {"NLIST", "TITLE+LISTNAME", ".NOT.deleted()", r4uniqueContinue, 0},
                                     {nullptr, nullptr, nullptr, 0, 0}};
inline const FIELD4INFO kGameFields[] = {
    {"GAME", r4str, 20, 0},       {"TITLE", r4str, 8, 0},       {"USERNAME", r4str, 31, 0}, {"LEVEL", r4num, 5, 0},
    {"DATE", r4date, 8, 0},       {"TIME", r4str, 12, 0},       {"SCORE", r4num, 6, 0},     {"CORRECTNO", r4num, 4, 0},
    {"PLAYON", r4num, 4, 0},      {"FROMSEG", r4num, 4, 0},     {"TOSEG", r4num, 4, 0},     {"LISTNAME", r4str, 36, 0},
    {"OTHERLABEL", r4str, 36, 0}, {"LEFTOPTION", r4str, 36, 0}, {nullptr, 0, 0, 0}};
inline const TAG4INFO kGameTags[] = {
    {"GLEVEL", "GAME+TITLE+USERNAME+STR(LEVEL,5)", ".NOT.deleted()", r4uniqueContinue, r4descending},
    {nullptr, nullptr, nullptr, 0, 0}};

// Appends a word-list record (title, list, item) through the field calls.
inline int appendWord(DATA4* d, const std::string& title, const std::string& list, long item)
{
    d4appendStart(d, 0);
    d4blank(d);
    f4assign(d4field(d, "TITLE"), title.c_str());
    f4assign(d4field(d, "LISTNAME"), list.c_str());
    f4assignLong(d4field(d, "ITEMNO"), item);
    return d4append(d);
}

// A context that is initialised and undone with the test.
class Engine {
public:
    Engine() { code4initLow(&c4, nullptr, 6001); }
    ~Engine() { code4initUndo(&c4); }
    CODE4 c4;
};

}  // namespace dbtest
