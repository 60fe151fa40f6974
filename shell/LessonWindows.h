// The frame's lesson windows: the translation, grammar and check-words panels, the shared control
// bars and the panels' style font, made once for the run and lent to the screens, with the fold
// flags the panels share. Each panel is made by its registered class (the screens library's),
// else a hidden blank window stands in for it; the bars are made only when their class is
// registered. The panels find the frame they are made over as their LessonPanelHost.
//
// It needs nothing of the frame beyond the window its calls pass, so a test runs it alone.
#pragma once

#include "platform/windef.h"

#include <array>
#include <cstdint>
#include <memory>

class CFont;
class CWnd;
class FrameBars;

class LessonWindows {
public:
    LessonWindows();
    ~LessonWindows();

    // Makes the three panels over `frame`, with their labels for the interface language; throws
    // std::runtime_error when one cannot be made.
    void CreatePanels(CWnd* frame);
    // The translation panel's label captions and the grammar panel's label for the interface
    // language and the open title (a same-language title has the explanation captions).
    void ResetLabels();
    // Makes the bars over `frame` when their class is registered; throws std::runtime_error when
    // registered bars cannot be made.
    void CreateBars(CWnd* frame);
    // The bars before the panels; the check-words panel before the grammar panel it keeps.
    void Destroy();

    CWnd* GetTranslationHelp() const { return mTranslationHelp.get(); }
    CWnd* GetGrammarHelp() const { return mGrammarHelp.get(); }
    CWnd* GetCheckWords() const { return mCheckWords.get(); }
    FrameBars* GetBars() const { return mBars.get(); }
    // Style font 101, as the panels were made (the first or the second copy); null before.
    CFont* GetPanelFont(bool second) const { return second ? mPanelFontB : mPanelFontA; }
    // The panels' 25 parts (nonzero = open): all open at first, kept for the run.
    uint8_t* GetFoldFlags() { return mFoldFlags.data(); }

private:
    bool CreateBlankPanel(CWnd* frame, CWnd& panel, DWORD exStyle);

    std::unique_ptr<CWnd> mTranslationHelp;
    std::unique_ptr<CWnd> mGrammarHelp;
    std::unique_ptr<CWnd> mCheckWords;
    std::unique_ptr<FrameBars> mBars;
    CFont* mPanelFontA = nullptr;
    CFont* mPanelFontB = nullptr;
    std::array<uint8_t, 25> mFoldFlags{};
};
