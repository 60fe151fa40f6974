// Finding the activities of the program folder and keeping them in the order the chooser lists
// them. An activity module is a "*.dll" of the program folder whose upper-cased name begins with
// "QVG" and has no "D" just before its first "."; each is loaded, asked for its requirements and
// names, and unloaded again. At most 13 modules are listed, so that the two built-in dictations
// (Word Dictation, Sentence Dictation) always keep their places in the 15 entries and in the
// version table (slot n + 2 for entry n). The list is then sorted by the records' sort keys.
//
// What the probe needs of the program (the host fill of the exchange record, the title direction,
// the interface texts, the progress window) comes in through ActivityProbeServices, so the
// discovery runs on a table of its own without a screen. UI thread only.
#pragma once

#include "screens/ActivityExchangeRecord.h"
#include "activities/ActivityModule.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One listed activity: a module activity (file name set) or a built-in dictation (file name
// empty). The record is the exchange record as it stood after the module's probe.
struct ActivityEntry {
    static constexpr size_t kTextLimit = 127;

    std::string fileName;     // the module's file name as found on disk
    std::string displayName;  // also the module window's name
    std::string code;         // the module's export prefix (what links name it by); empty for a dictation
    std::string description;
    int rangeFlags = 0;
    ActivityLevelBlock levels;
    ActivityExchangeRecord record;
};

class ActivityTable {
public:
    static constexpr int kCapacity = 15;
    // Module activities; the rest of the capacity keeps the two built-in dictations.
    static constexpr int kMaxModules = 13;

    int Count() const { return mCount; }
    void Clear() { mCount = 0; }
    ActivityEntry& operator[](int index) { return mEntries.at(static_cast<size_t>(index)); }
    const ActivityEntry& operator[](int index) const { return mEntries.at(static_cast<size_t>(index)); }
    // The entry after the last, made the last; throws std::length_error when the table is full.
    ActivityEntry& Append();
    // Counts the entry at Count() (written by a successful probe) as listed.
    void CommitNext();

    // Exchanges two entries whole. The records change places by shallow copies, each taking the
    // other's owns flag, so each shared-input record keeps exactly one owner.
    void Exchange(int first, int second);
    // Selection sort by sort key (offset 36), smaller first; of equal keys the first found is
    // taken, so the exchanges may reorder equal keys (A, B, C with C smaller give C, B, A).
    void SortBySortKey();

private:
    std::array<ActivityEntry, kCapacity> mEntries;
    int mCount = 0;
};

// What the probe asks of the program.
struct ActivityProbeServices {
    // The host fill of the exchange record (frame, application and host fields).
    std::function<void(ActivityExchangeRecord& host)> fillHostRecord;
    // Whether the open title is written right to left.
    std::function<bool()> titleRightToLeft;
    // The interface-language text of a string id ("" when there is none).
    std::function<std::string(int id)> loadString;
    // Called for every file found, before it is looked at (keeps a progress window responsive).
    std::function<void()> fileFound;
};

namespace activity_discovery {

// The sort key of a module that sets none.
constexpr int kDefaultSortKey = 20;
// The built-in dictations: kinds, sort keys and button text ids.
constexpr int kWordDictationKind = 3;
constexpr int kSentenceDictationKind = 4;
constexpr int kWordDictationSortKey = 30;
constexpr int kSentenceDictationSortKey = 80;
inline constexpr const char* kWordDictationName = "Word Dictation";
inline constexpr const char* kSentenceDictationName = "Sentence Dictation";
constexpr std::array<int, 4> kWordDictationTextIds = {37302, 37303, 37304, 37305};
constexpr std::array<int, 4> kSentenceDictationTextIds = {37298, 37299, 37300, 37301};

// Whether a file name names an activity module: upper-cased, it begins with "QVG" and the
// character before its first "." (if any) is not "D".
bool IsActivityModuleName(std::string_view fileName);

// The "*.dll" files of `folder` in the platform's listing order (stable, without regard to case).
std::vector<std::string> ListModuleFiles(const std::string& folder);

// Probes the module at `folder` + `fileName` into the table's next entry: load, requirements
// (asked with the sort key 20 and no button texts, whatever an earlier probe left in the host
// record), names, version slot (entry index + 2), the host record deep-copied into the entry. True when the
// module is listed; the module is loaded on return either way, and the caller unloads it. The
// entry's texts and record are overwritten only as far as the probe got.
bool ProbeActivityModule(ActivityModule& module, const std::string& folder, const std::string& fileName,
                         ActivityExchangeRecord& host, ActivityTable& table, const ActivityProbeServices& services);

// The whole discovery: the table is emptied, the folder's activity modules probed (at most 13
// listed; each file found is unloaded after its probe), the two dictations appended and the list
// sorted. `folder` ends with "/".
void FindActivities(ActivityModule& module, const std::string& folder, ActivityExchangeRecord& host,
                    ActivityTable& table, const ActivityProbeServices& services);

}  // namespace activity_discovery
