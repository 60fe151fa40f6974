// What a file or folder chooser of the screen presence is asked (ScreenPresence::ChooseFile): the
// common file dialogs keep their flags and answers themselves and ask the presence only for a path.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct FileChooserRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    std::string title;
    std::string folder;    // where it starts
    std::string fileName;  // the name it proposes
    // (description, patterns separated by ';'), as the filter string of the file dialog gives them.
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex = 0;  // 0-based
};
