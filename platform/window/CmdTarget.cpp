#include "platform/window/CmdTarget.h"

#include "platform/framework/WinApp.h"
#include "platform/window/CursorState.h"
#include "platform/winconst.h"

namespace {
const MessageMapEntry kRootEntries[] = {{0, 0, 0, 0, MessageSig::End, {.command = nullptr}}};
const MessageMap kRootMap = {nullptr, &kRootEntries[0]};
}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

namespace {
void DoWaitCursor(int code)
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(code);
    else
        platform::WaitCursor(code);
}
}  // namespace

void CCmdTarget::BeginWaitCursor() { DoWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { DoWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { DoWaitCursor(0); }

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->sig != MessageSig::End; ++e) {
            if (e->message != message)
                continue;
            if (message != WM_COMMAND)
                return e;
            if (e->code == code && id >= e->firstId && id <= e->lastId)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code)
{
    const MessageMapEntry* e = FindEntry(WM_COMMAND, static_cast<UINT>(code), id);
    if (!e)
        return FALSE;
    if (e->sig == MessageSig::CommandRange)
        (this->*e->handler.commandRange)(id);
    else
        (this->*e->handler.command)();
    return TRUE;
}
