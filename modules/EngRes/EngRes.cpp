// The exports of the English language resource module. Its texts, menus and cursors are in
// EngRes.rc.
#include "foundation/LanguageModule.h"

namespace {

// English's id in the program's language table.
constexpr int32_t kEnglish = 3;

}  // namespace

extern "C" {

// A screen's menu bar was set: English menus need no change.
void ordinal_20() {}

// Every title file may be listed under the English interface.
int32_t ordinal_21(const char* upperCasedFileName) { return upperCasedFileName != nullptr ? 1 : 0; }

int32_t ordinal_22() { return kEnglish; }

// The layout values English texts need; the others keep the program's "not set" marks.
void ordinal_24(ResourceLayoutInfo* info)
{
    if (info == nullptr)
        return;
    info->SetInt(ResourceLayoutInfo::kMediaDialogLabelFontHeight, 16);
    static constexpr int32_t kScoreColumns[6] = {150, 190, 110, 70, 70, 120};
    for (int i = 0; i < 6; ++i)
        info->SetInt(ResourceLayoutInfo::kScoreColumnWidths + 4 * i, kScoreColumns[i]);
    info->SetInt(ResourceLayoutInfo::kCounterFontHeight, 14);
    // Palette end labels: x offsets at 368 and 376, y offsets at 372 and 380.
    info->SetInt(ResourceLayoutInfo::kPaletteLabelPositions + 0, 0);
    info->SetInt(ResourceLayoutInfo::kPaletteLabelPositions + 4, 10);
    info->SetInt(ResourceLayoutInfo::kPaletteLabelPositions + 8, 0);
    info->SetInt(ResourceLayoutInfo::kPaletteLabelPositions + 12, -10);
    info->SetInt(ResourceLayoutInfo::kCounterWidth, 64);
    // Lesson labels: where the caption starts on a fold toggle (past its triangle); the y margin
    // leaves the caption font's descenders room in the 20-pixel toggle.
    info->SetInt(ResourceLayoutInfo::kHelpLabelTextX, 20);
    info->SetInt(ResourceLayoutInfo::kHelpLabelTextY, 2);
}

// The target language of editions 200 and 800 changes nothing in English texts.
void ordinal_25(const char* /*target*/) {}

}  // extern "C"

static_assert(std::is_same_v<decltype(&ordinal_20), LanguageModuleMenuSetProc>);
static_assert(std::is_same_v<decltype(&ordinal_21), LanguageModuleTitleFileCheckProc>);
static_assert(std::is_same_v<decltype(&ordinal_22), LanguageModuleLanguageIdProc>);
static_assert(std::is_same_v<decltype(&ordinal_24), LanguageModuleLayoutInfoProc>);
static_assert(std::is_same_v<decltype(&ordinal_25), LanguageModuleTargetTextProc>);
