// mt_bitmaps: draws the program's button pictures into "<program folder>/KestrelBitmaps": every
// bitmap file the program names, and the fallback "MissingBitmap.bmp" whose colour table is the
// program's palette. All pictures are 8-bit and share that palette; palette index 15 is the
// background that the buttons replace by the colour under them. A picture shows a label taken
// from its name (check and radio pictures show a box or a circle; a panel's folder shows none, its
// caption is the program's), and each state looks different: normal (raised light face), pressed
// (sunk dark face, label moved by one), grey, disabled (dim label), checked (blue face) and focus
// (dotted frame).
//
// Usage: mt_bitmaps OUTPUT_FOLDER
#include "tools/bitmaps/BmpWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using bmpwriter::Colour;

// The bitmap files the program names.
const char* const kNames[] = {
    "AddLanguageDis.bmp",
    "AddLanguageFoc.bmp",
    "AddLanguageRes.bmp",
    "AddLanguageSel.bmp",
    "checked.bmp",
    "compRes.bmp",
    "compSel.bmp",
    "GettingStartedRES.bmp",
    "GettingStartedSEL.bmp",
    "ID_AllVideoBtn_DIS.BMP",
    "ID_AllVideoBtn_RES.BMP",
    "ID_AllVideoBtn_SEL.BMP",
    "ID_ArabicAllVideoBtn_DIS.BMP",
    "ID_ArabicAllVideoBtn_RES.BMP",
    "ID_ArabicAllVideoBtn_SEL.BMP",
    "ID_BKG_NOTES.BMP",
    "ID_BTN_BOOKMARK_CHK.BMP",
    "ID_BTN_BOOKMARK_RES.BMP",
    "ID_BTN_BOOKMARK_SEL.BMP",
    "ID_BTN_ChkNotesKbd_RES.BMP",
    "ID_BTN_ChkNotesKbd_SEL.BMP",
    "ID_BTN_EXPAND_RES.BMP",
    "ID_BTN_EXPAND_SEL.BMP",
    "ID_BTN_GRAM_CHK.BMP",
    "ID_BTN_GRAM_DIS.BMP",
    "ID_BTN_GRAM_RES.BMP",
    "ID_BTN_GRAM_SEL.BMP",
    "ID_BTN_HLP_CHK.BMP",
    "ID_BTN_HLP_DIS.BMP",
    "ID_BTN_HLP_RES.BMP",
    "ID_BTN_HLP_SEL.BMP",
    "ID_BTN_ILL_RIGHT_RES.BMP",
    "ID_BTN_ILL_SOUND_RES.BMP",
    "ID_BTN_ILL_SOUND_SEL.BMP",
    "ID_BTN_ILL_WRONG_RES.BMP",
    "ID_BTN_NAV_HLP_RES.BMP",
    "ID_BTN_NAV_HLP_SEL.BMP",
    "ID_BTN_NEXT_DIS.BMP",
    "ID_BTN_NEXT_RES.BMP",
    "ID_BTN_NEXT_SEL.BMP",
    "ID_BTN_NOTES_RES.BMP",
    "ID_BTN_NOTES_SEL.BMP",
    "ID_BTN_PREVDIR_DIS.BMP",
    "ID_BTN_PREVDIR_RES.BMP",
    "ID_BTN_PREVDIR_SEL.BMP",
    "ID_BTN_PREV_DIS.BMP",
    "ID_BTN_PREV_RES.BMP",
    "ID_BTN_PREV_SEL.BMP",
    "ID_BTN_SLO_TOGGLE_CHK.BMP",
    "ID_BTN_SLO_TOGGLE_DIS.BMP",
    "ID_BTN_SLO_TOGGLE_GRY.BMP",
    "ID_BTN_SLO_TOGGLE_RES.BMP",
    "ID_BTN_SLO_TOGGLE_SEL.BMP",
    "ID_BTN_SMALL_HELP_RES.BMP",
    "ID_BTN_SMALL_HELP_SEL.BMP",
    "ID_BTN_SndPal_Compare_DIS.BMP",
    "ID_BTN_SndPal_Compare_RES.BMP",
    "ID_BTN_SndPal_Compare_SEL.BMP",
    "ID_BTN_SndPal_GraphOpt_DIS.BMP",
    "ID_BTN_SndPal_GraphOpt_RES.BMP",
    "ID_BTN_SndPal_GraphOpt_SEL.BMP",
    // The sound window's record and play-take buttons.
    "ID_BTN_SndPal_PlayUser_DIS.BMP",
    "ID_BTN_SndPal_PlayUser_RES.BMP",
    "ID_BTN_SndPal_PlayUser_SEL.BMP",
    "ID_BTN_SndPal_Record_CHK.BMP",
    "ID_BTN_SndPal_Record_DIS.BMP",
    "ID_BTN_SndPal_Record_RES.BMP",
    "ID_BTN_SndPal_Record_SEL.BMP",
    "ID_BTN_STY_ALLSEG_ARAB_DIS.BMP",
    "ID_BTN_STY_ALLSEG_ARAB_RES.BMP",
    "ID_BTN_STY_ALLSEG_ARAB_SEL.BMP",
    "ID_BTN_STY_ALLSEG_DIS.BMP",
    "ID_BTN_STY_ALLSEG_RES.BMP",
    "ID_BTN_STY_ALLSEG_SEL.BMP",
    "ID_BTN_STY_ALLWORD_DIS.BMP",
    "ID_BTN_STY_ALLWORD_RES.BMP",
    "ID_BTN_STY_ALLWORD_SEL.BMP",
    "ID_BTN_STY_CURSEG_DIS.BMP",
    "ID_BTN_STY_CURSEG_RES.BMP",
    "ID_BTN_STY_CURSEG_SEL.BMP",
    "ID_BTN_STY_CURWORD_CHK.BMP",
    "ID_BTN_STY_CURWORD_DIS.BMP",
    "ID_BTN_STY_CURWORD_RES.BMP",
    "ID_BTN_STY_CURWORD_SEL.BMP",
    "ID_BTN_STY_NXTSEG_DIS.BMP",
    "ID_BTN_STY_NXTSEG_RES.BMP",
    "ID_BTN_STY_NXTSEG_SEL.BMP",
    "ID_BTN_STY_NXTWORD_DIS.BMP",
    "ID_BTN_STY_NXTWORD_RES.BMP",
    "ID_BTN_STY_NXTWORD_SEL.BMP",
    "ID_BTN_STY_PREVSEG_DIS.BMP",
    "ID_BTN_STY_PREVSEG_RES.BMP",
    "ID_BTN_STY_PREVSEG_SEL.BMP",
    "ID_BTN_STY_PREVWORD_DIS.BMP",
    "ID_BTN_STY_PREVWORD_RES.BMP",
    "ID_BTN_STY_PREVWORD_SEL.BMP",
    "ID_BTN_VID_NEXT_DIS.BMP",
    "ID_BTN_VID_NEXT_RES.BMP",
    "ID_BTN_VID_NEXT_SEL.BMP",
    "ID_BTN_VID_PREV_DIS.BMP",
    "ID_BTN_VID_PREV_RES.BMP",
    "ID_BTN_VID_PREV_SEL.BMP",
    "ID_CHECKWORD_CHK.BMP",
    "ID_CHECKWORD_DIS.BMP",
    "ID_CHECKWORD_FOC.BMP",
    "ID_CHECKWORD_GRY.BMP",
    "ID_CHECKWORD_RES.BMP",
    "ID_CHECKWORD_SEL.BMP",
    "ID_CHECK_CHK.BMP",
    "ID_Check_CHK.BMP",
    "ID_CHECK_DIS.BMP",
    "ID_Check_FOC.BMP",
    "ID_CHECK_RES.BMP",
    "ID_Check_RES.BMP",
    "ID_CHECK_SEL.BMP",
    "ID_Check_SEL.BMP",
    "ID_Continue_CHK.BMP",
    "ID_Continue_RES.BMP",
    "ID_Continue_SEL.BMP",
    "ID_CurrentVidSeg_DIS.BMP",
    "ID_CurrentVidSeg_RES.BMP",
    "ID_CurrentVidSeg_SEL.BMP",
    "ID_GAMEBTN_LOKAY_RES.BMP",
    "ID_GAMEBTN_LOKAY_SEL.BMP",
    "ID_LISTSPK_FOLDER_BTN_CHK.BMP",
    "ID_LISTSPK_FOLDER_BTN_RES.BMP",
    "ID_LISTSPK_FOLDER_BTN_SEL.BMP",
    "ID_LISTSPK_HELP_RES.BMP",
    "ID_LISTSPK_HELP_SEL.BMP",
    "ID_LISTSPK_RADIO_CHK.BMP",
    "ID_LISTSPK_RADIO_RES.BMP",
    "ID_LISTSPK_RADIO_SEL.BMP",
    "ID_MAGNIFY_RES.BMP",
    "ID_MAGNIFY_SEL.BMP",
    "ID_NativeSpeakSeg_CHK.BMP",
    "ID_NativeSpeakSeg_RES.BMP",
    "ID_NativeSpeakSeg_SEL.BMP",
    "ID_NativeSpeakWord_CHK.BMP",
    "ID_NativeSpeakWord_RES.BMP",
    "ID_NativeSpeakWord_SEL.BMP",
    "ID_RADIO_CHK.BMP",
    "ID_RADIO_DIS.BMP",
    "ID_RADIO_GRY.BMP",
    "ID_RADIO_RES.BMP",
    "ID_RADIO_SEL.BMP",
    "ID_RecordUser_CHK.BMP",
    "ID_RecordUser_RES.BMP",
    "ID_RecordUser_SEL.BMP",
    "ID_SHRINK_RES.BMP",
    "ID_SHRINK_SEL.BMP",
    "ID_SLOCTL_BACKGROUND.BMP",
    "ID_SLOCTL_SCALE.BMP",
    "ID_SLOCTL_SLIDER_BTN.BMP",
    "ID_SloSnd_CHK.BMP",
    "ID_SloSnd_RES.BMP",
    "ID_SloSnd_SEL.BMP",
    "ID_SMALL_OK_BTN_RES.BMP",
    "ID_SMALL_OK_BTN_SEL.BMP",
    "ID_UserSpeak_CHK.BMP",
    "ID_UserSpeak_DIS.BMP",
    "ID_UserSpeak_RES.BMP",
    "ID_UserSpeak_SEL.BMP",
    "ID_WORDTOOL_RES.BMP",
    "ID_WORDTOOL_SEL.BMP",
    "MeridianV2c.BMP",
    "MissingBitmap.bmp",
    "newGrammarTab1.bmp",
    "newGrammarTab2.bmp",
    "newGrammarTab3.bmp",
    "NewKSLogo.bmp",
    "RemoveLanguageDis.bmp",
    "RemoveLanguageRes.bmp",
    "RemoveLanguageSel.bmp",
    "Listen&Speak.bmp",
    "Sentences.bmp",
    "Speak.bmp",
    "unchecked.bmp",
    "Words.bmp",
    "WorldMapNeon.BMP",
};

// Palette indexes the pictures use.
enum Ink : uint32_t {
    kBlack = 0,
    kNavy = 4,
    kLightGrey = 7,
    kGrey = 8,
    kRed = 9,
    kBlue = 12,
    kBackground = 15,
    kWhite = 231,  // the cube's white
    kFace = 251,
    kShade = 243,
    kDark = 238,
    kChecked = 152,  // a light blue of the cube
    kMissing = 224,  // a pink of the cube
};

std::vector<Colour> ProgramPalette()
{
    std::vector<Colour> palette(256);
    const Colour standard[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                 {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                 {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                 {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::copy(std::begin(standard), std::end(standard), palette.begin());
    for (int i = 0; i < 216; ++i) {
        const auto level = [](int v) { return static_cast<uint8_t>(v * 51); };
        palette[16 + i] = Colour{level(i / 36), level(i / 6 % 6), level(i % 6)};
    }
    for (int i = 0; i < 24; ++i) {
        const auto v = static_cast<uint8_t>(8 + i * 10);
        palette[232 + i] = Colour{v, v, v};
    }
    // Soft backgrounds at the indexes the colour schemes put under the buttons.
    palette[163] = Colour{214, 208, 236};
    palette[94] = Colour{204, 224, 244};
    palette[166] = Colour{222, 238, 212};
    palette[250] = Colour{236, 236, 236};
    palette[98] = Colour{244, 230, 204};
    return palette;
}

// A 5 by 7 font: each glyph is seven rows of five bits, the high bit on the left.
const std::map<char, std::array<uint8_t, 7>>& Font()
{
    static const std::map<char, std::array<uint8_t, 7>> font = {
        {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
        {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
        {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
        {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
        {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 25, 21, 19, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
        {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
        {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
        {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
        {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
        {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
        {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
        {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
        {'?', {14, 17, 1, 2, 4, 0, 4}},
    };
    return font;
}

int LabelWidth(const std::string& label) { return label.empty() ? 0 : static_cast<int>(label.size()) * 6 - 1; }

class Canvas {
public:
    Canvas(int width, int height) : mWidth(width), mHeight(height), mPixels(width * height, kBackground) {}
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void Set(int x, int y, uint32_t ink)
    {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
            mPixels[y * mWidth + x] = ink;
    }
    uint32_t At(int x, int y) const { return mPixels[y * mWidth + x]; }
    void Fill(int left, int top, int right, int bottom, uint32_t ink)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, ink);
    }
    void Text(int left, int top, const std::string& label, uint32_t ink)
    {
        int x = left;
        for (char c : label) {
            const auto it = Font().find(c);
            if (it != Font().end()) {
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (it->second[row] & (16 >> col))
                            Set(x + col, top + row, ink);
            }
            x += 6;
        }
    }

private:
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels;
};

enum class State { Normal, Pressed, Grey, Disabled, Checked, Focus };

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The state a file name ends in ("_SEL", "Sel", "RES" ...); the name loses it.
State SplitState(std::string& base)
{
    static const std::pair<const char*, State> suffixes[] = {{"RES", State::Normal},  {"SEL", State::Pressed},
                                                             {"GRY", State::Grey},    {"DIS", State::Disabled},
                                                             {"CHK", State::Checked}, {"FOC", State::Focus}};
    const std::string upper = Upper(base);
    for (const auto& [suffix, state] : suffixes) {
        const size_t n = std::char_traits<char>::length(suffix);
        if (upper.size() > n && upper.compare(upper.size() - n, n, suffix) == 0) {
            base.resize(base.size() - n);
            if (!base.empty() && base.back() == '_')
                base.pop_back();
            return state;
        }
    }
    return State::Normal;
}

// A short label from the name: without "ID_" and the family words, letters and digits only.
std::string LabelOf(std::string base)
{
    for (const char* word : {"ID_", "GAMEBTN_", "BTN_", "LISTSPK_", "STY_", "SndPal_", "_BTN", "Btn"}) {
        const size_t at = base.find(word);
        const size_t n = std::char_traits<char>::length(word);
        if (at != std::string::npos && base.size() > n)
            base.erase(at, n);
    }
    std::string label;
    for (char c : base) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            label.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return label.substr(0, 7);
}

enum class Shape { Label, Check, Radio };

Shape ShapeOf(const std::string& base)
{
    const std::string upper = Upper(base);
    if (upper == "ID_CHECK" || upper == "CHECKED" || upper == "UNCHECKED")
        return Shape::Check;
    if (upper.find("RADIO") != std::string::npos)
        return Shape::Radio;
    return Shape::Label;
}

uint32_t InkOf(State state)
{
    switch (state) {
    case State::Pressed: return kWhite;
    case State::Grey: return kDark;
    case State::Disabled: return kGrey;
    case State::Checked: return kNavy;
    default: return kBlack;
    }
}

void DrawFace(Canvas& c, State state)
{
    const int w = c.Width();
    const int h = c.Height();
    const uint32_t face = state == State::Pressed   ? kShade
                          : state == State::Grey    ? kLightGrey
                          : state == State::Checked ? kChecked
                                                    : kFace;
    c.Fill(1, 1, w - 1, h - 1, face);
    // A raised edge (light top-left, dark bottom-right), sunk when pressed or checked.
    const bool sunk = state == State::Pressed || state == State::Checked;
    const uint32_t topLeft = sunk ? kDark : kWhite;
    const uint32_t bottomRight = sunk ? kWhite : kDark;
    for (int x = 1; x < w - 1; ++x) {
        c.Set(x, 1, topLeft);
        c.Set(x, h - 2, bottomRight);
    }
    for (int y = 1; y < h - 1; ++y) {
        c.Set(1, y, topLeft);
        c.Set(w - 2, y, bottomRight);
    }
    // The outline, its corner pixels left to the background.
    const uint32_t outline = state == State::Disabled || state == State::Grey ? kGrey : kBlack;
    for (int x = 1; x < w - 1; ++x) {
        c.Set(x, 0, outline);
        c.Set(x, h - 1, outline);
    }
    for (int y = 1; y < h - 1; ++y) {
        c.Set(0, y, outline);
        c.Set(w - 1, y, outline);
    }
    if (state == State::Focus) {
        for (int x = 3; x < w - 3; x += 2) {
            c.Set(x, 3, kBlue);
            c.Set(x, h - 4, kBlue);
        }
        for (int y = 3; y < h - 3; y += 2) {
            c.Set(3, y, kBlue);
            c.Set(w - 4, y, kBlue);
        }
    }
}

// A 16 by 16 box or circle, marked when checked; "unchecked.bmp" carries a cross.
Canvas DrawMark(Shape shape, State state, bool checkedName, bool crossName)
{
    Canvas c(16, 16);
    const int shift = state == State::Pressed ? 1 : 0;
    const uint32_t ink = InkOf(state);
    const uint32_t inside = state == State::Pressed ? kShade : state == State::Grey ? kLightGrey : kWhite;
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 14; ++x) {
            const int dx = 2 * x - 15;
            const int dy = 2 * y - 15;
            const int d = dx * dx + dy * dy;
            const bool edge = shape == Shape::Radio ? (d >= 100 && d <= 144) : (x == 2 || y == 2 || x == 13 || y == 13);
            const bool in = shape == Shape::Radio ? d < 100 : (x > 2 && y > 2 && x < 13 && y < 13);
            if (edge)
                c.Set(x, y, ink);
            else if (in)
                c.Set(x, y, inside);
        }
    }
    const bool marked = state == State::Checked || checkedName;
    if (marked && shape == Shape::Radio)
        c.Fill(6 + shift, 6 + shift, 10 + shift, 10 + shift, ink);
    if (marked && shape == Shape::Check) {
        for (int i = 0; i < 3; ++i) {
            c.Set(4 + i + shift, 7 + i + shift, ink);
            c.Set(4 + i + shift, 8 + i + shift, ink);
        }
        for (int i = 0; i < 5; ++i) {
            c.Set(7 + i + shift, 9 - i + shift, ink);
            c.Set(7 + i + shift, 10 - i + shift, ink);
        }
    }
    // The media dialogs' cross: "unchecked.bmp" says that files were not found.
    if (crossName) {
        for (int i = 4; i < 12; ++i) {
            c.Set(i, i, kRed);
            c.Set(i + 1, i, kRed);
            c.Set(15 - i, i, kRed);
            c.Set(14 - i, i, kRed);
        }
    }
    if (state == State::Disabled) {
        for (int i = 3; i < 13; ++i)
            c.Set(i, i, kGrey);
    }
    if (state == State::Focus) {
        for (int x = 2; x < 15; x += 2) {
            c.Set(x, 15, kBlue);
            c.Set(15, x, kBlue);
        }
    }
    return c;
}

constexpr int kHeaderWidth = 120;

// The slow-sound and word-spacing palettes: a background the size of the palette, a tall scale with
// ticks every ten pixels and a flat knob; each keeps palette index 15 in its bottom-left corner.
bool DrawPalettePart(const std::string& base, Canvas& out)
{
    const std::string upper = Upper(base);
    if (upper == "ID_SLOCTL_BACKGROUND") {
        Canvas c(110, 200);
        c.Fill(1, 1, 109, 199, kFace);
        for (int x = 1; x < 109; ++x) {
            c.Set(x, 0, kWhite);
            c.Set(x, 199, kDark);
        }
        for (int y = 1; y < 199; ++y) {
            c.Set(0, y, kWhite);
            c.Set(109, y, kDark);
        }
        out = c;
        return true;
    }
    if (upper == "ID_SLOCTL_SCALE") {
        Canvas c(14, 120);
        c.Fill(1, 0, 14, 120, kFace);
        c.Fill(6, 0, 8, 120, kDark);
        for (int y = 0; y < 120; y += 10)
            c.Fill(2, y, 12, y + 1, kBlack);
        out = c;
        return true;
    }
    if (upper == "ID_SLOCTL_SLIDER_BTN") {
        Canvas c(22, 12);
        c.Fill(1, 1, 21, 11, kNavy);
        c.Fill(3, 5, 19, 7, kWhite);
        out = c;
        return true;
    }
    return false;
}

// ---- Screen base pictures: the start-up logo, the introduction popup's world map and the three
// pictures of the lesson panel's tab strip (the whole strip with one tab selected). ----

// Text drawn `scale` times larger, its background left as it was.
void LargeText(Canvas& c, int left, int top, const std::string& line, int scale, uint32_t ink)
{
    Canvas text(LabelWidth(line), 7);
    text.Fill(0, 0, text.Width(), 7, kBackground);
    text.Text(0, 0, line, ink);
    for (int y = 0; y < 7 * scale; ++y)
        for (int x = 0; x < text.Width() * scale; ++x)
            if (text.At(x / scale, y / scale) == ink)
                c.Set(left + x, top + y, ink);
}

Canvas DrawLogo()
{
    constexpr int kWidth = 240;
    constexpr int kHeight = 90;
    Canvas c(kWidth, kHeight);
    c.Fill(4, 4, kWidth - 4, kHeight - 4, kNavy);
    c.Fill(8, 62, kWidth - 8, 65, kChecked);
    LargeText(c, (kWidth - LabelWidth("MERIDIAN") * 3) / 2, 14, "MERIDIAN", 3, kWhite);
    LargeText(c, (kWidth - LabelWidth("TONGUES") * 2) / 2, 70, "TONGUES", 2, kChecked);
    return c;
}

Canvas DrawWorldMap()
{
    constexpr int kWidth = 500;
    constexpr int kHeight = 300;
    Canvas c(kWidth, kHeight);
    c.Fill(0, 0, kWidth, kHeight, kNavy);
    // Land as ellipses, with a light coast line.
    const struct {
        int x, y, rx, ry;
    } land[] = {{110, 110, 70, 50}, {150, 210, 35, 60}, {260, 100, 45, 40},
                {270, 190, 40, 65}, {370, 110, 90, 55}, {420, 230, 40, 25}};
    for (const auto& l : land)
        for (int y = l.y - l.ry; y <= l.y + l.ry; ++y)
            for (int x = l.x - l.rx; x <= l.x + l.rx; ++x) {
                const double dx = double(x - l.x) / l.rx;
                const double dy = double(y - l.y) / l.ry;
                const double d = dx * dx + dy * dy;
                if (d <= 1.0)
                    c.Set(x, y, d > 0.85 ? kChecked : kGrey);
            }
    for (int x = 0; x < kWidth; x += 50)
        for (int y = 0; y < kHeight; y += 3)
            c.Set(x, y, kBlue);
    return c;
}

// The strip 248 by 24: tabs of half, a quarter and a quarter of the width; tab `selected` is open
// (face colour, no bottom line), the others shaded.
Canvas DrawTabStrip(int selected)
{
    constexpr int kWidth = 248;
    constexpr int kHeight = 24;
    const int edges[] = {0, 124, 186, kWidth};
    Canvas c(kWidth, kHeight);
    for (int tab = 0; tab < 3; ++tab) {
        const int left = edges[tab];
        const int right = edges[tab + 1] - 1;
        const bool open = tab == selected;
        const int top = open ? 0 : 3;
        c.Fill(left + 1, top + 1, right, kHeight, open ? kFace : kShade);
        for (int x = left + 2; x < right - 1; ++x)
            c.Set(x, top, kBlack);
        for (int y = top + 2; y < kHeight; ++y) {
            c.Set(left, y, kBlack);
            c.Set(right, y, kBlack);
        }
        c.Set(left + 1, top + 1, kBlack);
        c.Set(right - 1, top + 1, kBlack);
        if (!open)
            for (int x = left; x <= right; ++x)
                c.Set(x, kHeight - 1, kBlack);
    }
    return c;
}

bool DrawScreenPicture(const std::string& base, Canvas& out)
{
    if (base == "NewKSLogo") {
        out = DrawLogo();
        return true;
    }
    if (base == "WorldMapNeon") {
        out = DrawWorldMap();
        return true;
    }
    for (int tab = 0; tab < 3; ++tab)
        if (base == "newGrammarTab" + std::to_string(tab + 1)) {
            out = DrawTabStrip(tab);
            return true;
        }
    return false;
}

// ---- Lesson labels and the notes panel (the help panels' fold toggles) ----
// The fold toggles of the help panels' labels carry the section's caption, drawn by the program
// from x 20: a wide face with a small triangle at the left, pointing down while the section is
// open and right while it is folded (the checked picture). The notes panel's background is a soft
// field the size of the panel with a light frame.
constexpr int kLabelToggleWidth = 170;
constexpr int kLabelToggleHeight = 20;

bool DrawLessonPart(const std::string& base, State state, Canvas& out)
{
    const std::string upper = Upper(base);
    if (upper == "ID_BKG_NOTES") {
        Canvas c(248, 38);
        c.Fill(0, 0, 248, 38, kFace);
        for (int x = 0; x < 248; ++x) {
            c.Set(x, 0, kWhite);
            c.Set(x, 37, kShade);
        }
        for (int y = 0; y < 38; ++y) {
            c.Set(0, y, kWhite);
            c.Set(247, y, kShade);
        }
        c.Set(0, 37, kBackground);
        out = c;
        return true;
    }
    if (upper != "ID_BTN_GRAM" && upper != "ID_BTN_HLP")
        return false;
    Canvas c(kLabelToggleWidth, kLabelToggleHeight);
    DrawFace(c, state);
    const uint32_t ink = InkOf(state);
    const int shift = state == State::Pressed ? 1 : 0;
    const bool folded = state == State::Checked;
    for (int i = 0; i < 5; ++i) {
        for (int j = -i; j <= i; ++j) {
            if (folded)
                c.Set(6 + (4 - i) + shift, 10 + j + shift, ink);  // pointing right
            else
                c.Set(9 + j + shift, 12 - i + shift, ink);  // pointing down
        }
    }
    out = c;
    return true;
}

// The tab bar's buttons: a round-cornered "?" help button and an expand button as high as the
// bar's tabs, and the getting-started button, whose caption the program draws, with a bare face.
bool DrawTabBarButton(const std::string& base, State state, Canvas& out)
{
    const std::string upper = Upper(base);
    if (upper != "ID_BTN_NAV_HLP" && upper != "ID_BTN_EXPAND" && upper != "GETTINGSTARTED")
        return false;
    const bool gettingStarted = upper == "GETTINGSTARTED";
    Canvas c(gettingStarted ? 110 : 24, gettingStarted ? 22 : 24);
    DrawFace(c, state);
    const int shift = state == State::Pressed ? 1 : 0;
    if (upper == "ID_BTN_NAV_HLP")
        c.Text(10 + shift, 9 + shift, "?", InkOf(state));
    if (upper == "ID_BTN_EXPAND")
        c.Text(4 + shift, 9 + shift, "EX", InkOf(state));
    out = c;
    return true;
}

// ---- Activities chooser: the activity buttons (240 x 46), a large label on the state's face ----
const std::pair<const char*, const char*> kActivityButtons[] = {
    {"WORDDICT", "WORD DICTATION"}, {"SENTDICT", "SENTENCE DICTATION"}, {"SAMPLE", "SAMPLE ACTIVITY"}};
const char* const kActivityStates[] = {"RES", "FOC", "SEL", "CHK"};

bool DrawActivityButton(const std::string& base, State state, Canvas& out)
{
    const std::string upper = Upper(base);
    const std::string prefix = "ID_ACTIVITY_";
    if (upper.rfind(prefix, 0) != 0)
        return false;
    std::string label = upper.substr(prefix.size());
    for (const auto& [key, text] : kActivityButtons)
        if (label == key)
            label = text;
    constexpr int kWidth = 240;
    constexpr int kHeight = 46;
    Canvas c(kWidth, kHeight);
    DrawFace(c, state);
    const int shift = state == State::Pressed ? 1 : 0;
    const int scale = LabelWidth(label) * 2 <= kWidth - 16 ? 2 : 1;
    LargeText(c, (kWidth - LabelWidth(label) * scale) / 2 + shift, (kHeight - 7 * scale) / 2 + shift, label, scale,
              InkOf(state));
    out = c;
    return true;
}

Canvas Draw(const std::string& base, State state)
{
    if (Canvas button(1, 1); DrawActivityButton(base, state, button))
        return button;
    if (Canvas part(1, 1); DrawLessonPart(base, state, part))
        return part;
    if (Canvas part(1, 1); DrawPalettePart(base, part))
        return part;
    if (Canvas picture(1, 1); DrawScreenPicture(base, picture))
        return picture;
    if (Canvas button(1, 1); DrawTabBarButton(base, state, button))
        return button;
    const Shape shape = ShapeOf(base);
    if (shape != Shape::Label)
        return DrawMark(shape, state, Upper(base) == "CHECKED", Upper(base) == "UNCHECKED");
    const bool missing = base == "MissingBitmap";
    // A panel header's folder carries the panel's caption, drawn by the program: no label here.
    const bool header = Upper(base).find("FOLDER_BTN") != std::string::npos;
    const std::string label = missing ? "???" : header ? "" : LabelOf(base);
    const int width = header ? kHeaderWidth : std::max(24, LabelWidth(label) + 10);
    Canvas c(width, 20);
    DrawFace(c, state);
    if (missing)
        c.Fill(2, 2, width - 2, 18, kMissing);
    const int shift = state == State::Pressed ? 1 : 0;
    const int left = (width - LabelWidth(label)) / 2 + shift;
    c.Text(left, 6 + shift, label, InkOf(state));
    if (state == State::Disabled) {
        // Struck through as well, so that a disabled label reads apart from a grey one.
        for (int x = left - 1; x <= left + LabelWidth(label); ++x)
            c.Set(x, 9, kGrey);
    }
    return c;
}

bool Write(const std::filesystem::path& path, const Canvas& c, const std::vector<Colour>& palette)
{
    bmpwriter::Picture picture(c.Width(), c.Height(), 8, palette, [&c](int x, int y) { return c.At(x, y); });
    return bmpwriter::WriteFile(path.string(), bmpwriter::Encode(picture));
}

// The splash shown while the web editions set up their screens: the program's name, large, on a
// navy field with a light band.
Canvas DrawSplash()
{
    constexpr int kWidth = 360;
    constexpr int kHeight = 200;
    constexpr int kScale = 3;
    Canvas c(kWidth, kHeight);
    c.Fill(0, 0, kWidth, kHeight, kNavy);
    c.Fill(0, 120, kWidth, 124, kChecked);
    for (const auto& [line, top] : {std::pair<std::string, int>{"MERIDIAN", 40}, {"TONGUES", 80}}) {
        Canvas text(LabelWidth(line), 7);
        text.Fill(0, 0, text.Width(), 7, kNavy);
        text.Text(0, 0, line, kWhite);
        const int left = (kWidth - text.Width() * kScale) / 2;
        for (int y = 0; y < 7 * kScale; ++y)
            for (int x = 0; x < text.Width() * kScale; ++x)
                c.Set(left + x, top + y, text.At(x / kScale, y / kScale));
    }
    c.Text((kWidth - LabelWidth("LOADING")) / 2, 150, "LOADING", kLightGrey);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::puts("usage: mt_bitmaps OUTPUT_FOLDER\n"
                  "Draws the program's button pictures and MissingBitmap.bmp into OUTPUT_FOLDER,\n"
                  "and the splash Bitmaps/MeridianV2c.BMP beside it.");
        return 0;
    }
    if (argc != 2) {
        std::fputs("usage: mt_bitmaps OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "mt_bitmaps: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const std::vector<Colour> palette = ProgramPalette();
    int failures = 0;
    for (const char* name : kNames) {
        std::string base = std::filesystem::path(name).stem().string();
        const State state = SplitState(base);
        if (!Write(folder / name, Draw(base, state), palette)) {
            std::fprintf(stderr, "mt_bitmaps: cannot write %s\n", (folder / name).c_str());
            ++failures;
        }
    }
    // Activities chooser: the activity buttons.
    for (const auto& [key, text] : kActivityButtons) {
        for (const char* suffix : kActivityStates) {
            std::string base = std::string("ID_ACTIVITY_") + key + "_" + suffix;
            const std::string name = base + ".BMP";
            const State state = SplitState(base);
            if (!Write(folder / name, Draw(base, state), palette)) {
                std::fprintf(stderr, "mt_bitmaps: cannot write %s\n", (folder / name).c_str());
                ++failures;
            }
        }
        (void)text;
    }
    // The splash of the web editions goes beside, in the program folder's "Bitmaps".
    const std::filesystem::path splashFolder = folder.parent_path() / "Bitmaps";
    std::filesystem::create_directories(splashFolder, error);
    if (error || !Write(splashFolder / "MeridianV2c.BMP", DrawSplash(), palette)) {
        std::fprintf(stderr, "mt_bitmaps: cannot write the splash in %s\n", splashFolder.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
