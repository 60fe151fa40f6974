// Finding the activity modules of a folder: which file names are taken, the probe's refusals, the
// order of the list (sort keys, the two built-in dictations), the limit of 13 modules, and the
// ownership of the shared-input records through the sort.
#include "activities/ActivityDiscovery.h"
#include "foundation/VersionInfo.h"
#include "platform/ObjectIds.h"
#include "tests/activities/TestGames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testgames::Install;

// A probe as the screen makes it: the host fill resets the requirements, names and minimums; names
// are "name <id>" texts.
ActivityProbeServices Services(int* filesFound = nullptr)
{
    // The fill leaves mSortKey, mFirstStart and the button text ids alone, so what the tests
    // expect in those fields cannot come from here.
    ActivityProbeServices services;
    services.fillHostRecord = [](ActivityExchangeRecord& host) {
        host.mCanRun = 1;
        host.mStartFailed = 0;
        host.mMinimumWords = 40;
        host.mMinimumSegments = 0;
    };
    services.titleRightToLeft = [] { return false; };
    services.loadString = [](int id) { return "name " + std::to_string(id); };
    // The counter's address is captured by value, so the int must outlive the returned services;
    // null means nobody is counting.
    services.fileFound = [filesFound] {
        if (filesFound)
            ++*filesFound;
    };
    return services;
}

// One discovery run with everything it needs. Members are destroyed in reverse order, so the
// table, the host record and the module go before the folder that holds the module files.
struct Discovery {
    testsupport::TempFolder folder;
    ActivityModule module;
    ActivityExchangeRecord host;
    ActivityTable table;

    void Run(const ActivityProbeServices& services = Services())
    {
        activity_discovery::FindActivities(module, folder.Path() + "/", host, table, services);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        // The built-in dictations have no file behind them and an empty fileName, so their display
        // name stands in for it.
        for (int i = 0; i < table.Count(); ++i)
            names.push_back(table[i].fileName.empty() ? table[i].displayName : table[i].fileName);
        return names;
    }
};

TEST(ActivityDiscovery, AFolderWithoutModulesListsTheTwoDictations)
{
    Discovery discovery;
    discovery.Run();
    ASSERT_EQ(discovery.table.Count(), 2);
    EXPECT_EQ(discovery.table[0].displayName, "Word Dictation");
    // The unary plus, like int{...} below, hands the macro a temporary value; the macro takes its
    // arguments by reference and would otherwise bind to the record's field itself.
    EXPECT_EQ(+discovery.table[0].record.mBuiltInKind, 3);
    EXPECT_EQ(+discovery.table[0].record.mSortKey, 30);
    EXPECT_EQ(int{discovery.table[0].record.mButtonTextIds[0]}, 37302);
    EXPECT_EQ(discovery.table[1].displayName, "Sentence Dictation");
    EXPECT_EQ(+discovery.table[1].record.mBuiltInKind, 4);
    EXPECT_EQ(int{discovery.table[1].record.mButtonTextIds[3]}, 37301);
    EXPECT_FALSE(discovery.module.IsLoaded());
}

TEST(ActivityDiscovery, SortKeysOrderTheListAroundTheDictations)
{
    Discovery discovery;
    Install(discovery.folder, testgames::kComplete, "QVGA.dll");
    Install(discovery.folder, testgames::kComplete, "QVGB.dll");
    Install(discovery.folder, testgames::kComplete, "QVGC.dll", "SortKey=10\n");
    Install(discovery.folder, testgames::kComplete, "QVGE.dll", "SortKey=50\n");
    discovery.Run();
    // The order among equal keys is part of the expectation. A and B both come without a SortKey
    // setting, yet B precedes A: swapping C (10) with A at the front turns A, B, C into C, B, A,
    // where a stable sort would give C, A, B.
    const std::vector<std::string> expected = {"QVGC.dll",       "QVGB.dll", "QVGA.dll",
                                               "Word Dictation", "QVGE.dll", "Sentence Dictation"};
    EXPECT_EQ(discovery.Files(), expected);
    EXPECT_EQ(+discovery.table[0].record.mSortKey, 10);
    EXPECT_EQ(+discovery.table[4].record.mSortKey, 50);
}

TEST(ActivityDiscovery, WhatOneModuleSetIsNotPassedToTheNext)
{
    Discovery discovery;
    discovery.host.mSortKey = 0;  // a host record zero-filled as a whole
    Install(discovery.folder, testgames::kComplete, "QVGA.dll", "SortKey=10\nButtonTextIds=500\n");
    Install(discovery.folder, testgames::kComplete, "QVGB.dll", "ButtonTextIds=0\n");
    Install(discovery.folder, testgames::kNameOnly, "QVGF.dll");
    discovery.Run();
    const std::vector<std::string> expected = {"QVGA.dll", "QVGB.dll", "QVGF.dll", "Word Dictation",
                                               "Sentence Dictation"};
    EXPECT_EQ(discovery.Files(), expected);
    // B has no SortKey setting, so it must show neither A's 10 nor the 0 put into the host record
    // above.
    EXPECT_EQ(+discovery.table[1].record.mSortKey, 20);
    EXPECT_EQ(int{discovery.table[1].record.mButtonTextIds[0]}, 0);
    // The setting gives the first id and the others count up from it: 500 + 3 at index 3.
    EXPECT_EQ(int{discovery.table[0].record.mButtonTextIds[3]}, 503);
}

TEST(ActivityDiscovery, NamesAreComparedUpperCasedAndADBeforeTheDotIsLeftOut)
{
    struct Case {
        const char* name;
        bool taken;
    };
    // The letter before the first dot decides, in either case: "QVGd.x.dll" has d there and is
    // left out, while "QVGA.D.dll" has A there and is taken although a D stands before its second
    // dot. The extension is not needed, as "QVGQUIZ" shows.
    const Case cases[] = {
        {"QVGQUIZD.DLL", false}, {"qvgquiz.dll", true},  {"QVGQUIZ", true},     {"qvgquizd.dll", false},
        {"QVG.dll", true},       {"QV.dll", false},      {"EngRes.DLL", false}, {"QVGd.x.dll", false},
        {"QVGA.D.dll", true},    {"ConPrac.dll", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(activity_discovery::IsActivityModuleName(c.name), c.taken) << c.name;
}

TEST(ActivityDiscovery, OnlyTakenNamesAreLoadedButEveryFileIsCounted)
{
    Discovery discovery;
    const std::string ignored = Install(discovery.folder, testgames::kComplete, "QVGQUIZD.DLL");
    const std::string taken = Install(discovery.folder, testgames::kComplete, "qvgquiz.dll");
    Install(discovery.folder, testgames::kComplete, "Other.dll");
    int found = 0;
    discovery.Run(Services(&found));
    EXPECT_EQ(found, 3);
    const std::vector<std::string> expected = {"qvgquiz.dll", "Word Dictation", "Sentence Dictation"};
    EXPECT_EQ(discovery.Files(), expected);
    // Log also returns an empty list when there is no log file, which is what a module that was
    // never called leaves behind.
    EXPECT_TRUE(testgames::Log(ignored).empty());
    // The complete log in order, so any further call made during discovery fails the test. The 1
    // matches the mCanRun that Services fills in.
    const std::vector<std::string> calls = {"CWhatCode", "GetGameRequirements can-run 1", "CWhatName"};
    EXPECT_EQ(testgames::Log(taken), calls);
}

TEST(ActivityDiscovery, UnusableAndRefusingModulesAreSkipped)
{
    // Of the five files one is listed: A lacks an entry point, B refuses, C is plain text that
    // cannot be loaded, and D is ruled out by its name. E shows that the search goes on after each
    // failure.
    Discovery discovery;
    Install(discovery.folder, testgames::kNoDoSize, "QVGA.dll");
    Install(discovery.folder, testgames::kRefuse, "QVGB.dll");
    discovery.folder.Write("QVGC.dll", "not a module");
    Install(discovery.folder, testgames::kNameOnly, "QVGD.dll");  // "D" before the dot: never loaded
    Install(discovery.folder, testgames::kNameOnly, "QVGE.dll");
    discovery.Run();
    const std::vector<std::string> expected = {"QVGE.dll", "Word Dictation", "Sentence Dictation"};
    EXPECT_EQ(discovery.Files(), expected);
    EXPECT_FALSE(discovery.module.IsLoaded());
}

TEST(ActivityDiscovery, TheProbeTakesNamesDescriptionsLevelsAndAVersionSlot)
{
    Discovery discovery;
    Install(discovery.folder, testgames::kComplete, "QVGA.dll", "NameId=500\nDescriptionId=501\nRangeFlags=9\n");
    // Cleared so that the 1 expected in the entry's record below must have been set during the
    // run.
    discovery.host.mFirstStart = 0;
    discovery.Run();
    const ActivityEntry& entry = discovery.table[0];
    // loadString in Services builds "name <id>", so the text proves which id was looked up: NameId
    // gives the name, DescriptionId the description.
    EXPECT_EQ(entry.displayName, "name 500");
    EXPECT_EQ(entry.description, "name 501");
    EXPECT_EQ(entry.rangeFlags, 9);
    EXPECT_EQ(entry.levels.mLevelCount, 3);
    EXPECT_EQ(entry.record.mFirstStart, 1);
    EXPECT_STREQ(GetVersionInfoSlot(2).ProductName, "name 500");
}

TEST(ActivityDiscovery, AtMostThirteenModulesAreListedSoBothDictationsKeepTheirPlaces)
{
    Discovery discovery;
    // E to T makes 16 candidates. Starting after D avoids QVGD.dll, which the name rule would drop
    // and so upset the count. The first 13 are E to Q, at indexes 0 to 12, and R is the 14th.
    for (char c = 'E'; c <= 'T'; ++c)
        Install(discovery.folder, testgames::kComplete, std::string("QVG") + c + ".dll");
    discovery.Run();
    // An ASSERT, since the lines below index up to 14 and need a full table.
    ASSERT_EQ(discovery.table.Count(), ActivityTable::kCapacity);
    EXPECT_EQ(discovery.table[0].fileName, "QVGE.dll");
    EXPECT_EQ(discovery.table[12].fileName, "QVGQ.dll");
    EXPECT_EQ(discovery.table[13].displayName, "Word Dictation");
    EXPECT_EQ(discovery.table[14].displayName, "Sentence Dictation");
    // The 14th module was never loaded.
    EXPECT_TRUE(testgames::Log(discovery.folder / "QVGR.dll").empty());
}

TEST(ActivityDiscovery, DiscoveringAgainFreesTheSharedInputCopiesOfTheFirstRun)
{
    Discovery discovery;
    discovery.host.mSharedInput = platform::ObjectId(new SharedInputRecord);
    // Marks the host record as owner of the new shared input.
    discovery.host.mOwnsSharedInput = 1;
    Install(discovery.folder, testgames::kComplete, "QVGA.dll");
    discovery.Run();
    // Kept as a number, because the second run rebuilds table[0]. Afterwards this id must no
    // longer resolve to an object, which shows that the first run's record was freed and not just
    // replaced.
    const uint32_t first = discovery.table[0].record.mSharedInput;
    discovery.Run();
    EXPECT_NE(+discovery.table[0].record.mSharedInput, 0u);
    EXPECT_NE(+discovery.table[0].record.mSharedInput, first);
    EXPECT_EQ(platform::ObjectFromId<SharedInputRecord>(first), nullptr);
}

// Entries that own a pointer are moved about by the sort. If a move left two owners, the record
// would be freed twice; if it left none, it would be lost.
TEST(ActivityDiscovery, TheSortKeepsOneOwnerOfEachSharedInputRecord)
{
    ActivityTable table;
    const int keys[] = {20, 20, 10, 30};
    std::vector<SharedInputRecord*> shared;
    for (int key : keys) {
        ActivityEntry& entry = table.Append();
        entry.record.mSortKey = key;
        auto* input = new SharedInputRecord;
        // Tags each record with its entry's key, so that a record which ends up with another entry
        // after the sort is noticed. The two entries with key 20 carry equal tags and cannot be
        // told apart.
        input->mFloatingKeyboard = static_cast<uint32_t>(key);
        shared.push_back(input);
        entry.record.mSharedInput = platform::ObjectId(input);
        // Hands the record to the entry; from here on the table is responsible for freeing it.
        entry.record.mOwnsSharedInput = 1;
    }
    table.SortBySortKey();
    for (int i = 0; i < table.Count(); ++i) {
        EXPECT_EQ(+table[i].record.mOwnsSharedInput, 1) << i;
        // Stops the test before the next line would dereference a null record.
        ASSERT_NE(table[i].record.SharedInput(), nullptr);
        EXPECT_EQ(table[i].record.SharedInput()->mFloatingKeyboard, static_cast<uint32_t>(table[i].record.mSortKey));
    }
    EXPECT_EQ(+table[0].record.mSortKey, 10);
    EXPECT_EQ(+table[3].record.mSortKey, 30);
    // The table's destruction frees each record once (the leak checker sees any that is lost).
}

}  // namespace
