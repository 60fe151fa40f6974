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
     "studying. Play one segment at a time or the whole title, and show the translation of each segment "
     "below the picture.",
     "Click here for more information on the Theater Screen."},
    {"PopupReading",
     "On the Reading Screen, you read the text of the title with its video or pictures beside it. Click a "
     "word to see its meaning and grammar, double-click it to hear it, and use the panels to see the "
     "translation of the segment, your CheckWords and your notes.",
     "Click here for more information on the Reading Screen."},
    {"PopupPronunciationPractice",
     "With Listen and Speak, you hear a native speaker say a segment, record yourself saying it, and compare "
     "the two recordings in graphs and with a score.",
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
