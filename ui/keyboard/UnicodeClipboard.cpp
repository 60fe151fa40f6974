/*
 * Copies text to the clipboard in two formats and reads back the richer one on offer. One shared
 * data object and its format number live in Globals(); CreateClipboardObject must have filled both
 * before PutUnicodeOnClipboard can succeed. Copying builds a global memory block for each format,
 * hands both to the object and then puts the object on the clipboard. Reading goes through
 * whatever object the clipboard holds at that moment, so text from other programs is found too.
 */
#include "ui/keyboard/UnicodeClipboard.h"

#include "ui/ClipboardRecords.h"

#include "foundation/DefaultConversionList.h"
#include "platform/Immortal.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/memory/GlobalMemory.h"

#include <algorithm>
#include <cstring>

namespace {

struct ClipboardGlobals {
    ClipboardDataObject* object = nullptr;
    UINT format = 0;
};

ClipboardGlobals& Globals()
{
    static platform::Immortal<ClipboardGlobals> globals;
    return *globals;
}

// A movable zero-filled block holding `size` bytes from `data` (the rest zero).
HGLOBAL BlockWith(const void* data, size_t size, size_t blockSize)
{
    // The zero fill supplies the terminator: callers ask for a block one character larger than the
    // data they pass.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
    if (!block)
        return block;
    // A movable block has no fixed address until it is locked, so the copy must lie between lock
    // and unlock.
    void* at = GlobalLock(block);
    if (!at) {
        GlobalFree(block);
        return HGLOBAL();
    }
    // Empty text skips the copy, so its data pointer is not used.
    if (size)
        std::memcpy(at, data, size);
    GlobalUnlock(block);
    return block;
}

// The clipboard's data object, released when the holder goes.
class ClipboardReader {
public:
    // Holds the reference that OleGetClipboard gave, and gives it back once in the destructor;
    // copying is forbidden because it would release twice.
    ClipboardReader() : mObject(OleGetClipboard()) {}
    ~ClipboardReader()
    {
        if (mObject)
            mObject->Release();
    }
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

    bool IsOpen() const { return mObject != nullptr; }
    // Format 0 means not registered and is refused before the object is asked. Take uses the
    // object unchecked, so call it only after this has answered true.
    bool Offers(UINT format) const { return mObject && format && mObject->QueryGetData(format); }
    // The format's data in a medium record that frees it.
    void Take(UINT format, ClipboardMediumRecord& medium) const { medium.TakeGlobal(mObject->GetData(format)); }

private:
    ClipboardDataObject* mObject;
};

}  // namespace

void RegisterClipboardObjectClass() { platform::RegisterDataObjectClass(kClipboardObjectProgId); }

bool CreateClipboardObject()
{
    ClipboardGlobals& globals = Globals();
    // An object made earlier is kept, so a repeated call only registers the format again.
    if (!globals.object)
        globals.object = platform::CreateDataObject(kClipboardObjectProgId);
    if (!globals.object)
        return false;
    globals.format = RegisterClipboardFormat(kClipboardFormatName);
    return globals.format != 0;
}

bool PutUnicodeOnClipboard(const UnicodeString& text, const std::string& bytes)
{
    const ClipboardGlobals& globals = Globals();
    if (!globals.object || !globals.format)
        return false;
    // Sizes are in bytes: three units copy 6 bytes into a block of 8, leaving a two-byte
    // terminator.
    const size_t unicodeSize = 2 * static_cast<size_t>(text.GetLength());
    HGLOBAL unicode = BlockWith(text.GetData(), unicodeSize, unicodeSize + 2);
    // A block the object did not accept still belongs to this function and is freed here; after a
    // successful SetData it must not be.
    if (!unicode || !globals.object->SetData(globals.format, unicode)) {
        if (unicode)
            GlobalFree(unicode);
        return false;
    }
    // The 8-bit copy is sized by the 8-bit text itself, which need not be as long as the Unicode.
    HGLOBAL eightBit = BlockWith(bytes.data(), bytes.size(), bytes.size() + 1);
    if (!eightBit || !globals.object->SetData(CF_TEXT, eightBit)) {
        if (eightBit)
            GlobalFree(eightBit);
        return false;
    }
    return OleSetClipboard(globals.object) != FALSE;
}

bool ClipboardHasText()
{
    const ClipboardReader reader;
    return reader.Offers(Globals().format) || reader.Offers(CF_TEXT);
}

bool GetUnicodeFromClipboard(UnicodeString& text)
{
    text.Empty();
    const ClipboardReader reader;
    const UINT format = Globals().format;
    // Declared after the reader, so it is destroyed first, while the clipboard's object is still
    // held.
    ClipboardMediumRecord medium;
    if (reader.Offers(format)) {
        reader.Take(format, medium);
        const auto* units = static_cast<const char16_t*>(medium.Lock());
        if (!units)
            return false;
        // Up to the terminator, and never past the block.
        const size_t room = GlobalSize(medium.GetGlobal()) / sizeof(char16_t);
        // A block can be larger than its text, so the length comes from the terminator, with the
        // block's size as the limit.
        const size_t length = static_cast<size_t>(std::find(units, units + room, u'\0') - units);
        text = UnicodeString(units, static_cast<int>(length));
        return true;
    }
    // Reached only when the Unicode format is not offered; a Unicode block that cannot be locked
    // ends the call without trying this one.
    if (reader.Offers(CF_TEXT)) {
        reader.Take(CF_TEXT, medium);
        const auto* bytes = static_cast<const char*>(medium.Lock());
        if (!bytes)
            return false;
        const size_t room = GlobalSize(medium.GetGlobal());
        const std::string eightBit(bytes, static_cast<size_t>(std::find(bytes, bytes + room, '\0') - bytes));
        ConvertEnglishTextToUnicode(eightBit.c_str(), text);
        return true;
    }
    return false;
}

ClipboardDataObject* AddRefClipboardObject()
{
    ClipboardDataObject* object = Globals().object;
    if (object)
        object->AddRef();
    return object;
}

void ReleaseClipboardObject()
{
    ClipboardGlobals& globals = Globals();
    if (!globals.object)
        return;
    // The pointer is cleared only at the last reference, so that later calls see no object instead
    // of using a destroyed one.
    if (globals.object->Release() == 0) {
        globals.object = nullptr;
        globals.format = 0;
    }
}

UINT GetClipboardFormat() { return Globals().format; }
