// The language-pair dialog (template 103): on the left every language pair (user class) that the
// server offers, on the right the learner's own, moved between the two with the add and remove
// picture buttons (and a double click on the left). In editions 700 and 950 each move is sent to
// the server at once; below 700 the learner has a single pair and moves stay in the dialog until
// OK gives the chosen pair to the web client's list of the learner's classes.
//
// End codes: 1 OK (the learner has a pair), 2 Cancel (the server's classes put back as they were)
// and 3 quit the program (button 3 while the first pair is chosen, or OK with no pair confirmed).
// Escape and the close box do nothing. The lists show the display names; the dialog keeps its own
// copies of the items, the source lists belong to the web client.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"
#include "web/CodeNameItem.h"

#include <memory>
#include <string>

class CPictBtn;
class ErrorWindow;
class UnicodeListBox;
class UnicodeString;
class WebClientWnd;

class LanguagePairDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 103;
    static constexpr int IDC_LEARNER_LIST = 1000;
    static constexpr int IDC_AVAILABLE_LIST = 1001;
    static constexpr int IDC_INSTRUCTION = 1002;
    static constexpr int IDC_ADD = 1003;
    static constexpr int IDC_REMOVE = 1004;
    static constexpr int IDC_ADD_PICTURE = 1005;
    static constexpr int IDC_REMOVE_PICTURE = 1006;
    static constexpr int IDC_AVAILABLE_LABEL = 1007;
    static constexpr int IDC_LEARNER_LABEL = 1008;
    static constexpr int IDC_ERROR_LINE = 1009;
    static constexpr int IDC_HELP_BUTTON = 1010;
    static constexpr int IDC_CANCEL_OR_QUIT = 3;
    static constexpr int IDC_EXPLANATION = 10043;
    static constexpr int kHelpTopic = 620;

    // `flag` is replaced on opening by whether the learner has no pair yet.
    LanguagePairDlg(CWnd* parent, WebClientWnd& client, bool flag = false);
    ~LanguagePairDlg() override;

    // Keep the web client's lists as sources and copy their items into the dialog.
    void SetAvailableClasses(CodeNameList& classes);
    void SetLearnerClasses(CodeNameList& classes);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape and the close box leave the dialog open.
    void OnCancel() override {}

    // For tests and the frame: the dialog's state.
    UnicodeListBox* GetAvailableList() const { return mAvailableList.get(); }
    UnicodeListBox* GetLearnerList() const { return mLearnerList.get(); }
    ErrorWindow* GetErrorLine() const { return mErrorLine.get(); }
    CPictBtn* GetAddButton() const { return mAddPictBtn.get(); }
    const CodeNameList& GetLearnerItems() const { return mLearnerItems; }
    bool IsFirstChoice() const { return mFirstChoice; }
    bool IsSinglePair() const { return mSinglePair; }

protected:
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnHelp();
    afx_msg void OnCancelOrQuit();
    DECLARE_MESSAGE_MAP()

private:
    void CreateLists();
    void CreateFonts();
    void CreatePictureButtons();
    void FillLists();
    void MoveToLearner();
    void MoveToAvailable();
    void RebuildLearnerItems();
    void RepaintLists();
    // The rectangle of a hidden placeholder control, in the dialog's client coordinates.
    RECT PlaceholderRect(int id);
    // Asks the learner's consent for a pair taught in another language or without help files.
    bool ConfirmAdd(const CodeNameItem& item);
    // Removes every learner's class on the server (and, for Cancel, adds the original ones back).
    void PutServerBack(bool restoreOriginal);
    CodeNameItem* FindAvailableByName(const UnicodeString& name);
    CodeNameItem* FindLearnerByName(const UnicodeString& name);

    CFont mLabelFont;
    CFont mInstructionFont;
    CodeNameList* mAvailableSource = nullptr;
    CodeNameList* mLearnerSource = nullptr;
    CodeNameList mAvailableItems;
    CodeNameList mLearnerItems;
    WebClientWnd& mClient;
    bool mFirstChoice = false;
    std::unique_ptr<UnicodeListBox> mLearnerList;
    std::unique_ptr<UnicodeListBox> mAvailableList;
    std::unique_ptr<CPictBtn> mAddPictBtn;
    std::unique_ptr<CPictBtn> mRemovePictBtn;
    std::unique_ptr<ErrorWindow> mErrorLine;
    bool mSinglePair = false;
};
