// The introduction a screen shows the first time the learner comes to it (template 115 of the
// language module): a world map with "You Are Here." at the top, the screen's explanation in a
// scrolling panel, a blue underlined link line and a help button that ask the screen for its help
// (command 57670), an OK button and the check box "Don't show this introduction automatically
// again.". OK asks the screen to start its video timer (command 4167); Escape and the close box
// end it with IDCANCEL and send nothing. The popup stores nothing itself: the screen keeps the
// show-again flag (IntroPopupTexts.h, CKestrelView::RunIntroPopup).
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"

#include <functional>
#include <memory>
#include <string>

class CPalette;
class CPictBtn;
class Image;
class LinkLabel;
class ScrollingTextPanel;

class IntroPopupDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 115;
    static constexpr int kDontShowBox = 1267;
    static constexpr int kLinkControl = 1002;
    static constexpr int kTextPanel = 4001;
    static constexpr int kClientWidth = 500;
    static constexpr int kClientHeight = 300;

    // Runs on every popup once it is shown, in place of the learner (the screenshot tool); an
    // empty function turns it off.
    using AnswerHook = std::function<void(IntroPopupDlg&)>;
    static void SetAnswerHook(AnswerHook hook);

    IntroPopupDlg(CWnd* screen, const std::string& programFolder);
    ~IntroPopupDlg() override;

    // IDOK after OK, IDCANCEL after Escape or the close box.
    INT_PTR DoModalWithTexts(const std::string& body, const std::string& link);
    // Every bitmap button draws with the palette.
    void UsePalette(CPalette* palette);
    // The check box as the popup ended with OK; 0 at construction.
    int GetDontShowState() const { return mDontShow; }

    LinkLabel* GetLinkLabel() const { return mLinkLabel.get(); }
    ScrollingTextPanel* GetTextPanel() const { return mTextPanel.get(); }
    CPictBtn* GetHelpButton() const { return mHelpButton.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnPaint();
    afx_msg void OnHelpLink();
    afx_msg LRESULT OnRunAnswerHook(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SizeClient();
    void MakeFonts();
    void MakeLinkLabel();
    void MakeTextPanel();
    void PlaceButtons();
    void MakeHelpButton();
    RECT ChildRect(int id) const;

    CWnd* mScreen = nullptr;
    std::string mProgramFolder;
    std::string mBody;
    std::string mLink;
    int mDontShow = 0;
    std::unique_ptr<Image> mWorldMap;
    CFont mLargeFont;
    CFont mSmallFont;
    CFont mLinkFont;
    std::unique_ptr<LinkLabel> mLinkLabel;
    std::unique_ptr<ScrollingTextPanel> mTextPanel;
    std::unique_ptr<CPictBtn> mHelpButton;
    RECT mCheckRect{0, 0, 0, 0};
    RECT mOkRect{0, 0, 0, 0};
    RECT mHelpRect{0, 0, 0, 0};
};
