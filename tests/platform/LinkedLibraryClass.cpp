// A shared library whose only work is to register a creatable class as it is loaded, as the sound,
// video, web and screen libraries register the windows the frame makes by name. The test that
// links it calls none of its functions.
#include "platform/window/Wnd.h"

namespace {

class RegisteredByLinkedLibrary : public CWnd {
    DECLARE_DYNCREATE(RegisteredByLinkedLibrary)
};
IMPLEMENT_DYNCREATE(RegisteredByLinkedLibrary, CWnd)

}  // namespace
