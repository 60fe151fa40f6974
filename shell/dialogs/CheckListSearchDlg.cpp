/*
 * Builds a row of check boxes at run time and returns the codes of those left checked. OnCreate
 * makes the boxes without a size, OnShowWindow places and checks them once the client area can be
 * measured, and both closing commands collect the codes before they end the dialog. Each box is
 * stored with its code, so skipped codes do not disturb the pairing.
 */
#include "shell/dialogs/CheckListSearchDlg.h"

#include "platform/controls/Button.h"
#include "platform/controls/ControlMessages.h"
#include "platform/resource/Resources.h"
#include "platform/window/WndMessageMap.h"
#include "shell/resource.h"

#include <array>

namespace {
constexpr int kNameRoom = 100;
}

BEGIN_MESSAGE_MAP(CheckListSearchDlg, CDialog)
ON_WM_CREATE()
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
ON_COMMAND(IDC_SEARCH_BACKWARD, OnSearchBackward)
END_MESSAGE_MAP()

CheckListSearchDlg::CheckListSearchDlg(const CategoryList& codes, HMODULE strings, CWnd* parent)
    : CDialog(IDD_CHECKLIST_SEARCH, parent), mCodes(codes), mStrings(strings)
{
}

CheckListSearchDlg::~CheckListSearchDlg() { DestroyBoxes(); }

int CheckListSearchDlg::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    for (size_t i = 0; i < mCodes.size(); ++i) {
        std::array<char, kNameRoom + 1> name{};
        // The buffer starts zeroed, so a failed load leaves an empty name and the code is skipped
        // below.
        LoadString(mStrings, static_cast<UINT>(mCodes[i] + IDS_CATEGORY_NAME_BASE), name.data(), kNameRoom);
        if (name[0] == 0)
            continue;
        auto box = std::make_unique<CButton>();
        // The id counts codes, not boxes: if the second of three codes has no name, the two boxes
        // get offsets 0 and 2.
        box->Create(name.data(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 0, 0), this,
                    static_cast<UINT>(IDC_CATEGORY_FIRST + static_cast<int>(i)));
        mBoxes.push_back({std::move(box), mCodes[i]});
    }
    return 0;
}

// The count must be at least 1, as it is a divisor here; OnShowWindow returns early when there are
// no boxes. For 3 boxes in 400 by 320, h is 300 / 6 = 50 and the step 75, so box 1 spans 80 to 320
// across and 100 to 150 down.
CRect CheckListSearchDlg::BoxPlace(int index, int count, int width, int height)
{
    if (count <= 5) {
        const int h = (height - 20) / (2 * count);
        return CRect(80, 25 + index * (h * 3 / 2), width - 80, 25 + index * (h * 3 / 2) + h);
    }
    const int h = (height - 20) / 10;
    const int step = h * 3 / 2;
    // Columns fill downwards, five rows each, so box 7 shares the row of box 2.
    const int y = 25 + (index % 5) * step;
    if (count <= 10) {
        const int e = (width - 40) / 2;
        const int x = 40 + (index > 4 ? e + 10 : 0);
        return CRect(x, y, x + e, y + h);
    }
    const int g = (width - 30) / 3;
    const int column = index <= 4 ? 0 : (index <= 9 ? 1 : 2);
    const int x = 30 + column * (g + 10);
    return CRect(x, y, x + g, y + h);
}

void CheckListSearchDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show || mBoxes.empty())
        return;
    CRect client;
    GetClientRect(&client);
    CWnd* ok = GetDlgItem(IDOK);
    const int count = static_cast<int>(mBoxes.size());
    for (int i = 0; i < count; ++i) {
        CButton& box = *mBoxes[static_cast<size_t>(i)].button;
        box.MoveWindow(BoxPlace(i, count, client.Width(), client.Height()), TRUE);
        if (ok)
            box.SetFont(ok->GetFont());
        // Every showing checks all boxes again and so drops earlier choices.
        box.SetCheck(BST_CHECKED);
    }
}

void CheckListSearchDlg::CollectChecked()
{
    // Clearing first keeps codes of an earlier run out of the result.
    mChecked.clear();
    for (const Box& box : mBoxes)
        if (box.button->GetCheck() == BST_CHECKED)
            mChecked.push_back(box.code);
}

void CheckListSearchDlg::OnOK()
{
    CollectChecked();
    EndDialog(IDOK);
}

void CheckListSearchDlg::OnSearchBackward()
{
    CollectChecked();
    EndDialog(IDC_SEARCH_BACKWARD);
}

void CheckListSearchDlg::OnDestroy()
{
    DestroyBoxes();
    CDialog::OnDestroy();
}

void CheckListSearchDlg::DestroyBoxes()
{
    // Last first, as they were made.
    while (!mBoxes.empty()) {
        if (mBoxes.back().button->GetSafeHwnd())
            mBoxes.back().button->DestroyWindow();
        mBoxes.pop_back();
    }
}
