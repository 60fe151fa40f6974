// The grammar help window: the current word's grammar comments and further notes and, when the
// grammar help file of the title's language is installed, a "See Also..." list of the word's
// grammar topics as links ("grammar_link" runs whose data is the topic's command, 12000 + code).
// It keeps the word's topic codes, from which the frame builds the grammar items of its context
// menu. The frame creates it hidden and makes it a child of the check-words window; its owner for
// messages stays the frame. Topic names are strings 12000 + code of the second resource module.
//
// A topic whose name is missing is left out of the links, the names and the menu; so is a topic
// whose command (12000 + code) does not fit a 16-bit command id, so that no title can make a
// topic item send another command.
#pragma once

#include "screens/HelpWndToggle.h"
#include "screens/LessonPanelSupport.h"
#include "shell/LessonPanels.h"

#include <memory>
#include <string>
#include <vector>

class StyleRunList;
class UnicodeLinkStatic;
class UnicodeString;

class GrammarHelpWindow : public LessonPanelWnd, public GrammarPanel {
    DECLARE_DYNCREATE(GrammarHelpWindow)

public:
    GrammarHelpWindow();
    ~GrammarHelpWindow() override;

    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id);

    // ---- GrammarPanel (the frame) ----
    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd* frame) override;
    bool UpdateForWord(int32_t word, QVDoc* document) override;
    void ClearText() override;
    void Reset() override;
    void ResetLabel() override;
    int CloseLabel() override;
    void AppendTopicsToMenu(CMenu* menu, QVDoc* document) override;
    void SetTextFont(int pointSize, const std::string& faceName) override;
    void SetScriptFontSize(int pointSize, uint32_t scriptMask) override;
    void SetShowStress(int flag) override;
    int GetTopicCount() const override { return mTopicCount; }
    const int32_t* GetTopics() const override { return mTopics.data(); }
    void SetHelpSettingsCopy(int flag) override { mHelpSettingsCopy = flag; }

    using CQVWnd::MoveTo;
    // Remembers the rectangle as the pane's, moves there and lays out.
    void MoveTo(const RECT& rect) override;

    // The topic's command (12000 + the code as an unsigned 16-bit number), or 0 when it does not
    // fit a 16-bit command id.
    static UINT TopicCommand(int32_t code);
    // The topic's name from the second resource module (at most 128 characters); empty when none.
    static std::string TopicName(int32_t code);

    GrammerLabel* Label() { return mLabel.get(); }
    UnicodeLinkStatic* Pane() { return mPane.get(); }
    int GetLastWord() const { return mLastWord; }
    int GetHelpSettingsCopy() const { return mHelpSettingsCopy; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnWordTool();
    afx_msg void OnGrammarToggle();
    afx_msg LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGrammarUpdateWord(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGrammarMove(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillFull(QVDoc& document);
    void FillNamesFirst(QVDoc& document);
    void AppendSeeAlso(UnicodeString& text, StyleRunList& runs);
    bool CreateChildren() override;
    void DestroyChildren() override;
    void Layout();

    int mTopicCount = 0;
    std::vector<int32_t> mTopics;
    RECT mPaneRect{0, 0, 0, 0};
    std::unique_ptr<GrammerLabel> mLabel;
    std::unique_ptr<UnicodeLinkStatic> mPane;
    int mLastWord = -1;
    int mHelpSettingsCopy = 1;
};
