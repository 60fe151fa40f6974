/*
 * Holds the introduction wording as a constant table and finds an entry by its key. An entry pairs
 * the key with the explanation and the link line, the two strings that
 * IntroPopupDlg::DoModalWithTexts takes. The table is private to this unit, so other code reaches
 * it through FindIntroPopupText and gets a pointer to a constant entry. Nothing is built or
 * changed at run time, and no call has to come first.
 */
#include "screens/IntroPopupTexts.h"

namespace {

// The order within an entry is key, explanation, link line. Adjacent literals join into one
// string, so a comma belongs only after a complete field: one placed inside an explanation would
// push the rest of it into the next field. Pieces join without a separator, which is why a piece
// that breaks between words ends in a space, as in "with which to " followed by "learn.". A double
// \n leaves a blank line between paragraphs. Keep the link line short, because the popup measures
// it as a single line and has to fit it beside the help button.
const IntroPopupText kTexts[] = {
    {"PopupOpening",
     "Welcome to Meridian Tongues. The Opening Screen is the place where you can choose a Title with which to "
     "learn.\n\nA Title is a text in the language you are learning. Titles may consist of selections from "
     "videos, short stories, articles, or other foreign language material.\n\nClick on the name of any Title "
     "to see a description of that Title. To begin learning, select a Title, then click the \"Open the "
     "Selected Title\" button. Feel free to start with any Title!",
     "Click here for more information on the Opening Screen."},
    {"PopupReference",
     "The Reference Tools Screen is where you can open reference programs that work with Meridian Tongues.\n\n"
     "You may have various references for the alphabet, grammar, or other things, depending on which programs "
     "you have installed. Click on the name of any reference to see a description of that reference. To open a "
     "reference, select the reference, then click the \"Open the Selected Reference\" button.",
     "Click here for more information on the Reference Tools Screen."},
    {"PopupTheater",
     "On the Theater Screen, you can watch video or see large illustrations along with the text you are "
     "studying.\n\nWatch the video to familiarize yourself with the Title when you first start studying. Use "
     "the translations on the screen to help you understand the story, or enlarge the video window and rely on "
     "your listening skills.\n\nIn an Illustrated Title, enjoy the large illustrations as you listen to the "
     "Title read by native speakers.",
     "Click here for more information on the Theater Screen."},
    {"PopupReading",
     "Use the Reading Screen to study the Title in more detail.\n\nOn the Reading Screen, you can practice "
     "your reading comprehension, hone your listening skills, increase your grammar knowledge, build personal "
     "vocabulary lists, make notes about all you learn, and more.\n\nUse the many tools on this screen to help "
     "you focus on the elements of your new language that are important to you.",
     "Click here for more information on the Reading Screen."},
    {"PopupPronunciationPractice",
     "Listen and Speak lets you explore the pronunciation of any word or sentence in the Title.\n\nScroll "
     "through the text until you find a word or sentence you want to pronounce. Listen to the native speaker, "
     "then click the \"Record Your Voice\" button and hold that button down while you speak into the "
     "microphone.\n\nUse your ears and eyes to judge how well you did by playing back your recording and by "
     "looking at the graphs.",
     "Click here for more information on using Listen and Speak."},
    {"PopupActivities",
     "On the Activities Screen, you practise the words and sentences of the title in games. Choose an "
     "activity from the list to start it.",
     "Click here for more information on the Activities Screen."},
    {"PopupPronunciation",
     "On the Choose a Pronunciation Exercise Screen, you can choose from three different exercises that will "
     "help you improve your speaking ability. \n\nPractice as much as you like by recording and comparing your "
     "pronunciation to the pronunciation of Meridian Tongues's native speakers.\n\nUse these exercises whenever "
     "you are ready to focus on pronunciation. They'll soon have you speaking like a native.",
     "Click here for more information on choosing a pronunciation exercise."},
    {"PopupSentencePronunciation",
     "Sentence Pronunciation focuses on saying full sentences.\n\nYou'll hear the native speaker say a randomly "
     "selected sentence, then have a chance to record your pronunciation. To do so, click the \"Record Your "
     "Voice\" button and hold that button down while you speak into the microphone.\n\nUse your ears and eyes "
     "to judge how well you did by playing back your recording and by looking at the graphs. When you're ready "
     "for a new sentence, click the \"Continue\" button.",
     "Click here for more information on using Sentence Pronunciation."},
    {"PopupWordPronunciation",
     "Word Pronunciation focuses on saying individual words.\n\nYou'll hear the native speaker say a randomly "
     "selected word, then have a chance to record your own pronunciation. To do so, click the \"Record Your "
     "Voice\" button and hold that button down while you speak into the microphone.\n\nUse your ears and eyes "
     "to judge how well you did by playing back your recording and by looking at the graphs. When you're ready "
     "for a new word, click the \"Continue\" button.",
     "Click here for more information on using Word Pronunciation."},
    {"PopupSentenceDictation",
     "Sentence Dictation teaches you to recognize entire spoken sentences.\n\nListen carefully as the native "
     "speaker says a sentence, then try to type that sentence in the space provided. Click the \"Check "
     "Spelling\" button whenever you want to verify your answer.  You can also look in the Segment window "
     "anytime you want to see the answer.\n\nClick the \"Continue\" button when you want another sentence.",
     "Click here for more information on playing Sentence Dictation."},
    {"PopupWordDictation",
     "Word Dictation focuses on your ability to recognize individual spoken words.\n\nListen to a word "
     "pronounced by a native speaker, then try to type that word. Click the \"Check Spelling\" button whenever "
     "you want to verify your answer. You can also look in the Correct Word window anytime you want to see the "
     "answer.\n\nClick the \"Continue\" button when you want another word.",
     "Click here for more information on playing Word Dictation."},
};

}  // namespace

// Returns the entry whose key equals the argument exactly, including case: "PopupReading" finds
// the fourth entry, while "popupreading" finds none. A partial match is not enough either, which
// matters because "PopupPronunciation" is also the beginning of "PopupPronunciationPractice". The
// result points into the static table, so it stays valid for the whole run and the caller must not
// delete it.
const IntroPopupText* FindIntroPopupText(const std::string& key)
{
    // The loop variable has to be a reference. With a copy, &text would be the address of a local
    // that is gone once the function returns. The search runs from the top and stops at the first
    // match, so a second entry with the same key would never be found. Because key is a
    // std::string, the comparison is by characters, not by address.
    for (const IntroPopupText& text : kTexts)
        if (key == text.key)
            return &text;
    // An unknown or empty key ends here, since no entry has an empty key. Callers must test for
    // null before they read the texts.
    return nullptr;
}
