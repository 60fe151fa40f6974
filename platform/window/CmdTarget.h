// Message maps: each class that takes messages or commands has a static table from message
// number (or command id and notification code) to a member function, chained to its base
// class's table. CCmdTarget is the root of everything that takes commands.
#pragma once

#include "platform/window/Message.h"
#include "platform/window/Object.h"
#include "platform/windef.h"

class CCmdTarget;
class CWnd;

enum class MessageSig {
    End,
    Message,       // LRESULT Fn(WPARAM, LPARAM)
    Command,       // void Fn()
    CommandRange,  // void Fn(UINT id)
    Timer,         // void Fn(UINT_PTR id)
    Create,        // int Fn(CREATESTRUCT*)
    Void,          // void Fn()  (for messages with no parameters: WM_DESTROY, WM_CLOSE, WM_PAINT)
};

union MessageHandler {
    LRESULT (CCmdTarget::*message)(WPARAM, LPARAM);
    void (CCmdTarget::*command)();
    void (CCmdTarget::*commandRange)(UINT);
    void (CCmdTarget::*timer)(UINT_PTR);
    int (CCmdTarget::*create)(CREATESTRUCT*);
};

struct MessageMapEntry {
    UINT message;  // WM_COMMAND for commands
    UINT code;     // notification code for commands (0 for menus, accelerators and button clicks)
    UINT firstId;  // command id range
    UINT lastId;
    MessageSig sig;
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    ~CCmdTarget() override = default;

    // The application's nesting wait cursor (the hourglass while any wait runs).
    void BeginWaitCursor();
    void EndWaitCursor();
    // Shows the hourglass again while a wait runs (after a box or dialog changed the cursor).
    void RestoreWaitCursor();

    // Runs the handler of command `id` with notification `code` from this object's map;
    // TRUE when one ran. Frames override it to route to the active view and the application.
    virtual BOOL OnCmdMsg(UINT id, int code);

    // The map of the object's own class.
    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

protected:
    // Finds the entry for `message` (and for WM_COMMAND, `code` and `id`) along the chain of maps.
    const MessageMapEntry* FindEntry(UINT message, UINT code, UINT id) const;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const MessageMap* GetThisMessageMap(); \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                          \
    {                                                                              \
        0, 0, 0, 0, MessageSig::End, { .command = nullptr }                        \
    }                                                                              \
    }                                                                              \
    ;                                                                              \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                   \
    }

#define ON_MESSAGE(msg, fn)  \
    {static_cast<UINT>(msg), \
     0,                      \
     0,                      \
     0,                      \
     MessageSig::Message,    \
     {.message = static_cast<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(&ThisClass::fn)}},

#define ON_COMMAND(id, fn)  \
    {WM_COMMAND,            \
     0,                     \
     static_cast<UINT>(id), \
     static_cast<UINT>(id), \
     MessageSig::Command,   \
     {.command = static_cast<void (CCmdTarget::*)()>(&ThisClass::fn)}},

#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND,                         \
     0,                                  \
     static_cast<UINT>(id),              \
     static_cast<UINT>(idLast),          \
     MessageSig::CommandRange,           \
     {.commandRange = static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::fn)}},

// A control notification: `code` from control `id`.
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND,                 \
     static_cast<UINT>(code),    \
     static_cast<UINT>(id),      \
     static_cast<UINT>(id),      \
     MessageSig::Command,        \
     {.command = static_cast<void (CCmdTarget::*)()>(&ThisClass::fn)}},

#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, MessageSig::Timer, {.timer = static_cast<void (CCmdTarget::*)(UINT_PTR)>(&ThisClass::OnTimer)}},

#define ON_WM_CREATE()   \
    {WM_CREATE,          \
     0,                  \
     0,                  \
     0,                  \
     MessageSig::Create, \
     {.create = static_cast<int (CCmdTarget::*)(CREATESTRUCT*)>(&ThisClass::OnCreate)}},

#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, 0, MessageSig::Void, {.command = static_cast<void (CCmdTarget::*)()>(&ThisClass::OnDestroy)}},

#define ON_WM_CLOSE() \
    {WM_CLOSE, 0, 0, 0, MessageSig::Void, {.command = static_cast<void (CCmdTarget::*)()>(&ThisClass::OnClose)}},

#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, MessageSig::Void, {.command = static_cast<void (CCmdTarget::*)()>(&ThisClass::OnPaint)}},
