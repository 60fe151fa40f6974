// The option panel of the listen-and-speak chooser, also the activity screen's panel for the
// built-in dictations: a box explaining the chosen page, the part of the title an exercise draws
// from (entire title, up to the current segment, a from-to range of segments, the check-word list)
// and, in editions 500 and above, how many items an exercise has (10, 20 or unlimited), with a
// Start button that posts WM_COMMAND 9955 to the owner screen. The panel only keeps the choices;
// the screen reads them when it starts an exercise.
//
// The built-in dictations' range (DictationRangeSettings.h) comes with the panel, which itself
// neither reads nor writes it.
#pragma once

#include "activities/DictationRangeSettings.h"
#include "ui/CQVWnd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ActivityExchangeRecord;
class CFont;
class CFromToBox;
class CPictBtn;
class GameButton;
class QVDoc;

// WM_COMMAND ids of the panel's buttons (9602 and 9605 come with the from and to boxes).
constexpr UINT ID_LISTSPK_ENTIRE_TITLE = 9600;
constexpr UINT ID_LISTSPK_UP_TO_CURRENT = 9601;
constexpr UINT ID_LISTSPK_CHECKWORDS = 9603;
constexpr UINT ID_LISTSPK_COUNT_10 = 5216;
constexpr UINT ID_LISTSPK_COUNT_20 = 5217;
constexpr UINT ID_LISTSPK_COUNT_UNLIMITED = 5218;
constexpr UINT ID_LISTSPK_PANEL_START = 4001;
// WM_COMMAND posted to the owner screen: start the chosen exercise.
constexpr UINT ID_LISTSPK_START = 9955;

class ListenSpeakOptionsPanel : public CQVWnd {
    DECLARE_DYNAMIC(ListenSpeakOptionsPanel)

public:
    static constexpr int kIntroPage = 100;
    static constexpr int kCheckwordLabelLimit = 63;
    static constexpr int kCountEdition = 500;

    enum RangeMode { kEntireTitle = 0, kUpToCurrent = 1, kFromTo = 2, kCheckwords = 3 };

    // The record and document are borrowed; so are the three fonts (the second titles the boxes,
    // the third writes the texts and the Start caption).
    ListenSpeakOptionsPanel(ActivityExchangeRecord* record, QVDoc* document, CFont* font1, CFont* font2, CFont* font3);
    ~ListenSpeakOptionsPanel() override;

    void SetBackgroundColor(COLORREF colour) { mBackground = colour; }
    // Makes the Start button, the range buttons, the from and to boxes and, in editions 500 and
    // above, the count buttons (then 20 items); the entire title selected; the introduction page.
    void CreateControls(int page, CFont* startFont);
    // Shows page 0 (Listen & Speak), 1 (Words), 2 (Sentences), 3 (word dictation), 4 (sentence
    // dictation) or 100 (the introduction: page 1 with only its explanation); the entire title.
    void SetPage(int page);
    void Layout();
    void ShowControls(bool show);

    // The numbers in the from and to boxes (see CFromToBox).
    void GetFromTo(int& first, int& last) const;
    // Writes both boxes; the range mode becomes from-to.
    void SetFromTo(int first, int last);
    // Whether 1 <= first <= last <= the number of segments; each wrong end beeps and the boxes
    // show the corrected range.
    bool ValidateRange(int first, int last);
    int GetRangeMode() const { return mRangeMode; }
    int GetRepeatCount() const { return mRepeatCount; }
    int GetPage() const { return mPage; }
    bool IsIntro() const { return mIntro != 0; }
    const std::string& GetPageTitle() const { return mTitle; }
    const std::string& GetExplanation() const { return mExplanation; }
    const std::string& GetCheckwordLabel() const { return mCheckwordLabel; }

    CPictBtn& RangeButton(int mode) const { return *mRangeButtons[static_cast<std::size_t>(mode)]; }
    // Null below edition 500.
    CPictBtn* CountButton(int index) const { return mCountButtons[static_cast<std::size_t>(index)].get(); }
    CFromToBox& FromBox() const { return *mFromBox; }
    CFromToBox& ToBox() const { return *mToBox; }
    GameButton& StartButton() const { return *mStartButton; }
    const RECT& GetExplanationRect() const { return mExplanationRect; }
    const RECT& GetOptionsRect() const { return mOptionsRect; }
    const RECT& GetCountRect() const { return mCountRect; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point) override;
    afx_msg void OnRangeButton(UINT id);
    afx_msg void OnFieldLeft();
    afx_msg void OnCountButton(UINT id);
    afx_msg void OnStart();
    DECLARE_MESSAGE_MAP()

private:
    void CreateStartButton(CFont* startFont);
    std::unique_ptr<CPictBtn> MakeRadio(const char* name, UINT command);
    void CreateBoxes();
    void LoadLabels();
    void SelectRange(int mode);
    void SetBoxes(int first, int last);
    void SelectCount(int count);
    int SegmentCount() const;
    int CurrentSegment() const;
    bool HasCountButtons() const { return mCountButtons[0] != nullptr; }
    bool ShowsCheckwords() const { return mPage != 2 && mPage != 4; }
    // Places the range buttons, the from and to boxes and the count buttons in their boxes.
    void PlaceOptionControls();
    void PaintExplanation(CDC& dc);
    void PaintOptions(CDC& dc);

    ActivityExchangeRecord* mRecord = nullptr;
    QVDoc* mDocument = nullptr;
    CFont* mFonts[3] = {};
    std::unique_ptr<CFont> mBoxFont;
    COLORREF mBackground = RGB(221, 221, 221);
    int mPage = 0;
    int mIntro = 0;
    int mRangeMode = kEntireTitle;
    int mRepeatCount = 10;
    std::string mTitle;
    std::string mExplanation;
    std::string mEntireLabel;
    std::string mUpToLabel;
    std::string mFromLabel;
    std::string mToLabel;
    std::string mCheckwordLabel;
    RECT mExplanationRect{0, 0, 0, 0};
    RECT mOptionsRect{0, 0, 0, 0};
    RECT mCountRect{0, 0, 0, 0};
    int mCaptionX = 0;
    std::unique_ptr<GameButton> mStartButton;
    std::array<std::unique_ptr<CPictBtn>, 4> mRangeButtons;
    std::array<std::unique_ptr<CPictBtn>, 3> mCountButtons;
    std::unique_ptr<CFromToBox> mFromBox;
    std::unique_ptr<CFromToBox> mToBox;
};
