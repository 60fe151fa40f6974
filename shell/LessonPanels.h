// The lesson tool panels as the main frame holds them: the translation help window, the grammar
// help window, the check-words window (which hosts the grammar window on its grammar tab) and the
// text popup. The screens library makes them and registers each under its run-time class name
// (kTranslationHelpClass ...); the frame creates them by that name (CRuntimeClass::CreateObject),
// reaches them through the interfaces below and their messages (shell/resource.h), and answers
// what the panels ask of it through LessonPanelHost, which the frame implements. Header only, so
// that the shell needs nothing of the screens library.
//
// Word numbers are title item numbers; -1 is "no word".
#pragma once

#include "platform/windef.h"

#include <cstdint>
#include <string>

class CMenu;
class CWnd;
class LearnerPreferences;
class LearnerService;
class QVDoc;
class UnicodeString;
struct LOGFONT;

// The run-time class names the frame creates the panels by.
inline constexpr const char* kTranslationHelpClass = "TranslationHelpWindow";
inline constexpr const char* kGrammarHelpClass = "GrammarHelpWindow";
inline constexpr const char* kCheckWordsClass = "CheckWordsWindow";
inline constexpr const char* kTextPopupClass = "TextPopupStatic";

// What the panels ask of the frame that owns them. A panel finds it by casting its owner; with no
// host (a panel on its own) it takes: help settings may change, no grammar help file, fold flags
// of its own all open, no title document, no learner profile.
class LessonPanelHost {
public:
    // The frame's help-settings flag: clear while the learner's help settings are forced.
    virtual bool MayChangeHelpSettings() = 0;
    // Whether the title language's grammar help file was found.
    virtual bool HasGrammarHelpFile() = 0;
    // The screens' 25 shared fold flags (nonzero = open); the frame keeps them for the run.
    virtual uint8_t* GetFoldFlags() = 0;
    virtual QVDoc* GetTitleDocument() = 0;
    virtual LearnerService* GetLearnerProfile() = 0;
    // The current learner's preferences for the open title.
    virtual LearnerPreferences* GetLearnerPreferences() = 0;
    // The menu manager's check-word (item 0) and note (item 2) navigation entries, from whether
    // the current word is at its list's first or last item.
    virtual void EnableCheckwordNavigation(bool atFirst, bool atLast) = 0;
    virtual void EnableNoteNavigation(bool atFirst, bool atLast) = 0;

protected:
    ~LessonPanelHost() = default;
};

// The translation help window: segment translation, word line and phrase meaning of the current
// word, each under a foldable label; arrangements 0 reading, 1 theater, 2 listen-and-speak.
class TranslationPanel {
public:
    static constexpr int kReading = 0;
    static constexpr int kTheater = 1;
    static constexpr int kListenSpeak = 2;
    // The word column, in percent of the panel's width, in the plain arrangement.
    static constexpr int kPlainColumnPercent = 58;

    virtual CWnd* GetPanelWindow() = 0;
    // Creates the window hidden under the frame ("TranslationHelpWindow", (500, 60, 1000, 260),
    // id 1001); false when it or a child cannot be made.
    virtual bool CreatePanel(CWnd* frame) = 0;
    // full 1: the segment translation, the word line and the phrase meaning; 0: the segment only.
    virtual void UpdateForWord(int full, int32_t word) = 0;
    virtual void ClearTexts() = 0;
    virtual void Clear() = 0;
    virtual void ApplyPreferences(const LearnerPreferences& preferences) = 0;
    virtual void SetLabelCaptions() = 0;
    virtual void SetScreenMode(int arrangement, int columnPercent) = 0;
    // Commands 1139, 35011 and 35014/35015.
    virtual void ToggleSegments() = 0;
    virtual void ToggleWordMeaning() = 0;
    virtual void TogglePhraseInfo() = 0;
    virtual void SetTextFont(int pointSize, const std::string& faceName) = 0;
    virtual void SetScriptFontSize(int pointSize, uint32_t scriptMask) = 0;
    virtual void SetShowStress(int flag) = 0;
    virtual LRESULT QueryWordPaneFont(uint32_t scriptMask, LOGFONT* font) = 0;
    virtual void SetSoundButtonsState(bool wordPlayable, bool wordStep, bool segmentPlayable, bool segmentStep) = 0;
    virtual void EnableSoundButtons() = 0;
    virtual void SetSegmentPlayState(int state) = 0;
    virtual void SetWordPlayState(int state) = 0;
    virtual void SetSegmentContinuousState(int flag) = 0;
    virtual void SetWordContinuousState(int flag) = 0;
    virtual void SetWordStepState(int flag) = 0;
    virtual void SetSegmentStepState(int flag) = 0;

protected:
    ~TranslationPanel() = default;
};

// The grammar help window: the current word's grammar comments, notes and "See Also" topic links.
class GrammarPanel {
public:
    virtual CWnd* GetPanelWindow() = 0;
    // Creates the window hidden under the frame ("GrammarHelpWindow", (500, 60, 1000, 260), id
    // 1001); the frame then hands it to the check-words window.
    virtual bool CreatePanel(CWnd* frame) = 0;
    // False when the word is the one last filled (nothing done).
    virtual bool UpdateForWord(int32_t word, QVDoc* document) = 0;
    virtual void ClearText() = 0;
    virtual void Reset() = 0;
    virtual void ResetLabel() = 0;
    // Hides the label; 1 when its toggle is open (command 5921 stores it as "GrammarComments").
    virtual int CloseLabel() = 0;
    // One item per topic of the word with a name (command 12000 + code), in list order.
    virtual void AppendTopicsToMenu(CMenu* menu, QVDoc* document) = 0;
    virtual void SetTextFont(int pointSize, const std::string& faceName) = 0;
    virtual void SetScriptFontSize(int pointSize, uint32_t scriptMask) = 0;
    virtual void SetShowStress(int flag) = 0;
    // The word's grammar topic codes (command 35069 is grayed while there are none).
    virtual int GetTopicCount() const = 0;
    virtual const int32_t* GetTopics() const = 0;
    // The frame's help-settings flag, kept for the window.
    virtual void SetHelpSettingsCopy(int flag) = 0;

protected:
    ~GrammarPanel() = default;
};

// The check-words window: grammar, check-word list and notes tabs under a button panel.
class CheckWordsPanel {
public:
    virtual CWnd* GetPanelWindow() = 0;
    // Creates the window hidden under the frame ("CheckWordsWindow", WS_EX_TRANSPARENT, (500, 60,
    // 1000, 260), id 1001), makes the grammar window its child and selects the grammar tab.
    virtual bool CreatePanel(CWnd* frame, GrammarPanel* grammar) = 0;
    // Answers whether the word is on the check-word list.
    virtual bool UpdateForWord(int32_t word) = 0;
    virtual bool ForceUpdateForWord(int32_t word) = 0;
    virtual void RefreshCurrentWord() = 0;
    // Command 35048 (for a word that can be listed); answers the new check-word flag.
    virtual bool ToggleCurrentCheckword() = 0;
    virtual void SetListMode(int mode) = 0;
    virtual void ClearPanes() = 0;
    virtual void SetTextFont(int pointSize, const std::string& faceName) = 0;
    virtual void SetScriptFontSize(int pointSize, uint32_t scriptMask) = 0;
    virtual void SetShowStress(int flag) = 0;
    // Edit Copy, its enable state, command 1360 (paste into the note), 35051 and 35054.
    virtual void CopySelection() = 0;
    virtual bool CanCopy() = 0;
    virtual void PasteToNote() = 0;
    virtual void CopyNoteToClipboard() = 0;
    virtual void AppendNoteToClipboard() = 0;

protected:
    ~CheckWordsPanel() = default;
};

// The text popup: one line, the title's first header text, in a small bordered window.
class TextPopup {
public:
    virtual CWnd* GetPanelWindow() = 0;
    // Creates it hidden under `parent` at (450, 400, 600, 445), id 1001, showing `text`.
    virtual bool CreatePanel(CWnd* parent, const UnicodeString& text) = 0;
    virtual void SetPopupText(const UnicodeString& text) = 0;
    virtual void ShowPopup(int showCommand) = 0;

protected:
    ~TextPopup() = default;
};
