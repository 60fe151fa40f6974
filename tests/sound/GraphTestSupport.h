// A start for the tests of the compare meter and the graphs window: the window test's clean start,
// a fixed-advance "Arial", and a program folder holding the button pictures they load (plain
// 20 x 14 images with palette index 15 for the background).
#pragma once

#include "platform/font/fake/FakeFontProvider.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/Snapshot.h"
#include "platform/window/Paint.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/bitmaps/BmpWriter.h"
#include "ui/bitmap/Image.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace soundtest {

// Writes each picture as KestrelBitmaps/NAME.BMP under the given folder. A test window that loads
// a further button needs its name added to the list.
inline void WriteGraphButtonBitmaps(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "KestrelBitmaps");
    std::vector<bmpwriter::Colour> colours(16);
    colours[1] = {90, 90, 200};
    colours[15] = {255, 0, 255};
    for (const char* name :
         {"ID_BTN_SndPal_Compare_RES", "ID_BTN_SndPal_Compare_SEL", "ID_BTN_SndPal_Compare_DIS",
          "ID_BTN_SMALL_HELP_RES", "ID_BTN_SMALL_HELP_SEL", "ID_BTN_SndPal_GraphOpt_RES", "ID_BTN_SndPal_GraphOpt_SEL",
          "ID_BTN_SndPal_GraphOpt_DIS",
          // the sound window's own buttons
          "ID_BTN_STY_CURSEG_RES", "ID_BTN_STY_CURSEG_SEL", "ID_BTN_STY_CURSEG_DIS", "ID_BTN_STY_CURWORD_RES",
          "ID_BTN_STY_CURWORD_SEL", "ID_BTN_STY_CURWORD_DIS", "ID_BTN_STY_CURWORD_CHK", "ID_BTN_SndPal_Record_RES",
          "ID_BTN_SndPal_Record_SEL", "ID_BTN_SndPal_Record_DIS", "ID_BTN_SndPal_Record_CHK",
          "ID_BTN_SndPal_PlayUser_RES", "ID_BTN_SndPal_PlayUser_SEL", "ID_BTN_SndPal_PlayUser_DIS",
          "ID_BTN_SLO_TOGGLE_RES", "ID_BTN_SLO_TOGGLE_SEL", "ID_BTN_SLO_TOGGLE_DIS", "ID_BTN_SLO_TOGGLE_CHK"}) {
        // The pixel function returns 1 for every position, so each picture is one flat block of
        // colour 1; index 15 has its colour in the palette, but no pixel uses it.
        bmpwriter::Picture p(20, 14, 8, colours, [](int, int) { return 1u; });
        bmpwriter::WriteFile(folder / (std::string("KestrelBitmaps/") + name + ".BMP"), bmpwriter::Encode(p));
    }
}

// A picture of a window and its visible children, for a person to look at.
inline void WriteTreePng(CWnd* root, const std::string& path)
{
    RECT rootRect;
    root->GetWindowRect(&rootRect);
    CClientDC screen(root);
    CDC canvas;
    canvas.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, rootRect.right - rootRect.left, rootRect.bottom - rootRect.top);
    CBitmap* previous = canvas.SelectObject(&bitmap);
    // A std::function, because the lambda has to call itself for the children.
    const std::function<void(CWnd*)> draw = [&](CWnd* w) {
        if (!w->IsWindowVisible())
            return;
        // Paints what is pending first, since the copy below takes the pixels already drawn.
        w->UpdateWindow();
        RECT r;
        w->GetWindowRect(&r);
        CClientDC dc(w);
        // Screen positions are made relative to the root: with the root at (100, 50), a child at
        // (130, 70) lands at (30, 20). A parent is copied before its children, so the children end
        // up on top of it.
        canvas.BitBlt(r.left - rootRect.left, r.top - rootRect.top, r.right - r.left, r.bottom - r.top, &dc, 0, 0,
                      SRCCOPY);
        for (CWnd* child = w->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
            draw(child);
    };
    draw(root);
    EXPECT_TRUE(platform::gdi::WriteDcPng(canvas.GetSafeHdc(), path));
    // The old bitmap goes back before the locals are destroyed, since GDI does not delete a bitmap
    // that is still selected into a DC.
    canvas.SelectObject(previous);
}

class GraphFixture : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Image::ResetSharedState();
        fonts.AddFace("Arial");
        platform::SetFontProvider(&fonts);
        platform::SetProgramFolder(folder.Path());
        WriteGraphButtonBitmaps(folder.Path());
    }
    void TearDown() override
    {
        platform::SetProgramFolder("");
        // The provider is a pointer to a member of this fixture, so it must be taken back here,
        // before the members are destroyed.
        platform::SetFontProvider(nullptr);
        Image::ResetSharedState();
        WindowTest::TearDown();
    }

    FakeFontProvider fonts;
    testsupport::TempFolder folder;
};

}  // namespace soundtest
