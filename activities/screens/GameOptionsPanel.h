// The option panel of the activities chooser: the chosen module activity's name and description,
// the text range the learner picks (entire title, up to the current segment, a from-to range of
// segments, the check-words, a part of speech), the level, and the Start and High Scores buttons.
// Start posts the chooser's Start command (GameView::kStartCommand) to the owner screen; the
// standard-options check tells the owner with message 6597 (wParam: custom options). An invalid
// from-to range only beeps here; the start corrects it.
//
// The part-of-speech box holds one line per word category of at least 40 words:
// "<name> (<count>)" padded with blanks, with the category's string id (12000 + code) from column
// 94 ending the line. The name part is cut so that a blank always stands before the id, so that reading the line
// back always finds the id.
//
// Draws through the layer's DC only. UI thread only.
#pragma once

#include "QVData/QVDoc.h"
#include "activities/ActivityModule.h"
#include "platform/font/CFont.h"
#include "ui/CQVWnd.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ActivityExchangeRecord;
class CComboBox;
class CFromToBox;
class CPictBtn;
class GameButton;

class GameOptionsPanel : public CQVWnd {
public:
    // Commands and control ids.
    static constexpr UINT kEntireTitleBtn = 9600;
    static constexpr UINT kUpToCurrentBtn = 9601;
    static constexpr UINT kFromToBtn = 9602;
    static constexpr UINT kCheckwordsBtn = 9603;
    static constexpr UINT kPartsOfSpeechBtn = 9604;
    static constexpr UINT kFromToFieldLeft = 9605;
    static constexpr UINT kFirstLevelCommand = 6542;
    static constexpr UINT kStandardOptionsCommand = 6547;
    static constexpr UINT kStartCommand = 4001;
    static constexpr UINT kHighScoresCommand = 4002;
    static constexpr UINT kPartOfSpeechBox = 2000;
    static constexpr UINT kFromBox = 2001;
    static constexpr UINT kToBox = 2002;
    // To the owner screen.
    static constexpr UINT WM_CUSTOM_OPTIONS = 6597;

    static constexpr int kRangeButtons = 5;
    static constexpr int kLevelButtons = 6;
    static constexpr int kReadLevels = 5;  // the sixth level's command is the standard-options check's
    static constexpr int kMinimumCategoryWords = 40;
    static constexpr size_t kLineWidth = 100;
    static constexpr size_t kIdColumn = 94;
    static constexpr size_t kMaxCategoryName = 99;
    static constexpr int kFirstCategoryString = 12000;
    static constexpr COLORREF kPanelColor = 0xEEEEEE;
    static constexpr COLORREF kButtonOutline = 0xCCCCCC;

    // ---- Part-of-speech lines ----
    // The box's line for a category: "<name> (<count>)" (name at most 99 characters, the whole
    // cut to 93), padded with blanks, with `stringId` written from column 94 (at most 5 digits).
    static std::string FormatPartOfSpeechLine(const std::string& name, int count, int stringId);
    // The number after the line's last blank (1 when it has none), and in `name` the text before
    // that blank without trailing blanks.
    static int ParsePartOfSpeechLine(const std::string& line, std::string& name);
    // The lines of the categories with at least 40 words, in code order; `categoryName` gives the
    // text of a string id.
    static std::vector<std::string> PartOfSpeechLines(const CategoryCountMap& counts,
                                                      const std::function<std::string(int)>& categoryName);

    // The record (check-word list and its name), the title document (segments, current segment,
    // word categories; may be null) and the screen's three fonts. Custom options 1, range mode 0.
    GameOptionsPanel(ActivityExchangeRecord* record, QVDoc* document, const std::array<CFont*, 3>& fonts);
    ~GameOptionsPanel() override;

    // The panel window ("ConversationIntro") as a child of `parent`.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id = 0);
    // Creates the controls; on failure shows "Listen and Speak cannot continue" and throws the
    // failure on. Ends with the entire title selected.
    void CreateControls(int flag, CFont* font);
    // Shows an activity: with `levels` null only the name and description (the chooser's first
    // text). Otherwise the level buttons take the level names and the default level, the allowed
    // ranges are checked against the title (no part of speech without a category of 40 words, no
    // check-words with an empty check-word list), the from field becomes 1 and the to field the
    // number of segments, and the entire title is selected.
    void SetActivity(const std::string& name, const std::string& description, int rangeFlags,
                     const ActivityLevelBlock* levels, bool hasScores);

    int GetRangeMode() const { return mRangeMode; }
    int GetRangeFlags() const { return mRangeFlags; }
    // The two fields' numbers (at most 9 characters each are read).
    void GetFromTo(int& from, int& to) const;
    // Valid: from at least 1, to at most the number of segments and not below from; one beep for
    // each condition that fails.
    bool CheckFromTo(int from, int to) const;
    int GetLevel() const;
    bool UsesStandardOptions() const;
    // The chosen part-of-speech line's string id, and its name in `name`; 0 and "" without one.
    int GetPartOfSpeechList(std::string& name) const;
    void SetHasScores(bool hasScores);
    void SetWebValue(int value) { mWebValue = value; }
    void SetCustomOptions(int custom);
    int GetSegmentCount() const;

    // For the screen's tests and layout.
    CPictBtn* RangeButton(int index) const { return mRangeButtons.at(static_cast<size_t>(index)).get(); }
    GameButton* StartButton() const { return mStartButton.get(); }
    GameButton* HighScoresButton() const { return mHighScoresButton.get(); }
    CFromToBox* FromBox() const { return mFromBox.get(); }
    CFromToBox* ToBox() const { return mToBox.get(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnLButtonUp(UINT flags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    void OnRangeButton(int index);
    void OnLevelButton(int index);
    void OnStandardOptions();
    void OnFieldLeft();
    void OnStart();
    void OnHighScores();

    void SelectRange(int index);
    void FillPartOfSpeechBox();
    bool CheckWordListEmpty() const;
    std::string CheckWordListName() const;
    int CurrentSegment() const;
    void Layout();
    void Paint(CDC& dc);
    void PaintRangeLines(CDC& dc);
    void PaintLevelNames(CDC& dc);

    ActivityExchangeRecord* mRecord;
    QVDoc* mDocument;
    std::array<CFont*, 3> mFonts;
    CFont mOwnFont;
    std::string mName;
    std::string mDescription;
    int mRangeFlags = 0;
    const ActivityLevelBlock* mLevels = nullptr;
    ActivityLevelBlock mLevelCopy;
    bool mHasScores = false;
    int mCustomOptions = 1;
    int mRangeMode = 0;
    int mWebValue = 0;
    bool mControlsMade = false;

    std::array<std::unique_ptr<CPictBtn>, kRangeButtons> mRangeButtons;
    std::array<std::unique_ptr<CPictBtn>, kLevelButtons> mLevelButtons;
    std::unique_ptr<CPictBtn> mStandardOptions;
    std::unique_ptr<CFromToBox> mFromBox;
    std::unique_ptr<CFromToBox> mToBox;
    std::unique_ptr<CComboBox> mPartOfSpeechBox;
    std::unique_ptr<GameButton> mStartButton;
    std::unique_ptr<GameButton> mHighScoresButton;

    // Where the layout put the texts the paint draws.
    RECT mHeadingRect{0, 0, 0, 0};
    RECT mDescriptionRect{0, 0, 0, 0};
    std::array<POINT, kRangeButtons> mRangeTextAt{};
    std::array<POINT, kLevelButtons> mLevelTextAt{};
    POINT mLevelHeadingAt{0, 0};
    POINT mRangeHeadingAt{0, 0};
    POINT mFromLabelAt{0, 0};
    POINT mToLabelAt{0, 0};
};
