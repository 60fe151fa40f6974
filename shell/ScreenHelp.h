// The screen help (command 1515): the nineteen introductions of the program's screens and
// activities, each a paragraph and its link line, shown one after the other in the screens'
// introduction popup. The popup belongs to the screens; they register a presenter under
// kScreenHelpPresenterClass and the frame makes it by that name (none registered: nothing shows).
#pragma once

#include "platform/window/Object.h"

#include <array>
#include <string>

class CPalette;
class CWnd;

struct ScreenHelpTopic {
    const char* body;
    const char* link;
};

constexpr size_t kScreenHelpTopicCount = 19;
const std::array<ScreenHelpTopic, kScreenHelpTopicCount>& ScreenHelpTopics();

class ScreenHelpPresenter : public CObject {
    DECLARE_DYNAMIC(ScreenHelpPresenter)

public:
    // Shows one topic modally over `owner`; the popup's pictures come from the program folder.
    virtual void ShowTopic(CWnd* owner, const std::string& programFolder, CPalette* palette,
                           const ScreenHelpTopic& topic) = 0;
};

constexpr const char* kScreenHelpPresenterClass = "IntroPopupPresenter";
