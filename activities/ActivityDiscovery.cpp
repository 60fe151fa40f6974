/*
 * Builds the chooser's list by loading candidate modules one after another through a single
 * ActivityModule and a single host record. A probe writes into the entry just past the table's
 * count, and only CommitNext makes that entry part of the list, so a refused module's entry is
 * simply written over by the next one. Clearing the table resets only the count, so entries keep
 * texts and records from an earlier discovery until they are overwritten. The dictations are
 * appended after the modules, and sorting comes last because probing and appending rely on the
 * count as the next free position.
 */
#include "activities/ActivityDiscovery.h"

#include "foundation/VersionInfo.h"
#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <utility>

ActivityEntry& ActivityTable::Append()
{
    if (mCount >= kCapacity)
        throw std::length_error("the activity table is full");
    // The entry may still hold values of an earlier discovery, so the caller has to set the fields
    // it relies on.
    return mEntries[static_cast<size_t>(mCount++)];
}

void ActivityTable::CommitNext()
{
    if (mCount >= kCapacity)
        throw std::length_error("the activity table is full");
    ++mCount;
}

void ActivityTable::Exchange(int first, int second)
{
    if (first == second)
        return;
    ActivityEntry& a = (*this)[first];
    ActivityEntry& b = (*this)[second];
    // The flags are read before the copies, which do not carry them. If a owns its record and b
    // does not, b ends with a's pointer and flag 1, and a with b's pointer and flag 0.
    const uint8_t aOwns = a.record.mOwnsSharedInput;
    const uint8_t bOwns = b.record.mOwnsSharedInput;
    ActivityExchangeRecord held;
    ActivityExchangeRecord::ShallowCopy(held, a.record);
    ActivityExchangeRecord::ShallowCopy(a.record, b.record);
    ActivityExchangeRecord::ShallowCopy(b.record, held);
    // A shallow copy owns nothing: the owner's flag travels with its pointer.
    a.record.mOwnsSharedInput = bOwns;
    b.record.mOwnsSharedInput = aOwns;
    // The temporary still points to a shared-input record that now belongs to b, so it lets go of
    // the pointer before it is destroyed.
    held.mSharedInput = 0;

    std::swap(a.fileName, b.fileName);
    std::swap(a.displayName, b.displayName);
    std::swap(a.code, b.code);
    std::swap(a.description, b.description);
    std::swap(a.rangeFlags, b.rangeFlags);
    std::swap(a.levels, b.levels);
}

void ActivityTable::SortBySortKey()
{
    // Positions before i are final. A module with the default key 20 therefore comes before Word
    // Dictation (30) and Sentence Dictation (80), whatever order they were added in.
    for (int i = 0; i < mCount; ++i) {
        int best = i;
        for (int j = i + 1; j < mCount; ++j) {
            if ((*this)[j].record.mSortKey < (*this)[best].record.mSortKey)
                best = j;
        }
        // When the smallest key is already in place, both indexes are equal and Exchange returns
        // at once.
        Exchange(i, best);
    }
}

namespace activity_discovery {

namespace {

std::string Cut(std::string text)
{
    if (text.size() > ActivityEntry::kTextLimit)
        text.resize(ActivityEntry::kTextLimit);
    return text;
}

std::string Text(const ActivityProbeServices& services, int id)
{
    // Id 0 means no text. The second test matters because calling an empty std::function throws.
    if (id == 0 || !services.loadString)
        return {};
    return services.loadString(id);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name; adding a slash there would point to the root instead.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

// Frees the shared-input record that `record` owns (from an earlier discovery) before a copy
// replaces the pointer, which the copies leave to their caller.
void ReleaseSharedInput(ActivityExchangeRecord& record)
{
    ActivityExchangeRecord previous;
    ActivityExchangeRecord::ShallowCopy(previous, record);
    previous.mOwnsSharedInput = record.mOwnsSharedInput;  // freed when `previous` goes
    // The ownership has moved to the temporary, so the record gives up flag and pointer together.
    // A record that did not own its pointer loses it without anything being freed.
    record.mOwnsSharedInput = 0;
    record.mSharedInput = 0;
}

void AppendDictation(ActivityTable& table, const char* name, int kind, int sortKey, const std::array<int, 4>& ids)
{
    ActivityEntry& entry = table.Append();
    // The entry can hold a module's data from an earlier, longer list. The empty file name is also
    // what marks the entry as a built-in dictation.
    entry.fileName.clear();
    entry.displayName = name;
    entry.code.clear();
    entry.description.clear();
    entry.rangeFlags = 0;
    entry.levels = ActivityLevelBlock{};
    entry.record.mBuiltInKind = kind;
    entry.record.mSortKey = sortKey;
    std::memcpy(entry.record.mButtonTextIds, ids.data(), sizeof entry.record.mButtonTextIds);  // packed
}

}  // namespace

bool IsActivityModuleName(std::string_view fileName)
{
    std::string upper(fileName);
    // The characters pass through unsigned char because toupper is undefined for negative values,
    // which bytes above 0x7F can be.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.rfind("QVG", 0) != 0)
        return false;
    // Only the first dot counts: "qvgQuiz.dll" is accepted and "QVGQuizD.dll" refused, while
    // "QVGQuiz.D.dll" is accepted because a "Z" stands before its first dot.
    const size_t dot = upper.find('.');
    return dot == std::string::npos || dot == 0 || upper[dot - 1] != 'D';
}

std::vector<std::string> ListModuleFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATA found;
    const std::string pattern = JoinPath(folder, "*.dll");
    HFINDFILE search = FindFirstFile(pattern.c_str(), &found);
    if (search == INVALID_FIND_HANDLE)
        return names;
    // The first search call has already filled in a file, so it is handled before the next one is
    // asked for. A folder whose name ends in ".dll" is left out.
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    } while (FindNextFile(search, &found));
    FindClose(search);
    return names;
}

bool ProbeActivityModule(ActivityModule& module, const std::string& folder, const std::string& fileName,
                         ActivityExchangeRecord& host, ActivityTable& table, const ActivityProbeServices& services)
{
    // The count stays unchanged throughout the probe; n is the position the caller commits on
    // success.
    const int n = table.Count();
    if (n >= ActivityTable::kCapacity)
        return false;
    ActivityEntry& entry = table[n];
    entry.fileName = Cut(fileName);
    if (!module.Load(JoinPath(folder, fileName)))
        return false;

    const ActivityGetGameRequirementsFn requirements = module.LookUpGameRequirements();
    // The host fill runs before the resets below, so they win over whatever it put into the same
    // fields.
    if (services.fillHostRecord)
        services.fillHostRecord(host);
    host.mReserved521 = 0;
    // The host record serves every probe: what one module set must not pass to the next, and a
    // module that keeps the default is listed with it.
    host.mSortKey = kDefaultSortKey;
    std::memset(host.mButtonTextIds, 0, sizeof host.mButtonTextIds);  // packed: no int references
    host.mNameId = 0;
    std::memset(host.mDescriptionIds, 0, sizeof host.mDescriptionIds);  // packed: no int references
    host.mRightToLeft = services.titleRightToLeft && services.titleRightToLeft() ? 1 : 0;

    if (requirements && !CallModule([&] { requirements(&host); }))
        return false;
    // The export is optional: without it, the flag is judged as the host fill or the caller left
    // it.
    if (host.mCanRun == 0)
        return false;

    // The module writes into locals that start at zero, so an output it leaves alone means "no
    // text", and an exception halfway leaves the entry's range flags and levels untouched.
    int nameId = 0;
    int descriptionId = 0;
    char code[activity_module::kCodeSize] = {};
    int rangeFlags = 0;
    ActivityLevelBlock levels;
    if (!CallModule([&] { module.Exports().whatName(&nameId, code, &descriptionId, &rangeFlags, &levels); }))
        return false;
    entry.rangeFlags = rangeFlags;
    entry.levels = levels;

    // Ids in the record take precedence over the one from whatName, but only when the first is
    // set. Ids 5, 0, 7 join texts 5 and 7 without a separator; 0, 6, 7 are ignored as a whole.
    if (host.mDescriptionIds[0] != 0) {
        entry.description = Text(services, host.mDescriptionIds[0]) + Text(services, host.mDescriptionIds[1]) +
                            Text(services, host.mDescriptionIds[2]);
    } else {
        entry.description = Text(services, descriptionId);
    }
    entry.displayName = Cut(Text(services, host.mNameId != 0 ? host.mNameId : nameId));
    // The entry is named by the export prefix read at load; the code that whatName wrote is not
    // kept.
    entry.code = Cut(module.Prefix());

    VersionInfo version = GetVersionInfoSlot(n + 2);
    ReadVersionInfo(module.Handle(), version);
    // The display name replaces the product name read from the module. strncpy adds no terminator
    // when the name fills the space, hence the explicit one after it.
    std::strncpy(version.ProductName, entry.displayName.c_str(), VersionInfo::kTextSize - 1);
    version.ProductName[VersionInfo::kTextSize - 1] = '\0';
    SetVersionInfoSlot(n + 2, version);

    // Set before the copy so that the listed record carries it too.
    host.mFirstStart = 1;
    // The entry's old shared input has to go first, since the copy overwrites the pointer to it.
    // The copy is deep because the host record is filled again for the next module.
    ReleaseSharedInput(entry.record);
    ActivityExchangeRecord::DeepCopy(entry.record, host);
    return true;
}

void FindActivities(ActivityModule& module, const std::string& folder, ActivityExchangeRecord& host,
                    ActivityTable& table, const ActivityProbeServices& services)
{
    table.Clear();
    for (const std::string& name : ListModuleFiles(folder)) {
        // Once 13 modules are listed, the remaining files are neither announced nor loaded. This
        // leaves room for both dictations, so Append cannot throw below.
        if (table.Count() >= ActivityTable::kMaxModules)
            break;
        if (services.fileFound)
            services.fileFound();
        if (IsActivityModuleName(name) && ProbeActivityModule(module, folder, name, host, table, services))
            table.CommitNext();
        // Runs after refused probes as well, because they can leave the module loaded; for a file
        // that was never loaded it does nothing.
        module.Unload();
    }
    AppendDictation(table, kWordDictationName, kWordDictationKind, kWordDictationSortKey, kWordDictationTextIds);
    AppendDictation(table, kSentenceDictationName, kSentenceDictationKind, kSentenceDictationSortKey,
                    kSentenceDictationTextIds);
    table.SortBySortKey();
}

}  // namespace activity_discovery
