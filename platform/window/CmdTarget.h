// Message maps: each class that takes messages or commands has a static table from message
// number (or command id and notification code) to a member function, chained to its base
// class's table. CCmdTarget is the root of everything that takes commands.
//
// An entry holds a call that decodes the message's parameters for the member function it names,
// so handlers take the framework's typed parameters (see WndMessageMap.h for the window
// messages) and a handler of the wrong type does not compile. Commands come as (id, code):
// CN_COMMAND runs an ON_COMMAND handler, CN_UPDATE_COMMAND_UI an ON_UPDATE_COMMAND_UI handler
// with the CCmdUI of the item being updated (CmdUI.h).
#pragma once

#include "platform/window/Message.h"
#include "platform/window/Object.h"
#include "platform/windef.h"

#include <type_traits>

class CCmdTarget;
class CCmdUI;

// Marks message handlers in class declarations, as the framework's code does.
#define afx_msg

// Decodes wParam and lParam for one handler, runs it on `target` and answers the message's result.
using MessageCall = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;  // WM_COMMAND for commands and their update handlers
    UINT code;     // for WM_COMMAND: the notification code (CN_COMMAND for menus, accelerators, clicks)
    UINT firstId;  // command id range
    UINT lastId;
    MessageCall call;  // null at the end of a map
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

// The codes of OnCmdMsg: running a command, or asking its handlers for the state of its item.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg when it is asked only whether a handler exists (nothing runs).
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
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

    // Runs the handler of command `id` with notification `code` from this object's map; TRUE when
    // one ran. For CN_UPDATE_COMMAND_UI `extra` is the CCmdUI. With `handlerInfo` nothing runs:
    // TRUE says a handler exists and names its target. Frames override it to route to the active
    // view, then themselves, then the application.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    // The map of the object's own class.
    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

protected:
    // Finds the entry for `message` (and for WM_COMMAND, `code` and `id`) along the chain of maps.
    const MessageMapEntry* FindEntry(UINT message, UINT code, UINT id) const;
};

namespace platform::msgmap {

// The function type of a member function pointer, to check a handler against its message's signature.
template <typename T>
struct MemberFunction;
template <typename C, typename F>
struct MemberFunction<F C::*> {
    using Type = F;
};
template <auto Fn, typename Signature>
constexpr bool kIs = std::is_same_v<typename MemberFunction<decltype(Fn)>::Type, Signature>;

template <typename T, auto Fn>
LRESULT Message(CCmdTarget* t, WPARAM w, LPARAM l)
{
    static_assert(kIs<Fn, LRESULT(WPARAM, LPARAM)>, "ON_MESSAGE handler: LRESULT Fn(WPARAM, LPARAM)");
    return (static_cast<T*>(t)->*Fn)(w, l);
}

template <typename T, auto Fn>
LRESULT Command(CCmdTarget* t, WPARAM, LPARAM)
{
    static_assert(kIs<Fn, void()>, "ON_COMMAND / ON_CONTROL handler: void Fn()");
    (static_cast<T*>(t)->*Fn)();
    return 0;
}

template <typename T, auto Fn>
LRESULT CommandRange(CCmdTarget* t, WPARAM id, LPARAM)
{
    static_assert(kIs<Fn, void(UINT)>, "ON_COMMAND_RANGE handler: void Fn(UINT id)");
    (static_cast<T*>(t)->*Fn)(static_cast<UINT>(id));
    return 0;
}

template <typename T, auto Fn>
LRESULT UpdateCommandUI(CCmdTarget* t, WPARAM, LPARAM cmdUI)
{
    static_assert(kIs<Fn, void(CCmdUI*)>, "ON_UPDATE_COMMAND_UI handler: void Fn(CCmdUI*)");
    (static_cast<T*>(t)->*Fn)(reinterpret_cast<CCmdUI*>(cmdUI));
    return 0;
}

}  // namespace platform::msgmap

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
        0, 0, 0, 0, nullptr                                                        \
    }                                                                              \
    }                                                                              \
    ;                                                                              \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                   \
    }

// An entry for message `msg` whose handler decodes nothing: LRESULT Fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) {static_cast<UINT>(msg), 0, 0, 0, &platform::msgmap::Message<ThisClass, &ThisClass::fn>},

#define ON_COMMAND(id, fn)                                                                    \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), \
     &platform::msgmap::Command<ThisClass, &ThisClass::fn>},

#define ON_COMMAND_RANGE(id, idLast, fn)                                                          \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     &platform::msgmap::CommandRange<ThisClass, &ThisClass::fn>},

// A control notification: `code` from control `id`.
#define ON_CONTROL(code, id, fn)                                                        \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     &platform::msgmap::Command<ThisClass, &ThisClass::fn>},

// The state of command `id`'s menu item or control: void Fn(CCmdUI*).
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                    \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     &platform::msgmap::UpdateCommandUI<ThisClass, &ThisClass::fn>},
