// The test dialog with every control kind (template IDD_EVERY_CONTROL of data/Dialogs.rc): its
// members go through data exchange and validation, and its map records the notifications it saw.
// It defines the dialog's message map: include it in one source file of a test executable.
#pragma once

#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListBox.h"
#include "platform/dialog/DataExchange.h"
#include "platform/dialog/Dialog.h"
#include "tests/platform/data/DialogIds.h"

#include <string>
#include <vector>

namespace testsupport {

// Moves values between its public members and the controls, and logs the notifications it receives
// as fixed phrases. A test can set the members before the dialog opens. OnInitDialog fills the
// lists first, DoDataExchange pairs each member with one control, and the handlers bound by the
// message map append to seen in the order they are called.
class EveryControlDialog : public CDialog {
public:
    explicit EveryControlDialog(CWnd* parent = nullptr) : CDialog(IDD_EVERY_CONTROL, parent) {}

    // The defaults pass the validators below: three characters of 20, count 5 within 1 to 100,
    // ratio 1.5 within 0.0 to 2.0.
    std::string name = "Ann";
    std::string notes;
    int count = 5;
    double ratio = 1.5;
    int hints = 1;
    // Zero-based position in the radio group that starts at IDC_SPEED_SLOW, so 1 is the second
    // button.
    int speed = 1;
    int level = 0;
    std::string voice = "Male";
    std::string language;
    std::vector<std::string> seen;

    BOOL OnInitDialog() override
    {
        // The casts are unchecked, so the template must hold a control of the matching kind under
        // each id.
        auto* levels = static_cast<CComboBox*>(GetDlgItem(IDC_LEVEL));
        for (const char* text : {"Beginner", "Intermediate", "Advanced"})
            levels->AddString(text);
        auto* voices = static_cast<CComboBox*>(GetDlgItem(IDC_VOICE));
        for (const char* text : {"Female", "Male"})
            voices->AddString(text);
        auto* languages = static_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE));
        for (const char* text : {"French", "German", "Spanish"})
            languages->AddString(text);
        auto* words = static_cast<CListBox*>(GetDlgItem(IDC_WORDS));
        for (const char* text : {"house\tdas Haus", "tree\tder Baum", "cat\tdie Katze"})
            words->AddString(text);
        const int stops[] = {5, 10};
        words->SetTabStops(2, stops);
        // Comes last because the base class runs the first exchange, and selecting an entry by
        // index or text needs the strings already in the list.
        return CDialog::OnInitDialog();
    }

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_NAME, name);
        // As in MFC, each validator directly follows the exchange of its own control, because a
        // failure is reported against the control last exchanged.
        DDV_MaxChars(dx, name, 20);
        DDX_Text(dx, IDC_NOTES, notes);
        DDX_Text(dx, IDC_COUNT, count);
        DDV_MinMaxInt(dx, count, 1, 100);
        DDX_Text(dx, IDC_RATIO, ratio);
        DDV_MinMaxDouble(dx, ratio, 0.0, 2.0);
        DDX_Check(dx, IDC_SHOW_HINTS, hints);
        DDX_Radio(dx, IDC_SPEED_SLOW, speed);
        DDX_CBIndex(dx, IDC_LEVEL, level);
        DDX_CBString(dx, IDC_VOICE, voice);
        DDX_Text(dx, IDC_LANGUAGE, language);
    }

protected:
    void OnNameChange() { seen.push_back("name changed"); }
    void OnWordsChange() { seen.push_back("words selection"); }
    void OnWordsDoubleClick() { seen.push_back("words double click"); }
    void OnLevelChange() { seen.push_back("level selection"); }
    void OnLevelChosen() { seen.push_back("level chosen"); }
    void OnVoiceEdited() { seen.push_back("voice edited"); }
    void OnApply() { seen.push_back("apply"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EveryControlDialog, CDialog)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
ON_LBN_SELCHANGE(IDC_WORDS, OnWordsChange)
ON_LBN_DBLCLK(IDC_WORDS, OnWordsDoubleClick)
ON_CBN_SELCHANGE(IDC_LEVEL, OnLevelChange)
ON_CBN_SELENDOK(IDC_LEVEL, OnLevelChosen)
ON_CBN_EDITCHANGE(IDC_VOICE, OnVoiceEdited)
ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

}  // namespace testsupport
