#include "tests/journeys/support/RealDisplay.h"

#include "tests/journeys/support/ProgramRun.h"

#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace journey {

namespace {

constexpr int kStartSeconds = 20;

// A child process running `argv` with DISPLAY set (when given), its output dropped; -1 when it
// could not be made. `keepFd` stays open in the child.
int StartProcess(const std::vector<std::string>& argv, const std::string& display, int keepFd = -1)
{
    // Everything the child needs is made before the fork: the test runs threads (the program's
    // sound and warm-up threads among them), and one of them may hold the heap's or the
    // environment's lock at the fork, which the child would then wait for for ever. After the fork
    // the child makes only system calls.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::string displayEntry = "DISPLAY=" + display;
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        if (display.empty() || std::strncmp(*entry, "DISPLAY=", 8) != 0)
            environment.push_back(*entry);
    if (!display.empty())
        environment.push_back(const_cast<char*>(displayEntry.c_str()));
    environment.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // Gone with the test, also when the test is killed before it can stop it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    ::execvpe(args[0], args.data(), environment.data());
    ::_exit(127);
}

void StopProcess(int& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

bool Exited(int pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// A window property holding one window id; 0 when it is not set.
uint32_t WindowProperty(xcb_connection_t* c, uint32_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    uint32_t value = 0;
    if (reply && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&value, xcb_get_property_value(reply), 4);
    std::free(reply);
    return value;
}

}  // namespace

// ---- the display ----

RealDisplay::RealDisplay(int width, int height, Manager manager)
{
    StartServer(width, height);
    if (mFailure.empty() && manager == Manager::kOpenbox)
        StartManager();
}

RealDisplay::~RealDisplay()
{
    StopProcess(mManager);
    StopProcess(mServer);
}

void RealDisplay::Apply(RunOptions& options) const
{
    options.environment["DISPLAY"] = mName;
    options.environment["QT_QPA_PLATFORM"] = "xcb";
    // A session bus address where no bus listens, so that Qt's accessibility bridge finds none at
    // once. Without an address D-Bus tries to start a bus for the display itself (autolaunch), and
    // a start of the program once waited on that for good.
    options.environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (mFolder / "no-session-bus");
    options.screenWidth = 0;
    options.screenHeight = 0;
}

void RealDisplay::StartServer(int width, int height)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        mFailure = "no pipe for the X server's display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    mServer = StartProcess(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, "",
        fds[1]);
    ::close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (::poll(&wait, 1, 100) <= 0)
            continue;
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        mFailure = mServer > 0 && Exited(mServer)
                       ? "the X server Xvfb could not start (is it installed?)"
                       : "the X server Xvfb gave no display within " + std::to_string(kStartSeconds) + " s";
        StopProcess(mServer);
        return;
    }
    mName = ":" + number.substr(0, number.find('\n'));
}

void RealDisplay::StartManager()
{
    // Openbox runs its start-up command once it manages the screen: a window mapped before then
    // may never be managed (nor shown), so the check window it names early on is not enough.
    const std::string ready = mFolder / "window-manager-ready";
    mManager = StartProcess({"openbox", "--sm-disable", "--startup", "touch '" + ready + "'"}, mName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    bool running = false;
    while (!running && std::chrono::steady_clock::now() < deadline && !Exited(mManager)) {
        running = std::filesystem::exists(ready);
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!running) {
        mFailure = "the window manager openbox did not start on " + mName + " (is it installed?)";
        StopProcess(mManager);
    }
}

// ---- the screen as the journey sees it ----

struct XScreen::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

    // A window's parent; 0 when it has none or is gone.
    xcb_window_t Parent(xcb_window_t window) const
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : 0;
        std::free(tree);
        return parent;
    }

    QRect Geometry(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        QRect rect;
        if (g)
            rect = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        std::free(g);
        return rect;
    }

    void Sync() const
    {
        xcb_flush(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    void Fake(uint8_t type, uint8_t detail, QPoint at = {}) const
    {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? root : static_cast<xcb_window_t>(XCB_NONE),
                            static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
    }
};

XScreen::XScreen() : mX(std::make_unique<Connection>())
{
    mX->c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(mX->c))
        return;
    mX->root = xcb_setup_roots_iterator(xcb_get_setup(mX->c)).data->root;
}

XScreen::~XScreen() { xcb_disconnect(mX->c); }

bool XScreen::Connected() const { return !xcb_connection_has_error(mX->c) && mX->root != 0; }

std::vector<uint32_t> XScreen::Stacking() const
{
    std::vector<uint32_t> shown;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(mX->c, xcb_query_tree(mX->c, mX->root), nullptr);
    if (!tree)
        return shown;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(mX->c, xcb_get_window_attributes(mX->c, children[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            shown.push_back(children[i]);
        std::free(attributes);
    }
    std::free(tree);
    return shown;
}

uint32_t XScreen::TopOf(const QWidget& widget) const
{
    xcb_window_t window = static_cast<xcb_window_t>(widget.window()->winId());
    for (int depth = 0; window && depth < 16; ++depth) {
        const xcb_window_t parent = mX->Parent(window);
        if (parent == mX->root)
            return window;
        window = parent;
    }
    return 0;
}

bool XScreen::Above(const QWidget& upper, const QWidget& lower) const
{
    const std::vector<uint32_t> order = Stacking();
    const auto up = std::find(order.begin(), order.end(), TopOf(upper));
    const auto down = std::find(order.begin(), order.end(), TopOf(lower));
    return up != order.end() && down != order.end() && up > down;
}

std::vector<std::string> XScreen::Covering(const QWidget& widget, const std::vector<const QWidget*>& allowed) const
{
    std::vector<std::string> covering;
    const std::vector<uint32_t> order = Stacking();
    const uint32_t top = TopOf(widget);
    auto it = std::find(order.begin(), order.end(), top);
    if (it == order.end())
        return {"the window is not shown"};
    std::vector<uint32_t> mayCover;
    for (const QWidget* w : allowed)
        mayCover.push_back(TopOf(*w));
    // The widget's own place on the screen, inside its frame.
    const QRect place(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    for (++it; it != order.end(); ++it) {
        if (std::find(mayCover.begin(), mayCover.end(), *it) != mayCover.end())
            continue;
        const QRect other = mX->Geometry(*it);
        if (!other.intersects(place))
            continue;
        covering.push_back("window 0x" + QString::number(*it, 16).toStdString() + " at " + std::to_string(other.x()) +
                           "," + std::to_string(other.y()) + " " + std::to_string(other.width()) + "x" +
                           std::to_string(other.height()));
    }
    return covering;
}

uint32_t XScreen::TransientFor(const QWidget& widget) const
{
    return WindowProperty(mX->c, static_cast<xcb_window_t>(widget.window()->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
}

QImage XScreen::Grab(const QRect& area) const
{
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(mX->c,
                            xcb_get_image(mX->c, XCB_IMAGE_FORMAT_Z_PIXMAP, mX->root, static_cast<int16_t>(area.x()),
                                          static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                                          static_cast<uint16_t>(area.height()), ~0u),
                            nullptr);
    if (!image)
        return {};
    // A 24-bit screen keeps each pixel in 32 bits, blue first: Qt's RGB32 on this machine.
    QImage picture(area.size(), QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    const int stride = area.width() * 4;
    for (int y = 0; y < area.height() && (y + 1) * stride <= length; ++y)
        std::memcpy(picture.scanLine(y), data + y * stride, static_cast<size_t>(stride));
    std::free(image);
    return picture;
}

void XScreen::MoveTo(QPoint global) const
{
    mX->Fake(XCB_MOTION_NOTIFY, 0, global);
    mX->Sync();
}

void XScreen::Click(QPoint global) const
{
    MoveTo(global);
    mX->Fake(XCB_BUTTON_PRESS, 1);
    mX->Fake(XCB_BUTTON_RELEASE, 1);
    mX->Sync();
}

void XScreen::Wheel(QPoint global, int notches) const
{
    MoveTo(global);
    // The X server's wheel: button 4 a notch away from the learner, button 5 a notch towards.
    const uint8_t button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        mX->Fake(XCB_BUTTON_PRESS, button);
        mX->Fake(XCB_BUTTON_RELEASE, button);
    }
    mX->Sync();
}

}  // namespace journey
