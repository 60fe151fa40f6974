// The screen presence of a run without a display: windows keep all their state in the layer and
// show nowhere, input comes only from the layer's Deliver calls, the screen is 1024 by 768 with no
// work area of its own, and a message box prints its text on stderr and answers its default
// button. What windows paint stays in their back buffers (platform::WindowPixels).
#pragma once

#include "platform/window/ScreenPresence.h"

namespace platform {

class HeadlessPresence : public ScreenPresence {
public:
    void Create(CWnd*, CWnd*) override {}
    void Destroy(CWnd*) override {}
    bool Shows(const CWnd*) const override { return false; }
    void Reparent(CWnd*, CWnd*) override {}
    void SetGeometry(CWnd*) override {}
    void SetVisible(CWnd*, bool, bool) override {}
    void SetEnabled(CWnd*, bool) override {}
    void SetTitle(CWnd*, const std::string&) override {}
    void ApplyExStyle(CWnd*) override {}
    void Restack(CWnd*) override {}
    void SetWindowState(CWnd*) override {}
    void Activate(CWnd*) override {}
    void Focus(CWnd*) override {}
    void CaptureChanged(CWnd*) override {}
    void ScrollBarChanged(CWnd*) override {}

    void Update(CWnd*, const RECT*) override {}
    void RepaintNow(CWnd*) override {}
    void ShowPixels(CWnd*, const RECT*) override {}

    void CaretChanged(const CaretInfo&) override {}
    void ShowPointer(HCURSOR, bool) override {}
    std::optional<POINT> PointerPos() override { return std::nullopt; }
    bool MovePointer(POINT) override { return false; }
    RECT ScreenGeometry() override { return RECT{0, 0, 1024, 768}; }
    std::optional<RECT> WorkArea() override { return std::nullopt; }

    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep() override {}
};

}  // namespace platform
