/*
 * Answers a message box at once: the result comes from type, and the owner window is ignored.
 */
#include "platform/window/headless/HeadlessPresence.h"

#include "platform/ui/MessageBox.h"

#include <cstdio>

namespace platform {

int HeadlessPresence::ShowMessageBox(HWND, const std::string& text, const std::string& caption, UINT type)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultMessageBoxAnswer(type);
}

}  // namespace platform
