// Bases for a test's stand-in screen or grammar panel: every member the interface requires does
// nothing, so a stand-in overrides only what its test watches or answers.
#pragma once

#include "QVData/CTitleListItem.h"
#include "shell/LessonPanels.h"
#include "shell/ScreenView.h"

#include <cstdint>
#include <string>

namespace testsupport {

class QuietScreen : public ScreenView {
public:
    CView* GetScreenWindow() override { return nullptr; }
    void BeforeLeaveScreen(int) override {}
    void DeactivateScreen(int) override {}
    void ActivateScreen() override {}
    void LayoutScreen() override {}
    void PrepareToClose() override {}
    void LoadFolderStatus() override {}
    void ReleaseStartupItems() override {}
};

// Its window is left to the stand-in (GetPanelWindow, CreatePanel); a word always fills it anew.
class QuietGrammarPanel : public GrammarPanel {
public:
    bool UpdateForWord(int32_t, QVDoc*) override { return true; }
    void ClearText() override {}
    void Reset() override {}
    void ResetLabel() override {}
    int CloseLabel() override { return 0; }
    void AppendTopicsToMenu(CMenu*, QVDoc*) override {}
    void SetTextFont(int, const std::string&) override {}
    void SetScriptFontSize(int, uint32_t) override {}
    void SetShowStress(int) override {}
    int GetTopicCount() const override { return 0; }
    const int32_t* GetTopics() const override { return nullptr; }
    void SetHelpSettingsCopy(int) override {}
};

}  // namespace testsupport
