// The control bars' tests: one program folder for the run (the built resource module, INI files
// and pictures, copied into a temp folder), the English interface language and colour scheme 0,
// and a small main window that answers the bars' questions (title direction, video panel state,
// preferences) and records what the bars send it.
#pragma once

#include "platform/ini/PrivateProfile.h"

#include "foundation/AppGlobals.h"
#include "foundation/ResourceLanguage.h"
#include "shell/LearnerPreferences.h"
#include "platform/framework/WinApp.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/WndClass.h"
#include "screens/BarMessages.h"
#include "shell/ColorScheme.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "ui/bitmap/Image.h"
#include "ui/controls/PictBtn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bartest {

// One message the main window received.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class FakeMainWnd : public CWnd {
public:
    static constexpr WORD kHideTip = 1324;  // the buttons hide their tip; not a command of the bars
    bool rightToLeft = false;
    int languageId = -1;
    LRESULT panelState = 2;
    LearnerPreferences* preferences = nullptr;
    int directionQuestions = 0;
    std::vector<Received> received;
    // The point of the last value a palette reported.
    POINT lastPoint{0, 0};
    // Further messages to record.
    std::vector<UINT> watched;

    std::vector<WPARAM> Commands() const
    {
        std::vector<WPARAM> ids;
        for (const Received& r : received)
            if (r.message == WM_COMMAND && LOWORD(r.wParam) != kHideTip)
                ids.push_back(LOWORD(r.wParam));
        return ids;
    }
    std::vector<Received> Of(UINT message) const
    {
        std::vector<Received> found;
        for (const Received& r : received)
            if (r.message == message)
                found.push_back(r);
        return found;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_GET_TITLE_DIRECTION:
            ++directionQuestions;
            *reinterpret_cast<BYTE*>(wParam) = rightToLeft ? 1 : 0;
            *reinterpret_cast<int32_t*>(lParam) = languageId;
            return languageId;
        case WM_GET_VIDEO_STATE: return panelState;
        case WM_GET_PREFERENCES: *reinterpret_cast<LearnerPreferences**>(lParam) = preferences; return 1;
        case WM_SLOW_SPEED_CHANGED:
        case WM_WORD_SPACING_CHANGED:
            if (lParam)
                lastPoint = *reinterpret_cast<const POINT*>(lParam);
            received.push_back({message, wParam, lParam});
            return 1;
        case WM_COMMAND:
        case WM_SHOW_TIP: received.push_back({message, wParam, lParam}); return 1;
        default:
            if (std::find(watched.begin(), watched.end(), message) != watched.end()) {
                received.push_back({message, wParam, lParam});
                return 1;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// The program folder, the English module and the colour scheme, once for the test program.
class BarEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path program = MT_PROGRAM_DIR;
        for (const char* name :
             {"EngRes.DLL", "EngGRES.DLL", "MRDT.ini", "KestrelFonts.ini", "KestrelBitmaps", "CfgData"}) {
            std::error_code error;
            fs::copy(program / name, mFolder / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     error);
        }
        // The introductions stay closed unless a test opens them: they would open over every screen.
        WritePrivateProfileString("ShowPopup", nullptr, nullptr, (mFolder / "MRDT.ini").c_str());
        platform::SetProgramFolder(mFolder.Path());
        platform::MessageBoxScript::Start();
        ASSERT_TRUE(InitAppGlobals(mFolder.Path() + "/"));
        ASSERT_TRUE(LoadResourceLanguage("English"));
        ASSERT_TRUE(CreateColorScheme(0));
        platform::MessageBoxScript::Stop();
    }
    void TearDown() override
    {
        FreeColorScheme();
        FreeResourceLanguage();
        platform::SetProgramFolder("");
    }

private:
    testsupport::TempFolder mFolder;
};

inline ::testing::Environment* const gBarEnvironment = ::testing::AddGlobalTestEnvironment(new BarEnvironment);

class BarTest : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::MessageBoxScript::Start();
        CCtlButt::ResetLastMousePoint();
        SetButtonPalette(GetSchemePalette());
        main = std::make_unique<FakeMainWnd>();
        ASSERT_TRUE(
            main->CreateEx(0, AfxRegisterWndClass(0), "Main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 600}, HWND(), 0));
        app.m_pMainWnd = main.get();
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        main.reset();
        platform::MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    // The window's rectangle in its parent's client coordinates.
    static RECT RectIn(const CWnd& wnd)
    {
        RECT rect;
        wnd.GetWindowRect(&rect);
        if (CWnd* parent = wnd.GetParent())
            parent->ScreenToClient(&rect);
        return rect;
    }
    static bool Visible(const CWnd& wnd) { return wnd.IsWindowVisible() != FALSE; }

    // At least `least` of the bar's buttons are shown, each within the bar's `width` and none
    // over another.
    static void ExpectShownButtonsApartWithin(CWnd& bar, int width, size_t least)
    {
        std::vector<RECT> shown;
        for (CWnd* child = bar.GetTopWindow(); child; child = child->GetNextWindow())
            if (child->GetStyle() & WS_VISIBLE)
                shown.push_back(RectIn(*child));
        ASSERT_GE(shown.size(), least);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i].left, 0) << i;
            EXPECT_LE(shown[i].right, width) << i;
            for (size_t j = i + 1; j < shown.size(); ++j) {
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &shown[i], &shown[j])) << i << " and " << j;
            }
        }
    }

    CWinApp app;
    std::unique_ptr<FakeMainWnd> main;
};

// Paints the window and its visible descendants and puts their pixels together, children over
// their parent, as the screen would show them.
inline void PaintTree(CWnd& wnd)
{
    wnd.Invalidate(FALSE);
    wnd.UpdateWindow();
    for (HWND child : wnd.Children())
        if (CWnd* c = CWnd::FromHandle(child); c && c->IsWindowVisible())
            PaintTree(*c);
}

inline void ComposeTree(CWnd& wnd, platform::gdi::PixelBuffer& out, int x, int y)
{
    if (const platform::gdi::PixelBuffer* own = platform::WindowPixels(wnd.m_hWnd)) {
        for (int row = 0; row < own->Height(); ++row)
            for (int col = 0; col < own->Width(); ++col)
                if (out.Contains(x + col, y + row))
                    out.Row(y + row)[x + col] = own->At(col, row);
    }
    const auto& children = wnd.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CWnd* c = CWnd::FromHandle(*it);
        if (!c || !c->IsWindowVisible())
            continue;
        RECT r;
        c->GetWindowRect(&r);
        wnd.ScreenToClient(&r);
        ComposeTree(*c, out, x + r.left, y + r.top);
    }
}

}  // namespace bartest
