// Activation of top-level windows, showing without activation, the WM_MOUSEACTIVATE answer and
// the focus that follows activation.
#include "WindowTestSupport.h"

#include "platform/window/Activation.h"

namespace {

using windowtest::RecordingWnd;
using windowtest::Sent;
using windowtest::WindowTest;

// Drives headless windows through showing, hiding, focus changes and clicks, then checks which
// window is active and which messages were sent. Tests create their windows before setting what is
// watched, so creation stays out of the shared log. Clearing the log separates the steps within a
// test, and Trace or Of turns what is left into strings to compare. Click tests pump messages
// before they look at the result.
class Activation : public WindowTest {
protected:
    void Watch(RecordingWnd* w)
    {
        // Replaces the whole watched set rather than adding to it.
        w->watched = {WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_MOUSEACTIVATE};
    }
    std::vector<std::string> Trace() const
    {
        std::vector<std::string> out;
        for (const Sent& s : log) {
            std::string m;
            switch (s.message) {
            // The low word holds the activation state: 0 inactive, 1 active, 2 active by a click.
            // The high word tells whether the window is minimized and is left out.
            case WM_ACTIVATE: m = "ACTIVATE(" + std::to_string(LOWORD(s.wParam)) + ")"; break;
            case WM_ACTIVATEAPP: m = "ACTIVATEAPP(" + std::to_string(s.wParam) + ")"; break;
            case WM_NCACTIVATE: m = "NCACTIVATE(" + std::to_string(s.wParam) + ")"; break;
            case WM_SETFOCUS: m = "SETFOCUS"; break;
            case WM_KILLFOCUS: m = "KILLFOCUS"; break;
            case WM_MOUSEACTIVATE: m = "MOUSEACTIVATE"; break;
            // A message without a name here appears as its number, so it still shows up in a
            // failed comparison.
            default: m = std::to_string(s.message); break;
            }
            out.push_back(s.window + ":" + m);
        }
        return out;
    }
};

TEST_F(Activation, ChangesSendTheActivationMessagesInOrder)
{
    // Both windows start hidden, so neither is active until the first ShowWindow.
    RecordingWnd* a = Top("a", RECT{0, 0, 100, 100}, WS_POPUP);
    RecordingWnd* b = Top("b", RECT{0, 0, 100, 100}, WS_POPUP);
    Watch(a);
    Watch(b);
    a->ShowWindow(SW_SHOW);  // the program becomes active with its first window
    // WM_ACTIVATEAPP goes to both top-level windows, even the hidden b, before a itself is
    // activated. The focus comes last.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:ACTIVATEAPP(1)", "b:ACTIVATEAPP(1)", "a:NCACTIVATE(1)",
                                                 "a:ACTIVATE(1)", "a:SETFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), a->m_hWnd);
    EXPECT_EQ(GetForegroundWindow(), a->m_hWnd);
    EXPECT_EQ(GetFocus(), a->m_hWnd);
    log.clear();
    b->ShowWindow(SW_SHOW);
    // Activation stays within the program here, so no WM_ACTIVATEAPP is sent. The focus moves only
    // after both windows have heard of the change.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:NCACTIVATE(0)", "a:ACTIVATE(0)", "b:NCACTIVATE(1)", "b:ACTIVATE(1)",
                                                 "a:KILLFOCUS", "b:SETFOCUS"}));
    // lParam names the other window.
    for (const Sent& s : log) {
        if (s.message == WM_ACTIVATE) {
            // Trace leaves lParam out, so it is checked here: a's message must carry b's handle,
            // and b's message a's.
            EXPECT_EQ(static_cast<uint32_t>(s.lParam), (s.window == "a" ? b : a)->m_hWnd.id);
        }
    }
    log.clear();
    platform::DeactivateApplication();
    // On the way out the order turns round: the active window is deactivated first, and then both
    // windows get WM_ACTIVATEAPP(0).
    EXPECT_EQ(Trace(), (std::vector<std::string>{"b:NCACTIVATE(0)", "b:ACTIVATE(0)", "b:ACTIVATEAPP(0)",
                                                 "a:ACTIVATEAPP(0)", "b:KILLFOCUS"}));
    EXPECT_FALSE(GetActiveWindow());
    EXPECT_FALSE(GetForegroundWindow());
    EXPECT_FALSE(GetFocus());
}

TEST_F(Activation, ShowingWithoutActivationKeepsTheActiveWindow)
{
    RecordingWnd* frame = Top("frame", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* hint = Top("hint", RECT{0, 0, 50, 20}, WS_POPUP, 0, frame);
    ASSERT_EQ(GetActiveWindow(), frame->m_hWnd);
    Watch(frame);
    Watch(hint);
    // ShowWindow returns the earlier visibility, so FALSE means the hint was hidden before, not
    // that the call failed.
    EXPECT_FALSE(hint->ShowWindow(SW_SHOWNOACTIVATE));
    EXPECT_TRUE(hint->IsWindowVisible());
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
    // An empty log also rules out a brief activation that was undone, which the check of the
    // active window alone would miss.
    EXPECT_TRUE(log.empty());
    hint->ShowWindow(SW_HIDE);
    // The flags make the call ignore the null window and the zero position and size, so it only
    // shows the hint.
    hint->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
    hint->ShowWindow(SW_HIDE);
    hint->ShowWindow(SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
    EXPECT_TRUE(log.empty());
}

TEST_F(Activation, HidingOrDestroyingTheActiveWindowPassesActivationOn)
{
    RecordingWnd* frame = Top("frame", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* other = Top("other", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    // Created last and visible, so it starts active. Its owner is frame, although other was
    // created after frame.
    RecordingWnd* dialog = Top("dialog", RECT{0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, 0, frame);
    ASSERT_EQ(GetActiveWindow(), dialog->m_hWnd);
    dialog->ShowWindow(SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);  // the owner first
    other->SetActiveWindow();
    // other has no owner and dialog is still hidden, so frame is the only visible window left to
    // take over.
    other->DestroyWindow();
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);  // then the topmost visible window
    frame->ShowWindow(SW_HIDE);
    // With frame hidden too, no visible window remains and nothing is active.
    EXPECT_FALSE(GetActiveWindow());
}

TEST_F(Activation, TheFocusFollowsAndActivatesTheTopLevelWindow)
{
    RecordingWnd* a = Top("a", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* b = Top("b", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* edit = Child("edit", a, RECT{0, 0, 50, 20});
    ASSERT_EQ(GetActiveWindow(), b->m_hWnd);
    EXPECT_FALSE(edit->IsTopParentActive());
    edit->SetFocus();
    EXPECT_EQ(GetActiveWindow(), a->m_hWnd);
    EXPECT_EQ(GetFocus(), edit->m_hWnd);  // activating a does not take the focus from its child
    EXPECT_TRUE(edit->IsTopParentActive());
    // A focused child that is hidden gives the focus to its parent.
    edit->ShowWindow(SW_HIDE);
    EXPECT_EQ(GetFocus(), a->m_hWnd);
    // Null takes the focus away, with WM_KILLFOCUS naming no window.
    Watch(a);
    // Watching starts just before this call, so the log holds only its messages. The wParam of
    // WM_KILLFOCUS is the window gaining the focus, hence the 0 in "a:0".
    SetFocus(HWND());
    EXPECT_FALSE(GetFocus());
    ASSERT_EQ(Of(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(Of(WM_KILLFOCUS)[0], "a:0");
}

TEST_F(Activation, AClickAsksForActivationAndHonoursTheAnswer)
{
    RecordingWnd* a = Top("a", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* panel = Child("panel", a, RECT{0, 0, 100, 100});
    RecordingWnd* b = Top("b", RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), b->m_hWnd);
    // b is not watched, so its own activation messages never appear among the entries indexed
    // below.
    panel->watched = {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    a->watched = {WM_MOUSEACTIVATE, WM_ACTIVATE};

    // A keyboard palette answers MA_NOACTIVATE: the click arrives, the active window stays.
    panel->answers[WM_MOUSEACTIVATE] = MA_NOACTIVATE;
    platform::DeliverClick(panel->m_hWnd, POINT{5, 5});
    platform::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), b->m_hWnd);
    // The question, the press and the release make at least three entries. The assertion also
    // guards the indexing that follows.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].message, WM_MOUSEACTIVATE);
    EXPECT_EQ(static_cast<uint32_t>(log[0].wParam), a->m_hWnd.id);  // the top-level window
    // The low word is the hit-test result, the high word the mouse message that caused the
    // question.
    EXPECT_EQ(log[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);

    // ...AndEat: activation but no click.
    log.clear();
    panel->answers[WM_MOUSEACTIVATE] = MA_ACTIVATEANDEAT;
    platform::DeliverClick(panel->m_hWnd, POINT{5, 5});
    platform::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), a->m_hWnd);
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);  // the release still comes
    ASSERT_EQ(Of(WM_ACTIVATE).size(), 1u);
    // Entry 0 is the question to panel, so entry 1 is a's WM_ACTIVATE, marked as caused by a
    // click.
    EXPECT_EQ(LOWORD(log[1].wParam), WA_CLICKACTIVE);

    // The default answer: a child asks its parent; no answer there means activate.
    panel->answers.erase(WM_MOUSEACTIVATE);
    // Makes b active again so that the click has a change to cause. Clearing comes after it,
    // because a logs its own deactivation.
    b->SetActiveWindow();
    log.clear();
    platform::DeliverClick(panel->m_hWnd, POINT{5, 5});
    platform::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), a->m_hWnd);
    // Both questions carry a's handle, since wParam names the top-level window whichever window is
    // asked.
    EXPECT_EQ(Of(WM_MOUSEACTIVATE),
              (std::vector<std::string>{"panel:" + std::to_string(a->m_hWnd.id), "a:" + std::to_string(a->m_hWnd.id)}));
    // panel still has no answer of its own, so the question climbs to a, which refuses both the
    // activation and the press.
    a->answers[WM_MOUSEACTIVATE] = MA_NOACTIVATEANDEAT;
    b->SetActiveWindow();
    log.clear();
    platform::DeliverClick(panel->m_hWnd, POINT{5, 5});
    platform::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), b->m_hWnd);
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
}

TEST_F(Activation, AClickOnAWindowDisabledByAModalWindowGoesNowhere)
{
    RecordingWnd* frame = Top("frame", RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    RecordingWnd* dialog = Top("dialog", RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE, 0, frame);
    // Disabling the owner by hand puts it in the state a modal dialog leaves it in, without
    // running a modal loop.
    frame->EnableWindow(FALSE);
    frame->watched = {WM_LBUTTONDOWN, WM_MOUSEACTIVATE, WM_SETCURSOR};
    platform::DeliverClick(frame->m_hWnd, POINT{5, 5});
    platform::PumpMessages();
    // The empty log shows that frame got neither the question, the cursor message nor the press.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(GetActiveWindow(), dialog->m_hWnd);
}

}  // namespace
