/*
 * Turns UTF-8 strings into Qt's types and passes each request to the desktop or starts a detached
 * process.
 */
#include "platform/shell/qt/QtShellService.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

bool QtShellService::OpenDocument(const std::string& path)
{
    // As a file URL, so a '#' or '%' in the path stays part of the name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool QtShellService::OpenAddress(const std::string& address)
{
    // Strict parsing refuses a malformed address instead of repairing it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool QtShellService::StartProgram(const std::string& executable, const std::vector<std::string>& arguments,
                                  const std::string& workingFolder)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(executable), list, QString::fromStdString(workingFolder));
}
