/*
 * Parses a tag's key expression into a list of terms, and its filter into a flag, so that making a
 * record's key needs no more parsing. Both parsers read through a Scanner, whose take functions
 * consume a token only when it matches, and throw e4expression at the first part they cannot use.
 * evaluate() then lays the terms' bytes end to end and leaves numeric fields to formatStr(), which
 * rounds decimal digits as text. The length summed while parsing is exactly what evaluate()
 * writes, so the caller's buffer must hold that many bytes.
 */
#include "dbase/KeyExpression.h"

#include "dbase/DbError.h"
#include "dbase/d4all.h"

#include <cctype>
#include <cstring>

namespace dbase {

namespace {

// Keys longer than this do not fit two to an interior node of the index.
constexpr unsigned kMaxKeyLength = 240;

// Keeps a reference to the text, so the string must outlive the scanner. Blanks are skipped before
// each token, which is why trailing blanks still count as the end.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos_ >= text_.size();
    }
    bool take(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Takes `word` (letters without regard to case, dots as they are) when it comes next.
    bool takeWord(const char* word)
    {
        skipBlanks();
        size_t n = std::strlen(word);
        if (text_.size() - pos_ < n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            // Only the text is upper-cased, so `word` must be given in capitals.
            if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) != word[i])
                return false;
        }
        // A word ending in a letter must not run on into a longer name: STR is not taken from
        // "STRING". ".NOT." ends in a dot, so DELETED may follow it directly.
        bool wordEnds = pos_ + n >= text_.size() || !std::isalnum(static_cast<unsigned char>(text_[pos_ + n]));
        if (std::isalpha(static_cast<unsigned char>(word[n - 1])) && !wordEnds)
            return false;
        pos_ += n;
        return true;
    }
    std::string name()
    {
        skipBlanks();
        size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        std::string n = text_.substr(start, pos_ - start);
        for (char& c : n)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return n;
    }
    bool number(unsigned& value)
    {
        skipBlanks();
        size_t start = pos_;
        value = 0;
        // At most four digits are read, which keeps the value below 10000. A fifth digit makes the
        // call fail: "12345" stops at 1234 and returns false.
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && pos_ - start < 4) {
            value = value * 10 + static_cast<unsigned>(text_[pos_] - '0');
            ++pos_;
        }
        return pos_ > start && (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])));
    }

    // Builds the error for the caller to throw. The position is where scanning stopped, counted
    // from 1: for an unknown field "NAM" that is 4, just after the name.
    DbError error(const char* kind, const std::string& what) const
    {
        return DbError(e4expression, std::string(kind) + " \"" + text_ + "\": " + what + " at position " +
                                         std::to_string(pos_ + 1) +
                                         "; only fields, +, STR(field,width) and "
                                         ".NOT.DELETED() are understood");
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

// The comparison is exact, and Scanner::name() delivers capitals, so field names have to be in
// capitals to be found. The pointer points into `fields`.
const DbfField* findField(const std::vector<DbfField>& fields, const std::string& name)
{
    for (const DbfField& f : fields) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

}  // namespace

KeyExpression KeyExpression::parse(const std::string& text, const std::vector<DbfField>& fields)
{
    KeyExpression e;
    e.text_ = text;
    Scanner s(text);
    const char* kind = "key expression";
    if (s.atEnd())
        throw s.error(kind, "the expression is empty");
    // A trailing "+" starts another round, where name() comes back empty and the field lookup
    // fails.
    do {
        Term t;
        if (s.takeWord("STR")) {
            if (!s.take('('))
                throw s.error(kind, "\"(\" expected after STR");
            std::string name = s.name();
            const DbfField* f = findField(fields, name);
            if (!f)
                throw s.error(kind, name.empty() ? std::string("a field name expected") : "no field " + name);
            if (f->type != 'N')
                throw s.error(kind, "STR() needs a numeric field, " + name + " is of type " + f->type);
            t.str = true;
            t.offset = f->offset;
            t.fieldLen = f->len;
            t.width = 10;
            if (s.take(',')) {
                if (!s.number(t.width) || t.width < 1 || t.width > kMaxKeyLength)
                    throw s.error(kind, "a width from 1 to 240 expected");
                if (s.take(',')) {
                    // The decimals need room for a digit and the point beside them: width 10
                    // allows at most 8.
                    if (!s.number(t.dec) || t.dec + 2 > t.width)
                        throw s.error(kind, "a number of decimals smaller than the width expected");
                }
            }
            if (!s.take(')'))
                throw s.error(kind, "\")\" expected");
        } else {
            std::string name = s.name();
            const DbfField* f = findField(fields, name);
            if (!f)
                throw s.error(kind, name.empty() ? std::string("a field name expected") : "no field " + name);
            if (f->type != 'C')
                throw s.error(kind, "field " + name + " of type " + std::string(1, f->type) + " needs STR()");
            t.offset = f->offset;
            t.fieldLen = f->len;
            t.width = f->len;
        }
        e.length_ += t.width;
        e.terms_.push_back(t);
    } while (s.take('+'));
    if (!s.atEnd())
        throw s.error(kind, "unexpected text");
    if (e.length_ > kMaxKeyLength)
        throw DbError(e4expression, "key expression \"" + text + "\" makes keys of " + std::to_string(e.length_) +
                                        " bytes; at most 240 fit an index");
    return e;
}

void KeyExpression::evaluate(const uint8_t* record, uint8_t* out) const
{
    // A character term's width equals its field length, so the step below fits both kinds. With an
    // 8-byte field followed by STR(N,5), the number starts at byte 8 and the key is 13 bytes long.
    for (const Term& t : terms_) {
        if (t.str)
            formatStr(record + t.offset, t.fieldLen, t.width, t.dec, out);
        else
            std::memcpy(out, record + t.offset, t.fieldLen);
        out += t.width;
    }
}

TagFilter TagFilter::parse(const std::string& text)
{
    TagFilter f;
    f.text_ = text;
    Scanner s(text);
    // A blank filter leaves notDeleted_ false, so each record passes.
    if (s.atEnd())
        return f;
    // A failed attempt consumes nothing but blanks, so the next spelling is tried at the same
    // place.
    if (!s.takeWord(".NOT.") && !s.take('!') && !s.takeWord("NOT"))
        throw s.error("filter", "\".NOT.\" expected");
    if (!s.takeWord("DELETED") || !s.take('(') || !s.take(')'))
        throw s.error("filter", "\"DELETED()\" expected");
    if (!s.atEnd())
        throw s.error("filter", "unexpected text");
    f.notDeleted_ = true;
    return f;
}

// Works on the digits as text, so no binary fraction can disturb the rounding. "-2.675" with 2
// decimals and width 8 gives digits "2" and fraction "675", rounds "267" up to "268", and ends as
// "-2.68" after three blanks.
void formatStr(const uint8_t* text, unsigned textLen, unsigned width, unsigned dec, uint8_t* out)
{
    unsigned i = 0;
    while (i < textLen && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < textLen && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits of the integer part, then exactly `dec` digits of the fraction.
    std::string digits;
    while (i < textLen && std::isdigit(text[i]))
        digits += static_cast<char>(text[i++]);
    if (digits.empty())
        digits.push_back('0');
    std::string fraction;
    if (i < textLen && text[i] == '.') {
        ++i;
        while (i < textLen && std::isdigit(text[i]))
            fraction += static_cast<char>(text[i++]);
    }
    // The first dropped digit alone decides. The sign is kept apart, so raising the digits moves
    // negative values away from zero too.
    bool roundUp = fraction.size() > dec && fraction[dec] >= '5';
    fraction.resize(dec, '0');
    std::string all = digits + fraction;
    // The carry turns trailing nines into zeros and may add a digit: "9.96" with 1 decimal becomes
    // "99", then "100", and is split again as "10.0".
    if (roundUp) {
        size_t k = all.size();
        while (k > 0 && all[k - 1] == '9')
            all[--k] = '0';
        if (k == 0)
            all.insert(all.begin(), '1');
        else
            ++all[k - 1];
    }
    std::string intPart = all.substr(0, all.size() - dec);
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    std::string result = intPart;
    if (dec > 0)
        result.append(1, '.').append(all, all.size() - dec, dec);
    // The sign is dropped when nothing but zeros is left, so "-0.004" with 2 decimals gives the
    // same key as zero.
    if (negative && all.find_first_not_of('0') != std::string::npos)
        result.insert(0, 1, '-');
    if (result.size() > width) {
        std::memset(out, '*', width);
        return;
    }
    // A blank sorts below the digits, so non-negative values that fit keep their numeric order
    // when keys are compared as bytes: " 9" comes before "10".
    std::memset(out, ' ', width - result.size());
    std::memcpy(out + (width - result.size()), result.data(), result.size());
}

}  // namespace dbase
