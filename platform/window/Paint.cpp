/*
 * Gives windows device contexts that draw on per-window back buffers and passes finished drawing
 * to the screen presence. BeginPaint or GetDC makes a context whose surface finds the buffer
 * through the window handle; EndPaint or ReleaseDC removes the context and then has the pixels
 * shown. Buffers are made or resized when something asks for their pixels, and stay until
 * DropBackBuffer. A separate list of top-level windows records whose synchronous repaints are held
 * back.
 */
#include "platform/window/Paint.h"

#include "platform/Geometry.h"
#include "platform/Immortal.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/Region.h"
#include "platform/window/ScreenPresence.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using platform::gdi::DcKind;
using platform::gdi::DeviceContext;
using platform::gdi::PixelBuffer;

namespace {

uint64_t gPaintCount = 0;

// Windows that static objects own are destroyed at exit, after function-local statics made later.
std::map<HWND, std::unique_ptr<PixelBuffer>>& BackBuffers()
{
    static platform::Immortal<std::map<HWND, std::unique_ptr<PixelBuffer>>> buffers;
    return *buffers;
}

// A window's pixels as its contexts see them, looked up on every use so that a context kept past
// its window's end draws nowhere.
class WindowSurface : public platform::gdi::DcSurface {
public:
    // `frame`: the window's frame around the client area, for a context of the whole window.
    WindowSurface(HWND window, RECT frame) : mWindow(window), mFrame(frame) {}

    PixelBuffer* Pixels() override
    {
        CWnd* w = platform::WindowTable::Find(mWindow);
        return w ? &platform::BackBufferOf(w) : nullptr;
    }

    RECT Area() override
    {
        const PixelBuffer* pixels = Pixels();
        if (!pixels)
            return RECT{};
        // Client pixel (0, 0) is the origin, so the frame lies at negative coordinates and past
        // the far edges. With frame widths of 4, 23, 4 and 4 around a 100 by 50 client area, this
        // gives (-4, -23) to (104, 54).
        return RECT{-mFrame.left, -mFrame.top, pixels->Width() + mFrame.right, pixels->Height() + mFrame.bottom};
    }

private:
    HWND mWindow;
    RECT mFrame;
};

HDC MakeWindowContext(CWnd* w, RECT frame)
{
    auto dc = std::make_unique<DeviceContext>(DcKind::Window);
    // The surface gets the handle, not the CWnd pointer, because the context can outlive the
    // window object.
    dc->SetSurface(std::make_unique<WindowSurface>(w->m_hWnd, frame));
    return platform::gdi::AddDeviceContext(std::move(dc));
}

// Shows what a context drew, unless the presence is painting the window itself and shows it then.
void ShowDrawn(HWND hwnd, const RECT* area)
{
    if (CWnd* w = platform::WindowTable::Find(hwnd))
        platform::Presence().ShowPixels(w, area);
}

// The erase the update asked for; true when a WM_ERASEBKGND handler did it.
bool EraseBackground(CWnd* w, HDC dc)
{
    return ::SendMessage(w->m_hWnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.id), 0) != 0;
}

}  // namespace

namespace platform {

const gdi::PixelBuffer* WindowPixels(HWND hwnd)
{
    const auto it = BackBuffers().find(hwnd);
    return it == BackBuffers().end() ? nullptr : it->second.get();
}

uint64_t PaintCount() { return gPaintCount; }

gdi::PixelBuffer& BackBufferOf(CWnd* wnd)
{
    RECT client;
    wnd->GetClientRect(&client);
    // A client rectangle with a negative extent gives an empty buffer.
    const int width = std::max<LONG>(client.right, 0);
    const int height = std::max<LONG>(client.bottom, 0);
    std::unique_ptr<PixelBuffer>& buffer = BackBuffers()[wnd->m_hWnd];
    // The returned reference holds only until the size changes or the buffer is dropped, as a
    // resize replaces the object.
    if (buffer && buffer->Width() == width && buffer->Height() == height)
        return *buffer;
    auto fresh = std::make_unique<PixelBuffer>(width, height, gdi::PixelOf(GetSysColor(COLOR_WINDOW)));
    if (buffer) {
        // Only the overlap of old and new is copied, at 4 bytes a pixel. Going from 100 by 50 to
        // 80 by 60 keeps 80 pixels of each of 50 rows, and the last 10 rows stay in the window
        // colour.
        const int keepWidth = std::min(width, buffer->Width());
        for (int y = 0; y < std::min(height, buffer->Height()); ++y)
            std::memcpy(fresh->Row(y), buffer->Row(y), static_cast<size_t>(keepWidth) * 4);
    }
    buffer = std::move(fresh);
    return *buffer;
}

void DropBackBuffer(HWND hwnd) { BackBuffers().erase(hwnd); }

void ScrollBackBuffer(CWnd* wnd, int dx, int dy, const RECT& area)
{
    // Uses find rather than BackBufferOf: a window without a buffer has nothing to move, and none
    // should be made for it.
    const auto it = BackBuffers().find(wnd->m_hWnd);
    if (it == BackBuffers().end())
        return;
    PixelBuffer& pixels = *it->second;
    // Clipping to the buffer first keeps every source and target row inside the allocated pixels.
    // For rows 0 to 100 and dy = 10, the target is rows 10 to 100, read from rows 0 to 90; rows 0
    // to 10 keep their old pixels until repainted.
    const RECT inside = Intersect(area, pixels.Bounds());
    // The part of the area that receives pixels from inside it.
    const RECT target =
        Intersect(RECT{inside.left + dx, inside.top + dy, inside.right + dx, inside.bottom + dy}, inside);
    if (target.right <= target.left || target.bottom <= target.top)
        return;
    const size_t bytes = static_cast<size_t>(target.right - target.left) * 4;
    auto copyRow = [&](int y) {
        // With dy = 0 the source and target share a row and may overlap, hence memmove.
        std::memmove(pixels.Row(y) + target.left, pixels.Row(y - dy) + target.left - dx, bytes);
    };
    // Rows are copied away from the direction of the move so no source row is overwritten first.
    if (dy > 0)
        for (int y = target.bottom - 1; y >= target.top; --y)
            copyRow(y);
    else
        for (int y = target.top; y < target.bottom; ++y)
            copyRow(y);
}

// The top-level windows whose repaints wait, one entry per live scope.
std::vector<HWND>& DeferringTops()
{
    static std::vector<HWND> tops;
    return tops;
}

DeferredRepaints::DeferredRepaints(CWnd* top) : mTop(top ? top->m_hWnd : HWND()) { DeferringTops().push_back(mTop); }

DeferredRepaints::~DeferredRepaints()
{
    std::vector<HWND>& tops = DeferringTops();
    // Removes just one entry, the latest for this window, so an outer scope on the same window
    // still defers. The base of the iterator after `it` is the forward position of the element
    // `it` refers to: in {A, B, A}, ending a scope on A erases index 2.
    if (const auto it = std::find(tops.rbegin(), tops.rend(), mTop); it != tops.rend())
        tops.erase(std::next(it).base());
}

bool DeferredRepaints::Defers(const CWnd* wnd)
{
    const std::vector<HWND>& tops = DeferringTops();
    if (tops.empty() || !wnd)
        return false;
    // Climbs through child windows only. A window without WS_CHILD ends the climb after its own
    // check, so a popup is not held back by a scope on the window GetParent would name.
    for (const CWnd* w = wnd; w; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
        if (std::find(tops.begin(), tops.end(), w->m_hWnd) != tops.end())
            return true;
    return false;
}

}  // namespace platform

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    CWnd* w = platform::WindowTable::Find(hwnd);
    if (!w || !paint)
        return HDC();
    ++gPaintCount;
    // The erase flag and update rectangle are read before PaintDone, because the pending update is
    // gone once the paint has begun.
    const bool erase = w->EraseOnPaint();
    w->GetUpdateRect(&paint->rcPaint);
    WindowAccess::PaintDone(w);
    paint->hdc = MakeWindowContext(w, RECT{});
    DeviceContext* dc = platform::gdi::FindDeviceContext(paint->hdc);
    // The clip is set before the erase message goes out, so the background is erased inside the
    // update rectangle only.
    dc->SetSystemClip(platform::gdi::Region(paint->rcPaint));
    // WM_ERASEBKGND is sent only when an erase was asked for. fErase stays TRUE only if its
    // handler answered 0, which leaves the erasing to the paint handler.
    paint->fErase = erase && !EraseBackground(w, paint->hdc) ? TRUE : FALSE;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    // A second EndPaint for the same paint finds no context and returns FALSE without showing
    // anything.
    if (!paint || !platform::gdi::FindDeviceContext(paint->hdc))
        return FALSE;
    platform::gdi::RemoveDeviceContext(paint->hdc);
    // Only the update rectangle is shown, since the clip kept drawing within it.
    ShowDrawn(hwnd, &paint->rcPaint);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    // A null window means the screen, whose context gets no window surface.
    if (!hwnd)
        return platform::gdi::AddDeviceContext(std::make_unique<DeviceContext>(DcKind::Screen));
    CWnd* w = platform::WindowTable::Find(hwnd);
    return w ? MakeWindowContext(w, RECT{}) : HDC();
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return GetDC(hwnd);
    CWnd* w = platform::WindowTable::Find(hwnd);
    if (!w)
        return HDC();
    return MakeWindowContext(w, WindowAccess::NonClientInsets(w));
}

int ReleaseDC(HWND hwnd, HDC handle)
{
    DeviceContext* dc = platform::gdi::FindDeviceContext(handle);
    if (!dc) {
        platform::ReportGdiMisuse("ReleaseDC: device context " + std::to_string(handle.id) +
                                  " does not exist (released or deleted already)");
        return 0;
    }
    // Only contexts of the kinds GetDC and GetWindowDC make are released here; others are reported
    // and left alive.
    if (dc->Kind() != DcKind::Window && dc->Kind() != DcKind::Screen) {
        platform::ReportGdiMisuse("ReleaseDC: device context " + std::to_string(handle.id) +
                                  " was made by the program; DeleteDC deletes it");
        return 0;
    }
    // The kind is read before the removal, after which `dc` must not be used.
    const bool window = dc->Kind() == DcKind::Window;
    platform::gdi::RemoveDeviceContext(handle);
    // Nothing recorded which part was drawn, so the whole client area is shown.
    if (window)
        ShowDrawn(hwnd, nullptr);
    return 1;
}

// ---- the framework's wrappers ----

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : HWND()) { Attach(BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    // Detach yields null when BeginPaint failed, and m_ps then holds no paint to end.
    if (Detach())
        EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : HWND()) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    // Releasing is also what shows the drawing, so it appears when this object goes out of scope.
    if (const HDC dc = Detach())
        ::ReleaseDC(m_hWnd, dc);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : HWND()) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC()
{
    if (const HDC dc = Detach())
        ::ReleaseDC(m_hWnd, dc);
}

// Unlike CClientDC, nothing releases this context automatically; the caller pairs it with
// ReleaseDC.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }
