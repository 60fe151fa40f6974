/*
 * Fills two dialogs from version data as they open and holds the text rules they use.
 * ProgramVersionValue reads one string from the version block on disk, and the result passes
 * through ProductLine or BuildMonthText into a control of the first dialog. BuildMonthText relies
 * on MonthStringId to turn an English month word into a string id. The second dialog copies
 * version slots into an array of texts, which data exchange then carries to its controls.
 */
#include "shell/dialogs/AboutDlg.h"

#include "foundation/AppGlobals.h"
#include "foundation/VersionInfo.h"
#include "platform/dialog/DataExchange.h"
#include "platform/module/Module.h"
#include "platform/resource/VersionInfo.h"
#include "platform/window/WndMessageMap.h"
#include "shell/ResourceText.h"
#include "shell/resource.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <vector>

namespace {
constexpr size_t kMonthRoom = 12;
constexpr int kModuleSlots = 4;
// Names go to texts 0 to 3 and versions to texts 12 to 15, so the slot count must not grow past
// this offset.
constexpr int kVersionTextOffset = 12;
}  // namespace

BEGIN_MESSAGE_MAP(AboutDlg, CDialog)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

AboutDlg::AboutDlg() : CDialog(IDD_ABOUT, nullptr) {}

std::string AboutDlg::ProgramVersionValue(const char* key)
{
    const std::string file = platform::ModuleFileName(HMODULE());
    if (file.empty())
        return {};
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(file.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfo(file.c_str(), handle, size, block.data()))
        return {};
    void* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
    if (!VerQueryValue(block.data(), path.c_str(), &value, &length) || !value)
        return {};
    // The value points into block, which is freed on return, so a copy is handed out. It ends at
    // the first zero byte or at the reported length, whichever comes first.
    return std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
}

UINT AboutDlg::MonthStringId(const std::string& word)
{
    // Reading past the end gives a zero character, so an empty or short word falls through to 0.
    // The unsigned cast keeps toupper defined for bytes above 127.
    auto letter = [&](size_t n) {
        return n < word.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(word[n]))) : '\0';
    };
    // The twelve month strings must have consecutive ids in calendar order, because the results
    // are offsets from this one.
    const UINT january = IDS_MONTH_JANUARY;
    switch (letter(0)) {
    case 'A': return letter(1) == 'P' ? january + 3 : (letter(1) == 'U' ? january + 7 : 0);
    case 'D': return january + 11;
    case 'F': return january + 1;
    case 'J':
        if (letter(1) == 'A')
            return january;
        // "Jun" has N as its third letter and gives january + 5; "Jul" has L and gives january +
        // 6.
        return letter(2) == 'N' ? january + 5 : (letter(2) == 'L' ? january + 6 : 0);
    case 'M': return letter(2) == 'R' ? january + 2 : (letter(2) == 'Y' ? january + 4 : 0);
    case 'N': return january + 10;
    case 'O': return january + 9;
    case 'S': return january + 8;
    default: return 0;
    }
}

std::string AboutDlg::BuildMonthText(const std::string& specialBuild)
{
    std::istringstream words(specialBuild);
    std::string month;
    std::string year;
    words >> month >> year;
    const UINT id = MonthStringId(month);
    if (id == 0)
        return specialBuild;
    return ResourceText(id).substr(0, kMonthRoom) + " " + year;
}

std::string AboutDlg::ProductLine(const std::string& buildStamp)
{
    return std::string(GetProductName()) + " " + GetVersionText() + " e" + std::to_string(GetVersionSuffixNumber()) +
           "c" + "0" + "\n" + buildStamp;
}

BOOL AboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::string caption = ResourceText(IDS_ABOUT_CAPTION);
    if (const size_t at = caption.find("%1"); at != std::string::npos)
        caption.replace(at, 2, GetAppTitle());
    SetWindowText(caption.c_str());
    SetDlgItemText(IDC_ABOUT_VERSION, ProductLine(ProgramVersionValue("PrivateBuild")).c_str());
    SetDlgItemText(IDC_ABOUT_COPYRIGHT, GetCopyrightText());
    const std::string specialBuild = ProgramVersionValue("SpecialBuild");
    // Without a value the control keeps the text it has from the template.
    if (!specialBuild.empty())
        SetDlgItemText(IDC_ABOUT_MONTH, BuildMonthText(specialBuild).c_str());
    return TRUE;
}

void AboutDlg::OnLButtonDblClk(UINT flags, CPoint point)
{
    CDialog::OnLButtonDblClk(flags, point);
    if ((flags & MK_CONTROL) == 0 || (flags & MK_SHIFT) == 0)
        return;
    BuildInfoDlg info;
    info.DoModal();
}

BuildInfoDlg::BuildInfoDlg() : CDialog(IDD_BUILD_INFO, nullptr) {}

void BuildInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The control ids must run without a gap from the first label, since text n belongs to id
    // first + n.
    for (int n = 0; n < kTextCount; ++n)
        DDX_Text(dx, IDC_BUILD_LABEL_FIRST + n, mTexts[static_cast<size_t>(n)]);
}

BOOL BuildInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The rows without a module stay empty: the controls' own names ("Lab5" ...) mean nothing to a
    // learner.
    mTexts.fill(std::string());
    for (int slot = 0; slot < kModuleSlots; ++slot) {
        const VersionInfo& info = GetVersionInfoSlot(slot);
        mTexts[static_cast<size_t>(slot)] = info.ProductName;
        mTexts[static_cast<size_t>(kVersionTextOffset + slot)] = info.ProductVersion;
    }
    // FALSE moves the texts from the array to the controls, so it has to follow the loop.
    UpdateData(FALSE);
    return TRUE;
}
