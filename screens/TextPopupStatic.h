// The text popup: a small bordered Unicode text window of the main frame that shows one line, the
// title's first header text. The screens place it as the strip at the top of the story area, or
// show it on the full-screen screen in place of the story window. It draws its text on a
// transparent background (its base).
#pragma once

#include "screens/TransparentUnicodeStatic.h"
#include "shell/LessonPanels.h"

class TextPopupStatic : public TransparentUnicodeStatic, public TextPopup {
    DECLARE_DYNCREATE(TextPopupStatic)

public:
    TextPopupStatic() = default;
    // Creates the window at once: a hidden bordered child of `parent` at (450, 400, 600, 445),
    // id 1001, showing `text`.
    TextPopupStatic(CWnd* parent, const UnicodeString& text);

    // ---- TextPopup (the frame) ----
    CWnd* GetPanelWindow() override { return this; }
    bool CreatePanel(CWnd* parent, const UnicodeString& text) override;
    void SetPopupText(const UnicodeString& text) override { SetText(text.GetData()); }
    void ShowPopup(int showCommand) override { Show(showCommand); }
};
