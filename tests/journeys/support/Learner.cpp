/*
 * Drives the running program from inside its own process the way a person at the screen would, and
 * reads back what that person would see. Install hooks in through a Qt pre-routine, a timer waits
 * until the program has started, and a message to a JourneyWindow then runs the journey inside the
 * program's own message loop. Input goes to Qt widgets as mouse and key events, while results are
 * read from the CWnd tree, the Qt menus and the recorded message boxes. The journey, the flag that
 * it ran and the Qt warnings live in function-local statics, because the hooks that need them
 * carry no data of their own. Report and CheckQtWarnings read what a run has left there, so they
 * belong after it.
 */
#include "tests/journeys/support/Learner.h"

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/TextWatch.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/Paint.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndClass.h"
#include "platform/window/qt/WidgetBridge.h"
#include "shell/KestrelApp.h"
#include "shell/FrameServices.h"
#include "shell/resource.h"
#include "shell/TabWindow.h"
#include "screens/HelpWndToggle.h"
#include "tests/journeys/support/ScreenParts.h"
#include "ui/TextInputServices.h"
#include "ui/UnicodeStatic.h"
#include "ui/keyboard/KeyMap.h"
#include "ui/keyboard/KeyMapData.h"
#include "ui/keyboard/KeyMapPS.h"
#include "ui/keyboard/KeyboardArray.h"
#include "platform/window/qt/KeyMap.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>

namespace journey {

namespace {

// A key of a US keyboard with the modifiers that type one character.
struct KeyStroke {
    Qt::Key key;
    bool shift;
    // Comes from bit 8 of the shift state in StrokeFor. Type sends it as a separate AltGr key
    // around the stroke, not as a modifier.
    bool altGr;
};

// The US keyboard's key that stands where the program's keyboards put this key code.
std::optional<Qt::Key> UsKeyOf(uint16_t keyCode)
{
    // Built once, on the first call. Only the keys listed here can be found, so a code that
    // belongs to a function or keypad key gives no result.
    static const std::vector<Qt::Key> kTypingKeys = [] {
        std::vector<Qt::Key> keys;
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            keys.push_back(static_cast<Qt::Key>(k));
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
            keys.push_back(static_cast<Qt::Key>(k));
        for (Qt::Key k : {Qt::Key_QuoteLeft, Qt::Key_Minus, Qt::Key_Equal, Qt::Key_BracketLeft, Qt::Key_BracketRight,
                          Qt::Key_Backslash, Qt::Key_Semicolon, Qt::Key_Apostrophe, Qt::Key_Comma, Qt::Key_Period,
                          Qt::Key_Slash, Qt::Key_Space})
            keys.push_back(k);
        return keys;
    }();
    // The search runs backwards through the platform's own key translation: each Qt key is turned
    // into its key code, and the first that gives the wanted code is the answer.
    for (const Qt::Key key : kTypingKeys)
        if (platform::VirtualKeyFromQt(key, QString()) == keyCode)
            return key;
    return std::nullopt;
}

// How a learner types the character on the program's keyboard in use, looking at its picture: the
// key and shift level that give it.
std::optional<KeyStroke> StrokeFor(const KeyMap& keys, char16_t character)
{
    // Space is answered without asking the key map, so it can be typed whatever the keyboard in
    // use holds.
    if (character == u' ')
        return KeyStroke{Qt::Key_Space, false, false};
    // Key positions are the outer loop and shift levels the inner one, so the first position that
    // gives the character at any level wins, even if a later key would give it unshifted.
    for (int position = 0; position < keyboard_data::kMainKeyCount; ++position) {
        const uint16_t code = keyboard_data::kKeyCodes[static_cast<size_t>(position)];
        // Bit 4 stands for shift and bit 8 for AltGr, as the result below reads them: 0 is the
        // plain key, 4 shift, 8 AltGr, and 12 both. The plain level is tried first on each key.
        for (const int state : {0, 4, 8, 12}) {
            char16_t units[5];
            bool dead = false;
            // The key must give exactly one unit and must not be a dead key. A character that
            // needs an accent key first is therefore not found, and Type reports it as a failure.
            if (keys.CharsFor(units, 5, &dead, code, state) == 1 && !dead && units[0] == character)
                if (const std::optional<Qt::Key> key = UsKeyOf(code))
                    return KeyStroke{*key, (state & 4) != 0, (state & 8) != 0};
        }
    }
    return std::nullopt;
}

// The warnings Qt may print in a run, each with the reason it cannot be avoided; matched by the
// start of the message.
struct AcceptedWarning {
    const char* start;
    const char* reason;
};
// The texts are compared as prefixes, so an entry must begin exactly as Qt's message does;
// whatever Qt adds after it does not matter.
constexpr AcceptedWarning kAcceptedQtWarnings[] = {
    {"This plugin does not support raise()",
     "the offscreen platform of the headless journeys has no stacking of windows, and Qt raises a tool "
     "window itself when it shows it"},
    {"This plugin does not support grabbing the keyboard",
     "the offscreen platform of the headless journeys has no keyboard to grab, and Qt's popup menus "
     "grab it when they open"},
    {"QStandardPaths: XDG_RUNTIME_DIR not set",
     "the journeys of a start without a runtime folder take it away on purpose, and Qt says so"},
};

// A function-local static exists from its first use, so the message handler can record a warning
// however early in the run it comes.
std::vector<std::string>& QtWarnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

QtMessageHandler& PreviousMessageHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

// Warnings, critical and fatal messages are kept for CheckQtWarnings, while debug and info
// messages are not. Every message still goes on to the handler that was installed before, so
// recording takes nothing out of the log.
void RecordQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        QtWarnings().push_back(message.toStdString());
    if (QtMessageHandler previous = PreviousMessageHandler())
        previous(type, context, message);
}

bool Accepted(const std::string& warning)
{
    // An entry with an empty start is passed over, since an empty prefix would match every warning
    // and accept them all.
    for (const AcceptedWarning& accepted : kAcceptedQtWarnings)
        if (*accepted.start && warning.rfind(accepted.start, 0) == 0)
            return true;
    return false;
}

// Install puts the journey here and RunJourney takes it from here, because the window message that
// starts the journey carries no reference to it.
Journey& InstalledJourney()
{
    static Journey journey;
    return journey;
}

// Set when the journey begins, not when it succeeds, so a journey that fails halfway still counts
// as having run.
bool& JourneyRan()
{
    static bool ran = false;
    return ran;
}

// Texts of menus and items as the learner reads them: no "&", no shortcut after a tab.
std::string MenuText(const QString& text)
{
    // Cuts at the first tab and then drops the ampersands: "E&xit\tAlt+F4" becomes "Exit".
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    plain.remove(QLatin1Char('&'));
    return plain.toStdString();
}

// A criterion left at its neutral value matches everything: an empty class name, a negative id or
// an empty caption. The query {"", -1, "mpVideoWindowLocal"} thus looks at the caption alone,
// besides visibility.
bool Matches(const CWnd& window, const WindowQuery& query)
{
    if (query.visibleOnly && !window.IsWindowVisible())
        return false;
    if (!query.className.empty()) {
        const CRuntimeClass* runtime = window.GetRuntimeClass();
        // The class name may be either the C++ runtime class or the registered window class, so a
        // query can use whichever one tells the window apart.
        const bool byRuntime = runtime && runtime->m_lpszClassName && query.className == runtime->m_lpszClassName;
        if (!byRuntime && window.GetClassName() != query.className)
            return false;
    }
    if (query.id >= 0 && window.GetDlgCtrlID() != query.id)
        return false;
    return query.caption.empty() || window.GetWindowTextString() == query.caption;
}

void Collect(CWnd& window, const WindowQuery& query, std::vector<CWnd*>& found)
{
    // The window is added before its children, so results come parent first and Find, which takes
    // the front one, prefers the outermost match.
    if (Matches(window, query))
        found.push_back(&window);
    // For a query of visible windows a hidden window ends its whole branch; nothing below it can
    // be seen.
    if (query.visibleOnly && !window.IsWindowVisible())
        return;
    for (HWND child : std::vector<HWND>(window.Children()))
        if (CWnd* c = CWnd::FromHandle(child))
            Collect(*c, query, found);
}

// Every window under a top-level one, by the widget that shows it.
void MapWidgets(CWnd& window, std::map<const QWidget*, CWnd*>& widgets)
{
    // A window without a widget gets no entry, but its children are still visited.
    if (QWidget* widget = platform::WidgetOf(&window))
        widgets[widget] = &window;
    for (HWND child : window.Children())
        if (CWnd* c = CWnd::FromHandle(child))
            MapWidgets(*c, widgets);
}

// Rectangles that do not meet give one with its sides swapped, which IsEmpty recognises: spans 0
// to 10 and 20 to 30 give left 20 and right 10.
RECT Intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Equal sides count as empty too, so two controls that only touch, 0 to 100 and 100 to 200, do not
// count as overlapping.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The codes are joined as UTF-16 units before the conversion, so a surrogate pair held in two
// codes comes out as one character.
std::string CodesText(const std::vector<uint16_t>& codes)
{
    QString text;
    for (const uint16_t code : codes)
        text += QChar(code);
    return text.toStdString();
}

// The room a standard control's view leaves its text: a push button's edges, a check box's or
// radio button's box and gap, a group box's corners. Nothing for a control whose text is drawn by
// the program (an owner-drawn button) or that shows no text.
std::optional<RECT> ControlTextRoom(const CWnd& window, UINT& format)
{
    const auto* control = dynamic_cast<const platform::ControlWnd*>(&window);
    if (!control || !control->HasView())
        return std::nullopt;
    RECT room;
    window.GetClientRect(&room);
    // SS_LEFT, SS_CENTER and SS_RIGHT are 0, 1 and 2, so every static type above SS_RIGHT, such as
    // an icon or a frame, is left unmeasured.
    if (dynamic_cast<const CStatic*>(&window)) {
        // The static's view wraps its text at spaces whatever its alignment.
        if ((window.GetStyle() & SS_TYPEMASK) > SS_RIGHT)
            return std::nullopt;
        format = DT_WORDBREAK;
        return room;
    }
    const auto* button = dynamic_cast<const CButton*>(&window);
    if (!button)
        return std::nullopt;
    format = DT_SINGLELINE;
    // The margins are taken from the client area. A push button of 100x30 leaves its text 94x24, a
    // check box or radio button loses 17 px at the left, and a group box 8 px at each side with
    // its height kept. A style not listed has no known room and is not judged.
    switch (button->GetButtonStyle()) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: InflateRect(&room, -3, -3); return room;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: room.left += 13 + 4; return room;
    case BS_GROUPBOX: InflateRect(&room, -8, 0); return room;
    default: return std::nullopt;
    }
}

// A standard control's text measured in its font as its view shows it; "" when it fits.
std::string CutControlText(const CWnd& window)
{
    // Filled in only when ControlTextRoom returns a room, so it must not be used before the check
    // below.
    UINT format = 0;
    const std::optional<RECT> room = ControlTextRoom(window, format);
    const std::string text = window.GetWindowTextString();
    if (!room || text.empty())
        return "";
    // The control's own paint is not involved: the text is only measured, on a device context of
    // the screen.
    CDC* dc = CDC::FromHandle(::GetDC(HWND()));
    if (!dc)
        return "";
    // Without the control's font the measurement would use the context's default one and say
    // nothing about what the view shows.
    if (CFont* font = window.GetFont())
        dc->SelectObject(font);
    // The width given here is where DT_WORDBREAK wraps. DT_CALCRECT draws nothing and writes back
    // the size the text needs, which can be wider than the room when a single word does not fit.
    RECT measured{0, 0, room->right - room->left, 0};
    dc->DrawText(text, &measured, format | DT_CALCRECT);
    ::ReleaseDC(HWND(), dc->m_hDC);
    // Both directions count: one line can be too wide, and wrapped text can be too high. Text
    // measured at 101x16 in a room of 94x24 is reported as needing 101x16 and having 94x24.
    if (measured.right <= room->right - room->left && measured.bottom <= room->bottom - room->top)
        return "";
    return "\"" + text + "\" needs " + std::to_string(measured.right) + "x" + std::to_string(measured.bottom) +
           " px, has " + std::to_string(room->right - room->left) + "x" + std::to_string(room->bottom - room->top);
}

// The runs of text a window draws when it paints all of itself, which show only in part.
std::vector<platform::gdi::DrawnText> CutDrawnText(CWnd& window)
{
    std::vector<platform::gdi::DrawnText> cut;
    // The whole window has to be invalid, or the paint could skip text that lies outside the part
    // waiting to be drawn.
    window.InvalidateRect(nullptr, TRUE);
    // The watcher refers to the local list, so it must be gone before this function returns. The
    // earlier watcher is kept and put back.
    platform::gdi::TextWatcher previous = platform::gdi::WatchDrawnText([&](const platform::gdi::DrawnText& text) {
        if (text.Cut())
            cut.push_back(text);
    });
    // Sending, unlike posting, returns after the paint has run, so all its text has passed the
    // watcher by the time the old one returns.
    window.SendMessage(WM_PAINT);
    platform::gdi::WatchDrawnText(std::move(previous));
    return cut;
}

QMenuBar* MenuBarOf(CWnd& frame)
{
    QWidget* widget = platform::WidgetOf(&frame);
    return widget ? widget->findChild<QMenuBar*>() : nullptr;
}

// The text must match in full after MenuText has cleaned it, and the first of several equal items
// wins. Separators are never returned.
QAction* ActionByText(const QList<QAction*>& actions, const std::string& text)
{
    for (QAction* action : actions)
        if (!action->isSeparator() && MenuText(action->text()) == text)
            return action;
    return nullptr;
}

// A popup of the bar or of another popup opened by a click on its item; null when it did not open.
// A submenu opens on a timer of its menu, which a loaded machine may run late.
QMenu* WaitShown(QMenu* menu)
{
    // The wait processes events while it looks, which is what lets the menu's timer fire. An item
    // without a menu passes null and gets null back.
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, Learner::kWait))
        return nullptr;
    return menu;
}

QMenu* OpenPopup(QMenuBar& bar, QAction& item)
{
    // The click goes to the middle of the item's place on the bar, so the menu opens by the path a
    // real click takes, with whatever the program does on opening.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(&item).center());
    return WaitShown(item.menu());
}

QMenu* OpenSubmenu(QMenu& popup, QAction& item)
{
    QTest::mouseClick(&popup, Qt::LeftButton, Qt::NoModifier, popup.actionGeometry(&item).center());
    return WaitShown(item.menu());
}

void CloseMenus()
{
    // Closes the active popup again and again, as closing a submenu can leave its parent open. The
    // limit of ten keeps a popup that will not close from hanging the run.
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

}  // namespace

// The journey's own message-only window: the journey runs from its message, as a handler of the
// program's loop runs, and its ticks keep the journey's waits looking at the program. It does not
// start while a modal window (an introduction opened by the screen's timer) holds the main window
// disabled: run from inside that window's loop, the journey would keep the window from ever
// closing. It waits for the window to go, up to the usual wait.
class JourneyWindow : public CWnd {
public:
    static constexpr UINT kRun = 0x8000 + 0x3A1;  // in the application range (WM_APP)

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kRun) {
            // Each time the main window is found disabled the run is put off by 50 ms. Once the
            // deferrals add up to the usual wait the journey starts anyway, so a window that never
            // closes shows up as a failing journey and not as one that never ran.
            if (ModalWindowUp() && mDeferrals++ < Learner::kWait / kDeferMs) {
                SetTimer(kDeferTimer, kDeferMs);
                return 0;
            }
            // Runs only as long as the journey does. Its messages matter by arriving, not by what
            // they do: each one wakes the loop in which WaitUntil and Pause look at their
            // condition.
            SetTimer(kTickTimer, 20);
            Learner::RunJourney();
            KillTimer(kTickTimer);
            return 0;
        }
        if (message == WM_TIMER) {
            if (wParam == kDeferTimer) {
                // Stopped before the new message is posted, so one deferral leads to one retry.
                // kRun then checks for a modal window afresh.
                KillTimer(kDeferTimer);
                PostMessage(kRun);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static constexpr UINT_PTR kTickTimer = 1;
    static constexpr UINT_PTR kDeferTimer = 2;
    static constexpr int kDeferMs = 50;

    static bool ModalWindowUp()
    {
        auto* app = static_cast<CKestrelApp*>(AfxGetApp());
        // A disabled main window is taken as the sign of a modal one, since a modal window
        // disables its owner while it is up.
        return app && app->GetMainFrame() && !StartedProgram(*app).Window().IsWindowEnabled();
    }

    int mDeferrals = 0;
};

// ---- Run ----

void Learner::Install(Journey journey)
{
    // Stored before anything can start, as RunJourney finds the journey only through this holder.
    InstalledJourney() = std::move(journey);
    PreviousMessageHandler() = qInstallMessageHandler(RecordQtMessage);
    // From here on message boxes are recorded; Boxes and Report read the record.
    platform::MessageBoxScript::Start();
    // Once Qt runs: look for the started program, then run the journey from the program's loop.
    qAddPreRoutine([] {
        // Owned by the application object, so a program that ends before it is set up takes the
        // timer with it.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto* app = static_cast<CKestrelApp*>(AfxGetApp());
            if (!app || !app->GetMainFrame())
                return;
            const StartedProgram started(*app);
            // A main window alone is not enough: the program must have finished its set-up, and a
            // title named on the command line must have finished opening.
            if (!started.IsSetUp() || started.IsOpenInProgress())
                return;
            // Stopped at once so that no later tick starts a second journey. The deletion is put
            // off because this code is running from the timer's own signal.
            poll->stop();
            poll->deleteLater();
            auto* window = new JourneyWindow;
            window->CreateMessageOnly("journey");
            // Posted and not called, so the journey starts from the message loop after this timer
            // callback has returned.
            window->PostMessage(JourneyWindow::kRun);
        });
        poll->start(50);
    });
}

namespace {

// One WhenShown request: the condition that is asked again and again, and the step that runs once
// when it holds.
struct PendingStep {
    std::function<bool(Learner&)> shown;
    Journey step;
};

// The steps waiting for Qt to run before they can start looking.
std::vector<PendingStep>& StepsBeforeQt()
{
    static std::vector<PendingStep> steps;
    return steps;
}

}  // namespace

void Learner::WhenShown(std::function<bool(Learner&)> shown, Journey step)
{
    // A QTimer needs the application object, so steps asked for earlier are collected. Only the
    // first of them registers the pre-routine, which then serves the whole list.
    if (!qApp) {
        if (StepsBeforeQt().empty())
            qAddPreRoutine([] {
                std::vector<PendingStep> steps;
                // The shared list is emptied before its steps are handed on. The application
                // object exists by then, so each call to WhenShown goes straight to its timer.
                steps.swap(StepsBeforeQt());
                for (PendingStep& pending : steps)
                    WhenShown(std::move(pending.shown), std::move(pending.step));
            });
        StepsBeforeQt().push_back(PendingStep{std::move(shown), std::move(step)});
        return;
    }
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, shown = std::move(shown), step = std::move(step)] {
        Learner learner;
        // Asked every 50 ms with no time limit; a condition that never comes true means the step
        // never runs, and nothing here reports it.
        if (!shown(learner))
            return;
        // The timer must stop before the step runs, or a loop inside the step would let it fire
        // and start the step again.
        poll->stop();
        poll->deleteLater();
        // The step may run loops of its own; it runs from a copy of its own.
        const Journey take = step;
        take(learner);
    });
    poll->start(50);
}

void Learner::RunJourney()
{
    JourneyRan() = true;
    Learner learner;
    // Program throws when there is no main window, and so do the calls built on it. Caught here,
    // the exception becomes a test failure and does not travel on through the message loop.
    try {
        if (InstalledJourney())
            InstalledJourney()(learner);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the journey ended with an exception: " << error.what();
    }
    // The learner leaves as a window's close box does, unless the journey ended the program.
    auto* app = static_cast<CKestrelApp*>(AfxGetApp());
    // The program is closed only if it still has its main window and no quit is posted; a journey
    // that chose Exit has already posted one.
    if (app && app->GetMainFrame() && !platform::QuitPosted())
        learner.CloseProgram();
}

void Learner::CheckQtWarnings()
{
    // Every recorded warning without an accepted prefix is a failure of its own, so one run can
    // report several.
    for (const std::string& warning : QtWarnings())
        if (!Accepted(warning))
            ADD_FAILURE() << "Qt warned during the run: " << warning;
}

void Learner::Report(bool failed)
{
    // The results are lines on standard output, one for each box shown, followed by the marks that
    // the journey ran and that it failed.
    if (platform::MessageBoxScript::Active())
        for (const platform::ShownMessageBox& box : platform::MessageBoxScript::Shown())
            Tell("box", box.text);
    if (JourneyRan())
        std::printf("journey-ran\n");
    if (failed)
        std::printf("journey-failed\n");
    std::fflush(stdout);
}

void Learner::Tell(const std::string& key, const std::string& value)
{
    // Tell("screen", "5") prints journey-screen=5, the form in which a test asks for it again with
    // Seen("screen").
    std::printf("journey-%s=%s\n", key.c_str(), Escape(value).c_str());
    // Output to a pipe is held back in blocks, so without the flush a value told just before the
    // process is stopped would be lost.
    std::fflush(stdout);
}

// ---- What the learner sees ----

StartedProgram Learner::Program() const
{
    auto* app = static_cast<CKestrelApp*>(AfxGetApp());
    // Throwing spares each caller a null check; RunJourney turns the exception into a failure.
    if (!app || !app->GetMainFrame())
        throw std::runtime_error("the program has no main window");
    return StartedProgram(*app);
}

FrameServices& Learner::Frame() const { return Program().Frame(); }

std::string Learner::Caption() const { return Program().Window().GetWindowTextString(); }

int Learner::Screen() const { return Frame().GetCurrentViewId(); }

CWnd* Learner::ScreenWindow() const
{
    // Each screen is a child of the frame with its view id for its child id.
    for (HWND child : Program().Window().Children())
        if (CWnd* window = CWnd::FromHandle(child); window && window->GetDlgCtrlID() == Screen())
            return window;
    return nullptr;
}

std::string Learner::Text(const CWnd& window)
{
    // Texts in the program's Unicode controls are UTF-16.
    if (dynamic_cast<const UnicodeStatic*>(&window)) {
        // Room for 4096 UTF-16 units, which bounds the text that can be read.
        std::u16string text(4096, u'\0');
        const auto length =
            ::SendMessage(window.m_hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        // A negative result is treated as an empty text, because converted to size_t it would ask
        // for an enormous string.
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        return QString::fromStdU16String(text).toStdString();
    }
    // A tab and a help label keep their text in the object and not in the window text, so each is
    // asked in its own way before the general answer below.
    if (const auto* tab = dynamic_cast<const OneTab*>(&window))
        return tab->GetTabName();
    if (const auto* label = dynamic_cast<const HelpWndToggle*>(&window))
        return LabelCaption(*label);
    return window.GetWindowTextString();
}

// The whole window rectangle in screen coordinates, borders included. Callers convert it when they
// compare it with a client area.
RECT Learner::Place(const CWnd& window)
{
    RECT rect;
    window.GetWindowRect(&rect);
    return rect;
}

std::vector<std::string> Learner::Boxes() const
{
    std::vector<std::string> texts;
    for (const platform::ShownMessageBox& box : platform::MessageBoxScript::Shown())
        texts.push_back(box.text);
    return texts;
}

std::string Learner::ProgramFile(const std::string& relative) const
{
    // Read in binary so that line ends arrive as they are in the file. A file that cannot be
    // opened gives an empty string, the same as an empty file.
    std::ifstream in(std::filesystem::path(platform::ProgramFolder()) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Learner::Ini(const std::string& section, const std::string& key) const
{
    // A missing key gives an empty string, and a value longer than 1023 characters is cut to fit
    // with its terminator.
    char buffer[1024] = {};
    const std::string path = (std::filesystem::path(platform::ProgramFolder()) / "MRDT.ini").string();
    GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, path.c_str());
    return buffer;
}

// ---- Finding windows ----

std::vector<CWnd*> Learner::FindAll(const WindowQuery& query, CWnd* root) const
{
    std::vector<CWnd*> found;
    // With a root only that window and what lies below it are searched, the root itself included;
    // without one, every top-level window of the program is.
    if (root) {
        Collect(*root, query, found);
        return found;
    }
    for (HWND top : platform::TopLevelWindows())
        if (CWnd* window = CWnd::FromHandle(top))
            Collect(*window, query, found);
    return found;
}

CWnd* Learner::Find(const WindowQuery& query, CWnd* root) const
{
    // Several matches are no error: the first in the order of the walk is returned.
    const std::vector<CWnd*> found = FindAll(query, root);
    return found.empty() ? nullptr : found.front();
}

CWnd* Learner::WaitFor(const WindowQuery& query, CWnd* root, int timeoutMs)
{
    CWnd* found = nullptr;
    // The last search leaves its result in found, so the window returned is the one that ended the
    // wait. On a timeout a failure is added and null returned, which the caller still has to
    // check.
    WaitUntil([&] { return (found = Find(query, root)) != nullptr; }, timeoutMs);
    if (!found)
        ADD_FAILURE() << "no window of class \"" << query.className << "\", id " << query.id << ", caption \""
                      << query.caption << "\" came";
    return found;
}

// ---- Time ----

bool Learner::WaitForTitleOpened(int timeoutMs)
{
    // Both conditions are needed, because the screen can change while the title is still being
    // opened.
    return WaitUntil([&] { return Screen() != VIEW_TITLE_SELECTION && !Program().IsOpenInProgress(); }, timeoutMs);
}

bool Learner::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A condition that already holds returns at once, without handling a single message.
    bool met = done();
    if (met)
        return true;
    // The program goes on handling its messages during the wait. The condition is checked before
    // the deadline, so one that comes true on the last look still counts as met.
    platform::RunModalLoop([&] {
        met = done();
        return met || std::chrono::steady_clock::now() > deadline;
    });
    return met;
}

void Learner::Pause(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Not a sleep: timers, paints and input of the program run on during the pause, and its length
    // is a lower bound.
    platform::RunModalLoop([&] { return std::chrono::steady_clock::now() >= until; });
}

// ---- Input ----

namespace {

// Where the mouse meets the screen at a client point of a window: the widget that shows there,
// the point in its coordinates, and the program's window it belongs to.
struct MouseSpot {
    QWidget* widget = nullptr;
    QPoint point;
    CWnd* window = nullptr;
};

std::optional<MouseSpot> SpotAt(CWnd& window, POINT clientPoint)
{
    QWidget* widget = platform::WidgetOf(&window);
    if (!widget) {
        ADD_FAILURE() << Describe(window) << " is not on the screen";
        return std::nullopt;
    }
    // The window's widget covers its whole window rectangle.
    POINT screen = clientPoint;
    // The client point goes to the screen and then back to the window's corner. For a window at
    // 100,200 with a 3 px border, client point 10,5 is 113,208 on the screen and 13,8 in the
    // widget.
    window.ClientToScreen(&screen);
    const RECT place = Learner::Place(window);
    const QPoint global = widget->mapToGlobal(QPoint(screen.x - place.left, screen.y - place.top));
    QWidget* top = widget->window();
    // Asks the top-level widget what shows at the point, so a window lying over the wanted one
    // receives the mouse, as it would from a real click.
    QWidget* hit = top->childAt(top->mapFromGlobal(global));
    // No child at the point means the top-level widget itself is hit there.
    if (!hit)
        hit = top;
    std::map<const QWidget*, CWnd*> widgets;
    if (CWnd* topWindow = window.GetTopLevelParent())
        MapWidgets(*topWindow, widgets);
    MouseSpot spot{hit, hit->mapFromGlobal(global), nullptr};
    // The widget hit may be an inner part that no program window maps to, so the search climbs
    // through its parents to the nearest one that does. The window stays null if none is found.
    for (const QWidget* w = hit; w && !spot.window; w = w->parentWidget())
        if (const auto it = widgets.find(w); it != widgets.end())
            spot.window = it->second;
    return spot;
}

POINT ClientCentre(const CWnd& window)
{
    RECT client;
    window.GetClientRect(&client);
    return POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

}  // namespace

CWnd* Learner::Click(CWnd& window) { return ClickAt(window, ClientCentre(window)); }

// Returns the window that really took the click, which is not the wanted one when another covers
// the point. A caller can compare the two.
CWnd* Learner::ClickAt(CWnd& window, POINT clientPoint)
{
    const std::optional<MouseSpot> spot = SpotAt(window, clientPoint);
    if (!spot)
        return nullptr;
    QTest::mouseClick(spot->widget, Qt::LeftButton, Qt::NoModifier, spot->point);
    // Handles what the click has posted, so that its effects can be seen when this returns.
    platform::PumpMessages();
    return spot->window;
}

CWnd* Learner::Hold(CWnd& window, int ms)
{
    const std::optional<MouseSpot> spot = SpotAt(window, ClientCentre(window));
    if (!spot)
        return nullptr;
    // The press or the pause can destroy the widget. The guarded pointer then turns null and the
    // release is left out.
    const QPointer<QWidget> pressed = spot->widget;
    QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, spot->point);
    platform::PumpMessages();
    Pause(ms);
    // The button is let go where it was pressed.
    if (pressed)
        QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, spot->point);
    platform::PumpMessages();
    return spot->window;
}

void Learner::DoubleClick(CWnd& window)
{
    const std::optional<MouseSpot> spot = SpotAt(window, ClientCentre(window));
    if (!spot)
        return;
    const QPoint global = spot->widget->mapToGlobal(spot->point);
    // Posted, not sent: all four events are queued before any handler runs. A first click whose
    // handler runs a loop of its own therefore meets the second click there, as with a quick hand.
    auto post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(spot->widget, new QMouseEvent(type, QPointF(spot->point), QPointF(global),
                                                                  Qt::LeftButton, buttons, Qt::NoModifier));
    };
    for (int click = 0; click < 2; ++click) {
        // The last argument is the state after the event: the left button is down after a press,
        // and none is after a release.
        post(QEvent::MouseButtonPress, Qt::LeftButton);
        post(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    platform::PumpMessages();
}

void Learner::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    CWnd* focus = CWnd::GetFocus();
    QWidget* widget = focus ? platform::WidgetOf(focus) : nullptr;
    // Without a focused window that has a widget, the key goes to the main window.
    if (!widget)
        widget = platform::WidgetOf(&Program().Window());
    QTest::keyClick(widget, key, modifiers);
    platform::PumpMessages();
}

void Learner::Type(const std::string& text)
{
    CWnd* focus = CWnd::GetFocus();
    // Looked up once for the whole text, so a change of focus while typing does not redirect the
    // characters that follow.
    QWidget* widget = focus ? platform::WidgetOf(focus) : nullptr;
    if (!widget)
        widget = platform::WidgetOf(&Program().Window());
    const KeyMap* keys = nullptr;
    // The key map is that of the keyboard selected in the program's keyboard window. Without such
    // a window it stays null and the characters are sent as the system would give them.
    if (auto* keyboard = dynamic_cast<KeyMapPS*>(GetTextInputServices().GetKeyboardWindow()))
        if (const KeyboardElement* current = keyboard->GetDisplay().GetCurrentKeyboard())
            keys = &current->GetKeyMap();
    // The text is UTF-8 and is walked in UTF-16 units: the two bytes of "\xC3\xA9" are the one
    // unit U+00E9.
    for (const QChar character : QString::fromStdString(text)) {
        if (!keys) {
            // No keyboard of the program's: the system's characters as they are.
            QTest::keyClick(widget, character.toLatin1(), character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
            continue;
        }
        const std::optional<KeyStroke> stroke = StrokeFor(*keys, character.unicode());
        // A character the keyboard cannot give is reported and left out, and the rest of the text
        // is still typed.
        if (!stroke) {
            ADD_FAILURE() << "no key of the keyboard types U+" << std::hex
                          << static_cast<unsigned>(character.unicode());
            continue;
        }
        // The system's own character goes with the key, as a US layout gives it; an AltGr level is the
        // program keyboard's own and gives the system's none.
        const QString given = stroke->altGr ? QString() : QString(character);
        if (stroke->altGr)
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_AltGr, QString(), Qt::NoModifier);
        // Only shift travels as a modifier. AltGr is known to the program from the separate press
        // before this stroke and the release after it.
        QTest::sendKeyEvent(QTest::Click, widget, stroke->key, given,
                            stroke->shift ? Qt::ShiftModifier : Qt::NoModifier);
        if (stroke->altGr)
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_AltGr, QString(), Qt::NoModifier);
        // Each character is handled before the next is sent, so they arrive in order even if the
        // program posts messages of its own for them.
        platform::PumpMessages();
    }
    platform::PumpMessages();
}

bool Learner::ChooseMenu(const std::vector<std::string>& path)
{
    QMenuBar* bar = MenuBarOf(Program().Window());
    // A path names at least a menu of the bar and one item in it, as {"Title", "Exit"} does.
    if (!bar || path.size() < 2)
        return false;
    QAction* top = ActionByText(bar->actions(), path.front());
    if (!top || !top->isEnabled())
        return false;
    QMenu* popup = OpenPopup(*bar, *top);
    for (size_t level = 1; level < path.size(); ++level) {
        // A popup that did not open is null and is treated like a missing item: the choice fails.
        QAction* item = popup ? ActionByText(popup->actions(), path[level]) : nullptr;
        if (!item || !item->isEnabled()) {
            // The menus are closed on failure too, as an open popup would take the next input.
            CloseMenus();
            return false;
        }
        if (item->menu()) {
            // The submenu becomes the popup in which the next part of the path is looked up.
            popup = OpenSubmenu(*popup, *item);
            continue;
        }
        // The click on the item itself triggers its command; messages it posts are handled at the
        // end.
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(item).center());
    }
    CloseMenus();
    platform::PumpMessages();
    return true;
}

std::optional<MenuItem> Learner::FindMenuItem(const std::vector<std::string>& path)
{
    QMenuBar* bar = MenuBarOf(Program().Window());
    // The same opening path as ChooseMenu, but no command is clicked. A disabled item is found as
    // well, with its enabled flag false, where ChooseMenu would only answer false.
    QAction* top = bar && path.size() >= 2 ? ActionByText(bar->actions(), path.front()) : nullptr;
    if (!top || !top->menu() || !top->isEnabled())
        return std::nullopt;
    // Only the popups on the way are opened (they are filled and checked when they open).
    std::optional<MenuItem> found;
    QMenu* popup = OpenPopup(*bar, *top);
    for (size_t level = 1; popup && level < path.size(); ++level) {
        QAction* item = ActionByText(popup->actions(), path[level]);
        if (!item)
            break;
        // The last part of the path must be a command; one that leads to a submenu gives no
        // result.
        if (level + 1 == path.size()) {
            if (!item->menu())
                found = MenuItem{path, item->data().toUInt(), item->isEnabled(), item->isChecked()};
            break;
        }
        if (!item->menu() || !item->isEnabled())
            break;
        popup = OpenSubmenu(*popup, *item);
    }
    CloseMenus();
    platform::PumpMessages();
    return found;
}

std::vector<MenuItem> Learner::MenuBarMenus() const
{
    std::vector<MenuItem> menus;
    // Reads the bar without opening anything. The 0 and the last false are fillers, since a menu
    // of the bar has neither a command nor a check mark; a disabled bar makes each of its menus
    // count as disabled.
    if (QMenuBar* bar = MenuBarOf(Program().Window()))
        for (QAction* top : bar->actions())
            if (top->menu() && top->isVisible())
                menus.push_back(MenuItem{{MenuText(top->text())}, 0, top->isEnabled() && bar->isEnabled(), false});
    return menus;
}

std::vector<MenuItem> Learner::MenuItems()
{
    std::vector<MenuItem> items;
    QMenuBar* bar = MenuBarOf(Program().Window());
    if (!bar)
        return items;
    // Opens a popup's submenus one by one as the learner does (they are filled when they open).
    std::function<void(QMenu*, std::vector<std::string>)> walk = [&](QMenu* popup, std::vector<std::string> path) {
        for (QAction* action : popup->actions()) {
            if (action->isSeparator())
                continue;
            // Each item extends its own copy of the path, so siblings do not see each other's
            // names.
            std::vector<std::string> itemPath = path;
            itemPath.push_back(MenuText(action->text()));
            if (action->menu()) {
                // A disabled submenu cannot be opened, so neither it nor its items are in the
                // list. Submenus themselves are never listed, only the commands inside them.
                if (!action->isEnabled())
                    continue;
                if (QMenu* sub = OpenSubmenu(*popup, *action)) {
                    walk(sub, itemPath);
                    // Closed before the next sibling, so that the following click reaches this
                    // popup again.
                    sub->close();
                }
                continue;
            }
            items.push_back(MenuItem{itemPath, action->data().toUInt(), action->isEnabled(), action->isChecked()});
        }
    };
    for (QAction* top : bar->actions()) {
        if (!top->menu() || !top->isEnabled())
            continue;
        if (QMenu* popup = OpenPopup(*bar, *top))
            walk(popup, {MenuText(top->text())});
        // Each menu of the bar is closed before the next is opened, so that the next click meets
        // the bar and not an open popup.
        CloseMenus();
    }
    platform::PumpMessages();
    return items;
}

void Learner::SetClientSize(int width, int height)
{
    CWnd& frame = Program().Window();
    RECT outer;
    RECT client;
    frame.GetWindowRect(&outer);
    frame.GetClientRect(&client);
    // The frame's own share, outer size less client size, is added to the size asked for, and the
    // top left corner stays. With an outer size of 816x599 around a client area of 800x540, asking
    // for 1280x964 gives an outer size of 1296x1023.
    frame.MoveWindow(RECT{outer.left, outer.top,
                          outer.left + outer.right - outer.left - (client.right - client.left) + width,
                          outer.top + outer.bottom - outer.top - (client.bottom - client.top) + height},
                     TRUE);
    platform::PumpMessages();
}

void Learner::CloseProgram()
{
    // As the window manager's close: the widget's close event.
    if (QWidget* widget = platform::WidgetOf(&Program().Window()))
        widget->close();
    platform::PumpMessages();
}

// ---- Checks ----

std::vector<std::string> Learner::LayoutFaults(CWnd& root, const std::function<bool(const CWnd&)>& placedByDesign,
                                               const std::function<bool(const CWnd&)>& mayCut) const
{
    std::vector<std::string> faults;
    // Excuses a window from the checks for reaching outside and for overlapping, but not from the
    // one for being empty; its children are still checked. A missing function excuses nothing.
    auto allowed = [&](const CWnd& window) { return placedByDesign && placedByDesign(window); };
    std::function<void(CWnd&)> check = [&](CWnd& parent) {
        RECT client;
        parent.GetClientRect(&client);
        std::vector<std::pair<CWnd*, RECT>> shown;
        for (HWND handle : parent.Children()) {
            CWnd* child = CWnd::FromHandle(handle);
            if (!child || !child->IsWindowVisible())
                continue;
            RECT rect = Place(*child);
            // From here on all places are in the parent's client coordinates, so siblings can be
            // compared with each other and with the client area.
            parent.ScreenToClient(&rect);
            if (IsEmpty(rect))
                faults.push_back(Describe(*child) + " is 0 px wide or high (" + RectText(rect) + ") in " +
                                 Describe(parent));
            else if (!allowed(*child) && (rect.left < client.left || rect.top < client.top ||
                                          rect.right > client.right || rect.bottom > client.bottom))
                faults.push_back(Describe(*child) + " at " + RectText(rect) + " reaches outside " + Describe(parent) +
                                 " (" + RectText(client) + ")");
            shown.emplace_back(child, rect);
        }
        // Each pair of visible siblings is compared once. An overlap is excused when either of the
        // two is placed by design.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (allowed(*shown[i].first) || allowed(*shown[j].first))
                    continue;
                const RECT both = Intersection(shown[i].second, shown[j].second);
                if (!IsEmpty(both) && !IsEmpty(shown[i].second) && !IsEmpty(shown[j].second))
                    faults.push_back(Describe(*shown[i].first) + " at " + RectText(shown[i].second) + " overlaps " +
                                     Describe(*shown[j].first) + " at " + RectText(shown[j].second) + " in " +
                                     Describe(parent));
            }
        // Goes down only into children that are shown, after the faults of this level are listed.
        for (const auto& [child, rect] : shown)
            check(*child);
    };
    check(root);
    // Text is checked in a second walk with its own exception, as a window may be placed by design
    // and still must not cut its text.
    for (const std::string& fault : TextFaults(root, mayCut))
        faults.push_back(fault);
    return faults;
}

std::vector<std::string> Learner::TextFaults(CWnd& root, const std::function<bool(const CWnd&)>& mayCut) const
{
    std::vector<std::string> faults;
    std::function<void(CWnd&)> check = [&](CWnd& window) {
        // A hidden or excepted window ends its branch, so mayCut excuses everything inside the
        // window as well.
        if (!window.IsWindowVisible() || (mayCut && mayCut(window)))
            return;
        // Two ways to the same fault: a standard control's text is measured against its room, and
        // text the program draws is watched during a real paint.
        if (const std::string cut = CutControlText(window); !cut.empty())
            faults.push_back(Describe(window) + " cuts its text: " + cut);
        for (const platform::gdi::DrawnText& text : CutDrawnText(window))
            faults.push_back(Describe(window) + " shows \"" + CodesText(text.codes) + "\" cut: drawn at " +
                             RectText(text.box) + ", room " + RectText(text.room));
        // The walk uses its own copy of the child list, because the paints it sets off run program
        // code that could change the windows.
        for (HWND handle : std::vector<HWND>(window.Children()))
            if (CWnd* child = CWnd::FromHandle(handle))
                check(*child);
    };
    check(root);
    return faults;
}

std::string MenuItem::Name() const
{
    // Joins the path as a reader would say it: {"Title", "Exit"} gives "Title > Exit".
    std::string name;
    for (const std::string& part : path)
        name += (name.empty() ? "" : " > ") + part;
    return name;
}

std::string Describe(const CWnd& window)
{
    const CRuntimeClass* runtime = window.GetRuntimeClass();
    std::string name = runtime && runtime->m_lpszClassName ? runtime->m_lpszClassName : "";
    // A plain CWnd says nothing about the window, so the registered class name stands in for it. A
    // description reads like UnicodeStatic #102, followed by the window text in quotes if there is
    // any.
    if (name.empty() || name == "CWnd")
        name = window.GetClassName();
    name += " #" + std::to_string(window.GetDlgCtrlID());
    if (!window.GetWindowTextString().empty())
        name += " \"" + window.GetWindowTextString() + "\"";
    return name;
}

}  // namespace journey
