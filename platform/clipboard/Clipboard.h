// The clipboard and its data objects. A data object holds blocks of global memory by clipboard
// format; OleSetClipboard offers the object's formats on the clipboard and OleGetClipboard gives a
// data object with what the clipboard offers now. Formats are CF_TEXT (8-bit text ending in a 0
// byte) and formats registered by name (numbers from 0xC000, the same number for the same name
// without regard to case). Data object classes are created by ProgID once their ProgID is
// registered. The clipboard itself is a backend: the system's clipboard (platform/clipboard/qt,
// the default while a GUI application exists) or an in-process one (platform/clipboard/memory,
// the default otherwise, and what tests install).
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

constexpr UINT CF_TEXT = 1;

// What the clipboard holds: the bytes of each format.
using ClipboardContents = std::map<UINT, std::vector<uint8_t>>;

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Replaces the clipboard's contents; false when the clipboard cannot be opened.
    virtual bool Put(const ClipboardContents& contents) = 0;
    // The contents; nothing when the clipboard cannot be opened.
    virtual std::optional<ClipboardContents> Get() = 0;
};

// A data object with a reference count (1 when made): Release at 0 deletes it.
class ClipboardDataObject {
public:
    ClipboardDataObject() = default;
    ClipboardDataObject(const ClipboardDataObject&) = delete;
    ClipboardDataObject& operator=(const ClipboardDataObject&) = delete;

    ULONG AddRef() { return ++mReferences; }
    ULONG Release();
    // Takes the block (freed when replaced or when the object goes); false for a null block.
    bool SetData(UINT format, HGLOBAL memory);
    bool QueryGetData(UINT format) const;
    // A new block holding a copy of the format's data (the caller frees it); null when absent.
    HGLOBAL GetData(UINT format) const;
    ClipboardContents Contents() const;

private:
    ~ClipboardDataObject();

    ULONG mReferences = 1;
    std::map<UINT, HGLOBAL> mBlocks;
};

UINT RegisterClipboardFormat(const char* name);
// The name a format was registered with; empty for CF_TEXT and unknown numbers.
std::string GetClipboardFormatName(UINT format);

// Offers the object's formats on the clipboard; false when it cannot be opened (or no object).
bool OleSetClipboard(ClipboardDataObject* object);
// A new data object with the clipboard's contents; null when the clipboard cannot be opened.
ClipboardDataObject* OleGetClipboard();

namespace platform {

ClipboardBackend& GetClipboardBackend();
// Null puts the default back.
void SetClipboardBackend(ClipboardBackend* backend);

// Data object classes by ProgID (compared without regard to case).
void RegisterDataObjectClass(const std::string& progId);
void UnregisterDataObjectClass(const std::string& progId);
// A new data object of a registered class; null when the ProgID is not registered.
ClipboardDataObject* CreateDataObject(const std::string& progId);

}  // namespace platform
