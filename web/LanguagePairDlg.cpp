/*
 * Lets the learner move language pairs between an offered list and an own list, and keeps the
 * server in step with the moves. The two setters copy the client's lists before the dialog opens;
 * OnInitDialog then builds the controls over placeholders and fills the rows from those copies.
 * With several pairs, a move asks the server first and changes the rows only after status 200;
 * with a single pair, the rows change locally and OnOK writes the result to the source list. Rows
 * carry only display names, so items are found again by name, and mLearnerItems is rebuilt from
 * the right-hand rows after each move.
 */
#include "web/LanguagePairDlg.h"

#include "foundation/AppGlobals.h"
#include "foundation/FileHelpers.h"
#include "foundation/LanguageTable.h"
#include "foundation/UnicodeString.h"
#include "platform/controls/AnsiText.h"
#include "platform/controls/ControlMessages.h"
#include "platform/fs/Paths.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "ui/UnicodeListBox.h"
#include "ui/controls/PictBtn.h"
#include "web/ErrorWindow.h"
#include "web/ResourceText.h"
#include "web/WebClientWnd.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr UINT IDS_CANCEL = 35161;
constexpr UINT IDS_QUIT = 35331;
constexpr UINT IDS_EXPLANATION = 35644;
constexpr UINT IDS_SINGLE_PAIR_CAPTION = 35708;
constexpr UINT IDS_CHOOSE_ONE_PAIR = 35711;
constexpr UINT IDS_CHOOSE_PAIRS = 35712;
constexpr UINT IDS_QUIT_WITHOUT_PAIR = 35713;
constexpr UINT IDS_NO_SELECTION = 35714;
constexpr UINT IDS_YOUR_PAIRS = 35720;
constexpr UINT IDS_NO_HELP_FILES = 35721;
constexpr UINT IDS_NO_HELP_FILES_2 = 35722;
constexpr UINT IDS_NO_HELP_FILES_3 = 35723;
constexpr UINT IDS_OTHER_LANGUAGE = 35724;
constexpr UINT IDS_OTHER_LANGUAGE_2 = 35725;
constexpr UINT IDS_OTHER_LANGUAGE_3 = 35726;

// The comparison is strict, so edition 700 itself already works with several pairs.
constexpr int kSinglePairBelow = 700;
constexpr DWORD kListOwnStyle = 0x80;
constexpr int kButtonBackgroundIndex = 15;
constexpr COLORREF kButtonBackground = RGB(187, 187, 187);
constexpr std::size_t kButtonTextRoom = 63;
constexpr int kLabelFontHeight = 16;
constexpr int kLabelFontWeight = 700;

// Appends fresh copies and does not clear the target, so a caller that wants to replace a list
// must call DeleteAll first, as OnOK does.
void CopyItems(CodeNameList& from, CodeNameList& to)
{
    for (int i = 0; i < from.GetCount(); ++i) {
        const CodeNameItem* item = from.GetNth(i);
        to.Append(new CodeNameItem(item->GetCode(), item->GetName()));
    }
}

// The selected row's text, or false when nothing is selected.
bool SelectedName(UnicodeListBox& list, UnicodeString& name)
{
    const int32_t selected = list.GetCurSel();
    return selected >= 0 && list.GetText(selected, name) != LB_ERR;
}

// Compares whole names exactly and returns the first matching row, or -1 when there is none. A row
// whose text cannot be read is passed over.
int32_t FindRow(UnicodeListBox& list, const UnicodeString& name)
{
    UnicodeString row;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetText(i, row) != LB_ERR && row == name)
            return i;
    return -1;
}

// The display name as an 8-bit text of the windows' code page.
std::string ToWindowText(const UnicodeString& text)
{
    return platform::ToAnsi(std::u16string_view(text.GetData(), static_cast<std::size_t>(text.GetLength())));
}

}  // namespace

// The picture buttons also arrive here as IDC_ADD and IDC_REMOVE, because CreatePictureButtons
// gives them those commands. The cancel button has its own id, 3, and so does not run into the
// empty OnCancel.
BEGIN_MESSAGE_MAP(LanguagePairDlg, CDialog)
ON_COMMAND(IDC_ADD, OnAdd)
ON_LBN_DBLCLK(IDC_AVAILABLE_LIST, OnAdd)
ON_COMMAND(IDC_REMOVE, OnRemove)
ON_COMMAND(IDC_HELP_BUTTON, OnHelp)
ON_COMMAND(IDC_CANCEL_OR_QUIT, OnCancelOrQuit)
END_MESSAGE_MAP()

LanguagePairDlg::LanguagePairDlg(CWnd* parent, WebClientWnd& client, bool flag)
    : CDialog(kTemplate, parent), mClient(client), mFirstChoice(flag)
{
}

// Defined here and not in the header, because the unique_ptr members point to classes that are
// only forward declared there.
LanguagePairDlg::~LanguagePairDlg() = default;

// Call this before the dialog opens, since OnInitDialog fills the rows from the copy. A second
// call would append the same items again.
void LanguagePairDlg::SetAvailableClasses(CodeNameList& classes)
{
    mAvailableSource = &classes;
    CopyItems(classes, mAvailableItems);
}

// The source is kept by address and used again when the dialog ends: OnOK may rewrite it and
// PutServerBack reads the original classes from it. It must therefore outlive the dialog.
void LanguagePairDlg::SetLearnerClasses(CodeNameList& classes)
{
    mLearnerSource = &classes;
    CopyItems(classes, mLearnerItems);
}

// ---- Opening ----

BOOL LanguagePairDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Decided from the copied learner items, so SetLearnerClasses must have run by now. The answer
    // later selects the button's caption, whether cancelling restores anything, and the end code.
    mFirstChoice = mLearnerItems.GetCount() == 0;
    mSinglePair = false;
    CreateLists();
    CreateFonts();
    SetDlgItemText(IDC_EXPLANATION, web::LoadResourceText(IDS_EXPLANATION).c_str());
    mErrorLine = std::make_unique<ErrorWindow>();
    mErrorLine->Create(this, PlaceholderRect(IDC_ERROR_LINE));
    // Needs the list boxes from CreateLists, and has to come before any move, because the moves
    // work on rows.
    FillLists();
    if (GetEditionCode() < kSinglePairBelow) {
        mSinglePair = true;
        SetWindowText(web::LoadResourceText(IDS_SINGLE_PAIR_CAPTION).c_str());
    }
    SetDlgItemText(IDC_LEARNER_LABEL, web::LoadResourceText(IDS_YOUR_PAIRS).c_str());
    SetDlgItemText(IDC_INSTRUCTION,
                   web::LoadResourceText(mSinglePair ? IDS_CHOOSE_ONE_PAIR : IDS_CHOOSE_PAIRS).c_str());
    CreatePictureButtons();
    std::string button = web::LoadResourceText(mFirstChoice ? IDS_QUIT : IDS_CANCEL);
    button.resize(std::min(button.size(), kButtonTextRoom));
    SetDlgItemText(IDC_CANCEL_OR_QUIT, button.c_str());
    return TRUE;
}

// Measuring also hides the placeholder, so the real control can take its place. GetWindowRect
// gives screen coordinates, which a child window cannot use until they are converted. A missing
// control gives an empty rectangle at 0,0.
RECT LanguagePairDlg::PlaceholderRect(int id)
{
    RECT rect{0, 0, 0, 0};
    if (CWnd* placeholder = GetDlgItem(id)) {
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->ShowWindow(SW_HIDE);
    }
    return rect;
}

void LanguagePairDlg::CreateLists()
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | kListOwnStyle;
    mAvailableList = std::make_unique<UnicodeListBox>();
    mLearnerList = std::make_unique<UnicodeListBox>();
    // The lists swallow the keyboard: keys neither move their selection nor reach the dialog.
    for (UnicodeListBox* list : {mAvailableList.get(), mLearnerList.get()}) {
        list->SetKeysToOwner(false);
        list->SetForwardKeys(true);
    }
    // Each list takes the id of the placeholder it covers, which lets the double-click entry in
    // the message map refer to it.
    mAvailableList->Create(style, PlaceholderRect(IDC_AVAILABLE_LIST), this, IDC_AVAILABLE_LIST);
    mLearnerList->Create(style, PlaceholderRect(IDC_LEARNER_LIST), this, IDC_LEARNER_LIST);
}

// The fonts are members because a control does not take ownership of the font it is given: a local
// CFont would be destroyed while the labels still draw with it.
void LanguagePairDlg::CreateFonts()
{
    const LOGFONT font = MakeInterfaceLogFont(kLabelFontHeight, kLabelFontWeight);
    mLabelFont.CreateFontIndirect(&font);
    mInstructionFont.CreateFontIndirect(&font);
    for (int id : {IDC_AVAILABLE_LABEL, IDC_LEARNER_LABEL})
        if (CWnd* label = GetDlgItem(id))
            label->SetFont(&mLabelFont);
    if (CWnd* label = GetDlgItem(IDC_INSTRUCTION))
        label->SetFont(&mInstructionFont);
}

void LanguagePairDlg::CreatePictureButtons()
{
    // Index 15 serves when there is no palette; otherwise the palette entry nearest to the grey
    // 187,187,187 is used.
    int background = kButtonBackgroundIndex;
    if (CPalette* palette = GetButtonPalette())
        background = static_cast<int>(palette->GetNearestPaletteIndex(kButtonBackground));
    // `button` is a reference to the dialog's own member, so the loop below fills mAddPictBtn and
    // mRemovePictBtn directly.
    struct Picture {
        std::unique_ptr<CPictBtn>& button;
        int placeholder;
        int command;
        const char* names[6];
    };
    Picture pictures[] = {
        {mAddPictBtn,
         IDC_ADD_PICTURE,
         IDC_ADD,
         {"KestrelBitmaps\\AddLanguageRes.bmp", "KestrelBitmaps\\AddLanguageSel.bmp",
          "KestrelBitmaps\\AddLanguageDis.bmp", "KestrelBitmaps\\AddLanguageDis.bmp",
          "KestrelBitmaps\\AddLanguageRes.bmp", "KestrelBitmaps\\AddLanguageFoc.bmp"}},
        {mRemovePictBtn,
         IDC_REMOVE_PICTURE,
         IDC_REMOVE,
         {"KestrelBitmaps\\RemoveLanguageRes.bmp", "KestrelBitmaps\\RemoveLanguageSel.bmp",
          "KestrelBitmaps\\RemoveLanguageDis.bmp", "KestrelBitmaps\\RemoveLanguageDis.bmp",
          "KestrelBitmaps\\RemoveLanguageRes.bmp", "KestrelBitmaps\\RemoveLanguageRes.bmp"}},
    };
    for (Picture& picture : pictures) {
        picture.button = std::make_unique<CPictBtn>();
        picture.button->Create("", WS_VISIBLE, PlaceholderRect(picture.placeholder), this, this,
                               static_cast<UINT>(picture.placeholder));
        // The window id is that of the picture (1005 for add), while the click reports the command
        // (1003), which is the one the message map handles.
        picture.button->SetClickMessages(0, static_cast<UINT>(picture.command), 0);
        const auto& n = picture.names;
        picture.button->LoadBitmaps(n[0], n[1], n[2], n[3], n[4], n[5], kButtonBackgroundIndex, background);
    }
}

// First puts every named offer on the left, then moves the learner's pairs to the right. Pairs are
// matched by code without regard to case, but the row shown is the offered name, so that
// FindAvailableByName can find it later. Offered A, B, C with a learner's B ends as A, C on the
// left and B on the right.
void LanguagePairDlg::FillLists()
{
    for (int i = 0; i < mAvailableItems.GetCount(); ++i) {
        const CodeNameItem* item = mAvailableItems.GetNth(i);
        if (item->GetName().GetLength() > 0)
            mAvailableList->AddString(item->GetName());
    }
    // A learner's class shows on the right only when the server offers it.
    for (int i = 0; i < mLearnerItems.GetCount(); ++i) {
        const CodeNameItem* learner = mLearnerItems.GetNth(i);
        if (learner->GetName().GetLength() == 0)
            continue;
        for (int j = 0; j < mAvailableItems.GetCount(); ++j) {
            const CodeNameItem* offered = mAvailableItems.GetNth(j);
            if (offered->GetName().GetLength() == 0 ||
                !platform::EqualNamesNoCase(offered->GetCode(), learner->GetCode()))
                continue;
            const int32_t row = FindRow(*mAvailableList, offered->GetName());
            // The row can be gone already when an earlier learner item had the same code.
            if (row >= 0)
                mAvailableList->DeleteString(row);
            mLearnerList->AddString(offered->GetName());
            break;
        }
    }
    RepaintLists();
}

void LanguagePairDlg::RepaintLists()
{
    mAvailableList->Invalidate();
    mLearnerList->Invalidate();
}

// Returns the first item with exactly this name, or null. The pointer belongs to mAvailableItems,
// which keeps every offered item even while its row stands on the right.
CodeNameItem* LanguagePairDlg::FindAvailableByName(const UnicodeString& name)
{
    for (int i = 0; i < mAvailableItems.GetCount(); ++i)
        if (mAvailableItems.GetNth(i)->GetName() == name)
            return mAvailableItems.GetNth(i);
    return nullptr;
}

// The pointer stays valid only until RebuildLearnerItems empties the list, so use it before a
// move, as OnRemove does.
CodeNameItem* LanguagePairDlg::FindLearnerByName(const UnicodeString& name)
{
    for (int i = 0; i < mLearnerItems.GetCount(); ++i)
        if (mLearnerItems.GetNth(i)->GetName() == name)
            return mLearnerItems.GetNth(i);
    return nullptr;
}

// ---- Moves ----

void LanguagePairDlg::OnAdd()
{
    // A single pair needs neither consent nor a request, because OnOK settles it.
    if (mSinglePair) {
        MoveToLearner();
        return;
    }
    UnicodeString name;
    if (!SelectedName(*mAvailableList, name)) {
        mErrorLine->SetText(IDS_NO_SELECTION);
        return;
    }
    const CodeNameItem* item = FindAvailableByName(name);
    if (!item || !ConfirmAdd(*item))
        return;
    const int status = mClient.AddUserClass(item->GetCode());
    // The row moves only after the server has accepted the class; with any other status both lists
    // keep their rows.
    if (status == 200) {
        MoveToLearner();
        return;
    }
    if (status == 452) {
        AfxMessageBox(web::PairRefusedMessage().c_str(), MB_OK);
    }
}

// Asks up to two separate questions, and Cancel on either one stops the add before anything is
// sent. An invalid native language gives an empty code, which differs from any interface code that
// is not empty and so leads to the first question.
bool LanguagePairDlg::ConfirmAdd(const CodeNameItem& item)
{
    const LanguageTable& table = GetLanguageTable();
    const int native = table.GetPairNativeLanguage(item.GetCode());
    const std::string nativeCode = LanguageTable::IsValidId(native) ? table.GetCode(native) : std::string();
    if (!platform::EqualNamesNoCase(nativeCode, mClient.GetInterfaceCode())) {
        const std::string text =
            web::JoinResourceTexts({IDS_OTHER_LANGUAGE, IDS_OTHER_LANGUAGE_2, IDS_OTHER_LANGUAGE_3});
        if (AfxMessageBox(text.c_str(), MB_OKCANCEL) == IDCANCEL)
            return false;
    }
    const int target = table.GetPairTargetLanguage(item.GetCode());
    const std::string folder = GetAppDirectory();
    // A year of 0 is taken as no such file, and one of the two help files is enough. The id is
    // checked first so that an invalid target never reaches the path functions.
    const bool noHelp =
        !LanguageTable::IsValidId(target) || (GetFileModifiedYear(table.GetGproHelpPath(target, folder)) == 0 &&
                                              GetFileModifiedYear(table.GetGrammarHelpPath(target, folder)) == 0);
    if (noHelp) {
        const std::string format = web::LoadResourceText(IDS_NO_HELP_FILES);
        const std::string name = ToWindowText(item.GetName());
        std::string text(format.size() + name.size() + 1, '\0');
        const int written = std::snprintf(text.data(), text.size(), format.c_str(), name.c_str());
        // snprintf returns the length it wanted, not the length it wrote. With a buffer of 16 and
        // a result of 20 the text is cut to 15, which leaves out the terminator; an error
        // (negative) gives an empty text.
        text.resize(written > 0 ? std::min(static_cast<std::size_t>(written), text.size() - 1) : 0);
        text += web::JoinResourceTexts({IDS_NO_HELP_FILES_2, IDS_NO_HELP_FILES_3});
        if (AfxMessageBox(text.c_str(), MB_OKCANCEL) == IDCANCEL)
            return false;
    }
    return true;
}

void LanguagePairDlg::OnRemove()
{
    if (mSinglePair) {
        MoveToAvailable();
        return;
    }
    UnicodeString name;
    if (!SelectedName(*mLearnerList, name)) {
        mErrorLine->SetText(IDS_NO_SELECTION);
        return;
    }
    const CodeNameItem* item = FindLearnerByName(name);
    // The server must confirm the removal before the row moves. An unknown name or any status but
    // 200 gives a beep and changes nothing.
    if (item && mClient.RemoveUserClass(item->GetCode()) == 200)
        MoveToAvailable();
    else
        MessageBeep(MB_OK);
}

void LanguagePairDlg::MoveToLearner()
{
    UnicodeString name;
    if (!SelectedName(*mAvailableList, name)) {
        mErrorLine->SetText(IDS_NO_SELECTION);
        return;
    }
    // The name was read before this point because deleting the row also loses its text and the
    // selection.
    mAvailableList->DeleteString(mAvailableList->GetCurSel());
    // A single pair: the one chosen before goes back first.
    if (mSinglePair && mLearnerList->GetCount() > 0) {
        // MoveToAvailable works on the selected row, so the old pair has to be selected first.
        // With A, C left and D right, choosing C gives A, D on the left and C on the right.
        mLearnerList->SetCurSel(0);
        MoveToAvailable();
    }
    mLearnerList->AddString(name);
    RebuildLearnerItems();
    mAvailableList->SetCurSel(-1);
    // A warning of an earlier attempt no longer holds.
    mErrorLine->SetText(std::string());
}

// Only moves the row and refreshes the items; telling the server is the caller's task.
// MoveToLearner also uses it to return the earlier single pair.
void LanguagePairDlg::MoveToAvailable()
{
    UnicodeString name;
    if (!SelectedName(*mLearnerList, name)) {
        mErrorLine->SetText(IDS_NO_SELECTION);
        return;
    }
    mLearnerList->DeleteString(mLearnerList->GetCurSel());
    mAvailableList->AddString(name);
    RebuildLearnerItems();
    mLearnerList->SetCurSel(-1);
    mErrorLine->SetText(std::string());
}

// Makes mLearnerItems match the right-hand rows, in row order. The codes come from
// mAvailableItems, which is never reduced by a move, so a pair just moved across is still found
// there. A row without an offered item is left out.
void LanguagePairDlg::RebuildLearnerItems()
{
    mLearnerItems.DeleteAll();
    UnicodeString row;
    for (int32_t i = 0; i < mLearnerList->GetCount(); ++i) {
        if (mLearnerList->GetText(i, row) == LB_ERR)
            continue;
        if (const CodeNameItem* item = FindAvailableByName(row))
            mLearnerItems.Append(new CodeNameItem(item->GetCode(), item->GetName()));
    }
    RepaintLists();
}

// ---- Ending ----

void LanguagePairDlg::OnOK()
{
    if (mLearnerList->GetCount() > 0) {
        if (mSinglePair && mLearnerSource) {
            // Nothing went to the server: the chosen pair itself becomes the learner's class.
            mLearnerSource->DeleteAll();
            CopyItems(mLearnerItems, *mLearnerSource);
        } else {
            // Here the moves were sent to the server one by one, so the client's own list is
            // brought up to date by a new request instead of by copying.
            mClient.GetUserClasses();
        }
        EndDialog(1);
        return;
    }
    mErrorLine->SetText(IDS_NO_SELECTION);
    // Choosing Cancel leaves the dialog open with the warning still showing, so a pair can still
    // be picked.
    if (AfxMessageBox(web::LoadResourceText(IDS_QUIT_WITHOUT_PAIR).c_str(), MB_OKCANCEL) == IDOK)
        EndDialog(3);
}

// Undoes the moves by clearing and refilling: starting with A and having added B, it removes A and
// B, then adds A. This relies on mLearnerSource still holding the original classes; the dialog
// itself changes that list only in OnOK for a single pair. A failed request beeps and the loop
// goes on with the next class.
void LanguagePairDlg::PutServerBack(bool restoreOriginal)
{
    for (int i = 0; i < mLearnerItems.GetCount(); ++i)
        if (mClient.RemoveUserClass(mLearnerItems.GetNth(i)->GetCode()) != 200)
            MessageBeep(MB_OK);
    if (!restoreOriginal || !mLearnerSource)
        return;
    for (int i = 0; i < mLearnerSource->GetCount(); ++i)
        if (mClient.AddUserClass(mLearnerSource->GetNth(i)->GetCode()) != 200)
            MessageBeep(MB_OK);
}

void LanguagePairDlg::OnCancelOrQuit()
{
    // A single pair's moves never reached the server, so there is nothing to put back.
    if (!mSinglePair)
        PutServerBack(!mFirstChoice);
    // Without a first pair there is nothing to return to, so the caller gets the quit code.
    EndDialog(mFirstChoice ? 3 : 2);
}

void LanguagePairDlg::OnHelp() { mClient.OpenHelp(kHelpTopic); }
