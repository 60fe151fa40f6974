/*
 * Carries out the lesson commands on whatever the host can supply at that moment: the learner's
 * preferences, the open document, the story window and the panels. Nothing but the last shown menu
 * is kept here, so every handler asks the host again and copes with a null answer. A switch is
 * changed in the preferences first and its new value is then passed to the windows that show it,
 * while the update handlers read the same fields to set the check marks. Copy requests go either
 * to the story window as messages or to the check-words panel as direct calls.
 */
#include "shell/LessonCommands.h"

#include "QVData/QVDoc.h"
#include "shell/LearnerPreferences.h"
#include "platform/menu/Menu.h"
#include "platform/window/CmdUI.h"
#include "shell/LessonPanels.h"
#include "shell/ResourceText.h"
#include "shell/ScreenView.h"
#include "shell/TitleSession.h"
#include "shell/resource.h"
#include "ui/DisplayMessages.h"
#include "ui/keyboard/InputServices.h"
#include "ui/keyboard/UnicodeClipboard.h"
#include "ui/story/StoryMessages.h"
#include "ui/story/StoryWindow.h"

// Two keyboard-language ids share one handler. Both menu messages end in OnContextMenuMessage too,
// so a sender of either must pass the address of a POINT in lParam.
BEGIN_MESSAGE_MAP(LessonCommands, FrameCommandTarget)
ON_COMMAND(ID_HIGHLIGHT_SEGMENT, OnHighlightSegment)
ON_UPDATE_COMMAND_UI(ID_HIGHLIGHT_SEGMENT, OnUpdateHighlightSegment)
ON_COMMAND(ID_HIGHLIGHT_PHRASE, OnHighlightPhrase)
ON_UPDATE_COMMAND_UI(ID_HIGHLIGHT_PHRASE, OnUpdateHighlightPhrase)
ON_COMMAND(ID_TOGGLE_STRESS, OnToggleStress)
ON_COMMAND(ID_TOGGLE_KEYBOARD, OnToggleKeyboard)
ON_UPDATE_COMMAND_UI(ID_TOGGLE_KEYBOARD, OnUpdateToggleKeyboard)
ON_COMMAND(ID_TOGGLE_KEYBOARD_LANGUAGE_A, OnToggleKeyboardLanguage)
ON_COMMAND(ID_TOGGLE_KEYBOARD_LANGUAGE, OnToggleKeyboardLanguage)
ON_COMMAND(ID_COPY_WORD, OnCopyWord)
ON_COMMAND(ID_COPY_SEGMENT, OnCopySegment)
ON_COMMAND(ID_COPY_NOTE, OnCopyNote)
ON_COMMAND(ID_APPEND_WORD, OnAppendWord)
ON_COMMAND(ID_APPEND_SEGMENT, OnAppendSegment)
ON_COMMAND(ID_APPEND_NOTE, OnAppendNote)
ON_COMMAND(ID_SHOW_MEANINGS, OnShowMeanings)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_PASTE_TO_NOTE, OnPasteToNote)
ON_UPDATE_COMMAND_UI(ID_PASTE_TO_NOTE, OnUpdatePasteToNote)
ON_MESSAGE(WM_STORY_CONTEXT_MENU, OnContextMenuMessage)
ON_MESSAGE(WM_SHOW_TEXT_HINT, OnContextMenuMessage)
END_MESSAGE_MAP()

LessonCommands::LessonCommands(LessonCommandsHost& host) : mHost(host) {}

// Defined here because the header only declares CMenu, and deleting the menu held by the
// unique_ptr needs the full type.
LessonCommands::~LessonCommands() = default;

StoryWindow* LessonCommands::Story() const { return mHost.GetStoryWindow(); }

QVDoc* LessonCommands::OpenDocument() const
{
    // IsOpen is asked first, so callers get null whenever no title is open, whatever Document
    // would return then.
    return mHost.GetTitleSession().IsOpen() ? mHost.GetTitleSession().Document() : nullptr;
}

// ---- Display options of the story window and the panels ----

void LessonCommands::OnHighlightSegment()
{
    LearnerPreferences* learner = mHost.GetLearnerPreferences();
    if (!learner)
        return;
    LearnerPreferences& prefs = *learner;
    // Any non-zero value counts as on and becomes 0, so after the first toggle the field holds
    // only 0 or 1. It is stored before the message goes out, which carries the new value.
    prefs.mHighlightSegment = prefs.mHighlightSegment ? 0 : 1;
    if (Story())
        Story()->SendMessage(WM_STORY_HIGHLIGHT_SEGMENT, prefs.mHighlightSegment, 0);
    mHost.RestoreFocus();
}

void LessonCommands::OnHighlightPhrase()
{
    LearnerPreferences* learner = mHost.GetLearnerPreferences();
    if (!learner)
        return;
    LearnerPreferences& prefs = *learner;
    prefs.mHighlightPhrase = prefs.mHighlightPhrase ? 0 : 1;
    if (Story())
        Story()->SendMessage(WM_STORY_HIGHLIGHT_PHRASE, prefs.mHighlightPhrase, 0);
    mHost.RestoreFocus();
}

void LessonCommands::OnUpdateHighlightSegment(CCmdUI* cmdUI)
{
    const LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    // Without a learner the item is simply shown unchecked.
    cmdUI->SetCheck(prefs && prefs->mHighlightSegment ? 1 : 0);
}

void LessonCommands::OnUpdateHighlightPhrase(CCmdUI* cmdUI)
{
    const LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    cmdUI->SetCheck(prefs && prefs->mHighlightPhrase ? 1 : 0);
}

void LessonCommands::OnToggleStress()
{
    LearnerPreferences* learner = mHost.GetLearnerPreferences();
    if (!learner)
        return;
    LearnerPreferences& prefs = *learner;
    prefs.mShowStress = prefs.mShowStress ? 0 : 1;
    // The switch itself changes even with no title open; only the passing on to the windows is
    // skipped.
    if (OpenDocument()) {
        if (Story() && Story()->GetSafeHwnd())
            Story()->SendMessage(WM_DISPLAY_SHOW_STRESS, prefs.mShowStress, 0);
        // The host hands out plain CWnd pointers. The cast gives null both for a missing panel and
        // for a window of another type, so either is passed over.
        if (auto* translation = dynamic_cast<TranslationPanel*>(mHost.GetTranslationHelp()))
            translation->SetShowStress(prefs.mShowStress);
        if (auto* grammar = dynamic_cast<GrammarPanel*>(mHost.GetGrammarHelp()))
            grammar->SetShowStress(prefs.mShowStress);
        if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
            checkWords->SetShowStress(prefs.mShowStress);
    }
    mHost.RestoreFocus();
}

void LessonCommands::OnToggleKeyboard()
{
    LearnerPreferences* learner = mHost.GetLearnerPreferences();
    if (!learner)
        return;
    LearnerPreferences& prefs = *learner;
    // Only 1 means shown, here and in the update handler. A stored 2 therefore reads as hidden,
    // and the first toggle turns it into 1.
    prefs.mShowKeyboard = prefs.mShowKeyboard == 1 ? 0 : 1;
    ShowKeyboard(prefs.mShowKeyboard == 1, true);
    // The screen is told after the keyboard has been shown or hidden, and receives the new 0 or 1.
    if (ScreenView* screen = mHost.GetCurrentScreen())
        screen->OnDisplayOptionChanged(prefs.mShowKeyboard);
    mHost.RestoreFocus();
}

void LessonCommands::OnUpdateToggleKeyboard(CCmdUI* cmdUI)
{
    const LearnerPreferences* prefs = mHost.GetLearnerPreferences();
    cmdUI->SetCheck(prefs && prefs->mShowKeyboard == 1 ? 1 : 0);
}

void LessonCommands::OnToggleKeyboardLanguage()
{
    mHost.StopPlayback();
    ToggleKeyboardLanguage();
    mHost.RestoreFocus();
}

// ---- Copying words, segments and notes ----

void LessonCommands::SendToStory(UINT message)
{
    // Playback stops and the focus is restored even when there is no story window. The message has
    // no parameters, so the story window itself decides which word or segment is meant.
    mHost.StopPlayback();
    if (Story() && Story()->GetSafeHwnd())
        Story()->SendMessage(message, 0, 0);
    mHost.RestoreFocus();
}

void LessonCommands::OnCopyWord()
{
    // In the game view the command is dropped whole: playback goes on and the focus stays where it
    // is.
    if (mHost.GetCurrentViewId() != VIEW_GAME)
        SendToStory(WM_STORY_COPY_WORD);
}

void LessonCommands::OnCopySegment()
{
    if (mHost.GetCurrentViewId() != VIEW_GAME)
        SendToStory(WM_STORY_COPY_SEGMENT);
}

void LessonCommands::OnAppendWord() { SendToStory(WM_STORY_APPEND_WORD); }

void LessonCommands::OnAppendSegment() { SendToStory(WM_STORY_APPEND_SEGMENT); }

void LessonCommands::OnShowMeanings() { SendToStory(WM_STORY_SHOW_MEANINGS); }

void LessonCommands::OnCopyNote()
{
    if (mHost.GetCurrentViewId() == VIEW_GAME)
        return;
    mHost.StopPlayback();
    // The note text belongs to the check-words panel, so this bypasses SendToStory but keeps its
    // order: stop, copy, restore the focus.
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->CopyNoteToClipboard();
    mHost.RestoreFocus();
}

void LessonCommands::OnAppendNote()
{
    mHost.StopPlayback();
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->AppendNoteToClipboard();
}

void LessonCommands::OnEditCopy()
{
    // Copies the panel's selection without stopping playback or moving the focus.
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->CopySelection();
}

void LessonCommands::OnUpdateEditCopy(CCmdUI* cmdUI)
{
    auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords());
    const bool storyShown = Story() && Story()->GetSafeHwnd() && Story()->IsWindowVisible();
    // The panel does the copying, but the command is also tied to a visible story window: with the
    // story hidden it is disabled even if the panel could copy.
    cmdUI->Enable(storyShown && checkWords && checkWords->CanCopy());
}

void LessonCommands::OnPasteToNote()
{
    if (auto* checkWords = dynamic_cast<CheckWordsPanel*>(mHost.GetCheckWords()))
        checkWords->PasteToNote();
    mHost.RestoreFocus();
}

// Looks at the clipboard alone, so the command can be enabled without a check-words panel;
// OnPasteToNote then only restores the focus.
void LessonCommands::OnUpdatePasteToNote(CCmdUI* cmdUI) { cmdUI->Enable(ClipboardHasText()); }

// ---- The right-button menu ----

void LessonCommands::BuildContextMenu(CMenu& menu)
{
    // Creates the menu handle, so the caller must pass a CMenu that has none yet.
    menu.CreatePopupMenu();
    auto* grammar = dynamic_cast<GrammarPanel*>(mHost.GetGrammarHelp());
    if (grammar) {
        grammar->AppendTopicsToMenu(&menu, OpenDocument());
        // The menu started empty, so a count above 0 means topics were added. Without any, no
        // separator is put at the top.
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    }
    const bool reference = mHost.GetReferenceServerState() != 0;
    if (reference) {
        menu.AppendMenu(MF_STRING, ID_KEYBOARD_REFERENCE_A, LoadTipText(ID_KEYBOARD_REFERENCE_A).c_str());
        menu.AppendMenu(MF_STRING, ID_KEYBOARD_REFERENCE_B, LoadTipText(ID_KEYBOARD_REFERENCE_B).c_str());
    }
    QVDoc* document = OpenDocument();
    // Each group closes with its own separator, so two never meet. With three grammar topics, no
    // reference server and another title language, the menu runs topics, separator, grammar
    // search; the reference entries or the meanings would add one separator more.
    if (document && document->GetTitleLanguage() == kArabicLanguage) {
        menu.AppendMenu(MF_STRING, ID_SHOW_MEANINGS, ResourceText(IDS_SHOW_MEANINGS).c_str());
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    } else if (reference) {
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    }
    // Without a panel or topics the entry is greyed rather than left out, so the entries after it
    // keep their order.
    const UINT grammarState = grammar && grammar->GetTopicCount() > 0 ? MF_STRING : MF_STRING | MF_GRAYED;
    menu.AppendMenu(grammarState, ID_FIND_GRAMMAR, LoadTipText(ID_FIND_GRAMMAR).c_str());
    menu.AppendMenu(MF_STRING, ID_FIND_TEXT, LoadTipText(IDS_FIND_TEXT_TIP).c_str());
    menu.AppendMenu(MF_STRING, ID_FIND_WORD_FORM, LoadTipText(IDS_FIND_FORM_TIP).c_str());
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    for (UINT id : {ID_COPY_WORD, ID_COPY_SEGMENT, ID_COPY_NOTE})
        menu.AppendMenu(MF_STRING, id, LoadTipText(id).c_str());
}

void LessonCommands::ShowContextMenu(CPoint point)
{
    mHost.StopPlayback();
    // The menu is a member, so it outlives this call; assigning the next one destroys the previous
    // menu.
    mContextMenu = std::make_unique<CMenu>();
    BuildContextMenu(*mContextMenu);
    mContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, mHost.FrameWindow());
}

LRESULT LessonCommands::OnContextMenuMessage(WPARAM, LPARAM lParam)
{
    // The point is read through the sender's address, so it must stay valid until this handler has
    // run, as it does with SendMessage. A null address shows no menu but still returns 1.
    const auto* point = reinterpret_cast<const POINT*>(lParam);
    if (point)
        ShowContextMenu(CPoint(point->x, point->y));
    return 1;
}
