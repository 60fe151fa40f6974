/*
 * Opens, creates, searches and closes one dBase table for the classes derived from this one.
 * OpenTable takes the derived class's schema, brings data file and index into a usable state and
 * then calls BindFields, so that field handles are looked up in the table just opened. The mData
 * pointer is the only sign of an open table: it is null before opening and after CloseTable, and
 * lookups test it first.
 */
#include "learner/DbfTable.h"

#include "dbase/d4all.h"
#include "foundation/FileHelpers.h"
#include "platform/fs/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

// An open that fails is tried this many more times, half a second apart.
constexpr int kOpenRetries = 25;
constexpr unsigned kRetryDelayHundredths = 50;

}  // namespace

// Calls CloseTable directly because a virtual Close would no longer reach a derived class from
// here.
DbfTable::~DbfTable() { CloseTable(); }

void DbfTable::Close() { CloseTable(); }

std::string DbfTable::PadKey(std::string_view text, std::size_t width)
{
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// FormatNumberKey(42, 5) gives three blanks and "42"; FormatNumberKey(12345, 3) gives "123".
std::string DbfTable::FormatNumberKey(long value, std::size_t width)
{
    width = std::min<std::size_t>(width, 20);
    std::string digits = std::to_string(value);
    if (digits.size() >= width)
        return digits.substr(0, width);
    return std::string(width - digits.size(), ' ') + digits;
}

std::string DbfTable::TrimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(0, end));
}

std::string DbfTable::GetSystemFolder() const
{
    // Falls back to the folder as it was given when it cannot be resolved.
    const std::string resolved = platform::ResolvePath(mFolder);
    return resolved.empty() ? mFolder : resolved;
}

bool DbfTable::OpenTable(const std::string& folder, const Schema& schema)
{
    // Reopening first releases the table held so far; its handle would otherwise be lost when
    // mData is overwritten.
    CloseTable();
    if (!mEngine)
        return false;
    mFolder = folder;
    // Folder and name are joined as they are, so the folder must end with a separator.
    mPath = folder + schema.name;
    // In a program folder served by the user's store, the tables the folder holds are copied to the
    // store before they are opened for writing; a table made new is made there.
    for (const char* extension : {".DBF", ".CDX", ".FPT"})
        if (FileExists(mPath + extension))
            platform::ResolvePathForWrite(mPath + extension);
    const std::string base = platform::ResolvePathForWrite(mPath);
    if (base.empty())
        return false;
    const std::string dbfPath = base + ".DBF";
    const std::string cdxPath = base + ".CDX";
    const std::string fptPath = base + ".FPT";

    if (!FileExists(dbfPath)) {
        // Without its data file an index or memo file is a stray left over: start afresh.
        if (schema.hasMemo)
            DeleteFileIfExists(fptPath);
        DeleteFileIfExists(cdxPath);
        mData = d4create(mEngine, base.c_str(), schema.fields, schema.tags);
        if (!mData || mEngine->errorCode < 0) {
            CloseTable();
            return false;
        }
    } else {
        mData = d4open(mEngine, base.c_str());
        for (int retry = 0; !mData && retry < kOpenRetries; ++retry) {
            u4delayHundredth(kRetryDelayHundredths);
            mData = d4open(mEngine, base.c_str());
        }
        if (!mData)
            return false;
        const bool hasIndex = FileExists(cdxPath);
        INDEX4* index = hasIndex ? i4open(mData, nullptr) : nullptr;
        // The index counts as sound only if it opened, the engine reports no error and each tag of
        // the schema is found. The tag array must end with an entry whose name is null, which
        // stops the loop.
        bool sound = index != nullptr && mEngine->errorCode >= 0;
        for (const TAG4INFO* t = schema.tags; sound && t->name; ++t)
            sound = d4tag(mData, t->name) != nullptr;
        if (!sound) {
            // A damaged index, or one without this table's tags, is rebuilt from the tag list.
            if (hasIndex && !index)
                DeleteFileIfExists(cdxPath);
            if (!i4create(mData, nullptr, schema.tags) || mEngine->errorCode < 0) {
                CloseTable();
                return false;
            }
        }
    }
    // Reached only with an open table, whether created or opened, so an override may look up its
    // fields at once.
    BindFields();
    return true;
}

void DbfTable::CloseTable()
{
    // Makes closing repeatable: Close, OpenTable and the destructor may all come here for the same
    // table.
    if (!mData)
        return;
    d4close(mData);
    mData = nullptr;
}

bool DbfTable::SeekKeyOrAfter(const std::string& key) { return Seek(key, false); }

bool DbfTable::SeekMatch(const std::string& key) { return Seek(key, true); }

// An exact or partial hit succeeds in both modes, while landing on the following record succeeds
// only if matchOnly is false. Any other answer, such as the end of the tag, puts the old record
// back.
bool DbfTable::Seek(const std::string& key, bool matchOnly)
{
    if (!mData || d4recCount(mData) <= 0)
        return false;
    const long previous = d4recNo(mData);
    const int answer = d4seek(mData, key.c_str());
    d4unlock(mData);
    if (answer == r4success || (answer == r4after && !matchOnly))
        return true;
    // The old number may lie outside the table, for instance when it stood past the last record;
    // then there is nothing to return to.
    if (previous >= 1 && previous <= d4recCount(mData))
        d4go(mData, previous);
    return false;
}

FIELD4* DbfTable::Field(const char* name) const { return mData ? d4field(mData, name) : nullptr; }

TAG4* DbfTable::Tag(const char* name) const { return mData ? d4tag(mData, name) : nullptr; }

std::string DbfTable::FieldText(FIELD4* field) const
{
    if (!field)
        return std::string();
    // The explicit field length keeps the trailing blanks; TrimRight removes them where they are
    // not wanted.
    return std::string(f4str(field), f4len(field));
}
