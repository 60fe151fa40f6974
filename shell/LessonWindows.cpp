#include "shell/LessonWindows.h"

#include "foundation/ResourceLanguage.h"
#include "platform/Geometry.h"
#include "platform/window/Object.h"
#include "platform/window/Wnd.h"
#include "shell/ColorScheme.h"
#include "shell/FrameBars.h"
#include "shell/LessonPanels.h"
#include "shell/resource.h"
#include "ui/FontManager.h"

#include <stdexcept>

namespace {

// A window object of the class registered under `className`, else a plain window standing in for
// it: hidden, blank, answering nothing.
std::unique_ptr<CWnd> MakePanelObject(const char* className)
{
    CObject* made = CRuntimeClass::CreateObject(className);
    // The cast gives null both when nothing was made and when the object is no CWnd; in the second
    // case nobody owns the object yet, so it is deleted below.
    std::unique_ptr<CWnd> wnd(dynamic_cast<CWnd*>(made));
    if (!wnd) {
        delete made;
        wnd = std::make_unique<CWnd>();
    }
    return wnd;
}

void DestroyOwned(std::unique_ptr<CWnd>& wnd)
{
    if (!wnd)
        return;
    // The window goes while its object is still whole, so the derived class's overrides can still
    // answer the closing messages.
    if (wnd->GetSafeHwnd())
        wnd->DestroyWindow();
    wnd.reset();
}

}  // namespace

LessonWindows::LessonWindows() { mFoldFlags.fill(1); }

LessonWindows::~LessonWindows() = default;

void LessonWindows::CreatePanels(CWnd* frame)
{
    // The panels' style font, kept for the answers to 1369 and 1370.
    if (FontManager* fonts = GetFontManager()) {
        fonts->GetStyleFont(101, mPanelFontA);
        fonts->GetStyleFont(101, mPanelFontB);
    }
    mTranslationHelp = MakePanelObject(kTranslationHelpClass);
    mGrammarHelp = MakePanelObject(kGrammarHelpClass);
    mCheckWords = MakePanelObject(kCheckWordsClass);
    auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get());
    auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get());
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mCheckWords.get());
    const bool made = (translation ? translation->CreatePanel(frame) : CreateBlankPanel(frame, *mTranslationHelp, 0)) &&
                      (grammar ? grammar->CreatePanel(frame) : CreateBlankPanel(frame, *mGrammarHelp, 0)) &&
                      (checkWords ? checkWords->CreatePanel(frame, grammar)
                                  : CreateBlankPanel(frame, *mCheckWords, WS_EX_TRANSPARENT));
    if (!made)
        throw std::runtime_error("the lesson panels could not be made");
    ResetLabels();
    mCheckWords->SendMessage(WM_COMMAND, ID_CHECKWORDS_REFRESH, 0);
}

void LessonWindows::ResetLabels()
{
    if (auto* translation = dynamic_cast<TranslationPanel*>(mTranslationHelp.get()))
        translation->SetLabelCaptions();
    if (auto* grammar = dynamic_cast<GrammarPanel*>(mGrammarHelp.get()))
        grammar->ResetLabel();
}

bool LessonWindows::CreateBlankPanel(CWnd* frame, CWnd& panel, DWORD exStyle)
{
    const HWND parent = frame ? frame->GetSafeHwnd() : HWND();
    if (!panel.CreateEx(exStyle, nullptr, nullptr, WS_CHILD, CRect(500, 60, 1000, 260), parent, IDC_LESSON_PANEL))
        return false;
    panel.ShowWindow(SW_HIDE);
    return true;
}

void LessonWindows::CreateBars(CWnd* frame)
{
    mBars.reset();
    CObject* made = CRuntimeClass::CreateObject(FrameBars::kFrameBarsClassName);
    std::unique_ptr<FrameBars> bars(dynamic_cast<FrameBars*>(made));
    if (!bars) {
        delete made;
        return;  // no bars registered: the screens run without them
    }
    if (!bars->Create(frame, GetColorScheme()))
        throw std::runtime_error("the control bars could not be made");
    mBars = std::move(bars);
}

void LessonWindows::Destroy()
{
    // The check-words panel is destroyed while the grammar object it hosts still exists.
    mBars.reset();
    DestroyOwned(mCheckWords);
    DestroyOwned(mGrammarHelp);
    DestroyOwned(mTranslationHelp);
}
