// The exceptions of the title document. Catching qvdoc_error catches the whole family; the text
// names the failed operation and, for state checks, the source location of the check.
#pragma once

#include <stdexcept>
#include <string>

class qvdoc_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class qvdoc_assertion : public qvdoc_error {
public:
    using qvdoc_error::qvdoc_error;
};

// Every check of the document's state or of an argument.
class qvdoc_current_word_error : public qvdoc_assertion {
public:
    using qvdoc_assertion::qvdoc_assertion;
};

// A failed read of the segment table.
class qvdoc_segment_error : public qvdoc_error {
public:
    using qvdoc_error::qvdoc_error;
};

// The message, then "File: " and the file, then "Line: " and the line number, on three lines.
std::string ErrorTextWithLocation(const std::string& message, const char* file, int line);

// The texts of the state checks; only the current-word text is thrown.
extern const char* const kTitleNotOpenText;
extern const char* const kCurrentWordNotValidText;
extern const char* const kItemOutOfBoundsText;
extern const char* const kInvalidParameterText;

// The exception that every state check throws: "Current word not valid!" at the document header's
// line 50, whatever the actual cause.
qvdoc_current_word_error CurrentWordError();
