// The start-up bench's yardstick: a bare Qt Widgets program that shows one window, linked with Qt
// Widgets alone. When MT_BENCH_READY_FD names a pipe it writes one byte to it once the window is shown.
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.setWindowTitle("Bare");
    window.show();
    QApplication::processEvents();
    if (const char* variable = std::getenv("MT_BENCH_READY_FD")) {
        const int descriptor = std::atoi(variable);
        const char ready = 'r';
        if (::write(descriptor, &ready, 1) != 1)
            std::perror("ready signal");
        ::close(descriptor);
    }
    return 0;
}
