/*
 * Shows a Qt file dialog for a request and returns the one chosen path, or no value when the user
 * cancels. The dialog lives on this function's stack and open() does not block, so RunModalLoop
 * holds the function until the finished signal has stored its code.
 */
#include "platform/dialog/qt/QtFileDialogs.h"

#include "platform/window/MessageLoop.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

std::optional<std::string> ChooseQtFile(const FileChooserRequest& request, QWidget* parent)
{
    QFileDialog dialog(parent, QString::fromStdString(request.title), QString::fromStdString(request.folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (request.kind) {
    case FileChooserRequest::Kind::Open: dialog.setFileMode(QFileDialog::AnyFile); break;
    case FileChooserRequest::Kind::Save: dialog.setAcceptMode(QFileDialog::AcceptSave); break;
    case FileChooserRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    QStringList filters;
    // Qt wants blanks between patterns, so "Text" with "*.txt;*.log" becomes "Text (*.txt *.log)".
    for (const auto& [description, patterns] : request.filters)
        filters << QString::fromStdString(description) + " (" + QString::fromStdString(patterns).replace(';', ' ') +
                       ")";
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 0 && request.filterIndex < filters.size())
            dialog.selectNameFilter(filters[request.filterIndex]);
    }
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    // -1 means still open: QDialog finishes with 0 for rejected or 1 for accepted, and both end
    // the loop below.
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int code) { result = code; });
    dialog.open();
    RunModalLoop([&] { return result >= 0; });
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace platform
