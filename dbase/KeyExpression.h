// Index key expressions and tag filters, as far as the program's tables use them:
//   key    := term { "+" term }
//   term   := <character field> | STR(<numeric field> [, width [, decimals]])
//   filter := empty | .NOT.DELETED() | !DELETED()
// Names are taken without regard to case and blanks may stand between the parts. Anything else
// is refused with e4expression and a sentence that shows where the text stopped making sense.
#pragma once

#include "dbase/DbfHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dbase {

class KeyExpression {
public:
    static KeyExpression parse(const std::string& text, const std::vector<DbfField>& fields);

    const std::string& text() const { return text_; }
    unsigned length() const { return length_; }
    // Writes length() bytes of the key of `record` (a whole record, delete flag first).
    void evaluate(const uint8_t* record, uint8_t* out) const;

private:
    struct Term {
        bool str = false;  // STR() of a numeric field, else the field's bytes
        unsigned offset = 0;
        unsigned fieldLen = 0;
        unsigned width = 0;
        unsigned dec = 0;
    };

    std::string text_;
    unsigned length_ = 0;
    std::vector<Term> terms_;
};

class TagFilter {
public:
    static TagFilter parse(const std::string& text);

    const std::string& text() const { return text_; }
    bool empty() const { return !notDeleted_; }
    bool passes(const uint8_t* record) const { return !notDeleted_ || record[0] != '*'; }

private:
    std::string text_;
    bool notDeleted_ = false;
};

// STR(value, width, dec) of a numeric field's text: rounded half away from zero, right-aligned,
// all asterisks when it does not fit. Blank or unreadable text counts as 0.
void formatStr(const uint8_t* text, unsigned textLen, unsigned width, unsigned dec, uint8_t* out);

}  // namespace dbase
