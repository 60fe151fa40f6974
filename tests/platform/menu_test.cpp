// Menus loaded by number and changed in memory, the window's menu bar, popup menus answered by
// script, and accelerator tables.
#include "platform/menu/Accelerator.h"
#include "platform/menu/Menu.h"
#include "platform/module/Module.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/platform/data/DialogIds.h"

#include <gtest/gtest.h>

namespace {

using platform::DialogScript;
using platform::MessageBoxScript;
using testsupport::RecordingWnd;

// Gives each test a visible frame window and a freshly loaded menu, so changes made to the menu in
// one test do not reach the next. Messages arriving at the frame are read back from the log.
class Menus : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the message box script starts
        // and stops inside its lifetime.
        WindowTest::SetUp();
        MessageBoxScript::Start();
        frame = Top("frame", RECT{0, 0, 400, 300}, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        // Commands() and the popup checks depend on these two messages being watched.
        frame->watched = {WM_COMMAND, WM_INITMENUPOPUP};
        menu.LoadMenu(IDM_DIALOG_TEST);
    }
    void TearDown() override
    {
        MessageBoxScript::Stop();
        WindowTest::TearDown();
    }

    // Turns the logged WM_COMMAND messages into "id:code" text, in order of arrival. The low word
    // of wParam is the command and the high word its source: 0 for a menu, 1 for an accelerator.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> out;
        for (const auto& s : log)
            if (s.message == WM_COMMAND)
                out.push_back(std::to_string(LOWORD(s.wParam)) + ":" + std::to_string(HIWORD(s.wParam)));
        return out;
    }

    RecordingWnd* frame = nullptr;
    CMenu menu;
};

TEST_F(Menus, AMenuLoadedByNumberIsGrayedByCommandAndCheckedByPosition)
{
    ASSERT_TRUE(menu.m_hMenu);
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    CMenu* file = menu.GetSubMenu(0);
    CMenu* view = menu.GetSubMenu(1);
    ASSERT_TRUE(file && view);
    // The separator counts as an item, which is why it answers at position 2 and the exit item
    // sits at position 3.
    EXPECT_EQ(file->GetMenuItemCount(), 4);
    EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_FILE_OPEN));
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1));  // a popup
    std::string text;
    file->GetMenuString(ID_FILE_OPEN, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Open...\tCtrl+O");

    // By command from the bar: found in the submenu.
    EXPECT_EQ(menu.EnableMenuItem(ID_FILE_SAVE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // EnableMenuItem returned the state from before the change, hence MF_ENABLED above; the new
    // state has to be read separately, here through the submenu.
    EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // Checks by position and returns the earlier check state. The next two lines look the items up
    // by command to show that position 1 is the sound item and that its neighbour is untouched.
    EXPECT_EQ(view->CheckMenuItem(1, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.GetMenuState(ID_VIEW_SOUND, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(ID_VIEW_HINTS, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // No item has command 9999, and the bar has positions 0 to 2, so 7 is out of range as well.
    // Both failures give -1, which differs from the previous state MF_ENABLED or MF_UNCHECKED.
    EXPECT_EQ(menu.EnableMenuItem(9999, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
    EXPECT_EQ(menu.CheckMenuItem(7, MF_BYPOSITION | MF_CHECKED), static_cast<UINT>(-1));
    // The count sits above the low byte of flags, so a popup with two items has 2 << 8 = 0x200
    // there and the shift gives 2.
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) >> 8, 2u);  // a popup's state holds its item count
}

TEST_F(Menus, ItemsAreModifiedDeletedAppendedAndInserted)
{
    CMenu* file = menu.GetSubMenu(0);
    EXPECT_TRUE(file->ModifyMenu(ID_FILE_EXIT, MF_BYCOMMAND | MF_STRING, ID_FILE_EXIT, "&Quit"));
    std::string text;
    file->GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Quit");
    EXPECT_TRUE(file->DeleteMenu(ID_FILE_SAVE, MF_BYCOMMAND));
    EXPECT_EQ(file->GetMenuItemCount(), 3);
    // The first deletion took the command away, so a second one finds nothing and fails.
    EXPECT_FALSE(file->DeleteMenu(ID_FILE_SAVE, MF_BYCOMMAND));

    // A list of titles in columns: ids T+12000, a bar break before items 26 and 51.
    CMenu titles;
    titles.CreatePopupMenu();
    for (UINT t = 0; t < 60; ++t) {
        // With t counted from 0, the breaks give columns of 26, 25 and 9 titles: 0 to 25, 26 to 50
        // and 51 to 59.
        const UINT flags = MF_STRING | ((t == 26 || t == 51) ? MF_MENUBARBREAK : 0);
        const std::string name = "Title " + std::to_string(t);
        titles.AppendMenu(flags, 12000 + t, name.c_str());
    }
    titles.AppendMenu(MF_SEPARATOR);
    EXPECT_EQ(titles.GetMenuItemCount(), 61);
    EXPECT_EQ(titles.GetMenuState(12026, MF_BYCOMMAND) & MF_MENUBARBREAK, MF_MENUBARBREAK);
    EXPECT_EQ(titles.GetMenuState(12025, MF_BYCOMMAND) & MF_MENUBARBREAK, 0u);
    // By position the new item takes place 0. By command, below, it goes in front of the item with
    // that id, so the order becomes 11999, 11998, 12000.
    EXPECT_TRUE(titles.InsertMenu(0, MF_BYPOSITION | MF_STRING, 11999, "First"));
    EXPECT_EQ(titles.GetMenuItemID(0), 11999u);
    EXPECT_TRUE(titles.InsertMenu(12000, MF_BYCOMMAND | MF_STRING, 11998, "Before 12000"));
    EXPECT_EQ(titles.GetMenuItemID(1), 11998u);

    // Deleting a popup destroys it; removing keeps it.
    const int before = platform::LiveMenuCount();
    const HMENU edit = ::GetSubMenu(menu, 2);
    EXPECT_TRUE(menu.RemoveMenu(2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(edit));
    // For MF_POPUP the id argument carries the submenu's handle. The popup returns as the third
    // entry, so position 2 names it again for the deletion.
    EXPECT_TRUE(menu.AppendMenu(MF_POPUP, edit.id, "&Edit"));
    EXPECT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(edit));
    EXPECT_EQ(platform::LiveMenuCount(), before - 1);
}

TEST_F(Menus, TheMenuBarTakesItsHeightFromTheClientArea)
{
    RECT before;
    frame->GetClientRect(&before);
    EXPECT_TRUE(frame->SetMenu(&menu));
    frame->DrawMenuBar();
    RECT after;
    frame->GetClientRect(&after);
    // The client area starts at 0, so its bottom is its height and shrinks by exactly one menu
    // bar. Detaching the menu below gives the height back.
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetMenu(frame->m_hWnd), menu.m_hMenu);
    EXPECT_EQ(frame->GetMenu(), CMenu::FromHandle(menu.m_hMenu));
    RecordingWnd* child = Child("child", frame, RECT{0, 0, 10, 10});
    EXPECT_FALSE(SetMenu(child->m_hWnd, menu.m_hMenu));  // child windows have no menu bar
    frame->SetMenu(nullptr);
    frame->GetClientRect(&after);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(Menus, APopupMenuAnsweredByScriptSendsItsCommandToTheOwner)
{
    CMenu* edit = menu.GetSubMenu(2);
    // The choice must be queued before the menu is tracked, because TrackPopupMenu takes its
    // answer from the script.
    DialogScript::AddMenuChoice(ID_TEST_PASTE);
    EXPECT_TRUE(edit->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_LEFTALIGN, 120, 80, frame));
    ASSERT_EQ(Of(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_TRUE(Commands().empty());  // posted: it arrives after the menu has closed
    platform::PumpMessages();
    EXPECT_EQ(Commands(), std::vector<std::string>{std::to_string(ID_TEST_PASTE) + ":0"});
    ASSERT_EQ(DialogScript::ShownMenus().size(), 1u);
    EXPECT_EQ(DialogScript::ShownMenus()[0].point, (POINT{120, 80}));
    // TPM_LEFTALIGN is 0, so the recorded flags hold just the button bit.
    EXPECT_EQ(DialogScript::ShownMenus()[0].flags, TPM_RIGHTBUTTON);

    log.clear();
    DialogScript::AddMenuChoice(ID_TEST_COPY);
    // With TPM_RETURNCMD the chosen command is the return value and nothing is posted; the empty
    // command list at the end of the test confirms it.
    EXPECT_EQ(edit->TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame), ID_TEST_COPY);
    edit->EnableMenuItem(ID_TEST_COPY, MF_BYCOMMAND | MF_GRAYED);
    DialogScript::AddMenuChoice(ID_TEST_COPY);  // a grayed item cannot be chosen
    // The refused choice is used up by this call, which leaves the next one without an answer.
    EXPECT_FALSE(edit->TrackPopupMenu(0, 0, 0, frame));
    EXPECT_FALSE(edit->TrackPopupMenu(0, 0, 0, frame));  // no choice left: dismissed
    platform::PumpMessages();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Menus, AcceleratorsSendTheirCommands)
{
    const HACCEL table = LoadAccelerators(HINSTANCE(), MAKEINTRESOURCE(IDA_DIALOG_TEST));
    ASSERT_TRUE(table);
    // One key message with the state of Ctrl, and the command it should produce.
    struct Case {
        UINT message;
        WPARAM key;
        bool ctrl;
        int command;  // 0: not an accelerator
    };
    // The entries differ by message as well as key: O needs Ctrl held during WM_KEYDOWN, while
    // character 3, which Ctrl+C produces, matches on WM_CHAR without asking for the key state.
    // Releasing a key matches nothing.
    const Case cases[] = {
        {WM_KEYDOWN, 'O', true, ID_FILE_OPEN},     {WM_KEYDOWN, 'O', false, 0},
        {WM_KEYDOWN, VK_F5, false, ID_VIEW_HINTS}, {WM_KEYDOWN, VK_F5, true, 0},  // Ctrl is not part of that entry
        {WM_CHAR, 3, false, ID_TEST_COPY},         {WM_KEYUP, 'O', true, 0},
    };
    for (const Case& c : cases) {
        log.clear();
        // The message does not carry Ctrl, so it is set in the key state before translating.
        platform::SetKeyState(VK_CONTROL, c.ctrl);
        MSG msg;
        msg.hwnd = frame->m_hWnd;
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(TranslateAccelerator(frame->m_hWnd, table, &msg) != 0, c.command != 0) << c.key;
        const std::vector<std::string> expected =
            c.command ? std::vector<std::string>{std::to_string(c.command) + ":1"} : std::vector<std::string>{};
        // No messages are pumped in this loop: an accelerator's command is sent at once, unlike
        // the posted command of a popup menu.
        EXPECT_EQ(Commands(), expected) << c.key;
    }
    // A grayed command on the menu bar is taken but not sent.
    frame->SetMenu(&menu);
    menu.EnableMenuItem(ID_FILE_OPEN, MF_BYCOMMAND | MF_GRAYED);
    log.clear();
    platform::SetKeyState(VK_CONTROL, true);
    MSG msg;
    msg.hwnd = frame->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'O';
    // Non-zero means the key was consumed, so a message loop would not go on to dispatch it as
    // ordinary input.
    EXPECT_NE(TranslateAccelerator(frame->m_hWnd, table, &msg), 0);
    EXPECT_TRUE(Commands().empty());
    // Releases Ctrl again so that the key state does not carry over into later tests.
    platform::SetKeyState(VK_CONTROL, false);
    frame->SetMenu(nullptr);
}

}  // namespace
