// The file and folder chooser on Qt (the toolkit's own dialog, so it looks the same everywhere),
// run under the program's modal loop so its messages and timers keep running.
#pragma once

#include "platform/window/FileChooser.h"

#include <optional>
#include <string>

class QWidget;

namespace platform {

std::optional<std::string> ChooseQtFile(const FileChooserRequest& request, QWidget* parent);

}  // namespace platform
