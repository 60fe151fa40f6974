#include "platform/window/qt/WidgetBridge.h"

#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/KeyMap.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

QPainter* gPainter = nullptr;

WPARAM MouseKeyState(const QMouseEvent* e)
{
    WPARAM state = 0;
    if (e->buttons() & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        state |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

LPARAM PointParam(const QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
}

// The widget of one window: paints through WM_PAINT and turns input into messages.
class WndWidget : public QWidget {
public:
    WndWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::ClickFocus);
        setMouseTracking(true);
    }

    HWND Hwnd() const { return m_hwnd; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPainter* outer = gPainter;
        gPainter = &painter;
        ::SendMessage(m_hwnd, WM_PAINT, 0, 0);
        gPainter = outer;
        if (CWnd* w = CWnd::FromHandle(m_hwnd); w && w->NeedsPaint())
            WindowAccess::PaintDone(w);
    }

    void mousePressEvent(QMouseEvent* e) override { Mouse(e, false, false); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, true, false); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, false, true); }
    void mouseMoveEvent(QMouseEvent* e) override { Send(WM_MOUSEMOVE, MouseKeyState(e), PointParam(e)); }

    void keyPressEvent(QKeyEvent* e) override
    {
        const UINT vk = VirtualKeyFromQt(e->key(), e->text());
        if (vk)
            Send(WM_KEYDOWN, vk, KeyParam(e, false));
        const QString text = e->text();
        for (QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit >= 0x20 || unit == 8 || unit == 9 || unit == 13 || unit == 27 || unit == 3 || unit == 22)
                Send(WM_CHAR, unit, KeyParam(e, false));
        }
    }

    void keyReleaseEvent(QKeyEvent* e) override
    {
        const UINT vk = VirtualKeyFromQt(e->key(), e->text());
        if (vk)
            Send(WM_KEYUP, vk, KeyParam(e, true));
    }

    void focusInEvent(QFocusEvent*) override
    {
        if (CWnd* w = CWnd::FromHandle(m_hwnd))
            if (CWnd::GetFocus() != w)
                w->SetFocus();
    }

private:
    static LPARAM KeyParam(const QKeyEvent* e, bool up)
    {
        LPARAM lp = 1 | (static_cast<LPARAM>(e->nativeScanCode() & 0xFF) << 16);
        if (e->isAutoRepeat())
            lp |= LPARAM{1} << 30;
        if (up)
            lp |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
        return lp;
    }

    void Mouse(QMouseEvent* e, bool up, bool dbl)
    {
        UINT msg = 0;
        const bool allowDbl = dbl && (WindowClassStyle(ClassOf()) & CS_DBLCLKS);
        switch (e->button()) {
        case Qt::LeftButton: msg = up ? WM_LBUTTONUP : (allowDbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN); break;
        case Qt::RightButton: msg = up ? WM_RBUTTONUP : (allowDbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN); break;
        case Qt::MiddleButton: msg = up ? WM_MBUTTONUP : (allowDbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN); break;
        default: return;
        }
        WPARAM state = MouseKeyState(e);
        Send(msg, state, PointParam(e));
    }

    std::string ClassOf() const
    {
        CWnd* w = CWnd::FromHandle(m_hwnd);
        return w ? w->GetClassName() : std::string();
    }

    void Send(UINT msg, WPARAM wp, LPARAM lp)
    {
        // Input goes through the queue, as the system delivers it.
        ::PostMessage(m_hwnd, msg, wp, lp);
        PumpMessages();
    }

    HWND m_hwnd;
};

QWidget* WidgetOf(const CWnd* wnd) { return wnd ? wnd->Widget() : nullptr; }

// Lets the program's loops process Qt's events and wake on posts from other threads.
class QtBackend : public EventLoopBackend {
public:
    QtBackend()
    {
        MessageQueue::SetWakeUp([] {
            if (auto* d = QAbstractEventDispatcher::instance(qApp->thread()))
                d->wakeUp();
        });
    }

    void ProcessEvents(bool wait, uint64_t timeoutMs) override
    {
        if (!wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(static_cast<int>(std::min<uint64_t>(timeoutMs, 1000)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
};

}  // namespace

bool WidgetBridge::Active()
{
    static bool installed = false;
    const bool active = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (active && !installed) {
        static QtBackend backend;
        SetEventLoopBackend(&backend);
        installed = true;
    }
    return active;
}

QPainter* CurrentPaintPainter() { return gPainter; }


void WidgetBridge::Create(CWnd* wnd, CWnd* parent)
{
    if (!Active())
        return;
    QWidget* parentWidget = WidgetOf(parent);
    if (parent && !parentWidget)
        return;  // a child of a window without presence has none either
    auto* w = new WndWidget(wnd->m_hWnd, parentWidget);
    if (!parentWidget) {
        Qt::WindowFlags flags = Qt::Window;
        if (wnd->GetStyle() & WS_POPUP)
            flags = Qt::Tool | Qt::FramelessWindowHint;
        w->setWindowFlags(flags);
    }
    WindowAccess::SetWidget(wnd, w);
    SetGeometry(wnd);
    SetTitle(wnd, wnd->GetWindowTextString());
    ApplyExStyle(wnd);
}

void WidgetBridge::Destroy(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    WindowAccess::SetWidget(wnd, nullptr);
    w->hide();
    w->deleteLater();
}

void WidgetBridge::Reparent(CWnd* wnd, CWnd* newParent)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    const bool visible = wnd->IsWindowVisible() || (wnd->GetStyle() & WS_VISIBLE);
    w->setParent(WidgetOf(newParent));
    SetGeometry(wnd);
    w->setVisible(visible);
}

void WidgetBridge::SetGeometry(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    RECT r;
    wnd->GetClientRect(&r);
    RECT outer = r;
    // The widget sits at the window's place in its parent's client area.
    POINT origin{0, 0};
    if (CWnd* p = wnd->GetParent()) {
        wnd->ClientToScreen(&origin);
        p->ScreenToClient(&origin);
    } else {
        wnd->ClientToScreen(&origin);
    }
    w->setGeometry(origin.x, origin.y, outer.right, outer.bottom);
}

void WidgetBridge::SetVisible(CWnd* wnd, bool visible, bool noActivate)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    w->setVisible(visible);
}

void WidgetBridge::SetEnabled(CWnd* wnd, bool enabled)
{
    if (QWidget* w = WidgetOf(wnd))
        w->setEnabled(enabled);
}

void WidgetBridge::SetTitle(CWnd* wnd, const std::string& title)
{
    QWidget* w = WidgetOf(wnd);
    if (w && w->isWindow())
        w->setWindowTitle(QString::fromLocal8Bit(title.c_str()));
}

void WidgetBridge::ApplyExStyle(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w || !w->isWindow())
        return;
    w->setWindowFlag(Qt::WindowStaysOnTopHint, (wnd->GetExStyle() & WS_EX_TOPMOST) != 0);
}

void WidgetBridge::Restack(CWnd* wnd, const CWnd*)
{
    if (QWidget* w = WidgetOf(wnd))
        w->raise();
}

void WidgetBridge::Update(CWnd* wnd, const RECT* rect)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    if (rect)
        w->update(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    else
        w->update();
}

void WidgetBridge::RepaintNow(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w || !w->isVisible())
        return;
    // A window shown a moment ago is exposed only once the platform has had its events.
    QWindow* native = w->window()->windowHandle();
    if (!native || !native->isExposed())
        QCoreApplication::processEvents();
    w->repaint();
}

void WidgetBridge::Focus(CWnd* wnd)
{
    if (QWidget* w = WidgetOf(wnd))
        if (!w->hasFocus())
            w->setFocus(Qt::OtherFocusReason);
}

RECT WidgetBridge::ScreenRect()
{
    if (Active())
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect g = s->availableGeometry();
            return RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
        }
    return RECT{0, 0, 1024, 768};
}

}  // namespace platform
