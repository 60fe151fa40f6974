// The read-only dialogs that show texts of the open title, drawn with the program's own Unicode
// text display because the course languages need it:
// - TitleIntroductionDlg (template 620): the heading (header string 0, upper-cased), the name
//   (string 1) and the introduction (string 8) in a scrolling display;
// - TitleInfoDlg (template 619): the names (strings 1 and 2, the second only when it differs),
//   the heading, three information texts (3, 4, 5), the description (9) and a version line;
// - TextDlg (template 630): one text under a caption (the text of a video segment).
// Template controls mark the places and are hidden; the dialogs paint the short texts there.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/dialog/Dialog.h"

#include <memory>
#include <string>

class QVDoc;
class UnicodeStatic;

class TitleIntroductionDlg : public CDialog {
public:
    TitleIntroductionDlg(QVDoc* doc, CWnd* parent);
    ~TitleIntroductionDlg() override;

    const UnicodeString& GetHeading() const { return mHeading; }
    const UnicodeString& GetName() const { return mName; }
    UnicodeStatic* GetDisplay() const { return mDisplay.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    UnicodeString mHeading;
    UnicodeString mIntroduction;
    UnicodeString mName;
    std::unique_ptr<UnicodeStatic> mDisplay;
};

class TitleInfoDlg : public CDialog {
public:
    TitleInfoDlg(QVDoc* doc, CWnd* parent);
    ~TitleInfoDlg() override;

    const std::string& GetVersionText() const { return mVersionText; }
    // Whether the second name is drawn (it differs from the first after trimming).
    bool ShowsSecondName() const;
    UnicodeStatic* GetDisplay() const { return mDisplay.get(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    UnicodeString Header(int n) const;

    QVDoc* mDoc;
    std::string mVersionText;
    std::unique_ptr<UnicodeStatic> mDisplay;
};

class TextDlg : public CDialog {
public:
    TextDlg(CWnd* parent, std::string caption, const UnicodeString& text);
    ~TextDlg() override;

    UnicodeStatic* GetDisplay() const { return mDisplay.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::string mCaption;
    UnicodeString mText;
    std::unique_ptr<UnicodeStatic> mDisplay;
};

// Header string `n` of the title document; empty when the title has none or it cannot be read.
UnicodeString TitleHeaderString(QVDoc* doc, int n);
