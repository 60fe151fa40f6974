/*
 * Moves data between global memory blocks and the clipboard backend, copying the bytes at every
 * crossing so that neither side depends on the other's memory. Setting the clipboard takes a
 * snapshot of a data object's blocks as plain byte vectors; getting it builds a new object with
 * fresh blocks from such vectors. One shared state holds the registered format names, the
 * registered ProgIDs and the choice of backend, and is created at first use.
 */
#include "platform/clipboard/Clipboard.h"

#include "platform/Immortal.h"
#include "platform/clipboard/memory/MemoryClipboard.h"
#include "platform/clipboard/qt/QtClipboard.h"
#include "platform/memory/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

struct ClipboardState {
    // Only appended to, since a format's number is its position here.
    std::vector<std::string> formatNames;  // format 0xC000 + i
    std::vector<std::string> progIds;
    // Not owned: an installed backend must stay alive until another or null replaces it.
    ClipboardBackend* backend = nullptr;
    platform::MemoryClipboard memory;
    platform::QtClipboard qt;
};

ClipboardState& State()
{
    static platform::Immortal<ClipboardState> state;
    return *state;
}

constexpr UINT kFirstRegisteredFormat = 0xC000;

HGLOBAL BlockWith(const std::vector<uint8_t>& bytes)
{
    // An empty list still gets one zeroed byte, so an empty format becomes a real block instead of
    // a zero-sized request; for CF_TEXT that byte reads as an empty text.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<size_t>(bytes.size(), 1));
    if (!block)
        return block;
    if (void* at = GlobalLock(block)) {
        if (!bytes.empty())
            std::memcpy(at, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// If the block cannot be locked, the result has the block's size but holds zeros.
std::vector<uint8_t> BytesOf(HGLOBAL block)
{
    const size_t size = GlobalSize(block);
    std::vector<uint8_t> bytes(size);
    if (const void* at = GlobalLock(block)) {
        if (size)
            std::memcpy(bytes.data(), at, size);
        GlobalUnlock(block);
    }
    return bytes;
}

}  // namespace

// ---- Data objects ----

ULONG ClipboardDataObject::Release()
{
    // Kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

ClipboardDataObject::~ClipboardDataObject()
{
    for (auto& [format, block] : mBlocks)
        GlobalFree(block);
}

bool ClipboardDataObject::SetData(UINT format, HGLOBAL memory)
{
    if (!memory)
        return false;
    auto [at, added] = mBlocks.emplace(format, memory);
    // The format was already present and emplace changed nothing, so the old block is freed before
    // the new one takes its place.
    if (!added) {
        GlobalFree(at->second);
        at->second = memory;
    }
    return true;
}

bool ClipboardDataObject::QueryGetData(UINT format) const { return mBlocks.count(format) != 0; }

HGLOBAL ClipboardDataObject::GetData(UINT format) const
{
    const auto found = mBlocks.find(format);
    return found == mBlocks.end() ? HGLOBAL() : BlockWith(BytesOf(found->second));
}

ClipboardContents ClipboardDataObject::Contents() const
{
    ClipboardContents contents;
    for (const auto& [format, block] : mBlocks)
        contents[format] = BytesOf(block);
    return contents;
}

// ---- Formats ----

UINT RegisterClipboardFormat(const char* name)
{
    // 0 marks failure, as registered numbers start at 0xC000. The first name gets 0xC000 and the
    // third 0xC002; a repeat in another case returns the existing number and keeps the first
    // spelling.
    if (!name || !*name)
        return 0;
    auto& names = State().formatNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp(names[i].c_str(), name) == 0)
            return kFirstRegisteredFormat + static_cast<UINT>(i);
    }
    names.emplace_back(name);
    return kFirstRegisteredFormat + static_cast<UINT>(names.size() - 1);
}

std::string GetClipboardFormatName(UINT format)
{
    const auto& names = State().formatNames;
    // The lower bound is tested first, as the unsigned subtraction would wrap for a number such as
    // CF_TEXT.
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names.size())
        return {};
    return names[format - kFirstRegisteredFormat];
}

// ---- The clipboard ----

bool OleSetClipboard(ClipboardDataObject* object)
{
    // No reference to the object is kept, so the caller may change or release it afterwards
    // without affecting the clipboard.
    return object && platform::GetClipboardBackend().Put(object->Contents());
}

ClipboardDataObject* OleGetClipboard()
{
    const std::optional<ClipboardContents> contents = platform::GetClipboardBackend().Get();
    if (!contents)
        return nullptr;
    auto* object = new ClipboardDataObject;
    for (const auto& [format, bytes] : *contents)
        object->SetData(format, BlockWith(bytes));
    return object;
}

namespace platform {

// Decided anew at each call: an installed backend wins, then Qt's if available, then the one in
// memory. Contents are not carried over when the choice changes, so data put before the
// application exists stays in the memory backend.
ClipboardBackend& GetClipboardBackend()
{
    ClipboardState& state = State();
    if (state.backend)
        return *state.backend;
    if (platform::QtClipboard::Available())
        return state.qt;
    return state.memory;
}

void SetClipboardBackend(ClipboardBackend* backend) { State().backend = backend; }

void RegisterDataObjectClass(const std::string& progId)
{
    auto& ids = State().progIds;
    const auto same = [&](const std::string& id) { return strcasecmp(id.c_str(), progId.c_str()) == 0; };
    if (std::none_of(ids.begin(), ids.end(), same))
        ids.push_back(progId);
}

// Objects already created are unaffected, and an unknown ProgID changes nothing.
void UnregisterDataObjectClass(const std::string& progId)
{
    auto& ids = State().progIds;
    std::erase_if(ids, [&](const std::string& id) { return strcasecmp(id.c_str(), progId.c_str()) == 0; });
}

// Each registered ProgID yields the same kind of object, empty and with one reference for the
// caller to release.
ClipboardDataObject* CreateDataObject(const std::string& progId)
{
    const auto& ids = State().progIds;
    const auto same = [&](const std::string& id) { return strcasecmp(id.c_str(), progId.c_str()) == 0; };
    return std::any_of(ids.begin(), ids.end(), same) ? new ClipboardDataObject : nullptr;
}

}  // namespace platform
