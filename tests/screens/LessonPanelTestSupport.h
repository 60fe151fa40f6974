// The lesson panels' tests: the control bars' program folder and main window (BarTestSupport.h),
// the script conversion list on the fake fixed-advance fonts, titles written by the title writer
// into a temp folder, and a frame that implements the panels' host with settable answers.
#pragma once

#include "BarTestSupport.h"

// The story messages before the shell's ids, which name one of them as a macro too.
#include "ui/story/StoryMessages.h"

#include "shell/resource.h"

#include "QVData/QVDoc.h"
#include "shell/LearnerPreferences.h"
#include "platform/ole/Bstr.h"
#include "shell/LessonPanels.h"
#include "tests/QVData/ConversionListSetup.h"
#include "tools/titlewriter/TitleDescription.h"
#include "tools/titlewriter/TitleWriter.h"
#include "ui/UnicodeLinkStatic.h"

#include <array>
#include <fstream>
#include <sstream>

namespace paneltest {

inline constexpr int kPointSize = 15;  // fake fonts: 10-pixel advance, 20-pixel lines

class ConversionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The style sheet names the link styles of the panes' runs; it is read on first use.
        std::error_code error;
        std::filesystem::copy_file(MT_PROGRAM_DIR "/QVStyleSheet.ini", platform::ProgramFolder() + "QVStyleSheet.ini",
                                   std::filesystem::copy_options::overwrite_existing, error);
        qvdata_test::BuildConversionList(mFonts, kPointSize);
    }
    void TearDown() override
    {
        DestroyDefaultConversionList();
        platform::SetFontProvider(nullptr);
    }

private:
    FakeFontProvider mFonts;
};

inline ::testing::Environment* const gConversionEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConversionEnvironment);

inline std::u16string Units(const UnicodeString& text) { return std::u16string(text.GetData(), text.GetLength()); }

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The demo title's description, as the program folder's demo title is written from it.
inline std::string DemoDescription() { return ReadText(MT_SOURCE_DIR "/tools/titlewriter/demo/FE01DEMO.txt"); }

// The main window as the panels see it: the bars' fake main window with the host's answers.
class PanelFrame : public bartest::FakeMainWnd, public LessonPanelHost {
public:
    bool mayChange = true;
    bool grammarHelpFile = false;
    std::array<uint8_t, 25> folds{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QVDoc* document = nullptr;
    LearnerService* profile = nullptr;
    LearnerPreferences prefs;
    std::vector<std::pair<bool, bool>> checkwordNavigation;
    std::vector<std::pair<bool, bool>> noteNavigation;

    bool MayChangeHelpSettings() override { return mayChange; }
    bool HasGrammarHelpFile() override { return grammarHelpFile; }
    uint8_t* GetFoldFlags() override { return folds.data(); }
    QVDoc* GetTitleDocument() override { return document; }
    LearnerService* GetLearnerProfile() override { return profile; }
    LearnerPreferences* GetLearnerPreferences() override { return &prefs; }
    void EnableCheckwordNavigation(bool atFirst, bool atLast) override
    {
        checkwordNavigation.emplace_back(atFirst, atLast);
    }
    void EnableNoteNavigation(bool atFirst, bool atLast) override { noteNavigation.emplace_back(atFirst, atLast); }

    // The point of the last WM_SHOW_TEXT_HINT, and the links clicked (kind, text).
    POINT textHintPoint{-1, -1};
    int textHints = 0;
    std::vector<std::pair<WPARAM, std::u16string>> links;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SHOW_TEXT_HINT) {
            ++textHints;
            textHintPoint = *reinterpret_cast<const POINT*>(lParam);
            return 1;
        }
        if (message == WM_LINK_CLICKED) {
            auto text = reinterpret_cast<BSTR>(lParam);
            links.emplace_back(wParam, text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"");
            SysFreeString(text);
            return 1;
        }
        return FakeMainWnd::WindowProc(message, wParam, lParam);
    }
};

class PanelTest : public bartest::BarTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        CCtlButt::ResetLastMousePoint();
        SetButtonPalette(GetSchemePalette());
        auto made = std::make_unique<PanelFrame>();
        frame = made.get();
        main = std::move(made);
        ASSERT_TRUE(
            main->CreateEx(0, AfxRegisterWndClass(0), "Main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 600}, HWND(), 0));
        app.m_pMainWnd = main.get();
    }
    void TearDown() override
    {
        document.reset();
        frame = nullptr;
        BarTest::TearDown();
    }

    // Writes the title of `description` into the temp folder and opens it as the frame's document.
    QVDoc& OpenTitle(const std::string& description, const std::string& name = "T.QV6")
    {
        const std::string path = folder.Path() + "/" + name;
        EXPECT_TRUE(titlewriter::WriteTitleFile(titlewriter::ParseDescription(description), path));
        document = std::make_unique<QVDoc>();
        document->Open(path);
        frame->document = document.get();
        return *document;
    }
    // The first word item whose text is `text`.
    int32_t FindWord(const std::u16string& text)
    {
        for (int32_t item = document->GetFirstValidItem(); item <= document->GetLastValidItem(); ++item) {
            if (document->GetTheItemType(item) != kItemWord)
                continue;
            UnicodeString word;
            document->GetWordText(item, word);
            if (Units(word) == text)
                return item;
        }
        return -1;
    }

    PanelFrame* frame = nullptr;
    std::unique_ptr<QVDoc> document;
    testsupport::TempFolder folder;
};

}  // namespace paneltest
