#include "platform/window/qt/WidgetBridge.h"

#include "platform/resource/Cursor.h"
#include "platform/resource/SystemCursors.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Caret.h"
#include "platform/window/Activation.h"
#include "platform/window/Input.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MessageQueue.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/window/Paint.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowAccess.h"
#include "platform/window/WindowState.h"
#include "platform/window/WindowTable.h"
#include "platform/window/Wnd.h"
#include "platform/window/qt/FlatScrollBar.h"
#include "platform/window/qt/KeyMap.h"
#include "platform/controls/qt/QtControlViews.h"
#include "platform/dialog/qt/QtFileDialogs.h"
#include "platform/menu/qt/QtMenus.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace platform {
namespace {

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

// The virtual key of a key event: by the key's Qt code, else (a key whose code is the character the
// system's layout gives there) by the key's place.
UINT VirtualKeyOf(const QKeyEvent& e)
{
    const UINT vk = VirtualKeyFromQt(e.key(), e.text());
    return vk ? vk : VirtualKeyFromKeyPosition(e.nativeScanCode());
}

bool Decorated(const CWnd* wnd) { return !(wnd->GetStyle() & WS_POPUP); }

// The part of the window's frame that the window manager draws (top-level decorated windows).
RECT NativeInsets(const CWnd* wnd)
{
    if (WindowAccess::TreeParent(wnd) || !Decorated(wnd))
        return RECT{};
    RECT in = WindowAccess::NonClientInsets(wnd);
    if (wnd->GetStyle() & WS_VSCROLL)
        in.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (wnd->GetStyle() & WS_HSCROLL)
        in.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // The menu bar is the widget's, below the window manager's caption.
    if (MenuBarOf(wnd->m_hWnd))
        in.top -= GetSystemMetrics(SM_CYMENU);
    return in;
}

// Where the client area starts inside the widget.
QPoint ClientOffset(const CWnd* wnd)
{
    const RECT all = WindowAccess::NonClientInsets(wnd);
    const RECT native = NativeInsets(wnd);
    return QPoint(all.left - native.left, all.top - native.top);
}

Qt::CursorShape ShapeOf(UINT systemId)
{
    switch (systemId) {
    case kCursorIBeam: return Qt::IBeamCursor;
    case kCursorWait: return Qt::WaitCursor;
    case kCursorCross: return Qt::CrossCursor;
    case kCursorUpArrow: return Qt::UpArrowCursor;
    case kCursorSizeNwse: return Qt::SizeFDiagCursor;
    case kCursorSizeNesw: return Qt::SizeBDiagCursor;
    case kCursorSizeWe: return Qt::SizeHorCursor;
    case kCursorSizeNs: return Qt::SizeVerCursor;
    case kCursorSizeAll: return Qt::SizeAllCursor;
    case kCursorNo: return Qt::ForbiddenCursor;
    case kCursorHand: return Qt::PointingHandCursor;
    case kCursorAppStarting: return Qt::BusyCursor;
    case kCursorHelp: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

QCursor QtCursorOf(HCURSOR cursor)
{
    const CursorData* data = GetCursorData(cursor);
    if (!data)
        return QCursor(Qt::ArrowCursor);
    if (data->systemId || data->pixels.empty())
        return QCursor(ShapeOf(data->systemId));
    QImage image(data->width, data->height, QImage::Format_ARGB32);
    for (int y = 0; y < data->height; ++y)
        for (int x = 0; x < data->width; ++x)
            image.setPixel(x, y, data->pixels[static_cast<size_t>(y * data->width + x)]);
    return QCursor(QPixmap::fromImage(image), data->hotX, data->hotY);
}

// Whether the platform stacks, raises and grabs for real windows (the offscreen one does not).
bool RealWindowSystem()
{
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

Qt::WindowFlags TopLevelFlags(const CWnd* wnd)
{
    Qt::WindowFlags flags = Qt::Window;
    if (wnd->GetStyle() & WS_POPUP)
        flags = Qt::Tool | Qt::FramelessWindowHint;
    else if (wnd->GetExStyle() & WS_EX_TOOLWINDOW)
        flags = Qt::Tool;
    if (wnd->GetExStyle() & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QMessageBox::StandardButton QtButton(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

}  // namespace

// The widget of one window: paints through WM_PAINT and hands input to the layer.
class WndWidget : public QWidget {
public:
    WndWidget(WidgetBridge& bridge, HWND hwnd, QWidget* parent) : QWidget(parent), mBridge(bridge), mHwnd(hwnd)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::ClickFocus);
        setMouseTracking(true);
    }

    HWND Hwnd() const { return mHwnd; }
    CWnd* Wnd() const { return CWnd::FromHandle(mHwnd); }
    // Whether this widget has its window's WM_PAINT out (and shows what it draws afterwards).
    bool Painting() const { return mPainting; }

    // Places the scroll bars and mirrors their state.
    void SyncScrollBars()
    {
        CWnd* w = Wnd();
        if (!w)
            return;
        RECT client;
        w->GetClientRect(&client);
        const QPoint offset = ClientOffset(w);
        SyncBar(mVerticalBar, SB_VERT, (w->GetStyle() & WS_VSCROLL) != 0,
                QRect(offset.x() + client.right, offset.y(), GetSystemMetrics(SM_CXVSCROLL), client.bottom));
        SyncBar(mHorizontalBar, SB_HORZ, (w->GetStyle() & WS_HSCROLL) != 0,
                QRect(offset.x(), offset.y() + client.bottom, client.right, GetSystemMetrics(SM_CYHSCROLL)));
    }

    // Places the menu bar, if the window has one, in its strip above the client area and its
    // vertical scroll bar.
    void PlaceMenuBar()
    {
        CWnd* w = Wnd();
        // Only a top-level window with a menu has a bar (most windows are children: no search).
        if (!w || (w->GetStyle() & WS_CHILD) || !MenuBarOf(w->m_hWnd))
            return;
        RECT client;
        w->GetClientRect(&client);
        const QPoint offset = ClientOffset(w);
        const int height = GetSystemMetrics(SM_CYMENU);
        const int barWidth = (w->GetStyle() & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        PlaceQtMenuBar(this, QRect(offset.x(), offset.y() - height, client.right + barWidth, height));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CWnd* w = Wnd();
        if (!w)
            return;
        // A window whose pixels are missing or of another size paints all of itself again.
        RECT client;
        w->GetClientRect(&client);
        const gdi::PixelBuffer* pixels = WindowPixels(mHwnd);
        if (!pixels || pixels->Width() != client.right || pixels->Height() != client.bottom)
            WindowAccess::InvalidateQuietly(w);
        if (w->NeedsPaint()) {
            mPainting = true;
            mBridge.mPaintingWindows.push_back(window());
            ::SendMessage(mHwnd, WM_PAINT, 0, 0);
            mBridge.mPaintingWindows.pop_back();
            mPainting = false;
            w = Wnd();  // the handler may have destroyed it
            if (!w)
                return;
            if (w->NeedsPaint())
                WindowAccess::PaintDone(w);
        }
        QPainter painter(this);
        PaintFrame(painter, w);
        pixels = WindowPixels(mHwnd);
        if (!pixels)
            return;
        const QImage image(reinterpret_cast<const uchar*>(pixels->Data()), pixels->Width(), pixels->Height(),
                           pixels->StrideBytes(), QImage::Format_RGB32);
        painter.drawImage(ClientOffset(w), image);
    }

    void mousePressEvent(QMouseEvent* e) override { Mouse(e, ButtonMessage(e->button(), false)); }
    // Qt follows the second press of a double click with this event; the layer has already
    // made its own decision on that press.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, ButtonMessage(e->button(), true)); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, WM_MOUSEMOVE); }

    void wheelEvent(QWheelEvent* e) override
    {
        // Qt's turn is in eighths of a degree, 120 a notch: the system's own unit.
        const int delta = e->angleDelta().y();
        if (!Wnd() || delta == 0)
            return;
        const QPoint global = e->globalPosition().toPoint();
        WPARAM keys = 0;
        if (e->modifiers() & Qt::ShiftModifier)
            keys |= MK_SHIFT;
        if (e->modifiers() & Qt::ControlModifier)
            keys |= MK_CONTROL;
        DeliverWheel(POINT{global.x(), global.y()}, delta, keys);
        PumpAfterNativeInput();
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        const UINT vk = VirtualKeyOf(*e);
        const UINT scan = e->nativeScanCode() & 0xFF;
        // AltGr is Ctrl with the right Alt to the program, as its keyboards' AltGr levels expect.
        if (e->key() == Qt::Key_AltGr)
            DeliverKey(VK_CONTROL, true, 1, 0, false, KeyTarget());
        if (vk)
            DeliverKey(vk, true, 1, scan, false, KeyTarget());
        const LPARAM lp =
            MakeKeyLParam(1, scan, false, (e->modifiers() & Qt::AltModifier) != 0, e->isAutoRepeat(), false);
        for (QChar c : e->text()) {
            const char16_t unit = c.unicode();
            if (unit >= 0x20 || unit == 8 || unit == 9 || unit == 13 || unit == 27 || unit == 3 || unit == 22)
                DeliverChar(unit, lp, KeyTarget());
        }
        PumpAfterNativeInput();
    }

    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (e->isAutoRepeat())
            return;  // a held key repeats its press only
        if (const UINT vk = VirtualKeyOf(*e))
            DeliverKey(vk, false, 1, e->nativeScanCode() & 0xFF, false, KeyTarget());
        if (e->key() == Qt::Key_AltGr)
            DeliverKey(VK_CONTROL, false, 1, 0, false, KeyTarget());
        PumpAfterNativeInput();
    }

    void focusInEvent(QFocusEvent*) override
    {
        if (CWnd* w = Wnd())
            if (CWnd::GetFocus() != w)
                w->SetFocus();
    }

    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        CWnd* w = Wnd();
        if (!w || !isWindow())
            return;
        if (e->type() == QEvent::ActivationChange) {
            if (isActiveWindow()) {
                if (CWnd::GetActiveWindow() != w)
                    WindowAccess::ActivateFromSystem(w, true);
            } else if (!QApplication::activeWindow() && CWnd::GetActiveWindow() == w) {
                WindowAccess::ActivateFromSystem(w, false);
            }
            // Qt is still walking its list of windows to (de)activate: what the activation posted
            // runs once it is done, since native events let in now could free a listed widget.
            QMetaObject::invokeMethod(
                this, [] { PumpAfterNativeInput(); }, Qt::QueuedConnection);
        } else if (e->type() == QEvent::WindowStateChange) {
            if (isMinimized() && !w->IsIconic())
                w->ShowWindow(SW_SHOWMINNOACTIVE);
            else if (!isMinimized() && w->IsIconic())
                w->ShowWindow(SW_RESTORE);
        }
    }

    void moveEvent(QMoveEvent*) override { FromSystem(); }
    void resizeEvent(QResizeEvent*) override
    {
        FromSystem();
        SyncScrollBars();
        PlaceMenuBar();
    }

    void closeEvent(QCloseEvent* e) override
    {
        // The program decides: WM_CLOSE destroys the window unless its handler keeps it.
        e->ignore();
        if (IsWindow(mHwnd))
            ::SendMessage(mHwnd, WM_CLOSE, 0, 0);
    }

private:
    static UINT ButtonMessage(Qt::MouseButton button, bool up)
    {
        switch (button) {
        case Qt::LeftButton: return up ? WM_LBUTTONUP : WM_LBUTTONDOWN;
        case Qt::RightButton: return up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
        case Qt::MiddleButton: return up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
        default: return 0;
        }
    }

    void Mouse(QMouseEvent* e, UINT message)
    {
        CWnd* w = Wnd();
        if (!w || !message)
            return;
        const QPoint local = e->position().toPoint() - ClientOffset(w);
        POINT pt{local.x(), local.y()};
        w->ClientToScreen(&pt);
        DeliverMouse(message, pt, MouseKeyState(e));
        PumpAfterNativeInput();
    }

    // Keys go to the focus window of the layer; without one, to this window's top-level window.
    HWND KeyTarget() const
    {
        if (CWnd::GetFocus())
            return HWND();
        CWnd* w = Wnd();
        return w ? w->GetTopLevelParent()->m_hWnd : HWND();
    }

    // A top-level window moved or sized by the window manager or the user.
    void FromSystem()
    {
        CWnd* w = Wnd();
        if (!w || !isWindow() || w->IsIconic())
            return;
        const RECT native = NativeInsets(w);
        const QRect g = geometry();
        const RECT rect{g.left() - native.left, g.top() - native.top, g.left() + g.width() + native.right,
                        g.top() + g.height() + native.bottom};
        if (rect == WindowAccess::WindowRect(w))
            return;
        WindowAccess::PlaceFromSystem(w, rect);
        PumpAfterNativeInput();
    }

    void PaintFrame(QPainter& painter, CWnd* w)
    {
        const RECT native = NativeInsets(w);
        const RECT all = WindowAccess::NonClientInsets(w);
        if (all.left == native.left && all.top == native.top && all.right == native.right &&
            all.bottom == native.bottom)
            return;
        painter.fillRect(rect(), QColor(192, 192, 192));
        // A decorated top-level window holds only its menu bar's strip; the window manager draws its frame.
        if (!WindowAccess::TreeParent(w) && Decorated(w))
            return;
        if (w->GetStyle() & WS_BORDER)
            painter.setPen(Qt::black);
        else
            painter.setPen(QColor(128, 128, 128));
        if ((w->GetStyle() & WS_BORDER) || (w->GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void SyncBar(QPointer<QScrollBar>& bar, int which, bool shown, const QRect& place)
    {
        if (!shown) {
            if (bar)
                bar->hide();
            return;
        }
        if (!bar) {
            bar = new FlatScrollBar(which == SB_VERT ? Qt::Vertical : Qt::Horizontal, this);
            bar->setFocusPolicy(Qt::NoFocus);
            connect(bar, &QAbstractSlider::actionTriggered, this,
                    [this, which](int action) { OnBarAction(which, action); });
            connect(bar, &QAbstractSlider::sliderReleased, this, [this, which] { OnBarReleased(which); });
        }
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(mHwnd, which, &info);
        const int limit = info.nPage
                              ? std::max(info.nMin, static_cast<int>(info.nMax - static_cast<int>(info.nPage) + 1))
                              : info.nMax;
        const QSignalBlocker block(bar);
        bar->setGeometry(place);
        bar->setRange(info.nMin, limit);
        bar->setPageStep(std::max(1, static_cast<int>(info.nPage)));
        if (!bar->isSliderDown())
            bar->setValue(info.nPos);
        CWnd* w = Wnd();
        bar->setEnabled(w && w->IsWindowEnabled() && !BarDisabled(which));
        bar->show();
    }

    bool BarDisabled(int which) const
    {
        CWnd* w = Wnd();
        const auto* s = w ? WindowAccess::Bar(w, which) : nullptr;
        return s && s->disabled == ESB_DISABLE_BOTH;
    }

    void SendScroll(int which, int code, int pos)
    {
        ::SendMessage(mHwnd, which == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
    }

    void OnBarAction(int which, int action)
    {
        QScrollBar* bar = which == SB_VERT ? mVerticalBar.data() : mHorizontalBar.data();
        if (!bar)
            return;
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
        }
        const HWND self = mHwnd;
        if (code == SB_THUMBTRACK) {
            const int pos = bar->sliderPosition();
            SetScrollTrackPos(self, which, pos);
            SendScroll(which, code, pos);
        } else {
            SendScroll(which, code, 0);
            if (IsWindow(self))
                SendScroll(which, SB_ENDSCROLL, 0);
        }
        // The program decides where the thumb stands.
        if (IsWindow(self) && !bar->isSliderDown())
            bar->setSliderPosition(::GetScrollPos(self, which));
        PumpAfterNativeInput();
    }

    void OnBarReleased(int which)
    {
        QScrollBar* bar = which == SB_VERT ? mVerticalBar.data() : mHorizontalBar.data();
        if (!bar)
            return;
        const HWND self = mHwnd;
        const int pos = bar->sliderPosition();
        SetScrollTrackPos(self, which, pos);
        SendScroll(which, SB_THUMBPOSITION, pos);
        EndScrollTrack(self, which);
        if (IsWindow(self))
            SendScroll(which, SB_ENDSCROLL, 0);
        if (IsWindow(self))
            SyncScrollBars();
        PumpAfterNativeInput();
    }

    WidgetBridge& mBridge;
    HWND mHwnd;
    QPointer<QScrollBar> mVerticalBar;
    QPointer<QScrollBar> mHorizontalBar;
    bool mPainting = false;
};

// The one caret, drawn as a small widget over its owner's client area.
struct WidgetBridge::CaretView {
    QPointer<QWidget> widget;
    QTimer blink;
    bool on = true;

    CaretView()
    {
        QObject::connect(&blink, &QTimer::timeout, [this] {
            on = !on;
            if (widget)
                widget->setVisible(CurrentCaret().visible && on);
        });
    }
};

// Lets the program's loops process Qt's events and wake on posts from other threads.
class WidgetBridge::EventLoop : public EventLoopBackend {
public:
    EventLoop()
    {
        MessageQueue::SetWakeUp([] {
            if (auto* d = QAbstractEventDispatcher::instance(qApp->thread()))
                d->wakeUp();
        });
        SetEventLoopBackend(this);
    }
    ~EventLoop() override
    {
        SetEventLoopBackend(nullptr);
        MessageQueue::SetWakeUp(nullptr);
    }
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    void ProcessEvents(bool wait, uint64_t timeoutMs) override { Process(QEventLoop::AllEvents, wait, timeoutMs); }
    void ProcessEventsWithoutInput(bool wait, uint64_t timeoutMs) override
    {
        Process(QEventLoop::ExcludeUserInputEvents, wait, timeoutMs);
    }

private:
    static void Process(QEventLoop::ProcessEventsFlags flags, bool wait, uint64_t timeoutMs)
    {
        if (!wait) {
            QCoreApplication::processEvents(flags);
            return;
        }
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(static_cast<int>(std::min<uint64_t>(timeoutMs, 1000)));
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
};

WidgetBridge* WidgetBridge::ForApplication()
{
    // Owned by the application as its child; the pointer empties when the application goes.
    static QPointer<WidgetBridge> bridge;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    if (!bridge)
        bridge = new WidgetBridge(app);
    return bridge;
}

WidgetBridge::WidgetBridge(QObject* application)
    : QObject(application), mCaret(std::make_unique<CaretView>()), mLoop(std::make_unique<EventLoop>())
{
}

WidgetBridge::~WidgetBridge() = default;

WndWidget* WidgetBridge::WidgetOf(const CWnd* wnd) const
{
    if (!wnd)
        return nullptr;
    const auto it = mWidgets.find(wnd->m_hWnd.id);
    return it == mWidgets.end() ? nullptr : it->second.data();
}

QWidget* WidgetOf(const CWnd* wnd)
{
    WidgetBridge* bridge = WidgetBridge::ForApplication();
    return bridge ? bridge->WidgetOf(wnd) : nullptr;
}

bool WidgetBridge::Shows(const CWnd* wnd) const { return WidgetOf(wnd) != nullptr; }

void WidgetBridge::Create(CWnd* wnd, CWnd* parent)
{
    QWidget* parentWidget = WidgetOf(parent);
    if (parent && !parentWidget)
        return;  // a child of a window without presence has none either
    if (!parent) {
        // An owned window stays with its owner (above it, and gone with it).
        CWnd* owner = wnd->GetOwner();
        parentWidget = owner && owner != wnd ? WidgetOf(owner) : nullptr;
    }
    auto* w = new WndWidget(*this, wnd->m_hWnd, parentWidget);
    if (!parent) {
        w->setWindowFlags(TopLevelFlags(wnd));
        w->setEnabled(wnd->IsWindowEnabled() != FALSE);  // not its owner's state
    } else {
        w->lower();  // a new child window goes below its siblings
        // Hidden until the window is shown (WS_VISIBLE shows it at once): Qt would otherwise show
        // a child made under a hidden parent together with that parent, though the window is not
        // visible and hiding it again does nothing.
        w->hide();
    }
    mWidgets[wnd->m_hWnd.id] = w;
    SetGeometry(wnd);
    SetTitle(wnd, wnd->GetWindowTextString());
    if (MenuBarOf(wnd->m_hWnd))
        MenuBarChanged(wnd);
}

void WidgetBridge::Destroy(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    mWidgets.erase(wnd->m_hWnd.id);
    if (!w)
        return;
    if (mCaret->widget && mCaret->widget->parent() == w)
        delete mCaret->widget.data();
    w->hide();
    w->deleteLater();
}

void WidgetBridge::Reparent(CWnd* wnd, CWnd* newParent)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    const bool visible = (wnd->GetStyle() & WS_VISIBLE) != 0;
    if (newParent) {
        w->setParent(WidgetOf(newParent));
    } else {
        CWnd* owner = wnd->GetOwner();
        w->setParent(owner ? WidgetOf(owner) : nullptr, TopLevelFlags(wnd));
        w->setEnabled(wnd->IsWindowEnabled() != FALSE);
    }
    SetGeometry(wnd);
    w->setVisible(visible);
}

void WidgetBridge::SetGeometry(CWnd* wnd)
{
    WndWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    const RECT r = WindowAccess::WindowRect(wnd);
    const RECT native = NativeInsets(wnd);
    QRect g(r.left + native.left, r.top + native.top, r.right - r.left - native.left - native.right,
            r.bottom - r.top - native.top - native.bottom);
    if (CWnd* p = WindowAccess::TreeParent(wnd))
        g.translate(ClientOffset(p));  // in the parent widget, whose client area may start inside it
    if (w->geometry() != g)
        w->setGeometry(g);
    w->SyncScrollBars();
    w->PlaceMenuBar();
}

void WidgetBridge::SetVisible(CWnd* wnd, bool visible, bool noActivate)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    w->setVisible(visible);
}

// Qt disables a widget's child windows with it; an owned window's state is its own (a modal dialog
// disables its owner, never itself), so the windows the program did not disable stay enabled.
static void KeepOwnedWindowsEnabled(QWidget* w)
{
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child->isWindow() && !child->testAttribute(Qt::WA_ForceDisabled))
            child->setEnabled(true);
}

void WidgetBridge::SetEnabled(CWnd* wnd, bool enabled)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    w->setEnabled(enabled);
    if (!enabled)
        KeepOwnedWindowsEnabled(w);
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
    const bool topmost = (wnd->GetExStyle() & WS_EX_TOPMOST) != 0;
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Changing window flags hides a window; it comes back as it was.
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        w->show();
}

void WidgetBridge::Restack(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    if (CWnd* p = WindowAccess::TreeParent(wnd)) {
        // Raise the siblings from the bottom up, so the widgets stack as the windows do.
        const std::vector<HWND> order = p->Children();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (QWidget* sibling = WidgetOf(CWnd::FromHandle(*it)))
                sibling->raise();
        return;
    }
    const std::vector<HWND>& tops = Globals().topLevels;
    if (!RealWindowSystem() || !w->isVisible())
        return;
    if (!tops.empty() && tops.front() == wnd->m_hWnd)
        Raise(wnd, *w);
    else if (!tops.empty() && tops.back() == wnd->m_hWnd)
        w->lower();
}

// Whether `owner` owns the top-level window, itself or through the window's owner's owners.
static bool OwnedBy(const CWnd& window, const CWnd& owner)
{
    int depth = 0;
    for (const CWnd* o = window.GetOwner(); o && depth < 32; o = o->GetOwner(), ++depth)
        if (o == &owner)
            return true;
    return false;
}

void WidgetBridge::Raise(CWnd* wnd, QWidget& widget)
{
    widget.raise();
    // Owned windows stay above their owner, and topmost windows above all others: raised again
    // after it, bottom first in the windows' order. A window manager keeps transient and
    // stay-on-top windows there itself; without one, nothing else does.
    const std::vector<HWND> tops = Globals().topLevels;  // front first
    for (const bool topmost : {false, true}) {
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            CWnd* other = CWnd::FromHandle(*it);
            if (!other || other == wnd || ((other->GetExStyle() & WS_EX_TOPMOST) != 0) != topmost)
                continue;
            if (!topmost && !OwnedBy(*other, *wnd))
                continue;
            if (QWidget* above = WidgetOf(other); above && above->isWindow() && above->isVisible())
                above->raise();
        }
    }
}

void WidgetBridge::SetWindowState(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w || !w->isWindow() || !w->isVisible())
        return;
    if (wnd->IsIconic() && !w->isMinimized())
        w->showMinimized();
    else if (!wnd->IsIconic() && w->isMinimized())
        w->showNormal();
}

void WidgetBridge::Activate(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w || !w->isWindow() || !w->isVisible() || w->isActiveWindow())
        return;
    if (RealWindowSystem())
        Raise(wnd, *w);
    w->activateWindow();
}

void WidgetBridge::Update(CWnd* wnd, const RECT* rect)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    const QPoint offset = ClientOffset(wnd);
    if (rect)
        w->update(rect->left + offset.x(), rect->top + offset.y(), rect->right - rect->left, rect->bottom - rect->top);
    else
        w->update();
}

void WidgetBridge::RepaintNow(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w || !w->isVisible())
        return;
    // A window shown a moment ago is exposed only once the platform has had its events.
    // Qt paints a window's widgets in one go and cannot paint them again inside that paint (it
    // leaves the window half painted): a paint handler asking a window to paint now (a screen's
    // drawing showing the movie's frame) has the window paint its back buffer now, as the program
    // expects, and Qt shows the new pixels once the paint in progress is done.
    if (std::find(mPaintingWindows.begin(), mPaintingWindows.end(), w->window()) != mPaintingWindows.end()) {
        const HWND hwnd = wnd->m_hWnd;
        ::SendMessage(hwnd, WM_PAINT, 0, 0);
        if (CWnd* painted = CWnd::FromHandle(hwnd); painted && painted->NeedsPaint())
            WindowAccess::PaintDone(painted);
        return;
    }
    QWindow* native = w->window()->windowHandle();
    if (!native || !native->isExposed())
        QCoreApplication::processEvents();
    // Only the window's update area is painted now (with whatever else Qt has waiting): a few
    // lines made new need neither the whole picture shown again nor the scroll bars painted. A
    // window with no pixels of its client's size yet paints all of itself.
    RECT dirty;
    RECT client;
    wnd->GetClientRect(&client);
    const gdi::PixelBuffer* pixels = WindowPixels(wnd->m_hWnd);
    if (!wnd->GetUpdateRect(&dirty) || IsRectEmpty(&dirty) || !pixels || pixels->Width() != client.right ||
        pixels->Height() != client.bottom) {
        w->repaint();
        return;
    }
    const QPoint offset = ClientOffset(wnd);
    w->repaint(
        QRect(dirty.left + offset.x(), dirty.top + offset.y(), dirty.right - dirty.left, dirty.bottom - dirty.top));
}

void WidgetBridge::ShowPixels(CWnd* wnd, const RECT* rect)
{
    // A widget painting its window shows the pixels when the handler is done.
    if (WndWidget* w = WidgetOf(wnd); w && !w->Painting())
        Update(wnd, rect);
}

void WidgetBridge::Focus(CWnd* wnd)
{
    if (QWidget* w = WidgetOf(wnd))
        if (!w->hasFocus())
            w->setFocus(Qt::OtherFocusReason);
}

void WidgetBridge::CaptureChanged(CWnd* wnd)
{
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber && RealWindowSystem())
        grabber->releaseMouse();
    QWidget* w = WidgetOf(wnd);
    if (w && w->isVisible() && RealWindowSystem())
        w->grabMouse();
}

void WidgetBridge::ScrollBarChanged(CWnd* wnd)
{
    if (WndWidget* w = WidgetOf(wnd))
        w->SyncScrollBars();
}

void WidgetBridge::CaretChanged(const CaretInfo& caret)
{
    CaretView& view = *mCaret;
    CWnd* owner = CWnd::FromHandle(caret.owner);
    QWidget* ownerWidget = WidgetOf(owner);
    if (!ownerWidget) {
        if (view.widget)
            view.widget->hide();
        view.blink.stop();
        return;
    }
    if (!view.widget || view.widget->parentWidget() != ownerWidget) {
        delete view.widget.data();
        view.widget = new QWidget(ownerWidget);
        view.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        view.widget->setAutoFillBackground(true);
    }
    QPalette palette = view.widget->palette();
    palette.setColor(QPalette::Window, caret.gray ? QColor(128, 128, 128) : QColor(0, 0, 0));
    view.widget->setPalette(palette);
    const QPoint offset = ClientOffset(owner);
    view.widget->setGeometry(caret.rect.left + offset.x(), caret.rect.top + offset.y(),
                             caret.rect.right - caret.rect.left, caret.rect.bottom - caret.rect.top);
    view.on = true;
    view.widget->setVisible(caret.visible);
    view.widget->raise();
    if (caret.visible)
        view.blink.start(static_cast<int>(GetCaretBlinkTime()));
    else
        view.blink.stop();
}

void WidgetBridge::ShowPointer(HCURSOR cursor, bool shown)
{
    const QCursor shape = shown ? QtCursorOf(cursor) : QCursor(Qt::BlankCursor);
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
}

std::optional<POINT> WidgetBridge::PointerPos()
{
    const QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

bool WidgetBridge::MovePointer(POINT point)
{
    QCursor::setPos(point.x, point.y);
    return true;
}

unsigned WidgetBridge::WheelScrollLines()
{
    const int lines = QApplication::wheelScrollLines();
    return lines > 0 ? static_cast<unsigned>(lines) : 3u;
}

RECT WidgetBridge::ScreenGeometry()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return RECT{0, 0, 1024, 768};
    const QRect g = s->geometry();
    return RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

std::optional<RECT> WidgetBridge::WorkArea()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return std::nullopt;
    const QRect g = s->availableGeometry();
    return RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

int WidgetBridge::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    QMessageBox box(WidgetOf(CWnd::FromHandle(owner)));
    box.setWindowTitle(QString::fromLocal8Bit(caption.c_str()));
    box.setText(QString::fromLocal8Bit(text.c_str()));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const std::vector<int> ids = MessageBoxButtons(type);
    for (int id : ids)
        box.addButton(QtButton(id));
    box.setDefaultButton(QtButton(DefaultMessageBoxAnswer(type)));
    int answer = 0;
    QObject::connect(&box, &QMessageBox::finished, [&](int) {
        for (int id : ids)
            if (box.clickedButton() == box.button(QtButton(id)))
                answer = id;
        if (answer == 0)
            answer = ids.size() == 1 ? ids[0] : IDCANCEL;
    });
    // A box without an owner blocks every window of the program, not none: a key or click that
    // reached a window under it could start a command that destroys what the code waiting on the
    // box still uses (a title being opened, the frame itself).
    if (box.parentWidget()) {
        box.open();
    } else {
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
    }
    // The program's own modal loop keeps its messages and timers running under the box.
    RunModalLoop([&] { return answer != 0; });
    return answer;
}

void WidgetBridge::Beep() { QApplication::beep(); }

}  // namespace platform

// ---- standard controls, menus, common dialogs (their Qt forms live beside their models) ----

namespace platform {

std::unique_ptr<ControlView> WidgetBridge::CreateControlView(CWnd* control)
{
    return CreateQtControlView(control, WidgetOf(control));
}

UINT WidgetBridge::TrackPopup(HMENU menu, POINT screenPoint, CWnd* owner)
{
    return TrackQtPopup(menu, screenPoint, owner ? WidgetOf(owner->GetTopLevelParent()) : nullptr);
}

void WidgetBridge::MenuBarChanged(CWnd* wnd)
{
    WndWidget* w = WidgetOf(wnd);
    if (!w)
        return;
    SetGeometry(wnd);  // the bar's strip became the widget's, or stopped being it
    if (!ShowQtMenuBar(w, wnd->m_hWnd, (wnd->GetStyle() & WS_CHILD) ? HMENU() : MenuBarOf(wnd->m_hWnd)))
        return;
    w->PlaceMenuBar();
    w->update();
}

std::optional<std::string> WidgetBridge::ChooseFile(const FileChooserRequest& request)
{
    return ChooseQtFile(request, QApplication::activeWindow());
}

}  // namespace platform
