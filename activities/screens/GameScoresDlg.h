// The score report of the activities screen (dialog template 639): the player's own results or
// those of all players for the current activity and title, as a bar chart or a table, with a hint
// popup over the bars, the details of a clicked result, printing of either page, and the
// show-scores check box.
//
// The caller sets the show-scores flag, runs the dialog with the two score lists and reads the
// flag and the closing command afterwards. The lists and the title's name stay the caller's and
// must live until Run returns. However the dialog closes, its three fonts are given back and the
// closing command is IDCANCEL unless 1150 or 1205 closed it. UI thread only.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"
#include "platform/windef.h"

#include <memory>
#include <string>

class BarChartWnd;
class CHintWnd;
class CPictBtn;
class CStatusBar;
class GameScore;
class GameScoreList;
class PrintDetails;

namespace score_report {

// The hint popup for a text of `text` size at the cursor: 8 wider and 2 higher than the text,
// centred on the cursor with its bottom 5 pixels above it, and moved back inside `dialog` (the
// dialog window's rectangle, same coordinates as the cursor) wherever it would reach past it.
RECT PlaceHint(SIZE text, POINT cursor, const RECT& dialog);

}  // namespace score_report

class GameScoresDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 639;
    // Buttons and menu items of the template.
    static constexpr UINT kPlayerView = 1389;
    static constexpr UINT kAllPlayersView = 1390;
    static constexpr UINT kLabelsOn = 1393;
    static constexpr UINT kLabelsOff = 1394;
    static constexpr UINT kChartPage = 1395;
    static constexpr UINT kTablePage = 1396;
    static constexpr UINT kPrintChart = 1417;
    static constexpr UINT kPrintTable = 35035;
    static constexpr UINT kClose = 1150;
    static constexpr UINT kCloseOther = 1205;
    static constexpr UINT kShowScoresCommand = 10071;
    static constexpr UINT kShowScoresBox = 10073;
    // Children the dialog makes.
    static constexpr UINT kChartId = 1000;
    static constexpr UINT kTableId = 1001;
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kHelpContext = 440;

    enum Page { kChart = 1, kTable = 2 };
    enum View { kAllPlayers = 1, kPlayer = 2 };

    explicit GameScoresDlg(CWnd* parent);
    ~GameScoresDlg() override;

    // Runs the report modally on the two lists (all players' results best first, the player's
    // newest first); the modal result.
    INT_PTR Run(const std::string& activityName, const std::string& titleName, const std::string& playerName,
                GameScoreList& titleScores, GameScoreList& playerScores);

    void SetShowScores(bool show) { mShowScores = show; }
    bool GetShowScores() const { return mShowScores; }
    // The command that closed the dialog: 1150, 1205 or IDCANCEL.
    UINT GetResultCode() const { return mResultCode; }

    // What a test or the screenshot tool reads while the dialog runs.
    int GetPage() const { return mPage; }
    int GetView() const { return mView; }
    GameScoreList* GetShownList() const { return mShownList; }
    GameScore* GetSelected() const { return mSelected; }
    const std::string& GetCaptionLine1() const { return mCaption1; }
    const std::string& GetCaptionLine2() const { return mCaption2; }
    BarChartWnd* Chart() const { return mChart.get(); }
    PrintDetails* Table() const { return mTable.get(); }
    CStatusBar* StatusBar() const { return mStatusBar.get(); }
    CHintWnd* Hint() const { return mHint.get(); }
    const RECT& GetLabelRect() const { return mLabelRect; }
    // Whether the dialog still holds fonts of the font manager.
    bool HoldsFonts() const;

    // The line of a result that the status bar and the hint show (the element at `index` of the
    // shown list becomes the selected result); empty for a negative index or no such result.
    std::string BarText(int index);
    // The text of the details box for a result.
    std::string DetailsText(const GameScore& score) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPlayerView();
    afx_msg void OnAllPlayersView();
    afx_msg void OnLabelsOn();
    afx_msg void OnLabelsOff();
    afx_msg void OnChartPage();
    afx_msg void OnTablePage();
    afx_msg void OnPrintChart();
    afx_msg void OnPrintTable();
    afx_msg void OnCloseCommand(UINT id);
    afx_msg void OnHelpButton();
    afx_msg void OnShowScoresBox();
    afx_msg LRESULT OnBarClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBarHovered(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBarHint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHideHint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void TakeCheckBox();
    void CreateStatusBar();
    void CreateHelpButton();
    void CreateHintAndFonts();
    void CreatePanes();
    // Grows the dialog by the status bar's height and lays the bar out along the bottom.
    void MakeRoomForStatusBar();
    // Gives the three fonts back to the font manager (once).
    void ReleaseFonts();
    void CheckPair(UINT on, UINT off);
    void CaptionsToChart();
    void CaptionsToTable();
    void HideHint();
    // The element at `index` of the shown list; null when there is none.
    GameScore* ShownAt(int index) const;
    // Paints the check box's label beside it, both centred in the client area.
    void PaintCheckBox(CDC& dc, const RECT& client);

    bool mShowScores = false;
    UINT mResultCode = IDCANCEL;
    int mPage = kChart;
    int mView = kPlayer;

    std::string mActivityName;
    std::string mTitleName;
    std::string mPlayerName;
    GameScoreList* mTitleScores = nullptr;
    GameScoreList* mPlayerScores = nullptr;
    GameScoreList* mShownList = nullptr;
    GameScore* mSelected = nullptr;
    std::string mCaption1;
    std::string mCaption2;

    // The show-scores check box (a control of the template) and its label, painted beside it.
    CWnd* mCheckBox = nullptr;
    RECT mCheckRect{0, 0, 0, 0};
    std::string mCheckLabel;
    RECT mLabelRect{0, 0, 0, 0};
    CFont* mCheckFont = nullptr;  // the control's; not owned

    std::unique_ptr<BarChartWnd> mChart;
    std::unique_ptr<PrintDetails> mTable;
    std::unique_ptr<CStatusBar> mStatusBar;
    std::unique_ptr<CPictBtn> mHelpButton;
    std::unique_ptr<CHintWnd> mHint;
    CFont mHintFont;
    CFont mCaptionFont;    // "TitleGameFont"
    CFont mChartHintFont;  // "MainBigButtonFont"
    RECT mPaneRect{0, 0, 0, 0};
};
