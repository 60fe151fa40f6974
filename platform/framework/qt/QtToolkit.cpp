/*
 * Owns the QApplication and fills library caches by making calls whose results are dropped.
 */
#include "platform/framework/qt/QtToolkit.h"

#include "platform/font/qt/FaceFileMetrics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QThreadPool>

namespace platform {

ToolkitApplication::ToolkitApplication(int& argc, char** argv) : mApp(std::make_unique<QApplication>(argc, argv)) {}

ToolkitApplication::~ToolkitApplication() = default;

void WarmFontconfig() { LoadFontconfigOnce(); }

void WarmToolkitFonts() { QFontDatabase::families(); }

void WarmToolkitImagesAndThreads()
{
    QImageReader::supportedImageFormats();
    // The empty task only makes the pool create its thread; UseOneDrawingThread has to set the
    // limit before this.
    QThreadPool::globalInstance()->start([] {});
}

void UseOneDrawingThread() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

}  // namespace platform
