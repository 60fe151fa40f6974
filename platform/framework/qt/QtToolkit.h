// The Qt side of the application's run: the Qt application object, which every window, timer and
// font of the layer needs and which lives for the whole run, and the toolkit's caches that the
// start warms on a helper thread before the first window needs them.
#pragma once

#include <memory>

class QApplication;

namespace platform {

class ToolkitApplication {
public:
    // `argc` and `argv` must outlive the object (Qt keeps them).
    ToolkitApplication(int& argc, char** argv);
    ToolkitApplication(const ToolkitApplication&) = delete;
    ToolkitApplication& operator=(const ToolkitApplication&) = delete;
    ~ToolkitApplication();

private:
    std::unique_ptr<QApplication> mApp;
};

// Loads fontconfig's configuration and font list, once for the process: the font provider waits
// for a load in progress instead of making its own. Needs no Qt application.
void WarmFontconfig();
// Loads the font families' list; safe on a helper thread once the Qt application exists.
void WarmToolkitFonts();
// Loads the image format plug-ins and makes the drawing thread ahead of the first paint; safe on a
// helper thread once the Qt application exists.
void WarmToolkitImagesAndThreads();

// Qt's raster engine hands the rows of a large fill or blit to the global thread pool in parts and
// waits for them; the pool makes a thread per processor the first time, which would be in the first
// paint, where making them costs more than the parts save. The program draws its windows itself
// and hands Qt finished pixels, so one drawing thread serves.
void UseOneDrawingThread();

}  // namespace platform
