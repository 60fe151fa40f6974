// An in-process clipboard: what is put is kept and given back. A test can close it (every Put and
// Get fails, as when another program holds the clipboard) and can put what another program would.
#pragma once

#include "platform/clipboard/Clipboard.h"

namespace platform {

class MemoryClipboard : public ClipboardBackend {
public:
    bool Put(const ClipboardContents& contents) override;
    std::optional<ClipboardContents> Get() override;

    void SetOpenable(bool openable) { mOpenable = openable; }
    const ClipboardContents& Contents() const { return mContents; }

private:
    ClipboardContents mContents;
    bool mOpenable = true;
};

}  // namespace platform
