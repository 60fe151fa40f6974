// Property sheets: pages made from templates when first shown, tab changes that ask the page
// being left, modeless and modal runs with OK and Apply.
#include "platform/controls/UserInput.h"
#include "platform/dialog/DataExchange.h"
#include "platform/dialog/PropertySheet.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/WindowPos.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/platform/data/DialogIds.h"

#include <gtest/gtest.h>

namespace {

using platform::DialogScript;
using platform::MessageBoxScript;

// Drives a CPropertySheet with two small pages and checks what reaches the pages' members.
// NamePage exchanges a text and a number limited to 1 to 9, and counts its activations and OnOK
// calls; HintsPage exchanges one check box. The tests add page objects to a sheet, then either
// create it modeless and switch tabs directly, or queue a DialogScript step that works the
// controls while DoModal runs. The fixture starts MessageBoxScript for each test, so a validation
// message is recorded and can be read back.
class NamePage : public CPropertyPage {
public:
    NamePage() : CPropertyPage(IDD_PAGE_NAME) {}
    std::string name = "Ann";
    int count = 3;
    int activations = 0;
    int applied = 0;
    BOOL OnSetActive() override
    {
        ++activations;
        return CPropertyPage::OnSetActive();
    }
    void OnOK() override
    {
        ++applied;
        CPropertyPage::OnOK();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_NAME, name);
        DDX_Text(dx, IDC_COUNT, count);
        // Comes right after the exchange of the count, since a failed check reports against the
        // control exchanged last. The initial 3 passes; the 42 typed in a test does not.
        DDV_MinMaxInt(dx, count, 1, 9);
    }
};

class HintsPage : public CPropertyPage {
public:
    HintsPage() : CPropertyPage(IDD_PAGE_HINTS) {}
    int hints = 0;
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, IDC_SHOW_HINTS, hints); }
};

class PropertySheets : public windowtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Templates are measured in quarters of the base width and eighths of the base height, so
        // with 8 and 16 one unit is 2 pixels both ways.
        platform::SetDialogBaseUnits(8, 16);
        MessageBoxScript::Start();
    }
    void TearDown() override
    {
        MessageBoxScript::Stop();
        WindowTest::TearDown();
    }
};

TEST_F(PropertySheets, AModelessSheetMakesPagesWhenTheyAreFirstShown)
{
    NamePage name;
    HintsPage hints;
    CPropertySheet sheet(IDS_SHEET_CAPTION);
    // The sheet is given pointers to these page objects, which are declared before it and so are
    // destroyed after it.
    sheet.AddPage(&name);
    sheet.AddPage(&hints);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    EXPECT_EQ(sheet.GetWindowTextString(), "Preferences");
    CTabCtrl* tabs = sheet.GetTabControl();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->GetItemCount(), 2);
    EXPECT_EQ(tabs->GetItemText(0), "Name");
    EXPECT_EQ(tabs->GetItemText(1), "Hints");
    EXPECT_EQ(sheet.GetActivePage(), &name);
    EXPECT_TRUE(name.m_hWnd && name.IsWindowVisible());
    EXPECT_FALSE(hints.m_hWnd);  // not shown yet
    EXPECT_EQ(name.GetDlgItemTextString(IDC_NAME), "Ann");
    EXPECT_FALSE(sheet.GetDlgItem(IDOK));  // no buttons on a modeless sheet

    // The pages sit under the tabs, inside the tab control.
    RECT page, tabRect;
    name.GetWindowRect(&page);
    tabs->GetWindowRect(&tabRect);
    EXPECT_GT(page.top, tabRect.top);
    EXPECT_LE(page.bottom, tabRect.bottom);
    // The page lies above the tab control: a click on its control reaches that control.
    CWnd* nameBox = name.GetDlgItem(IDC_NAME);
    ASSERT_TRUE(nameBox);
    RECT box;
    nameBox->GetWindowRect(&box);
    EXPECT_EQ(::WindowFromPoint(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}), nameBox->m_hWnd);

    tabs->UserSelect(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(hints.m_hWnd && hints.IsWindowVisible());
    EXPECT_FALSE(name.IsWindowVisible());

    // A page whose data fails keeps its tab.
    EXPECT_TRUE(sheet.SetActivePage(&name));
    // One activation when the sheet was created, a second on coming back from the Hints tab.
    EXPECT_EQ(name.activations, 2);
    platform::TypeText(name, IDC_COUNT, "42");
    tabs->UserSelect(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The user's pick is undone in the tab control too, so it and the sheet agree on page 0.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_FALSE(sheet.SetActivePage(1));
    // Both refused attempts, the tab selection and the SetActivePage call, checked the 42 and
    // raised a message.
    ASSERT_EQ(MessageBoxScript::Shown().size(), 2u);
    EXPECT_EQ(MessageBoxScript::Shown()[0].text, "Please enter an integer between 1 and 9.");
    sheet.DestroyWindow();
    EXPECT_FALSE(name.m_hWnd);
    EXPECT_EQ(platform::LiveWindowCount(), 0);
}

// A sheet whose style asks to stay above every window (DS_SYSMODAL, as the on-screen keyboard's
// does) is made topmost, as the system makes it; one without that bit is not.
TEST_F(PropertySheets, ASystemModalStyleMakesTheSheetTopmost)
{
    for (const bool systemModal : {true, false}) {
        SCOPED_TRACE(systemModal ? "DS_SYSMODAL" : "without DS_SYSMODAL");
        NamePage name;
        CPropertySheet sheet(IDS_SHEET_CAPTION);
        sheet.AddPage(&name);
        ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | (systemModal ? DS_SYSMODAL : 0)));
        EXPECT_EQ((sheet.GetExStyle() & WS_EX_TOPMOST) != 0, systemModal);
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheets, AModalSheetRunsItsPagesOnOK)
{
    NamePage name;
    HintsPage hints;
    CPropertySheet sheet("Settings");
    sheet.AddPage(&name);
    sheet.AddPage(&hints);
    // Queued before DoModal, which does not return until the step has ended the dialog.
    DialogScript::Add({[&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        EXPECT_TRUE(d.GetDlgItem(IDOK) && d.GetDlgItem(IDCANCEL) && d.GetDlgItem(ID_APPLY_NOW));
        platform::TypeText(*s.GetActivePage(), IDC_NAME, "Lee");
        // Leaving the name page is allowed here because its count is still 3.
        s.SetActivePage(1);
        platform::ClickDialogButton(*s.GetActivePage(), IDC_SHOW_HINTS);
        platform::ClickDialogButton(d, ID_APPLY_NOW);
        // Apply reaches the name page although the Hints page is in front.
        EXPECT_EQ(name.applied, 1);
        platform::ClickDialogButton(d, IDOK);
    }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(name.name, "Lee");
    EXPECT_EQ(hints.hints, 1);
    // Once for Apply and once for OK.
    EXPECT_EQ(name.applied, 2);
    EXPECT_FALSE(sheet.m_hWnd);

    NamePage again;
    CPropertySheet cancelled("Settings");
    cancelled.AddPage(&again);
    DialogScript::Add({[](CDialog& d) {
        platform::TypeText(*static_cast<CPropertySheet&>(d).GetActivePage(), IDC_NAME, "Nobody");
        static_cast<CPropertySheet&>(d).PressButton(PSBTN_CANCEL);
    }});
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The typed text stayed in the control: Cancel ends the run without copying it to the member.
    EXPECT_EQ(again.name, "Ann");
}

}  // namespace
