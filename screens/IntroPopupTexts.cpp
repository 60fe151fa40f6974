#include "screens/IntroPopupTexts.h"

namespace {

const IntroPopupText kTexts[] = {
    {"PopupOpening",
     "On the Opening Screen, you choose what to study. The titles installed on this computer are listed by "
     "language; click a title to read about it, and double-click it, or click Open, to start studying it.",
     "Click here for more information on the Opening Screen."},
    {"PopupReference",
     "On the Reference Tools Screen, you find the alphabets, grammar and pronunciation guides and the other "
     "reference programs installed with your languages. Double-click a tool to open it.",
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
     "Choose a pronunciation exercise: practise single words or whole sentences, by speaking them or by "
     "writing down what you hear.",
     "Click here for more information on choosing a pronunciation exercise."},
    {"PopupSentencePronunciation",
     "In Sentence Pronunciation, you hear a sentence of the title, say it yourself and see how close your "
     "pronunciation comes to the native speaker's.",
     "Click here for more information on using Sentence Pronunciation."},
    {"PopupWordPronunciation",
     "In Word Pronunciation, you hear a word of the title, say it yourself and see how close your "
     "pronunciation comes to the native speaker's.",
     "Click here for more information on using Word Pronunciation."},
    {"PopupSentenceDictation",
     "In Sentence Dictation, you hear a sentence of the title and type what you heard; the program shows "
     "what you got right.",
     "Click here for more information on playing Sentence Dictation."},
    {"PopupWordDictation",
     "In Word Dictation, you hear a word of the title and type what you heard; the program shows what you "
     "got right.",
     "Click here for more information on playing Word Dictation."},
};

}  // namespace

const IntroPopupText* FindIntroPopupText(const std::string& key)
{
    for (const IntroPopupText& text : kTexts)
        if (key == text.key)
            return &text;
    return nullptr;
}
