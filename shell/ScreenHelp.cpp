/*
 * Keeps the wording of the screen introductions in one constant table and supplies the run-time
 * class information of the presenter that shows them. ScreenHelpTopics hands out the table by
 * reference, and a presenter takes one entry of it per ShowTopic call, so texts can change here
 * without touching the code that draws them. Entries carry no id: their place in the table is all
 * that orders them.
 */
#include "shell/ScreenHelp.h"

// The class has a pure virtual method and can't be created itself, so it gets the dynamic form of
// the macro and not the creating one. This lets an object made by class name be tested with
// IsKindOf before it is used as a presenter.
IMPLEMENT_DYNAMIC(ScreenHelpPresenter, CObject)

const std::array<ScreenHelpTopic, kScreenHelpTopicCount>& ScreenHelpTopics()
{
    // Built once, on the first call, and kept until the program ends, so references to the table
    // and the pointers in it stay valid; the texts are literals and nobody frees them. The array's
    // size is fixed by kScreenHelpTopicCount: one entry too many does not compile, but one too few
    // does, and leaves a last entry with null body and link. Change the count together with the
    // entries. Adjacent literals are joined without a gap, so a piece that breaks between words
    // must end in a space, and "\n\n" puts a blank line between two paragraphs of a body.
    static const std::array<ScreenHelpTopic, kScreenHelpTopicCount> topics{{
        {"Welcome to Meridian Tongues. The Opening Screen is the place where you can choose a Title with which to "
         "learn.\n\nEach title holds a story, an article or a video with its translation and the voices of native "
         "speakers. Click a title to open it.",
         "Click here for more information on the Opening Screen."},
        {"The Reference Tools Screen lists the dictionaries, grammars and other programs that work with your "
         "titles.\n\nChoose a tool to start it.",
         "Click here for more information on the Reference Tools Screen."},
        {"On the Theater Screen, you can watch video or see large illustrations along with the text you are "
         "studying.\n\nPlay a segment, or let the title play on from segment to segment.",
         "Click here for more information on the Theater Screen."},
        {"The Reading Screen shows the story with its translation and grammar help beside it.\n\nClick any word to "
         "hear it and to see what it means.",
         "Click here for more information on the Reading Screen."},
        {"The Activities Screen offers games made from the words and sentences of the open title.\n\nChoose a game "
         "to practise what you have read.",
         "Click here for more information on the Activities Screen."},
        {"Here you choose a pronunciation exercise: words or whole sentences, spoken or written.\n\nEach exercise "
         "uses the native speakers' recordings of the title.",
         "Click here for more information on choosing a pronunciation exercise."},
        {"Conversation Practice lets you take a part in a dialog of the title.\n\nChoose the dialog you want to "
         "practise.",
         "Click here for more information on choosing a Conversation Practice dialog."},
        {"On the Conversation Practice Screen you speak your part of the dialog when it is your turn.\n\nListen to "
         "the other speaker, then answer.",
         "Click here for more information on the Conversation Practice Screen."},
        {"Crosswords builds a puzzle from the words of the title.\n\nRead the clue, then type the word into the "
         "grid.",
         "Click here for more information on playing Crosswords."},
        {"Wordorama! asks you to match the words of the title with their meanings.\n\nThe faster you answer, the "
         "higher your score.",
         "Click here for more information on playing Wordorama!."},
        {"Vava-d-Ozuv asks you to put the right word into each gap of a sentence.\n\nDrag a word into its place.",
         "Click here for more information on playing Vava-d-Ozuv."},
        {"Verb Safari trains the forms of the verbs of the title.\n\nFind the form that fits the sentence.",
         "Click here for more information on playing Verb Safari."},
        {"Zoderovu hides the words of a sentence on a wall.\n\nFind them in the right order.",
         "Click here for more information on playing Zoderovu."},
        {"Unscramble mixes the letters of a word.\n\nPut them back in the right order.",
         "Click here for more information on playing Unscramble."},
        {"In Word Dictation you hear a word of the title and type it.\n\nListen as often as you like.",
         "Click here for more information on playing Word Dictation."},
        {"In Sentence Dictation you hear a sentence of the title and type it.\n\nListen as often as you like.",
         "Click here for more information on playing Sentence Dictation."},
        {"Listen and Speak lets you record your own voice and compare it with the native speaker's.\n\nThe graphs "
         "show where your pronunciation differs.",
         "Click here for more information on using Listen and Speak."},
        {"Word Pronunciation plays a word of the title; you repeat it and see your score.\n\nTry again until the "
         "score is high.",
         "Click here for more information on using Word Pronunciation."},
        {"Sentence Pronunciation plays a sentence of the title; you repeat it and see your score.\n\nTry again "
         "until the score is high.",
         "Click here for more information on using Sentence Pronunciation."},
    }};
    return topics;
}
