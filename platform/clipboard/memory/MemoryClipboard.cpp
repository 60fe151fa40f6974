/*
 * Holds the clipboard as one value in the process; Put and Get fail alike while mOpenable is
 * false.
 */
#include "platform/clipboard/memory/MemoryClipboard.h"

namespace platform {

bool MemoryClipboard::Put(const ClipboardContents& contents)
{
    if (!mOpenable)
        return false;
    mContents = contents;
    return true;
}

std::optional<ClipboardContents> MemoryClipboard::Get()
{
    if (!mOpenable)
        return std::nullopt;
    return mContents;
}

}  // namespace platform
