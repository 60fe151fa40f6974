// The About box (template 602): the product with its version and the program's build stamp (the
// version block's "PrivateBuild"), the copyright line and the build month ("SpecialBuild", such
// as "Jan 2002", shown with the month's name of the interface language). A double-click with
// Ctrl and Shift held opens the module information (template 650): the product names and
// versions of the first four version slots (the program, the language module, activity modules).
#pragma once

#include "platform/dialog/Dialog.h"

#include <array>
#include <string>

class AboutDlg : public CDialog {
public:
    AboutDlg();

    // The text of the build-month control for a SpecialBuild value: the month's name and the
    // year, or the whole value when its first word names no month.
    static std::string BuildMonthText(const std::string& specialBuild);
    // The string id of the month that `word` begins with; 0 for none.
    static UINT MonthStringId(const std::string& word);
    // The product line: name, version, suffix, a line break and the build stamp.
    static std::string ProductLine(const std::string& buildStamp);
    // A value of the program's own version block; empty when it has none.
    static std::string ProgramVersionValue(const char* key);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class BuildInfoDlg : public CDialog {
public:
    static constexpr int kTextCount = 24;

    BuildInfoDlg();

    const std::string& GetText(int n) const { return mTexts.at(static_cast<size_t>(n)); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    std::array<std::string, kTextCount> mTexts;
};
