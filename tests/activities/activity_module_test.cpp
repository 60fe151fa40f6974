// The activity-module loader: which modules are usable, the order of the export lookups (ordinal
// before name, the prefix from CWhatCode), unloading, and the call guard that keeps a module's
// exception inside the host.
#include "activities/ActivityModule.h"
#include "tests/activities/TestGames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testgames::Install;
using testgames::Log;
using testgames::LogLines;

// Asks the loaded module what it needs and what it is called, as the activities screen does.
void AskRequirementsAndName(ActivityModule& module)
{
    ActivityExchangeRecord record;
    // The looked-up pointer is called without a null check, so the module under test must export
    // this function.
    module.LookUpGameRequirements()(&record);
    int name = 0, description = 0, flags = 0;
    char code[8] = {};
    ActivityLevelBlock levels;
    // Load has filled this slot already. Asking requirements first and the name second gives the
    // order of log lines that the ordinal test expects.
    module.Exports().whatName(&name, code, &description, &flags, &levels);
}

TEST(ActivityModule, ACompleteModuleLoadsWithEveryExportAndItsPrefix)
{
    // Declared before the module, so it is destroyed after it and the folder outlives the loader
    // object.
    testsupport::TempFolder folder;
    const std::string path = Install(folder, testgames::kComplete, "QVGA.dll");
    ActivityModule module;
    ASSERT_TRUE(module.Load(path));
    EXPECT_EQ(module.Prefix(), "QVGTest");
    const ActivityExports& exports = module.Exports();
    EXPECT_NE(exports.whatCode, nullptr);
    EXPECT_NE(exports.whatName, nullptr);
    EXPECT_NE(exports.doSize, nullptr);
    EXPECT_NE(exports.newActivity, nullptr);
    EXPECT_NE(exports.del, nullptr);
    EXPECT_NE(exports.create, nullptr);
    EXPECT_NE(exports.show, nullptr);
    EXPECT_NE(exports.preTranslateMessage, nullptr);
    EXPECT_NE(exports.keyboardVisibilityOverride, nullptr);
    // Looked up only when asked for.
    EXPECT_EQ(exports.getGameRequirements, nullptr);
    // The empty-slot check has to stay ahead of this call, since asking is what triggers the
    // lookup.
    EXPECT_NE(module.LookUpGameRequirements(), nullptr);
    EXPECT_NE(module.LookUpGameMenuStruct(), nullptr);
    // The whole log is compared: loading runs CWhatCode once, and finding the other exports must
    // not call them.
    EXPECT_EQ(Log(path), std::vector<std::string>{"CWhatCode"});
}

TEST(ActivityModule, AModuleWithoutDoSizeIsNotUsableButStaysLoadedForTheCaller)
{
    testsupport::TempFolder folder;
    ActivityModule module;
    // A false answer does not mean that nothing is loaded. The slots can be partly filled here,
    // whatName set and newActivity empty, so a caller must go by Load's answer and not by a single
    // slot.
    EXPECT_FALSE(module.Load(Install(folder, testgames::kNoDoSize, "QVGB.dll")));
    EXPECT_TRUE(module.IsLoaded());
    EXPECT_NE(module.Exports().whatName, nullptr);
    EXPECT_EQ(module.Exports().newActivity, nullptr);
    // After such a refusal the library is still held, and the caller is the one who lets it go.
    EXPECT_TRUE(module.Unload());
    EXPECT_FALSE(module.IsLoaded());
}

TEST(ActivityModule, ExportsByNameOnlyAreFound)
{
    testsupport::TempFolder folder;
    const std::string path = Install(folder, testgames::kNameOnly, "QVGN.dll");
    ActivityModule module;
    ASSERT_TRUE(module.Load(path));
    EXPECT_EQ(module.FindExport(activity_module::kWhatCode, "CWhatCode"), GetProcAddress(module.Handle(), "CWhatCode"));
    EXPECT_EQ(GetProcAddress(module.Handle(), MAKEINTRESOURCE(10)), nullptr);
}

TEST(ActivityModule, AnOrdinalExportWinsOverAnotherFunctionOfThatName)
{
    testsupport::TempFolder folder;
    const std::string path = Install(folder, testgames::kOrdinalDiffers, "QVGO.dll");
    ActivityModule module;
    ASSERT_TRUE(module.Load(path));
    AskRequirementsAndName(module);
    // CWhatCode is logged by Load, the other two by the helper's calls in their order.
    const std::vector<std::string> expected = {"CWhatCode", "GetGameRequirements can-run 1", "CWhatName"};
    EXPECT_EQ(Log(path), expected);
    // The two lookups must give different addresses. If the module exported one function both
    // ways, the log alone could not tell which lookup had won.
    EXPECT_NE(module.FindExport(activity_module::kWhatName, "CWhatName"), GetProcAddress(module.Handle(), "CWhatName"));
}

TEST(ActivityModule, MissingFilesAndNonModulesAreRefused)
{
    testsupport::TempFolder folder;
    const std::string text = folder.Write("QVGText.dll", "not a module");
    ActivityModule module;
    EXPECT_FALSE(module.Load(folder / "QVGMissing.dll"));
    EXPECT_FALSE(module.IsLoaded());
    // The same object is used again after the missing file, so a failed load must leave it able to
    // try another path.
    EXPECT_FALSE(module.Load(text));
    EXPECT_FALSE(module.IsLoaded());
}

TEST(ActivityModule, UnloadingWithNothingLoadedAnswersZeroAndLeavesTheSlotsEmpty)
{
    ActivityModule module;
    EXPECT_EQ(module.Unload(), FALSE);
    EXPECT_EQ(module.Exports().whatCode, nullptr);
    // With no library held, the search answers null for the ordinal and the name alike.
    EXPECT_EQ(module.FindExport(activity_module::kWhatCode, "CWhatCode"), nullptr);
}

TEST(ActivityModule, UnloadingEmptiesEverySlotAndThePrefix)
{
    testsupport::TempFolder folder;
    ActivityModule module;
    ASSERT_TRUE(module.Load(Install(folder, testgames::kComplete, "QVGA.dll")));
    // Both on-demand slots are filled first; otherwise the null checks after Unload would pass
    // even if it cleared nothing.
    module.LookUpGameRequirements();
    module.LookUpGameMenuStruct();
    EXPECT_TRUE(module.Unload());
    EXPECT_EQ(module.Prefix(), "");
    EXPECT_EQ(module.Exports().show, nullptr);
    EXPECT_EQ(module.Exports().getGameRequirements, nullptr);
    EXPECT_EQ(module.Exports().getGameMenuStruct, nullptr);
}

TEST(ActivityModule, AnExceptionOfAModuleStopsAtTheGuard)
{
    testsupport::TempFolder folder;
    const std::string path = Install(folder, testgames::kThrows, "QVGT.dll");
    ActivityModule module;
    ASSERT_TRUE(module.Load(path));
    ActivityExchangeRecord record;
    // A marker that is never dereferenced. The assignment in the guarded call happens only if
    // newActivity returns, so finding 1 afterwards shows that the exception left before it.
    CWnd* made = reinterpret_cast<CWnd*>(1);
    // The guard reports only whether the call returned, so a result has to come out through a
    // captured variable.
    EXPECT_FALSE(CallModule([&] { made = module.Exports().newActivity(nullptr, nullptr, &record); }));
    EXPECT_EQ(made, reinterpret_cast<CWnd*>(1));
    EXPECT_TRUE(CallModule([] {}));
    EXPECT_FALSE(CallModule([] { throw std::runtime_error("inside"); }));
}

// The sample that the program folder ships writes nothing beside itself: that folder may be read-only.
TEST(ActivityModule, TheProgramFoldersSampleWritesNothingBesideItself)
{
    testsupport::TempFolder folder;
    const std::string path = folder / "QVGSample.dll";
    // Works on a copy, so the listing below starts with one known file and the program folder is
    // left alone.
    std::filesystem::copy_file(std::string(MT_PROGRAM_DIR) + "/QVGSample.dll", path);
    {
        // This block ends the module's life before the folder is listed, so a file written during
        // its destruction would be counted too.
        ActivityModule module;
        ASSERT_TRUE(module.Load(path));
        AskRequirementsAndName(module);
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"QVGSample.dll"});
}

}  // namespace
