// The title selection screen (view 2), the opening screen. Three pages: the
// local titles of the catalogue (mode 0), the titles of the server's catalogue
// in a web session (mode 1) and the reference tools that are installed (mode
// 4). The entries of the current page stand in a scrolling title list
// (TitleSelWnd); the screen shows a description of the selected entry (for a
// title its author introduction) and opens it: a title through the main frame,
// a reference tool by starting its program or opening its help file.
//
// Each activation builds the reference list, the list window, the open button,
// the description and the scroll bar; leaving the screen releases them, so
// every visit starts from the stored mode. The frame sets the mode with
// WM_TITLESEL_SET_MODE; the tab bar and the menus switch pages with commands
// 1479, 1480 and 3207. The header rows of title pages take their names from the
// frame's web client window when it offers them (LanguagePairNames).
#pragma once

#include "screens/KestrelView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ActivityBtnWnd;
class CTitleListItem;
class GameButton;
class LanguagePairNames;
class TitleList;
class TitleSelWnd;
class UnicodeStatic;
namespace platform {
class ScrollBarControl;
}

class TitleSelViewV2 : public CKestrelView {
    DECLARE_DYNCREATE(TitleSelViewV2)

public:
    static constexpr int kLocalTitles = 0;
    static constexpr int kWebTitles = 1;
    // The tab of the server's titles on the frame's tab bar (after "Titles" and "Reference Tools").
    static constexpr int kServerTitlesTab = 2;
    static constexpr int kReferenceTools = 4;
    static constexpr UINT_PTR kIdleTimer = 201;
    static constexpr int kLogoTop = 35;
    static constexpr UINT kDescriptionId = 102;
    static constexpr UINT kScrollBarId = 6001;

    TitleSelViewV2();
    ~TitleSelViewV2() override;

    // ---- Screen operations ----
    void ActivateScreen() override;
    void DeactivateScreen(int nextViewId) override;
    void LayoutScreen() override;
    void ShowHelpPopup(bool automatic) override;
    bool HasHelpPopup() const override { return true; }
    void OnTimer(UINT_PTR id) override;
    int GetHelpContext(int which) override;

    // ---- The three pages ----
    virtual void ShowReferenceForm();
    virtual void ShowLocalTitleForm();
    // Selects the page's tab of the frame's tab bar and rebuilds the colour scheme from its colour.
    void SelectPageTab(int index);
    virtual void ShowWebTitleForm();

    // ---- Entries ----
    // Empties the reference list and lists the installed tools; it becomes the
    // current list and the mode 4. Answers the number of entries.
    int BuildReferenceList();
    // The index of the first entry of the current list whose code equals the
    // text, ignoring case; -1 for an empty text or none.
    int FindEntryIndex(const char* code) const;
    // The index of the learner's last title in the current list (modes 0 and 1),
    // else 0.
    int FindLastTitleIndex() const;
    // Opens entry n (a negative n opens the second); 0 when n is not below the
    // entry count.
    int OpenEntry(int n);
    void OpenSelectedEntry();
    int ShowTitleIntroduction();
    void ReleaseScreenItems();

    // ---- State, for the frame and tests ----
    int GetMode() const { return mMode; }
    int GetEntryCount() const { return mEntryCount; }
    int GetSelectedEntryIndex() const { return mSelectedEntryIndex; }
    bool IsOpening() const { return mOpening != 0; }
    const std::string& GetHeading() const { return mHeading; }
    TitleList* GetCurrentList() const { return mCurrentList; }
    TitleSelWnd* GetListWindow() const { return mList.get(); }
    UnicodeStatic* GetDescription() const { return mDescription.get(); }
    GameButton* GetOpenButton() const { return mOpenButton.get(); }
    const RECT& GetListRect() const { return mListRect; }
    // The window that answers the author introduction of server titles: the
    // frame's web client unless a test sets another.
    void SetAuthorIntroWindow(HWND window) { mAuthorIntroWindow = window; }
    // The server's title catalogue: the application's unless a test sets another (not owned).
    void SetServerTitles(TitleList* titles) { mServerTitlesOverride = titles; }

protected:
    void OnDraw(CDC* dc) override;

    afx_msg LRESULT OnSetMode(WPARAM wParam, LPARAM lParam);
    afx_msg void OnOpenSelectedCommand();
    afx_msg LRESULT OnOpenEntryMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHideListForOpening(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowIntroductionMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRowSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRowChosen(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnReferenceForm();
    afx_msg void OnLocalTitleForm();
    afx_msg void OnWebTitleForm();
    afx_msg void OnGettingStarted();
    afx_msg void OnHelp();
    afx_msg void OnAboutText();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetMode(int mode, bool refresh);
    void UseLocalCatalogue();
    // The server's catalogue as the current list, its entries opened from the server; false (and
    // nothing changed) when there is none.
    bool UseServerCatalogue();
    void FillTitleList();
    void MakeOpenButton();
    void MakeDescription();
    void RefreshEntryCount();
    void SetDescriptionText(const std::u16string& text);
    void SetOpenButtonState(int state);
    void SetFrameTitleSelMode(int page);
    LanguagePairNames* PairNames();
    HWND AuthorIntroWindow();
    void OpenTitleEntry(CTitleListItem& entry);
    void OpenReferenceEntry(const CTitleListItem& entry);
    // Makes both logo windows; the first (title pages) shown.
    void MakeLogos();
    // Shows the logo of the title pages (0) or of the reference page (1).
    void ShowLogo(int which);
    void PlaceLogos();
    void ColorLogoBackground();
    int LogoBottom() const;
    // Destroys the window now and deletes its object one activation later: the screen is left
    // (a title opened) from inside the handlers of the list and the open button, and a failed open
    // comes back to this screen before those handlers return.
    void Retire(std::unique_ptr<CWnd> window);
    void DrawBoxes(CDC* dc);

    int mEntryCount = 0;
    int mMode = kLocalTitles;
    int mOpening = 0;
    TitleList* mCurrentList = nullptr;
    std::unique_ptr<TitleList> mReferenceList;
    int mSelectedEntryIndex = 0;
    std::unique_ptr<TitleSelWnd> mList;
    bool mScrollBarShown = false;
    std::unique_ptr<platform::ScrollBarControl> mScrollBar;
    RECT mDescriptionRect{0, 0, 0, 0};
    RECT mListRect{0, 0, 0, 0};
    std::array<std::unique_ptr<ActivityBtnWnd>, 2> mLogos;
    int mVisibleLogo = 0;
    std::unique_ptr<GameButton> mOpenButton;
    int mHeadingY = 0;
    int mOpeningTextY = 0;
    int mListTop = 0;
    int mListBottom = 0;
    CFont* mTextFont = nullptr;
    CFont* mButtonFont = nullptr;
    std::string mHeading;
    std::unique_ptr<UnicodeStatic> mDescription;
    bool mListEmpty = false;
    std::string mTitlePath;
    LanguagePairNames* mPairNamesOverride = nullptr;
    TitleList* mServerTitlesOverride = nullptr;
    HWND mAuthorIntroWindow;
    struct Retired {
        int activation = 0;
        std::unique_ptr<CWnd> window;
    };
    std::vector<Retired> mRetired;
    int mActivation = 0;
};
