// The learner of a journey, inside the running program (see ProgramRun.h): finds windows by class,
// id or caption, clicks them and presses keys as input events delivered at their places on the
// screen, chooses menu commands through the menu bar, and reads what a learner sees: the caption,
// the current screen, places and sizes, texts, and the files the program writes. Message boxes and
// modal dialogs are answered through the program's box and dialog script (platform/ui/DialogScript.h):
// by their default answer, or by the answers a journey adds before it opens them.
#pragma once

#include "platform/windef.h"
#include "shell/StartedProgram.h"
#include "tests/journeys/support/ProgramRun.h"

#include <Qt>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CWnd;
class FrameServices;

namespace journey {

// What a window is found by; empty fields match anything. Every field has its initialiser so that
// a query names only the fields it needs, e.g. {"Button"} (GCC warns of the others otherwise).
struct WindowQuery {
    std::string className{};  // the window's class name (the registered or run-time class)
    int id = -1;              // its child id
    std::string caption{};    // its text
    bool visibleOnly = true;
};

// A menu item as the menu bar shows it: the texts from the bar down, without "&" and shortcuts.
struct MenuItem {
    std::vector<std::string> path;
    UINT command = 0;
    bool enabled = false;
    bool checked = false;
    std::string Name() const;
};

class Learner {
public:
    // ---- Used by the run (ProgramRun.cpp) ----
    // Before the program starts: the journey runs once the program has started (main window set up,
    // no title opening).
    static void Install(Journey journey);
    // After the program ended: a failure for each warning Qt printed during the run that the list
    // of accepted warnings does not hold (a warning is a fault of the program's use of Qt).
    static void CheckQtWarnings();
    // After the program ended: prints what the test reads (boxes shown, whether the journey ran and failed).
    static void Report(bool failed);

    // A step of the journey taken once `shown` is true: looked at from the program's loop every
    // 50 ms, also before the journey runs (called before the program starts, RunOptions'
    // beforeStart) and inside a modal window's own loop, such as a screen's introduction, which
    // holds the journey back until it closes.
    static void WhenShown(std::function<bool(Learner&)> shown, Journey step);

    // ---- What the learner sees ----
    // The main frame as the screens see it, and the started program as tests drive and inspect it.
    FrameServices& Frame() const;
    StartedProgram Program() const;
    std::string Caption() const;
    int Screen() const;  // the current screen's view id
    // The current screen's window; null when there is none.
    CWnd* ScreenWindow() const;
    static std::string Text(const CWnd& window);
    // The window's place in screen coordinates.
    static RECT Place(const CWnd& window);
    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> Boxes() const;
    // The program folder's file (relative path), "" when missing.
    std::string ProgramFile(const std::string& relative) const;
    // A key of the program folder's MRDT.ini, "" when missing.
    std::string Ini(const std::string& section, const std::string& key) const;

    // ---- Finding windows ----
    // The first match under `root` (depth first, topmost first), or among every top-level window and
    // their descendants when `root` is null; null when none.
    CWnd* Find(const WindowQuery& query, CWnd* root = nullptr) const;
    std::vector<CWnd*> FindAll(const WindowQuery& query, CWnd* root = nullptr) const;
    // Waits for a match; null (and a failure) when none came.
    CWnd* WaitFor(const WindowQuery& query, CWnd* root = nullptr, int timeoutMs = kWait);

    // ---- Time ----
    // Lets the program run until `done` is true; false when it was not within the time.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kWait);
    // Waits until a title has opened: the title selection left and no open in progress.
    bool WaitForTitleOpened(int timeoutMs = kWait);
    void Pause(int ms);

    // ---- Input ----
    // Clicks the window at a point of its client area (its centre by default), as the mouse does:
    // the press and release go to whatever window shows at that place. Returns the window hit.
    CWnd* Click(CWnd& window);
    CWnd* ClickAt(CWnd& window, POINT clientPoint);
    // The mouse button pressed on the window's centre, held for `ms` and let go there.
    CWnd* Hold(CWnd& window, int ms);
    // Two clicks in quick succession at the window's centre, both queued before the program
    // handles the first (as a double click reaches a program that is busy).
    void DoubleClick(CWnd& window);
    // A key pressed and released on the window with the keyboard focus.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types the text as a learner does on the program's keyboard in use, looking at its picture:
    // each character with the key and the Shift or AltGr that give it there.
    void Type(const std::string& text);
    // Chooses a menu item through the menu bar by its texts ("Title", "Open Title..."); false when
    // there is no such enabled item.
    bool ChooseMenu(const std::vector<std::string>& path);
    // The menus of the menu bar as it shows them, left to right: each menu's text and whether it
    // shows enabled (its path has the one text; its command is 0).
    std::vector<MenuItem> MenuBarMenus() const;
    // Every item of the menu bar, its popups opened as the learner opens them (and closed again).
    std::vector<MenuItem> MenuItems();
    // The item at the texts' path as the menu bar shows it, only the popups on the way opened;
    // nothing when the bar has no such item or a menu on the way is grayed.
    std::optional<MenuItem> FindMenuItem(const std::vector<std::string>& path);
    // Sizes the main window so that its client area is width by height, as the window manager does.
    void SetClientSize(int width, int height);
    // Closes the main window as its close box does.
    void CloseProgram();

    // ---- Checks ----
    // The layout faults of a window's visible descendants: two visible siblings that overlap, one
    // that reaches outside its parent's client area, one that is 0 pixels wide or high, and cut text
    // (see TextFaults). One line each. A window for which `placedByDesign` is true (its place is the
    // one its screen's design gives it) may overlap and reach out; it still may not be empty.
    std::vector<std::string> LayoutFaults(CWnd& root, const std::function<bool(const CWnd&)>& placedByDesign = {},
                                          const std::function<bool(const CWnd&)>& mayCut = {}) const;
    // Text that shows only in part in the window or its visible descendants: each window is painted
    // anew and every run of text it draws must lie within the room its drawing gives it (its
    // rectangle, its clip, its pixels); the text of a standard static or button, measured in the
    // control's font (wrapped where the control wraps it), must fit the control. A window for which
    // `mayCut` is true is left out (with its descendants).
    std::vector<std::string> TextFaults(CWnd& root, const std::function<bool(const CWnd&)>& mayCut = {}) const;
    // A line the test reads from the run's output (RunResult::Seen).
    static void Tell(const std::string& key, const std::string& value);

    static constexpr int kWait = 30000;

private:
    explicit Learner() = default;
    static void RunJourney();
    friend class JourneyWindow;
};

// A window's name for messages: its class, id and caption.
std::string Describe(const CWnd& window);

}  // namespace journey
