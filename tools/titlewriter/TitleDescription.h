// The readable description from which the title writer builds a title. One statement per line;
// blank lines and lines starting with "//" are skipped. Texts are quoted ("..." with the escapes
// \" \\ \n \t \xNN \uNNNN \UNNNNNNNN, where \xNN is code point NN, one byte in 8-bit titles), the
// word none (reference -1) or ref:N (reference N written as given, e.g. an immediate string).
//
//   version 1|2|3                 kind N
//   header N TEXT                 short TEXT ([0])   name TEXT ([1])   name2 TEXT ([2])
//   language TEXT ([6])           target TEXT ([7])  intro TEXT ([8])
//   segment [TEXT]                starts a segment at the next item, TEXT its translation
//   word TEXT [meaning TEXT] [form TEXT] [sound N] [group N] [seg N] [flag N] [grammar-id N]
//        [gram TEXT code...]...   one gram per grammar entry, with its category codes
//   punct TEXT    other TEXT    space    para    value N    raw TYPE [hex byte...]
//   text "plain words, spaces and punctuation"
//   group N TEXT [members N...]   a word group's note (members default to the words naming it)
//   extra FIRST COUNT TEXT        a record of the sixth table
//
// Statements of the style file written beside the title (".sty"); any of them makes one:
//   stylefile VERSION [H1 H2]     format version (default 1) and the two header values
//   segstyle SEG [nosound] [nogames] [section] [heading|subheading|narrative|comment|kind N]
//   wordstyle FIRST LAST [nosound] [nogames] [bold] [italics] [underlined] [red|green|blue|color N]
//        [drop N] [actor|actor-plain|kind N] [title|exe|kes|url TEXT]
//                                 FIRST and LAST count the items of types 0 to 4 only
//
// The sound set written beside the title (see TitleSoundSet.h):
//   soundset VERSION [voice NAME] sound version 301, 401, 501, 601 or 602, spoken by espeak-ng
//                                 with the voice NAME (default "en")
#pragma once

#include "tools/titlewriter/TitleWriter.h"

#include <stdexcept>
#include <string>

namespace titlewriter {

class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A voice name as espeak-ng knows them ("en", "fr", "en-us", "de+f3"): letters, digits, "-", "+"
// and "_", never starting with "-" (so never an option).
bool IsVoiceName(const std::string& name);

// Throws DescriptionError naming the line of the first statement it cannot read.
Title ParseDescription(const std::string& text);

}  // namespace titlewriter
