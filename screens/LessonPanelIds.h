// The commands, strings and pictures that the lesson labels and panels exchange among themselves:
// the labels' toggle commands, the tab and button commands of the check-words panel, and the ids of
// the captions and tips in the interface language's resource module (the control bars' buttons
// share some of them). What the panels exchange with the main frame is in shell/resource.h.
#pragma once

#include "platform/windef.h"

namespace lessonids {

// ---- Label toggles and second buttons ----
inline constexpr UINT kSegSoundToggle = 5922;
inline constexpr UINT kWordSoundToggle = 5923;
inline constexpr UINT kInertCommand = 5924;
inline constexpr UINT kPhraseToggle = 5925;
inline constexpr UINT kWordToolButton = 5926;
inline constexpr UINT kGrammarToggle = 5927;
inline constexpr UINT kPlainSegmentToggle = 5943;
// Command 0, which the grammar label takes as a press of its toggle.
inline constexpr UINT kGrammarPress = 0;

// ---- Check-words panel: tabs and buttons ----
inline constexpr UINT kNotesTab = 5930;
inline constexpr UINT kCheckwordsTab = 5931;
inline constexpr UINT kExpandButton = 5932;
inline constexpr UINT kPreviousNoteButton = 5933;
inline constexpr UINT kNextNoteButton = 5934;
inline constexpr UINT kCheckwordButton = 5935;
inline constexpr UINT kExpandRightClick = 5936;
inline constexpr UINT kGrammarTab = 5937;
inline constexpr UINT kKeyboardButton = 1287;
inline constexpr UINT kNextCheckwordButton = 35079;
inline constexpr UINT kPreviousCheckwordButton = 35080;

// ---- Captions ----
inline constexpr UINT kCaptionPlainSegment = 35104;
inline constexpr UINT kCaptionPhrase = 35246;
inline constexpr UINT kCaptionGrammar = 35248;
inline constexpr UINT kCaptionPhraseNote = 35258;
inline constexpr UINT kCaptionWordMeaning = 35513;
inline constexpr UINT kCaptionSegmentMeaning = 35514;
inline constexpr UINT kCaptionSegmentExplanation = 35515;
inline constexpr UINT kCaptionWordAndMeaning = 35512;

// ---- Tips ----
inline constexpr int kTipPhraseToggle = 35245;
inline constexpr int kTipGrammarToggle = 35247;
inline constexpr int kTipWordTool = 35249;
inline constexpr int kTipWordMeaning = 35505;
inline constexpr int kTipSegmentMeaning = 35507;
inline constexpr int kTipWordExplanation = 35509;
inline constexpr int kTipSegmentExplanation = 35511;
inline constexpr int kTipNextSegment = 35235;
inline constexpr int kTipAllSegments = 35236;
inline constexpr int kTipNextWord = 35252;
inline constexpr int kTipAllWords = 35253;
inline constexpr int kTipCurrentSegment = 58078;
inline constexpr int kTipCurrentWord = 58080;
// The story and video bars' buttons and segment counter, and the slow-sound palette's.
inline constexpr int kTipPlaySegment = 35232;
inline constexpr int kTipGoToSegment = 35001;
inline constexpr int kTipSlowSound = 58079;

}  // namespace lessonids
