/*
 * Finds handlers in the chained message maps and runs those of commands. OnCmdMsg relies on
 * FindEntry, which starts at the map of the object's own class and walks towards the root, so a
 * derived class's entry wins over its base's. Wait cursor calls go through the application object,
 * or straight to the platform layer when there is none.
 */
#include "platform/window/CmdTarget.h"

#include "platform/framework/WinApp.h"
#include "platform/window/CursorState.h"
#include "platform/winconst.h"

namespace {
// The null call ends the table at once, and the null base in kRootMap ends the chain.
const MessageMapEntry kRootEntries[] = {{0, 0, 0, 0, nullptr}};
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
        for (const MessageMapEntry* e = map->entries; e->call; ++e) {
            if (e->message != message)
                continue;
            // Code and id range count only for commands; other messages match on the number alone.
            if (message != WM_COMMAND)
                return e;
            if (e->code == code && id >= e->firstId && id <= e->lastId)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const MessageMapEntry* e = FindEntry(WM_COMMAND, static_cast<UINT>(code), id);
    if (!e)
        return FALSE;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        return TRUE;
    }
    e->call(this, id, reinterpret_cast<LPARAM>(extra));
    return TRUE;
}
