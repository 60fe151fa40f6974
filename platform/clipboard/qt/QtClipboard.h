// The system's clipboard through QClipboard. CF_TEXT is offered as plain text (its bytes read as
// Windows code page 1252, the 8-bit text of other programs); a registered format travels under a
// private MIME type made from its name, so the program's own formats come back unchanged.
#pragma once

#include "platform/clipboard/Clipboard.h"

namespace platform {

class QtClipboard : public ClipboardBackend {
public:
    // Whether there is a system clipboard to use: only while the Qt application exists.
    static bool Available();
    bool Put(const ClipboardContents& contents) override;
    std::optional<ClipboardContents> Get() override;
};

// The MIME type of a registered format.
std::string MimeTypeOfFormat(UINT format);

}  // namespace platform
