// Opening a title: the catalogue's file names, the command line's view code, the first screen,
// and the open itself on the stand-ins (caption, screen, the title's INI section).
#include "QVData/QVDoc.h"
#include "QVData/QVDocExceptions.h"
#include "QVData/TitleList.h"
#include "learner/ListManager.h"
#include "platform/fs/UserStore.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndClass.h"
#include "shell/KestrelApp.h"
#include "foundation/AppGlobals.h"
#include "shell/MediaPrompt.h"
#include "shell/ScreenView.h"
#include "shell/resource.h"
#include "tests/shell/ShellFixture.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"
#include "ui/story/StoryExtractTools.h"
#include "ui/story/StoryWindow.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct NameCase {
    const char* name;
    bool listed;
};

class TitleFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TitleFileNames, OnlyQv4AndQv6AreTitles)
{
    EXPECT_EQ(CKestrelApp::IsTitleFileName(GetParam().name), GetParam().listed) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Extensions, TitleFileNames,
                         ::testing::Values(NameCase{"A.QV4", true}, NameCase{"B.QV6", true}, NameCase{"C.QV5", false},
                                           NameCase{"D.QV44", false}, NameCase{"E.TXT", false}, NameCase{"F.QV", false},
                                           NameCase{"G", false}, NameCase{"H.QX6", false}));

using TitleOpen = shelltest::ShellAppTest;

TEST_F(TitleOpen, TheFolderScanListsOnlyTitleFilesAndKeepsTheViewCode)
{
    MakeProgramFolder(true);
    for (const char* name : {"A.QV4", "B.qv6", "C.QV5", "D.QV44", "E.TXT"})
        std::filesystem::copy_file(std::filesystem::path(programFolder) / "FE01DEMO.QV6",
                                   std::filesystem::path(programFolder) / name);
    std::filesystem::remove(std::filesystem::path(programFolder) / "FE01DEMO.QV6");
    ASSERT_TRUE(Start({"B.qv6,5"}));
    TitleList& titles = app->GetTitles();
    std::vector<std::string> codes;
    for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N'))
        codes.emplace_back(entry->mTitleCode);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "B"}));
    ASSERT_NE(app->GetTitleSession().CommandLineEntry(), nullptr);
    EXPECT_STREQ(app->GetTitleSession().CommandLineEntry()->mTitleCode, "B");
    EXPECT_EQ(app->GetTitleSession().CommandLineEntry()->UseView, '5');
    EXPECT_EQ(app->GetTitleSession().CommandLinePath(), "B.qv6");
}

// Each listed title keeps its file's size and last change (a linked title those of the file the
// link names) and the facts of its own INI section; a title that cannot be read is told and left
// out, and the titles after it are read as before.
TEST_F(TitleOpen, TheFolderScanKeepsEachTitlesFileFactsAndIniSection)
{
    namespace fs = std::filesystem;
    MakeProgramFolder(true);
    const fs::path folderPath(programFolder);
    const fs::path demo = folderPath / "FE01DEMO.QV6";
    fs::copy_file(demo, folderPath / "B.QV6");
    fs::create_symlink(demo, folderPath / "L.QV6");
    {
        std::ofstream damaged(folderPath / "D.QV6", std::ios::binary);
        damaged << std::string(200, 'Z');
    }
    const struct timespec copied[2] = {{1234567890, 0}, {1234567890, 0}};
    const struct timespec original[2] = {{1200000000, 0}, {1200000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folderPath / "B.QV6").c_str(), copied, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, demo.c_str(), original, 0), 0);
    const std::string ini = (folderPath / "MRDT.ini").string();
    WritePrivateProfileString("@B", "TitleExt", "XYZ", ini.c_str());
    WritePrivateProfileString("@L", "SoundFormat", "PCM", ini.c_str());
    ASSERT_TRUE(Start());

    std::map<std::string, const CTitleListItem*> entries;
    TitleList& titles = app->GetTitles();
    for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N'))
        entries[entry->mTitleCode] = entry;
    ASSERT_EQ(entries.size(), 3u);
    const int32_t demoSize = static_cast<int32_t>(fs::file_size(demo));
    const struct {
        const char* code;
        int32_t time;
        const char* extension;
        const char* soundFormat;
    } expected[] = {{"B", 1234567890, "XYZ", ""}, {"FE01DEMO", 1200000000, "", ""}, {"L", 1200000000, "", "PCM"}};
    for (const auto& e : expected) {
        ASSERT_TRUE(entries.count(e.code)) << e.code;
        const CTitleListItem& entry = *entries[e.code];
        EXPECT_EQ(entry.size, demoSize) << e.code;
        EXPECT_EQ(entry.time_create, e.time) << e.code;
        EXPECT_STREQ(entry.TitleExt, e.extension) << e.code;
        EXPECT_STREQ(entry.SoundFormat, e.soundFormat) << e.code;
        EXPECT_EQ(entry.TitleLanguage, 4) << e.code;
    }
    int told = 0;
    for (const platform::ShownMessageBox& shown : platform::MessageBoxScript::Shown())
        if (shown.text.find("D.QV6") != std::string::npos)
            ++told;
    EXPECT_EQ(told, 1);
}

// The scan lists titles in the catalog's order, whatever the order of their file names: by name
// with a final number by its length, titles of a file name with "9" as its third character last.
TEST_F(TitleOpen, TheFolderScanListsTitlesInTheCatalogsOrder)
{
    namespace fs = std::filesystem;
    MakeProgramFolder(true);
    const fs::path folderPath(programFolder);
    fs::remove(folderPath / "FE01DEMO.QV6");
    const struct {
        const char* file;
        const char* name;
    } titles[] = {{"FE01AAA.QV6", "Lesson 10"}, {"FE01BBB.QV6", "Lesson 9"}, {"FE01CCC.QV6", "Zebra"},
                  {"FE91DDD.QV6", "Aardvark"},  {"FE01EEE.QV6", "Alpha"},    {"FE01FFF.QV6", "Lesson 2"}};
    for (const auto& t : titles) {
        const std::string description = std::string("version 3\nshort \"") + t.name + "\"\nname \"" + t.name +
                                        "\"\nlanguage \"French\"\ntarget \"English\"\nsegment \"a\"\nword \"mot\"\n";
        ASSERT_TRUE(
            titlewriter::WriteTitleFile(titlewriter::ParseDescription(description), (folderPath / t.file).string()));
    }
    ASSERT_TRUE(Start());
    TitleList& list = app->GetTitles();
    std::vector<std::string> codes;
    for (CTitleListItem* entry = list.Get('F'); entry; entry = list.Get('N'))
        codes.emplace_back(entry->mTitleCode);
    EXPECT_EQ(codes, (std::vector<std::string>{"FE01EEE", "FE01FFF", "FE01BBB", "FE01AAA", "FE01CCC", "FE91DDD"}));
}

// A program folder the user cannot write lists the titles downloaded into the user's store beside
// its own: a store title hides the program folder's of the same name, whatever the case of either,
// and a folder named as a title is not listed.
TEST_F(TitleOpen, TheFolderScanListsTheStoresTitlesOverTheProgramFolders)
{
    namespace fs = std::filesystem;
    MakeProgramFolder(true, "program");
    const fs::path folderPath(programFolder);
    fs::remove(folderPath / "FE01DEMO.QV6");
    const char* const oldHome = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> keptHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    setenv("XDG_DATA_HOME", (folder / "data-home").c_str(), 1);
    platform::SetProgramFolderWritable(false);
    struct Restore {
        std::optional<std::string> home;
        ~Restore()
        {
            platform::SetProgramFolderWritable(std::nullopt);
            if (home)
                setenv("XDG_DATA_HOME", home->c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
        }
    } restore{keptHome};
    const fs::path store = platform::UserStoreFolder();
    ASSERT_FALSE(store.empty());
    fs::create_directories(store);
    auto write = [](const fs::path& file, const std::string& name) {
        const std::string description =
            "version 3\nname \"" + name + "\"\nlanguage \"French\"\ntarget \"English\"\nsegment \"a\"\nword \"mot\"\n";
        return titlewriter::WriteTitleFile(titlewriter::ParseDescription(description), file.string());
    };
    ASSERT_TRUE(write(folderPath / "FE01AAA.QV6", "Program A"));
    ASSERT_TRUE(write(folderPath / "fe01bbb.qv6", "Program B"));
    ASSERT_TRUE(write(folderPath / "FE01CCC.QV6", "Program C"));
    ASSERT_TRUE(write(store / "fe01aaa.qv6", "Store A"));
    ASSERT_TRUE(write(store / "FE01BBB.QV6", "Store B"));
    ASSERT_TRUE(write(store / "FE01DDD.QV6", "Store D"));
    fs::create_directory(folderPath / "FE01EEE.QV6");
    ASSERT_TRUE(Start());

    std::map<std::string, std::u16string> names;
    TitleList& list = app->GetTitles();
    for (CTitleListItem* entry = list.Get('F'); entry; entry = list.Get('N'))
        names[entry->mTitleCode] = entry->mName.GetData();
    const std::map<std::string, std::u16string> expected = {
        {"FE01AAA", u"Store A"}, {"FE01BBB", u"Store B"}, {"FE01CCC", u"Program C"}, {"FE01DDD", u"Store D"}};
    EXPECT_EQ(names, expected);
}

// More titles than the scan reads ahead of itself: each entry has its own file's names, size and
// version, in the catalog's order, and a damaged file among them is told and left out alone.
TEST_F(TitleOpen, TheFolderScanReadsEveryTitleOfAManyAsItsOwnFile)
{
    namespace fs = std::filesystem;
    MakeProgramFolder(true);
    const fs::path folderPath(programFolder);
    fs::remove(folderPath / "FE01DEMO.QV6");
    constexpr int kTitles = 300;
    constexpr int kDamaged = 150;
    auto number = [](int i) {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", i);
        return std::string(text);
    };
    for (int i = 0; i < kTitles; ++i) {
        const fs::path file = folderPath / ("FE01T" + number(i) + ".QV6");
        if (i == kDamaged) {
            std::ofstream(file, std::ios::binary) << std::string(300, 'Z');
            continue;
        }
        // A title longer than the start read ahead every tenth, its word's texts beyond it.
        const std::string word = i % 10 == 0 ? std::string(6000, 'm') : "mot";
        const std::string description = "version 3\nname \"Story " + number(i) + "\"\nname2 \"Second " + number(i) +
                                        "\"\nlanguage \"French\"\ntarget \"English\"\nsegment \"a\"\nword \"" + word +
                                        "\"\n";
        ASSERT_TRUE(titlewriter::WriteTitleFile(titlewriter::ParseDescription(description), file.string()));
    }
    ASSERT_TRUE(Start());

    TitleList& list = app->GetTitles();
    std::vector<std::string> codes;
    for (CTitleListItem* entry = list.Get('F'); entry; entry = list.Get('N')) {
        codes.emplace_back(entry->mTitleCode);
        const std::string n = codes.back().substr(5);
        SCOPED_TRACE(codes.back());
        EXPECT_EQ(std::u16string(entry->mName.GetData()), u"Story " + std::u16string(n.begin(), n.end()));
        EXPECT_EQ(std::u16string(entry->mSecondName.GetData()), u"Second " + std::u16string(n.begin(), n.end()));
        EXPECT_EQ(entry->size, static_cast<int32_t>(fs::file_size(folderPath / (codes.back() + ".QV6"))));
        EXPECT_EQ(entry->TitleVersion, 3);
        EXPECT_EQ(entry->TitleLanguage, 4);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kTitles; ++i)
        if (i != kDamaged)
            expected.push_back("FE01T" + number(i));
    EXPECT_EQ(codes, expected);
    int told = 0;
    for (const platform::ShownMessageBox& shown : platform::MessageBoxScript::Shown())
        told += shown.text.find("FE01T150.QV6") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
}

TEST_F(TitleOpen, ACommandLineWithoutACommaStoresNoViewCode)
{
    CKestrelApp probe;
    probe.GetTitleSession().SetCommandLineTitle("FE01DEMO.QV6");
    EXPECT_EQ(probe.GetTitleSession().CommandLinePath(), "FE01DEMO.QV6");
    EXPECT_EQ(probe.GetTitleSession().CommandLineViewCode(), 0);
    probe.GetTitleSession().SetCommandLineTitle("FE01DEMO.QV6,");
    EXPECT_EQ(probe.GetTitleSession().CommandLinePath(), "FE01DEMO.QV6");
    EXPECT_EQ(probe.GetTitleSession().CommandLineViewCode(), 0);
}

TEST_F(TitleOpen, TheCommandLineTitleOpensOnTheReadingScreenWithItsCaption)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(Running().HasFrame());
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues  Au march\xC3\xA9");
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    EXPECT_FALSE(Services()->IsSoundAvailable());
    EXPECT_FALSE(Services()->IsVideoAvailable());
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
    const std::string ini = ReadProgramFile("MRDT.ini");
    const size_t section = ini.find("[@FE01DEMO]");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(ini.find("TitleType=", section), std::string::npos);
}

// An exercise sends the word it drew and at once plays the current word and, after a wrong
// answer, shows it: the word is current when the message returns, not only once the story window
// has taken the frame's post.
TEST_F(TitleOpen, GoingToAnItemMakesItTheCurrentWordBeforeTheAnswer)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    QVDoc* document = app->GetTitleSession().Document();
    ASSERT_NE(document, nullptr);
    int32_t item = document->GetCurrentItem().mItem;
    for (int word = 0; word < 5; ++word)
        ASSERT_TRUE(document->FindNextWord(item));
    ASSERT_NE(document->GetCurrentItem().mItem, item);
    Running().Window().SendMessage(WM_GOTO_ITEM, static_cast<WPARAM>(item), 0);
    EXPECT_EQ(document->GetCurrentItem().mItem, item);
    platform::PumpMessages();
    EXPECT_EQ(document->GetCurrentItem().mItem, item);
}

// The go-to-word tick at the end of an open brings the story window to the document's current
// word, wherever the story window was.
TEST_F(TitleOpen, TheGoToWordTickShowsTheDocumentsCurrentWord)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    platform::PumpMessages();
    QVDoc* document = app->GetTitleSession().Document();
    StoryWindow* story = Running().Windows().storyWindow;
    ASSERT_NE(document, nullptr);
    ASSERT_NE(story, nullptr);
    // A word on another line than the one the story window shows.
    int32_t item = document->GetCurrentItem().mItem;
    const int32_t shownLine = story->CurrentLine().info.lineIndex;
    while (story->StoryTools().FindLineOfPosition(item) == shownLine)
        ASSERT_TRUE(document->FindNextWord(item));
    document->SetCurrentItem(item);
    Running().Window().SendMessage(WM_TIMER, TIMER_GO_TO_CURRENT_WORD, 0);
    platform::PumpMessages();
    EXPECT_EQ(story->CurrentLine().info.lineIndex, story->StoryTools().FindLineOfPosition(item));
}

TEST_F(TitleOpen, AnUnknownCommandLineTitleShowsTheTitleSelection)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"NOSUCH.QV6"}));
    EXPECT_EQ(app->GetTitleSession().CommandLineEntry(), nullptr);
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues");
}

TEST_F(TitleOpen, GivingUpTheTitleClosesItAndReturnsToTheTitleSelection)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    Running().GiveUpTitle();
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues");
}

// A title whose bytes the document accepts but whose later reading fails: the frame's open shows
// the document's error in a box captioned "Error", closes the title and returns to the title
// selection; the program goes on, at start-up as well as from the catalogue.
TEST_F(TitleOpen, ATitleThatFailsWhileOpeningShowsTheErrorAndReturnsToTheTitleSelection)
{
    struct Damage {
        const char* what;
        uint32_t firstItemOfSegmentZero;
    };
    const Damage damages[] = {{"first item far past the words", 0x7FFFFFFFu}, {"first item -1", 0xFFFFFFFFu}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        MakeProgramFolder(true, std::to_string(&damage - damages));
        {
            // Segment 0's first-item field, a big-endian 32-bit number.
            std::fstream title(std::filesystem::path(programFolder) / "FE01DEMO.QV6",
                               std::ios::in | std::ios::out | std::ios::binary);
            title.seekp(2608);
            const uint32_t v = damage.firstItemOfSegmentZero;
            const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            title.write(bytes, 4);
            ASSERT_TRUE(title.good());
        }
        platform::MessageBoxScript::ClearRecord();
        ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
        auto errorBoxes = [] {
            int count = 0;
            for (const platform::ShownMessageBox& shown : platform::MessageBoxScript::Shown())
                count += shown.caption == "Error" && !shown.text.empty() ? 1 : 0;
            return count;
        };
        EXPECT_EQ(errorBoxes(), 1);
        EXPECT_FALSE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
        EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues");

        // Chosen again from the catalogue, the same.
        const CTitleListItem* entry = app->GetTitleSession().CommandLineEntry();
        ASSERT_NE(entry, nullptr);
        Services()->GetTitleSession().Entry() = *entry;
        Services()->GetTitleSession().Open(entry->mPath);
        platform::PumpMessages();
        EXPECT_EQ(errorBoxes(), 2);
        EXPECT_FALSE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
        EXPECT_TRUE(exitStatuses.empty());
        TearDown();
        SetUp();
    }
}

// A window that meets a damaged title in its handler (as a screen reading the title's current
// word does) once the title is open: the layer's barrier hands the error to the frame, which shows
// it once, however often it is met (also by messages already on their way when the title was
// left), and leaves the title; the program goes on whole.
TEST_F(TitleOpen, ATitleThatFailsInAWindowsHandlerAfterItsOpenIsShownOnceAndLeft)
{
    constexpr UINT kReadTitle = WM_USER + 77;
    class TitleReader : public CWnd {
    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == kReadTitle)
                throw CurrentWordError();
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    MakeProgramFolder(true);
    ASSERT_TRUE(Start({"FE01DEMO.QV6"}));
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    TitleReader reader;
    ASSERT_TRUE(reader.CreateEx(0, AfxRegisterWndClass(0), "Reader", WS_CHILD, CRect(0, 0, 10, 10),
                                Running().Window().GetSafeHwnd(), 0));
    platform::MessageBoxScript::ClearRecord();
    reader.SendMessage(kReadTitle);
    reader.SendMessage(kReadTitle);
    reader.PostMessage(kReadTitle);
    platform::PumpMessages();
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].text, CurrentWordError().what());
    EXPECT_EQ(platform::MessageBoxScript::Shown()[0].caption, "Error");
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues");

    // After a title that was opened and left as usual, a handler's failure is the layer's own box.
    const CTitleListItem* entry = app->GetTitleSession().CommandLineEntry();
    ASSERT_NE(entry, nullptr);
    Services()->GetTitleSession().Entry() = *entry;
    Services()->GetTitleSession().Open(entry->mPath);
    platform::PumpMessages();
    ASSERT_TRUE(app->GetTitleSession().IsOpen());
    Running().GiveUpTitle();
    platform::MessageBoxScript::ClearRecord();
    reader.SendMessage(kReadTitle);
    ASSERT_EQ(platform::MessageBoxScript::Shown().size(), 1u);
    EXPECT_NE(platform::MessageBoxScript::Shown()[0].type & MB_ICONSTOP, 0u);
    reader.DestroyWindow();
    EXPECT_TRUE(exitStatuses.empty());
}

// A set of damaged copies of the demo title, each opened from the catalogue through the frame:
// every one opens, or shows its error and leaves the learner on the title selection; none ends
// the program. The set: every header field given each of four extreme values, fields further on
// overwritten at places drawn from a fixed seed, and the file cut at several lengths.
TEST_F(TitleOpen, EveryTitleOfAMutationSetOpensOrShowsItsErrorAndTheProgramGoesOn)
{
    MakeProgramFolder(true);
    ASSERT_TRUE(Start());
    const std::filesystem::path path = std::filesystem::path(programFolder) / "FE01DEMO.QV6";
    const std::string good = ReadProgramFile("FE01DEMO.QV6");
    ASSERT_GT(good.size(), 1024u);
    const CTitleListItem* found = nullptr;
    TitleList& titles = app->GetTitles();
    for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N'))
        if (std::string(entry->mTitleCode) == "FE01DEMO")
            found = entry;
    ASSERT_NE(found, nullptr);
    const CTitleListItem entry = *found;

    struct Mutation {
        std::string what;
        std::string bytes;
    };
    std::vector<Mutation> set;
    auto withField = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
            bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
        char what[48];
        std::snprintf(what, sizeof what, "field at %zu = 0x%08X", offset, static_cast<unsigned>(value));
        set.push_back({what, bytes});
    };
    // Big-endian fields: a count or an offset far too large, or negative.
    const uint32_t extremes[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0u, 0x80000000u};
    constexpr size_t kHeaderBytes = 0x48;
    for (size_t offset = 0; offset < kHeaderBytes; offset += 4)
        for (uint32_t value : {extremes[0], extremes[1]})
            withField(offset, value);
    std::mt19937 random(75);
    for (int i = 0; i < 30; ++i) {
        const size_t offset = kHeaderBytes + random() % (good.size() - kHeaderBytes);
        withField(offset, i % 5 == 4 ? static_cast<uint32_t>(random()) : extremes[i % 4]);
    }
    for (size_t length :
         {size_t(0), kHeaderBytes - 1, good.size() / 4, good.size() / 2, good.size() - 5, good.size() - 1})
        set.push_back({"cut to " + std::to_string(length), good.substr(0, length)});

    int opened = 0;
    for (const Mutation& mutation : set) {
        SCOPED_TRACE(mutation.what);
        {
            std::ofstream title(path, std::ios::binary | std::ios::trunc);
            title.write(mutation.bytes.data(), static_cast<std::streamsize>(mutation.bytes.size()));
        }
        platform::MessageBoxScript::ClearRecord();
        Services()->GetTitleSession().Entry() = entry;
        Services()->GetTitleSession().Open(entry.mPath);
        platform::PumpMessages();
        if (app->GetTitleSession().IsOpen()) {
            ++opened;
            Running().GiveUpTitle();
            platform::PumpMessages();
            ASSERT_FALSE(app->GetTitleSession().IsOpen());
        } else {
            bool errorShown = false;
            for (const platform::ShownMessageBox& shown : platform::MessageBoxScript::Shown())
                errorShown = errorShown || !shown.text.empty();
            EXPECT_TRUE(errorShown) << "a title that did not open said nothing";
        }
        ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
        ASSERT_TRUE(exitStatuses.empty());
    }
    // The set reaches past the checks of the open: some damaged titles do open.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, static_cast<int>(set.size()));
}

// Titles that are unusual rather than damaged, and a group naming items that are not there, each
// opened from the catalogue through the frame: a title the document can read opens (its word-sound
// file and the lesson controls are made from it) and its group words can be gone to; the others
// show their error; none ends the program.
TEST_F(TitleOpen, UnusualTitlesOpenOrShowTheirErrorAndTheProgramGoesOn)
{
    const std::string head = "language \"English\"\ntarget \"English\"\n";
    auto words = [](const std::string& stem, int count, const std::string& extra) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "word \"" + stem + std::to_string(i) + "\" meaning \"m" + std::to_string(i) + "\"" + extra +
                    "\nspace\n";
        return text;
    };
    struct Edge {
        const char* what;
        const char* file;
        std::string description;
        std::function<void(titlewriter::Title&)> change;
        bool opens;
    };
    const Edge edges[] = {
        {"a word group of 61 members over three segments", "EDGEA.QV6",
         head + "group 0 \"big\"\nsegment \"one\"\n" + words("a", 20, " group 0") + "segment \"two\"\n" +
             words("b", 20, " group 0") + "segment \"three\"\n" + words("c", 21, " group 0"),
         nullptr, true},
        {"words of segment -1 and no segment table", "EDGEB.QV6", head + words("w", 5, ""),
         [](titlewriter::Title& title) {
             title.segments.clear();
             for (titlewriter::Item& item : title.items)
                 item.segment = -1;
         },
         false},
        {"a word group naming items -1 and far past the last", "EDGEC.QV6",
         head + "group 0 \"odd\" members -1 2 2147483647\nsegment \"one\"\n" + words("x", 3, " group 0"), nullptr,
         true},
    };
    MakeProgramFolder(true);
    for (const Edge& edge : edges) {
        titlewriter::Title title = titlewriter::ParseDescription(edge.description);
        if (edge.change)
            edge.change(title);
        const std::vector<uint8_t> bytes = titlewriter::WriteTitle(title);
        std::ofstream out(std::filesystem::path(programFolder) / edge.file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(Start());
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.what);
        const std::string code = std::string(edge.file).substr(0, 5);
        const CTitleListItem* found = nullptr;
        TitleList& titles = app->GetTitles();
        for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N'))
            if (code == entry->mTitleCode)
                found = entry;
        ASSERT_NE(found, nullptr);
        const CTitleListItem entry = *found;
        platform::MessageBoxScript::ClearRecord();
        Services()->GetTitleSession().Entry() = entry;
        Services()->GetTitleSession().Open(entry.mPath);
        platform::PumpMessages();
        ASSERT_TRUE(exitStatuses.empty());
        EXPECT_EQ(app->GetTitleSession().IsOpen(), edge.opens);
        if (app->GetTitleSession().IsOpen()) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(programFolder) / (code + ".WSN")));
            for (WPARAM item : {0, 2, 4})
                Running().Window().SendMessage(WM_GOTO_ITEM, item, 0);
            platform::PumpMessages();
            EXPECT_TRUE(app->GetTitleSession().IsOpen());
            Running().GiveUpTitle();
            platform::PumpMessages();
        } else {
            bool errorShown = false;
            for (const platform::ShownMessageBox& shown : platform::MessageBoxScript::Shown())
                errorShown = errorShown || (shown.caption == "Error" && !shown.text.empty());
            EXPECT_TRUE(errorShown) << "a title that did not open said nothing";
        }
        EXPECT_FALSE(app->GetTitleSession().IsOpen());
        EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    }
}

// A media prompt that gives the answers it is handed, in order, and counts how often it was asked.
class ScriptedPrompt : public MediaPrompt {
public:
    int LocateTitleMedia(int) override
    {
        ++asked;
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<int> answers;
    int asked = 0;
};

class MediaPromptCancel : public shelltest::ShellAppTest {
protected:
    // The demo title and a copy of it under a second code; the program starts on the first.
    void StartOnDemo(std::vector<std::string> arguments)
    {
        MakeProgramFolder(true);
        std::filesystem::copy_file(std::filesystem::path(programFolder) / "FE01DEMO.QV6",
                                   std::filesystem::path(programFolder) / "FE02DEMO.QV6");
        ASSERT_TRUE(Start(arguments));
        Running().SetMediaPrompt(&prompt);
    }
    void OpenFromCatalogue(const char* code)
    {
        TitleList& titles = app->GetTitles();
        for (CTitleListItem* entry = titles.Get('F'); entry; entry = titles.Get('N')) {
            if (std::string(entry->mTitleCode) != code)
                continue;
            Services()->GetTitleSession().Entry() = *entry;
            Services()->GetTitleSession().Open(entry->mPath);
            return;
        }
        FAIL() << "no catalogue entry " << code;
    }
    ScriptedPrompt prompt;
};

TEST_F(MediaPromptCancel, OnATitleScreenReopensThePreviousTitleWithItsOwnEntry)
{
    StartOnDemo({"FE01DEMO.QV6"});
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    prompt.answers = {MediaPrompt::kCancelled};
    OpenFromCatalogue("FE02DEMO");
    EXPECT_EQ(prompt.asked, 1);  // the reopen does not ask again
    EXPECT_TRUE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(GetCurrentTitleCode(), "FE01DEMO");
    EXPECT_STREQ(Services()->GetTitleSession().Entry().mTitleCode, "FE01DEMO");
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues  Au march\xC3\xA9");
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_READING);
    // The retry flag was used by the reopen: the next open asks again.
    OpenFromCatalogue("FE02DEMO");
    EXPECT_EQ(prompt.asked, 2);
    EXPECT_EQ(GetCurrentTitleCode(), "FE02DEMO");
}

// The screens of a title's text and media go back to the title open before; the activity
// screens give the new title up.
TEST_F(MediaPromptCancel, OnlyATitlesOwnScreensGoBackToThePreviousTitle)
{
    StartOnDemo({"FE01DEMO.QV6"});
    struct Case {
        int viewId;
        bool back;
    };
    for (const Case& c : {Case{VIEW_TEXT, true}, Case{VIEW_ZOOM, true}, Case{VIEW_LISTEN_SPEAK, true},
                          Case{VIEW_GAME, false}, Case{VIEW_EXERCISES, false}}) {
        SCOPED_TRACE(c.viewId);
        prompt.answers = {};
        OpenFromCatalogue("FE01DEMO");
        ASSERT_TRUE(app->GetTitleSession().IsOpen());
        Services()->SwitchView(c.viewId);
        ASSERT_EQ(Services()->GetCurrentViewId(), c.viewId);
        prompt.answers = {MediaPrompt::kCancelled};
        OpenFromCatalogue("FE02DEMO");
        EXPECT_EQ(app->GetTitleSession().IsOpen(), c.back);
        EXPECT_EQ(Services()->GetCurrentViewId() == VIEW_TITLE_SELECTION, !c.back);
    }
}

// The media prompt runs its own message loop, in which another open can start (a second click on
// the title, a title menu command): each open names the title once in the caption.
TEST_F(MediaPromptCancel, AnOpenWithinAnOpenNamesTheTitleOnceInTheCaption)
{
    StartOnDemo({});
    class OpeningPrompt : public MediaPrompt {
    public:
        int LocateTitleMedia(int) override
        {
            if (opens++ == 0)
                openAgain();
            return 0;
        }
        std::function<void()> openAgain;
        int opens = 0;
    } opening;
    opening.openAgain = [this] { OpenFromCatalogue("FE01DEMO"); };
    Running().SetMediaPrompt(&opening);
    OpenFromCatalogue("FE01DEMO");
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues  Au march\xC3\xA9");
    OpenFromCatalogue("FE02DEMO");
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues  Au march\xC3\xA9");
    Running().SetMediaPrompt(&prompt);
}

TEST_F(MediaPromptCancel, OnTheTitleSelectionReturnsThereWithNoTitleOpen)
{
    StartOnDemo({});
    ASSERT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    prompt.answers = {MediaPrompt::kCancelled};
    OpenFromCatalogue("FE02DEMO");
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_FALSE(app->GetTitleSession().IsOpen());
    EXPECT_EQ(Services()->GetCurrentViewId(), VIEW_TITLE_SELECTION);
    EXPECT_EQ(Running().Window().GetWindowTextString(), "Meridian Tongues");
}

}  // namespace
