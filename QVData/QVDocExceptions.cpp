/*
 * Builds the messages of the document's exceptions: CurrentWordError passes its text through
 * ErrorTextWithLocation with a fixed path and line, so state checks that fail for different
 * reasons carry the same message.
 */
#include "QVData/QVDocExceptions.h"

const char* const kTitleNotOpenText = "Title not open!";
const char* const kCurrentWordNotValidText = "Current word not valid!";
const char* const kItemOutOfBoundsText = "Item out of bounds!";
const char* const kInvalidParameterText = "Invalid Parameter!";

namespace {
// The document's header source as the state checks name it.
const char* const kDocumentHeaderPath = "QVData/QVDoc.h";
constexpr int kStateCheckLine = 50;
}  // namespace

std::string ErrorTextWithLocation(const std::string& message, const char* file, int line)
{
    std::string text = message;
    text += "\nFile: ";
    // Appending a null pointer to a std::string is undefined, so a null file leaves the name
    // blank.
    text += file ? file : "";
    text += "\nLine: ";
    text += std::to_string(line);
    return text;
}

qvdoc_current_word_error CurrentWordError()
{
    return qvdoc_current_word_error(
        ErrorTextWithLocation(kCurrentWordNotValidText, kDocumentHeaderPath, kStateCheckLine));
}
