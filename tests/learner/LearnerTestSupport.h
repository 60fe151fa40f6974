// Helpers shared by the learner data tests: a program folder with its main INI file and the
// configuration globals set up on it, scripted message boxes, a fake application host, an engine
// context, and reading the records of a ".DBF" file as bytes.
#pragma once

#include "dbase/d4all.h"
#include "foundation/AppGlobals.h"
#include "shell/LearnerHost.h"
#include "shell/LearnerPreferences.h"
#include "platform/time/WallClock.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace learner_test {

// The application as the learner data sees it.
class FakeHost : public LearnerHost {
public:
    LearnerPreferences& GetPreferences() override { return preferences; }
    int GetTitleLanguageId() override { return titleLanguage; }

    LearnerPreferences preferences;
    int titleLanguage = -1;
};

// A program folder ("<temp>/") with "MRDT.ini" and "CfgData\", the globals set up on it, message
// boxes answered by script and the fake host installed; the local time fixed at 2006-11-05 14:05:09
// in universal time.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxScript::Start();
        SetAppExitHook([](int) { FAIL() << "the program ended"; });
        mFolder.Write("MRDT.ini", MainIni());
        std::filesystem::create_directories(mFolder / "CfgData");
        ASSERT_TRUE(InitAppGlobals(Program()));
        platform::SetFixedLocalTime(2006, 11, 5, 14, 5, 9, 0);
        SetLearnerHost(&mHost);
    }
    void TearDown() override
    {
        SetLearnerHost(nullptr);
        platform::ClearFixedLocalTime();
        FreeAppGlobals();
        SetAppExitHook({});
        platform::MessageBoxScript::Stop();
    }

    virtual std::string MainIni() const { return "[@Misc]\r\n"; }

    // The program folder, ending in "/".
    std::string Program() const { return mFolder.Path() + "/"; }
    // A program path written the program's way, with backslashes.
    std::string ProgramPath(const std::string& relative) const { return Program() + relative; }
    const std::vector<platform::ShownMessageBox>& Shown() const { return platform::MessageBoxScript::Shown(); }

    testsupport::TempFolder mFolder;
    FakeHost mHost;
};

// An engine context for one test.
class Engine {
public:
    Engine() { code4initLow(&c4, nullptr, 6001); }
    ~Engine() { code4initUndo(&c4); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    CODE4 c4;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records of a ".DBF" file in record order, each with its deletion mark.
inline std::vector<std::string> DbfRecords(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> records;
    if (bytes.size() < 32)
        return records;
    auto u16 = [&](std::size_t at) {
        return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
    };
    const uint32_t count = static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8 |
                           static_cast<uint8_t>(bytes[6]) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[7])) << 24;
    const std::size_t headerLength = u16(8);
    const std::size_t recordLength = u16(10);
    for (uint32_t i = 0; i < count && headerLength + (i + 1) * recordLength <= bytes.size(); ++i)
        records.push_back(bytes.substr(headerLength + i * recordLength, recordLength));
    return records;
}

}  // namespace learner_test
