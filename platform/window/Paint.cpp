#include "platform/window/Paint.h"

#include "platform/font/GdiObject.h"
#include "platform/window/PaintSurface.h"
#include "platform/window/ScreenPresence.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <unordered_map>

namespace {

class SolidBrush : public GdiObject {
public:
    explicit SolidBrush(COLORREF color) : mColor(color) {}
    COLORREF Color() const { return mColor; }

private:
    COLORREF mColor;
};

// The device contexts handed out by BeginPaint and not yet given back, with their windows. A
// context draws on the surface its window's paint has out at the time of the call, so one kept
// past its paint draws nowhere.
struct PaintContexts {
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, HWND> windows;
};

PaintContexts& Contexts()
{
    static PaintContexts contexts;
    return contexts;
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    CWnd* w = CWnd::FromHandle(hwnd);
    if (!w || !paint)
        return HDC();
    paint->fErase = w->EraseOnPaint() ? TRUE : FALSE;
    w->GetUpdateRect(&paint->rcPaint);
    WindowAccess::PaintDone(w);
    PaintContexts& contexts = Contexts();
    const uint32_t id = contexts.nextId++;
    contexts.windows[id] = hwnd;
    paint->hdc = HDC(id);
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    return Contexts().windows.erase(paint->hdc.id) ? TRUE : FALSE;
}

HBRUSH CreateSolidBrush(COLORREF color) { return platform::AddGdiObject(std::make_unique<SolidBrush>(color)); }

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const auto it = Contexts().windows.find(dc.id);
    const SolidBrush* solid = platform::FindGdiObjectOf<SolidBrush>(brush);
    if (it == Contexts().windows.end() || !solid || !rect)
        return 0;
    const CWnd* w = CWnd::FromHandle(it->second);
    if (platform::PaintSurface* surface = w ? platform::Presence().SurfaceBeingPainted(w) : nullptr)
        surface->FillRect(*rect, solid->Color());
    return 1;
}
