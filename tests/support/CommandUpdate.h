// Asking a command target, as a menu's update pass does, whether it enables a command.
#pragma once

#include "platform/window/CmdUI.h"

#include <gtest/gtest.h>

namespace testsupport {

// Whether `target` enables command `id`; the update must reach a handler of the command.
inline bool CommandEnabled(CCmdTarget* target, UINT id)
{
    class EnableState : public CCmdUI {
    public:
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            CCmdUI::Enable(on);
        }
        bool enabled = true;
    } state;
    state.m_nID = id;
    EXPECT_TRUE(state.DoUpdate(target, FALSE)) << "no update handler for command " << id;
    return state.enabled;
}

}  // namespace testsupport
