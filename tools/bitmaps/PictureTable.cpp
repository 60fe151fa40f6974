#include "tools/bitmaps/PictureTable.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace bitmaps {

namespace {

State StateOf(std::string suffix)
{
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::toupper(c); });
    if (suffix == "SEL")
        return State::Pressed;
    if (suffix == "GRY")
        return State::Grey;
    if (suffix == "DIS")
        return State::Disabled;
    if (suffix == "CHK")
        return State::Checked;
    if (suffix == "FOC")
        return State::Focus;
    return State::Normal;
}

// The files "<stem><separator><suffix><extension>" for the suffixes listed with blanks between
// them, as "RES SEL DIS".
std::vector<PictureFile> States(const std::string& stem, const char* suffixes, const char* separator = "_",
                                const char* extension = ".BMP")
{
    std::vector<PictureFile> files;
    std::istringstream list(suffixes);
    for (std::string suffix; list >> suffix;)
        files.push_back({stem + separator + suffix + extension, StateOf(suffix)});
    return files;
}

std::vector<PictureFile> One(const std::string& name) { return {{name, State::Normal}}; }

// The places the pictures are made for, as width and height:
// - the bars under the story and the video (26 pixels high, the narrowest story bar 496 wide with
//   eleven buttons, its counter and the bookmark bar in one row) and the sound window's button
//   column (30 pixels beside its panes);
constexpr int kBarWidth = 30;
constexpr int kBarHeight = 20;
// - the check-words window's button row (below its 26-pixel tab strip, 20 pixels above its
//   content, three buttons in a third of its 248-pixel width), whose previous and next buttons are
//   also the bookmark bar's;
constexpr int kPanelHeight = 18;
// - the exercise window's and the recording screen's talk buttons, a label under each, two of them
//   one above the other in a 158-pixel column.
constexpr int kTalkWidth = 48;
constexpr int kTalkHeight = 36;

Design Bar(std::vector<PictureFile> files, Look look) { return {std::move(files), kBarWidth, kBarHeight, look, ""}; }

std::vector<Design> MakeDesigns()
{
    std::vector<Design> d;
    // ---- The story bar, the video bar, the lesson labels' sound rows and the sound window ----
    const char* const kStep = "RES SEL DIS";
    d.push_back(Bar(States("ID_BTN_STY_CURSEG", kStep), Look::PlaySegment));
    d.push_back(Bar(States("ID_BTN_STY_NXTSEG", kStep), Look::NextSegment));
    d.push_back(Bar(States("ID_BTN_STY_ALLSEG", kStep), Look::AllSegments));
    d.push_back(Bar(States("ID_BTN_STY_PREVSEG", kStep), Look::PreviousSegment));
    d.push_back(Bar(States("ID_BTN_STY_ALLSEG_ARAB", kStep), Look::AllSegmentsRtl));
    d.push_back(Bar(States("ID_BTN_STY_CURWORD", "RES SEL DIS CHK"), Look::PlayWord));
    d.push_back(Bar(States("ID_BTN_STY_NXTWORD", kStep), Look::NextWord));
    d.push_back(Bar(States("ID_BTN_STY_ALLWORD", kStep), Look::AllWords));
    d.push_back(Bar(States("ID_BTN_STY_PREVWORD", kStep), Look::PreviousWord));
    d.push_back(Bar(States("ID_BTN_SLO_TOGGLE", "RES SEL GRY DIS CHK"), Look::SlowSound));
    d.push_back(Bar(States("ID_MAGNIFY", "RES SEL"), Look::Magnify));
    d.push_back(Bar(States("ID_SHRINK", "RES SEL"), Look::Shrink));
    d.push_back(Bar(States("ID_BTN_VID_PREV", kStep), Look::PreviousVideo));
    d.push_back(Bar(States("ID_BTN_VID_NEXT", kStep), Look::NextVideo));
    d.push_back(Bar(States("ID_CurrentVidSeg", kStep), Look::PlayVideo));
    d.push_back(Bar(States("ID_AllVideoBtn", kStep), Look::AllVideo));
    d.push_back(Bar(States("ID_ArabicAllVideoBtn", kStep), Look::AllVideoRtl));
    d.push_back(Bar(States("ID_BTN_ILL_SOUND", "RES SEL"), Look::PlayPicture));
    d.push_back(Bar(States("ID_BTN_SndPal_Record", "RES SEL DIS CHK"), Look::Record));
    d.push_back(Bar(States("ID_BTN_SndPal_PlayUser", kStep), Look::PlayRecording));

    // ---- The bookmark bar and the check-words window's buttons ----
    d.push_back({States("ID_BTN_PREV", kStep), 24, kPanelHeight, Look::Previous, ""});
    d.push_back({States("ID_BTN_NEXT", kStep), 24, kPanelHeight, Look::Next, ""});
    d.push_back({States("ID_BTN_BOOKMARK", "RES SEL CHK"), 26, kPanelHeight, Look::Bookmark, ""});
    d.push_back({States("ID_CHECKWORD", "RES SEL GRY DIS CHK FOC"), 28, kPanelHeight, Look::CheckWord, ""});
    d.push_back({States("ID_WORDTOOL", "RES SEL"), 28, kPanelHeight, Look::WordTool, ""});
    d.push_back({States("ID_BTN_EXPAND", "RES SEL"), 26, kPanelHeight, Look::Expand, ""});
    d.push_back({States("ID_BTN_ChkNotesKbd", "RES SEL"), 28, kPanelHeight, Look::Keyboard, ""});
    // The hidden check-word and notes panels: the program writes "Notes" on this one.
    d.push_back({States("ID_BTN_NOTES", "RES SEL"), 39, 20, Look::PlainFace, ""});
    d.push_back({One("ID_BKG_NOTES.BMP"), 248, 38, Look::NotesBackground, ""});

    // ---- The graphs window ----
    d.push_back(Bar(States("ID_BTN_SndPal_Compare", kStep), Look::Compare));
    d.push_back(Bar(States("ID_BTN_SndPal_GraphOpt", kStep), Look::GraphOptions));
    d.push_back({States("ID_BTN_SMALL_HELP", "RES SEL"), 24, kBarHeight, Look::Help, ""});

    // ---- Help buttons: the tab bar, dialogs and popups; the recording screen's, with room for a word ----
    d.push_back({States("ID_BTN_NAV_HLP", "RES SEL"), 24, 24, Look::Help, ""});
    d.push_back({States("ID_LISTSPK_HELP", "RES SEL"), 64, 24, Look::Help, "Help"});

    // ---- Talk buttons of the exercises and the recording screen (their labels are the program's) ----
    d.push_back({States("ID_RecordUser", "RES SEL CHK"), kTalkWidth, kTalkHeight, Look::Record, ""});
    d.push_back({States("ID_UserSpeak", "RES SEL DIS CHK"), kTalkWidth, kTalkHeight, Look::PlayRecording, ""});
    d.push_back({States("ID_NativeSpeakWord", "RES SEL CHK"), kTalkWidth, kTalkHeight, Look::PlayNativeWord, ""});
    d.push_back({States("ID_NativeSpeakSeg", "RES SEL CHK"), kTalkWidth, kTalkHeight, Look::PlayNativeSentence, ""});
    d.push_back({States("ID_SloSnd", "RES SEL CHK"), kTalkWidth, kTalkHeight, Look::SlowSound, ""});
    d.push_back({States("ID_Continue", "RES SEL CHK"), kTalkWidth, kTalkHeight, Look::Continue, ""});
    d.push_back({States("ID_Check", "RES SEL CHK FOC"), kTalkWidth, kTalkHeight, Look::CheckSpelling, ""});
    d.push_back({One("ID_BTN_ILL_RIGHT_RES.BMP"), 32, 32, Look::RightMark, ""});
    d.push_back({One("ID_BTN_ILL_WRONG_RES.BMP"), 32, 32, Look::WrongMark, ""});
    // The pronunciation chooser: the program writes each choice's name beside its picture.
    d.push_back({One("Listen&Speak.bmp"), 48, 40, Look::ListenSpeak, ""});
    d.push_back({One("Words.bmp"), 48, 40, Look::Words, ""});
    d.push_back({One("Sentences.bmp"), 48, 40, Look::Sentences, ""});
    // The chooser's hidden Start anchor (its size places the chooser) and the options panel's header
    // (captions are the program's).
    d.push_back({States("ID_GAMEBTN_LOKAY", "RES SEL"), 39, 20, Look::PlainFace, ""});
    d.push_back({States("ID_LISTSPK_FOLDER_BTN", "RES SEL CHK"), 120, 20, Look::PlainFace, ""});
    d.push_back({States("ID_LISTSPK_RADIO", "RES SEL CHK"), 16, 16, Look::RadioButton, ""});

    // ---- The activities chooser: one button per activity, its name on it ----
    d.push_back({States("ID_ACTIVITY_SAMPLE", "RES FOC SEL CHK"), 240, 46, Look::Activity, "Sample Activity"});
    d.push_back({States("ID_ACTIVITY_WORDDICT", "RES FOC SEL CHK"), 240, 46, Look::Dictation, "Word Dictation"});
    d.push_back({States("ID_ACTIVITY_SENTDICT", "RES FOC SEL CHK"), 240, 46, Look::Dictation, "Sentence Dictation"});
    // The game options panel's radio buttons and standard-options check box.
    d.push_back({States("ID_RADIO", "RES SEL GRY DIS CHK"), 16, 16, Look::RadioButton, ""});
    d.push_back({States("ID_CHECK", "RES SEL DIS CHK"), 16, 16, Look::CheckBox, ""});

    // ---- The lesson labels' fold toggles (the program writes the section's caption) ----
    d.push_back({States("ID_BTN_GRAM", "RES SEL DIS CHK"), 170, 20, Look::FoldToggle, ""});
    d.push_back({States("ID_BTN_HLP", "RES SEL DIS CHK"), 170, 20, Look::FoldToggle, ""});

    // ---- The tab bar's getting-started button and the lesson-complete button (captions are the
    // program's; the latter draws a face of its own) ----
    d.push_back({States("GettingStarted", "RES SEL", "", ".bmp"), 110, 22, Look::PlainFace, ""});
    d.push_back({States("comp", "Res Sel", "", ".bmp"), 34, 20, Look::PlainFace, ""});

    // ---- The slow-sound and word-spacing palettes ----
    d.push_back({States("ID_SMALL_OK_BTN", "RES SEL"), 70, 22, Look::Apply, "Apply"});
    d.push_back({One("ID_SLOCTL_BACKGROUND.BMP"), 110, 200, Look::SliderBackground, ""});
    d.push_back({One("ID_SLOCTL_SCALE.BMP"), 14, 120, Look::SliderScale, ""});
    d.push_back({One("ID_SLOCTL_SLIDER_BTN.BMP"), 22, 12, Look::SliderKnob, ""});

    // ---- Dialogs: the folder browser's up button, the media dialogs' marks, the web editions' pairs ----
    d.push_back({States("ID_BTN_PREVDIR", kStep), 28, 22, Look::FolderUp, ""});
    d.push_back({One("checked.bmp"), 16, 16, Look::CheckedMark, ""});
    d.push_back({One("unchecked.bmp"), 16, 16, Look::CrossMark, ""});
    d.push_back({States("AddLanguage", "Res Sel Dis Foc", "", ".bmp"), 44, 30, Look::AddLanguage, ""});
    d.push_back({States("RemoveLanguage", "Res Sel Dis", "", ".bmp"), 44, 30, Look::RemoveLanguage, ""});

    // ---- Screen pictures ----
    d.push_back({One("NewKSLogo.bmp"), 240, 90, Look::Logo, ""});
    d.push_back({One("WorldMapNeon.BMP"), 500, 300, Look::WorldMap, ""});
    d.push_back({One("newGrammarTab1.bmp"), 248, 24, Look::TabStrip1, ""});
    d.push_back({One("newGrammarTab2.bmp"), 248, 24, Look::TabStrip2, ""});
    d.push_back({One("newGrammarTab3.bmp"), 248, 24, Look::TabStrip3, ""});
    d.push_back({One("MissingBitmap.bmp"), 24, 20, Look::Missing, ""});
    // The web editions' splash, in the program folder's "Bitmaps" beside "KestrelBitmaps".
    d.push_back({One("MeridianV2c.BMP"), 360, 200, Look::Splash, ""});
    return d;
}

}  // namespace

const std::vector<Design>& Designs()
{
    static const std::vector<Design> designs = MakeDesigns();
    return designs;
}

std::vector<Rgb> ProgramPalette()
{
    std::vector<Rgb> palette(256);
    const Rgb standard[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                              {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                              {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::copy(std::begin(standard), std::end(standard), palette.begin());
    for (int i = 0; i < 216; ++i)
        palette[16 + i] = Rgb{i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51};
    for (int i = 0; i < 24; ++i)
        palette[232 + i] = Rgb{8 + i * 10, 8 + i * 10, 8 + i * 10};
    // Soft backgrounds at the indexes the colour schemes put under the buttons.
    palette[163] = Rgb{214, 208, 236};
    palette[94] = Rgb{204, 224, 244};
    palette[166] = Rgb{222, 238, 212};
    palette[250] = Rgb{236, 236, 236};
    palette[98] = Rgb{244, 230, 204};
    return palette;
}

}  // namespace bitmaps
