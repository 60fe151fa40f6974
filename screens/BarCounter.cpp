/*
 * Makes the counter's font and button and changes the button's caption. Prepare has to run before
 * Create, because Create hands over the font, the scheme and the bevel colours that Prepare
 * stored. ShowText does nothing until Create has made the button.
 */
#include "screens/BarCounter.h"

#include "foundation/LanguageModule.h"
#include "foundation/ResourceLanguage.h"
#include "screens/BarMessages.h"
#include "shell/ColorScheme.h"
#include "ui/FontManager.h"

namespace {
constexpr int kCounterWeight = 400;
}

BarCounter::~BarCounter()
{
    // The button was given a pointer to mFont, so it has to go before the font is deleted.
    mButton.reset();
    if (FontManager* fonts = GetFontManager(); fonts && mFont.m_hObject)
        fonts->DeleteFont(&mFont);
}

void BarCounter::Prepare(QvColorScheme* scheme)
{
    mScheme = scheme;
    if (scheme) {
        mBevels[0] = scheme->GetColor(3);
        mBevels[1] = scheme->GetColor(2);
    }
    if (FontManager* fonts = GetFontManager())
        fonts->CreateDisplayFont(GetResourceLayoutInfo().Int(ResourceLayoutInfo::kCounterFontHeight), kCounterWeight,
                                 mFont);
}

GameButton* BarCounter::Create(CWnd* parent, CWnd* notify, UINT captionId, int tipId, bool schemeFace)
{
    mButton = std::make_unique<GameButton>();
    // Null when there is no font handle, in which case the button is created with a null font
    // pointer.
    CFont* font = FontOrNull();
    mButton->CreateCaptioned(parent, notify, captionId, 0, ID_GO_TO_SEGMENT_BUTTON, GetSchemePalette(), font, font, 0);
    mButton->SetGradientSteps(2);
    mButton->SetBevelColorA(mBevels[0]);
    mButton->SetBevelColorB(mBevels[1]);
    // Without a stored scheme the request for scheme face colours is passed over.
    if (schemeFace && mScheme)
        mButton->SetFaceColors(mScheme->GetColor(0), mScheme->GetColor(0));
    mButton->SetTextPos2(-1, -1);
    mButton->SetTextPos(-1, 2);
    mButton->SetTipIds(tipId, tipId, false);
    return mButton.get();
}

void BarCounter::ShowText(const char* text)
{
    if (!mButton)
        return;
    mButton->SetCaptionText(text, FontOrNull());
    mButton->Invalidate(FALSE);
    mButton->UpdateWindow();
}
