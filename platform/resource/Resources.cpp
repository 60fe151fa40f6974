/*
 * Serves strings by number, either cut to fit a caller's buffer or whole as string objects. Both
 * ways go through FindStringRecord, which sets the last error on a miss. The framework's resource
 * handle is one atomic id for the whole process, read afresh by each AfxLoadString, so a change
 * applies to later loads.
 */
#include "platform/resource/Resources.h"

#include "platform/LastError.h"
#include "platform/module/Module.h"
#include "platform/resource/ResourceTable.h"
#include "platform/winconst.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<uint32_t> gResourceHandle{0};  // 0: the executable

// Needs a bufferMax of at least 1, which both callers check; with 0 the limit would wrap to a huge
// unsigned count. A text of 10 characters and a bufferMax of 4 give 3 characters, the NUL and a
// return value of 3.
template <typename Char>
int CopyBounded(const Char* text, uint32_t length, Char* buffer, int bufferMax)
{
    int n = static_cast<int>(std::min<uint32_t>(length, static_cast<uint32_t>(bufferMax - 1)));
    std::memcpy(buffer, text, sizeof(Char) * n);
    buffer[n] = 0;
    return n;
}

}  // namespace

HINSTANCE AfxGetResourceHandle()
{
    uint32_t id = gResourceHandle.load();
    return id ? HINSTANCE(id) : GetModuleHandle(nullptr);
}

// Storing a handle whose id is 0 makes the executable the source again.
void AfxSetResourceHandle(HINSTANCE module) { gResourceHandle.store(module.id); }

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied before the lookup, so that a missing string does not leave old text in the buffer.
    buffer[0] = '\0';
    const MtRcString* s = platform::FindStringRecord(module, id);
    return s ? CopyBounded(s->text8, s->length8, buffer, bufferMax) : 0;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = u'\0';
    const MtRcString* s = platform::FindStringRecord(module, id);
    return s ? CopyBounded(s->text16, s->length16, buffer, bufferMax) : 0;
}

int AfxLoadString(UINT id, LPSTR buffer, UINT bufferMax)
{
    // Without the limit a size above 0x7FFFFFFF would turn negative as an int and LoadString would
    // refuse it.
    return LoadString(AfxGetResourceHandle(), id, buffer, static_cast<int>(std::min<UINT>(bufferMax, 0x7FFFFFFF)));
}

namespace platform {

std::optional<std::string> FindString(HINSTANCE module, UINT id)
{
    const MtRcString* s = FindStringRecord(module, id);
    if (s == nullptr)
        return std::nullopt;
    return std::string(s->text8, s->length8);
}

std::optional<std::u16string> FindStringW(HINSTANCE module, UINT id)
{
    const MtRcString* s = FindStringRecord(module, id);
    if (s == nullptr)
        return std::nullopt;
    return std::u16string(s->text16, s->length16);
}

}  // namespace platform
