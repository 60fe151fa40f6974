// Journeys on a real X display, as a learner's desktop has it: an X server of the test's own
// (Xvfb, on a display number it picks itself) with or without a window manager (openbox) on it,
// started by the test before the program and stopped with everything it started when the test
// ends. Where either cannot start, the test is skipped with the reason, never passed.
//
// Inside the program (the journey), XScreen is what the learner sees and does on that display,
// through a connection of its own: the stacking order of the top-level windows as the X server
// keeps it, the pixels the screen shows, and the pointer's clicks sent through the
// X server's test extension, so that they reach whichever window the server finds under the
// pointer, as a real mouse's do (its wheel too).
#pragma once

#include "tests/support/TempFolder.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace journey {

struct RunOptions;

class RealDisplay {
public:
    enum class Manager { kNone, kOpenbox };

    // Starts the server with one screen of this size and, if asked, the window manager on it.
    RealDisplay(int width, int height, Manager manager);
    ~RealDisplay();
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    // Why the display could not start; "" when it did.
    const std::string& Failure() const { return mFailure; }
    // The display's name (":3"), for DISPLAY.
    const std::string& Name() const { return mName; }
    // Run options for a program on this display, with the xcb platform.
    void Apply(RunOptions& options) const;

private:
    void StartServer(int width, int height);
    void StartManager();

    testsupport::TempFolder mFolder;
    std::string mFailure;
    std::string mName;
    int mServer = -1;
    int mManager = -1;
};

class XScreen {
public:
    // Connects to the display the program runs on ($DISPLAY); failures are reported by the calls.
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool Connected() const;

    // ---- stacking ----
    // The top-level windows of the screen that are mapped, bottom to top: for a window under a
    // window manager, the frame the manager put it in.
    std::vector<uint32_t> Stacking() const;
    // The top-level window (or frame) that holds a widget's window; 0 when it has none.
    uint32_t TopOf(const QWidget& widget) const;
    // Whether `upper` stands above `lower` in the stacking order (both shown).
    bool Above(const QWidget& upper, const QWidget& lower) const;
    // The windows above the widget's that cover part of it, as "x,y wxh" descriptions; empty when
    // nothing covers it. Windows that `allowed` lists may cover it.
    std::vector<std::string> Covering(const QWidget& widget, const std::vector<const QWidget*>& allowed = {}) const;
    // The window's transient-for hint (0: none).
    uint32_t TransientFor(const QWidget& widget) const;

    // ---- pixels ----
    // What the screen shows in a rectangle of screen coordinates.
    QImage Grab(const QRect& area) const;

    // ---- pointer ----
    // The pointer moved to a screen point, and a left click there.
    void MoveTo(QPoint global) const;
    void Click(QPoint global) const;
    // The wheel turned there by `notches`: positive away from the learner (up), negative towards.
    void Wheel(QPoint global, int notches) const;

private:
    struct Connection;
    std::unique_ptr<Connection> mX;
};

}  // namespace journey
