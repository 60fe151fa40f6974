/*
 * Turns script text into a stream of preprocessed tokens that callers pull one at a time through
 * Next. Open or OpenText pushes the first source; Next then works on the top of the source stack,
 * skipping blanks, handing lines that start with '#' to Directive and lexing the rest. An #include
 * pushes another source, which is read to its end before the including one resumes. Macros, open
 * conditionals and the once-only set are shared by all sources, while position, line and code page
 * belong to each source. Macro expansions wait in a queue that Next empties before it reads more
 * text.
 */
#include "tools/rc/Preprocessor.h"

#include "tools/rc/Model.h"
#include "tools/rc/Text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace rc {

namespace {

// Counts every open source, the outermost script included, because Directive compares it with the
// size of the source stack.
constexpr int kMaxIncludeDepth = 32;
// Expand already stops a macro that names itself, so this limit only concerns long chains of
// different macros, where each link costs one level of recursion.
constexpr int kMaxExpansionDepth = 64;

// The cast matters: passing a negative char to the std::is... functions is undefined, and bytes
// from 0x80 up are negative where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns -1 for anything that is not a hexadecimal digit. LexOne also uses it for decimal and
// octal numbers and rejects digits that are not below the base.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decides whether an included file is read for its directives only. The extension is compared in
// lower case, so "IDS.H" counts as a header, while a file such as "menus.rc2" contributes its
// tokens too.
bool HasHeaderExtension(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".c";
}

// Lexes one token starting at text[pos], which is not blank. Strings may not span lines.
bool LexOne(std::string_view text, size_t& pos, bool utf8, Token& tok, std::string& error)
{
    tok = Token{};
    char c = text[pos];
    bool wide = false;
    // The prefix counts only when the quote follows it directly; otherwise the letter begins an
    // ordinary identifier further down.
    if ((c == 'L' || c == 'l') && pos + 1 < text.size() && text[pos + 1] == '"') {
        wide = true;
        ++pos;
        c = '"';
    }
    if (c == '"') {
        tok.kind = TokenKind::String;
        tok.wide = wide;
        ++pos;
        for (;;) {
            if (pos >= text.size() || text[pos] == '\n' || text[pos] == '\r') {
                error = "newline or end of file in string";
                return false;
            }
            char ch = text[pos];
            if (ch == '"') {
                // Two quotes are tested before the closing quote is accepted, so "a""b" is one
                // string of three characters, a"b, and not two strings.
                if (pos + 1 < text.size() && text[pos + 1] == '"') {  // "" stands for one quote
                    tok.string.push_back(u'"');
                    pos += 2;
                    continue;
                }
                ++pos;
                return true;
            }
            if (ch != '\\') {
                if (utf8) {
                    if (!DecodeUtf8(text, pos, tok.string)) {
                        error = "invalid UTF-8 in string";
                        return false;
                    }
                } else {
                    tok.string.push_back(Cp1252ToUnicode(static_cast<unsigned char>(ch)));
                    ++pos;
                }
                continue;
            }
            ++pos;
            if (pos >= text.size()) {
                error = "end of file in string";
                return false;
            }
            // pos is already past the escape letter here, so the hexadecimal and octal cases go on
            // reading from the next character. A backslash before a line end is an unknown escape,
            // so a string cannot be continued on the next line.
            char e = text[pos++];
            switch (e) {
            case 'n': tok.string.push_back(u'\n'); break;
            case 'r': tok.string.push_back(u'\r'); break;
            case 't': tok.string.push_back(u'\t'); break;
            case 'a': tok.string.push_back(u'\a'); break;
            case 'b': tok.string.push_back(u'\b'); break;
            case 'f': tok.string.push_back(u'\f'); break;
            case 'v': tok.string.push_back(u'\v'); break;
            case '\\': tok.string.push_back(u'\\'); break;
            case '"': tok.string.push_back(u'"'); break;
            case '\'': tok.string.push_back(u'\''); break;
            case '?': tok.string.push_back(u'?'); break;
            case 'x':
            case 'X': {
                // A narrow string's \xHH is a code page 1252 byte; a wide string's \xHHHH a UTF-16 unit.
                int maxDigits = wide ? 4 : 2;
                uint32_t value = 0;
                int digits = 0;
                // The digit limit ends the escape even if more hexadecimal digits follow: a narrow
                // "\x414" gives 0x41, 'A', and then the character '4'.
                while (digits < maxDigits && pos < text.size() && HexValue(text[pos]) >= 0) {
                    value = value * 16 + HexValue(text[pos++]);
                    ++digits;
                }
                if (digits == 0) {
                    error = "\\x without hexadecimal digits";
                    return false;
                }
                tok.string.push_back(wide ? static_cast<char16_t>(value)
                                          : Cp1252ToUnicode(static_cast<unsigned char>(value)));
                break;
            }
            default:
                // An octal escape has one to three digits, the first of them already in e. "\101"
                // gives 1, then 1*8+0 = 8, then 8*8+1 = 65, 'A'. Three digits can reach 511, so a
                // narrow string keeps only the low 8 bits.
                if (e >= '0' && e <= '7') {
                    uint32_t value = e - '0';
                    for (int digits = 1; digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7';
                         ++digits)
                        value = value * 8 + (text[pos++] - '0');
                    tok.string.push_back(wide ? static_cast<char16_t>(value)
                                              : Cp1252ToUnicode(static_cast<unsigned char>(value & 0xFF)));
                    break;
                }
                error = std::string("unknown escape sequence '\\") + e + "' in string";
                return false;
            }
        }
    }
    if (IsIdentStart(c)) {
        tok.kind = TokenKind::Identifier;
        size_t start = pos;
        while (pos < text.size() && IsIdentChar(text[pos]))
            ++pos;
        tok.text = std::string(text.substr(start, pos - start));
        return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        tok.kind = TokenKind::Number;
        size_t start = pos;
        // Letters are taken along with the digits, so "12ab" becomes one malformed number and not
        // a number followed by a name.
        while (pos < text.size() && IsIdentChar(text[pos]))
            ++pos;
        tok.text = std::string(text.substr(start, pos - start));
        std::string digits = tok.text;
        // Suffix letters are dropped for the value only; tok.text keeps the full spelling for
        // messages. None of them is a hexadecimal digit, so "0x10L" still reads as 16.
        while (!digits.empty() && std::strchr("uUlL", digits.back()))
            digits.pop_back();
        int base = 10;
        size_t i = 0;
        // The size test leaves a bare "0x" to the octal branch, where the 'x' is rejected as
        // malformed. A lone "0" stays decimal, "010" is 8, and "09" fails because 9 is not below
        // 8.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            i = 2;
        } else if (digits.size() > 1 && digits[0] == '0') {
            base = 8;
            i = 1;
        }
        uint64_t value = 0;
        for (; i < digits.size(); ++i) {
            int d = HexValue(digits[i]);
            if (d < 0 || d >= base) {
                error = "malformed number '" + tok.text + "'";
                return false;
            }
            value = value * base + d;
            // Testing after each digit keeps value far from the 64-bit limit however long the
            // number is. 4294967295 passes and 4294967296 fails. A minus sign is a token of its
            // own, so no negative value arises here.
            if (value > 0xFFFFFFFFull) {
                error = "number '" + tok.text + "' does not fit in 32 bits";
                return false;
            }
        }
        tok.number = static_cast<uint32_t>(value);
        return true;
    }
    // Pairs must be tried before single characters, or "<<" would come out as two '<' tokens.
    static const char* const kTwo[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
    for (const char* two : kTwo) {
        if (text.substr(pos, 2) == two) {
            tok.kind = TokenKind::Punct;
            tok.text = two;
            pos += 2;
            return true;
        }
    }
    // strchr also matches the terminating zero of its list, so a NUL byte in the text has to be
    // excluded separately.
    if (std::strchr(",|&+-*/()~!<>{}^%?:", c) && c != '\0') {
        tok.kind = TokenKind::Punct;
        tok.text = std::string(1, c);
        ++pos;
        return true;
    }
    // Control and non-ASCII bytes are reported by number, so the message itself stays printable.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        error = "unexpected character (byte " + std::to_string(static_cast<unsigned char>(c)) + ")";
    else
        error = std::string("unexpected character '") + c + "'";
    return false;
}

// Removes comments from one logical directive line.
std::string StripComments(const std::string& line)
{
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            out.push_back(c);
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < line.size())
                out.push_back(line[++i]);
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out.push_back(c);
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            break;
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            size_t end = line.find("*/", i + 2);
            // A comment leaves one space behind, so the words on either side of it do not join
            // into one token.
            out.push_back(' ');
            if (end == std::string::npos)
                break;
            i = end + 1;
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// C expression evaluation for #if, over tokens whose macros are already expanded.
class ConditionParser {
public:
    ConditionParser(const std::vector<Token>& tokens, const Preprocessor& pp, int file, int line)
        : tokens_(tokens), pp_(pp), file_(file), line_(line)
    {
    }

    int64_t Parse()
    {
        int64_t value = Ternary();
        // Ternary stops at the first token it cannot use, so anything left over, such as the 2 in
        // "1 2", must be refused here.
        if (pos_ < tokens_.size())
            pp_.Fail(file_, line_, "unexpected '" + tokens_[pos_].text + "' in #if");
        return value;
    }

private:
    bool Peek(const char* op) const
    {
        return pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::Punct && tokens_[pos_].text == op;
    }
    bool Take(const char* op)
    {
        if (!Peek(op))
            return false;
        ++pos_;
        return true;
    }
    int64_t Ternary()
    {
        int64_t c = Binary(0);
        if (!Take("?"))
            return c;
        // Each arm is parsed as a full conditional, which groups "a ? b : c ? d : e" as a ? b : (c
        // ? d : e).
        int64_t a = Ternary();
        if (!Take(":"))
            pp_.Fail(file_, line_, "':' expected in #if");
        int64_t b = Ternary();
        return c ? a : b;
    }
    static int Precedence(const std::string& op)
    {
        // A larger number binds tighter. Punctuation that is not a binary operator gives -1, which
        // is below every minimum passed to Binary and so ends its loop at ")", "?" or ":".
        static const std::map<std::string, int> kTable = {
            {"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7},  {">", 7},
            {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
        auto it = kTable.find(op);
        return it == kTable.end() ? -1 : it->second;
    }
    // Precedence climbing: takes operators that bind at least as tightly as minPrecedence. The
    // right side is parsed with p + 1, so equal operators group to the left: in "10 - 3 - 2" the
    // first right side stops at 3, left becomes 7, and the loop then subtracts 2 to give 5.
    int64_t Binary(int minPrecedence)
    {
        int64_t left = Unary();
        while (pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::Punct) {
            std::string op = tokens_[pos_].text;
            int p = Precedence(op);
            if (p < minPrecedence)
                break;
            ++pos_;
            int64_t right = Binary(p + 1);
            left = Apply(op, left, right);
        }
        return left;
    }
    int64_t Apply(const std::string& op, int64_t a, int64_t b)
    {
        if (op == "||")
            return a || b;
        if (op == "&&")
            return a && b;
        if (op == "|")
            return a | b;
        if (op == "^")
            return a ^ b;
        if (op == "&")
            return a & b;
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<")
            return a < b;
        if (op == ">")
            return a > b;
        if (op == "<=")
            return a <= b;
        if (op == ">=")
            return a >= b;
        // Shift counts outside 0 to 62 give 0, because shifting a 64-bit value by a negative count
        // or by 64 or more is undefined.
        if (op == "<<")
            return (b < 0 || b > 62) ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << b);
        if (op == ">>")
            return (b < 0 || b > 62) ? 0 : a >> b;
        // Addition, subtraction and multiplication go through unsigned arithmetic, which wraps,
        // since signed overflow is undefined.
        if (op == "+")
            return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
        if (op == "-")
            return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
        if (op == "*")
            return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
        // Only "/" and "%" are left at this point. INT64_MIN divided by -1 does not fit in 64
        // bits, so it is refused together with a zero divisor.
        if (b == 0 || (a == INT64_MIN && b == -1))
            pp_.Fail(file_, line_, "division by zero in #if");
        return op == "/" ? a / b : a % b;
    }
    int64_t Unary()
    {
        // Every opening parenthesis and prefix operator re-enters this method before the outer
        // call has finished, so the counter bounds the recursion that a long run of "(" or "!"
        // would cause. It is lowered again on return, so operands side by side do not add up.
        if (++depth_ > 200)
            pp_.Fail(file_, line_, "#if expression nested too deeply");
        int64_t value = 0;
        // Negation subtracts from an unsigned zero, so that INT64_MIN wraps and does not overflow.
        if (Take("-"))
            value = static_cast<int64_t>(0 - static_cast<uint64_t>(Unary()));
        else if (Take("+"))
            value = Unary();
        else if (Take("!"))
            value = !Unary();
        else if (Take("~"))
            value = ~Unary();
        else
            value = Primary();
        --depth_;
        return value;
    }
    int64_t Primary()
    {
        if (pos_ >= tokens_.size())
            pp_.Fail(file_, line_, "incomplete #if expression");
        const Token& t = tokens_[pos_++];
        if (t.kind == TokenKind::Number)
            return t.number;
        if (t.kind == TokenKind::Identifier)
            return 0;  // an undefined name counts as 0, as in C
        if (t.kind == TokenKind::Punct && t.text == "(") {
            int64_t value = Ternary();
            if (!Take(")"))
                pp_.Fail(file_, line_, "')' expected in #if");
            return value;
        }
        // No return follows because Fail is declared noreturn and throws.
        pp_.Fail(file_, line_, "unexpected '" + t.text + "' in #if");
    }

    const std::vector<Token>& tokens_;
    const Preprocessor& pp_;
    int file_;
    int line_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

Preprocessor::Preprocessor(FileReader reader, std::vector<std::string> includeDirs)
    : reader_(std::move(reader)), includeDirs_(std::move(includeDirs))
{
}

void Preprocessor::Fail(int file, int line, const std::string& message) const
{
    // Text that belongs to no file, such as the value given to Define, carries index -1 and is
    // reported as the command line.
    throw Error(file >= 0 && file < static_cast<int>(files_.size()) ? files_[file] : std::string("<command line>"),
                line, message);
}

void Preprocessor::Define(const std::string& name, const std::string& value)
{
    // An empty value gives an empty body: the name then counts as defined and expands to nothing.
    // A later definition of the same name replaces this one.
    macros_[name] = LexText(value, -1, 0, true);
}

void Preprocessor::Open(const std::string& path)
{
    std::string text;
    if (!reader_(path, text))
        throw Error(path, 0, "cannot read the file");
    Push(path, std::move(text), false);
}

void Preprocessor::OpenText(const std::string& name, const std::string& text) { Push(name, text, false); }

// Makes a text the current source. Its index in files_ is what tokens and messages carry, so
// entries are only appended; a file included twice gets two entries. Pushing may reallocate
// stack_, so a Source reference obtained earlier must not be used afterwards.
void Preprocessor::Push(const std::string& path, std::string text, bool directivesOnly)
{
    files_.push_back(path);
    Source s;
    s.file = static_cast<int>(files_.size()) - 1;
    s.text = std::move(text);
    s.directivesOnly = directivesOnly;
    // Remembers how many conditionals were open on entry, so that an included file can neither
    // close nor extend one begun by the file that includes it.
    s.condDepth = conds_.size();
    // The byte-order mark is stepped over; otherwise its first byte would be lexed as an
    // unexpected character.
    if (s.text.size() >= 3 && s.text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        s.pos = 3;  // byte-order mark
    stack_.push_back(std::move(s));
}

std::string Preprocessor::FindFile(const std::string& name, int fromFile) const
{
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (fs::path(name).is_absolute()) {
        candidates.emplace_back(name);
    } else {
        if (fromFile >= 0 && fromFile < static_cast<int>(files_.size()))
            candidates.push_back(fs::path(files_[fromFile]).parent_path() / name);
        for (const std::string& dir : includeDirs_)
            candidates.push_back(fs::path(dir) / name);
    }
    for (const fs::path& p : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p.lexically_normal().string();
    }
    return {};
}

void Preprocessor::SkipBlank(Source& s)
{
    while (s.pos < s.text.size()) {
        char c = s.text[s.pos];
        if (c == '\n') {
            ++s.line;
            ++s.pos;
            s.atLineStart = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++s.pos;
        } else if (c == '\\' && s.pos + 1 < s.text.size() && (s.text[s.pos + 1] == '\n' || s.text[s.pos + 1] == '\r')) {
            ++s.pos;  // a line continuation outside a directive is blank
        } else if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '/') {
            while (s.pos < s.text.size() && s.text[s.pos] != '\n')
                ++s.pos;
        } else if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '*') {
            int startLine = s.line;
            size_t end = s.text.find("*/", s.pos + 2);
            if (end == std::string::npos)
                Fail(s.file, startLine, "comment not closed");
            // Newlines inside the comment are added to the line count here, since the jump past it
            // would otherwise lose them.
            s.line += static_cast<int>(std::count(s.text.begin() + s.pos, s.text.begin() + end, '\n'));
            s.pos = end + 2;
        } else {
            return;
        }
    }
}

// The ending newline is left in place for SkipBlank, which counts it and marks the start of the
// next line.
void Preprocessor::SkipLine(Source& s)
{
    // Skips the rest of a line that is not read (an inactive region, the C code of a header);
    // block comments that begin on it are skipped whole so that their lines never count as
    // directives.
    while (s.pos < s.text.size() && s.text[s.pos] != '\n') {
        if (s.text.compare(s.pos, 2, "/*") == 0) {
            size_t end = s.text.find("*/", s.pos + 2);
            if (end == std::string::npos) {
                // A comment left open in skipped text just ends the source, whereas SkipBlank
                // reports it as an error.
                s.pos = s.text.size();
                return;
            }
            s.line += static_cast<int>(std::count(s.text.begin() + s.pos, s.text.begin() + end, '\n'));
            s.pos = end + 2;
            continue;
        }
        if (s.text.compare(s.pos, 2, "//") == 0) {
            while (s.pos < s.text.size() && s.text[s.pos] != '\n')
                ++s.pos;
            return;
        }
        ++s.pos;
    }
}

// Joins a directive's continued lines into one string and stops in front of the newline that ends
// it, so SkipBlank still sees that newline. With CRLF line ends the '\r' stays in the result,
// which is why later checks treat it as blank.
std::string Preprocessor::ReadLogicalLine(Source& s)
{
    std::string line;
    while (s.pos < s.text.size()) {
        char c = s.text[s.pos];
        if (c == '\\') {
            size_t next = s.pos + 1;
            if (next < s.text.size() && s.text[next] == '\r')
                ++next;
            if (next < s.text.size() && s.text[next] == '\n') {
                s.pos = next + 1;
                ++s.line;
                // The join becomes a space, so a word cannot be continued across the two lines.
                line.push_back(' ');
                continue;
            }
        }
        if (c == '\n')
            break;
        // A block comment may run past the end of the line; it ends the directive's text there.
        if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '*') {
            size_t end = s.text.find("*/", s.pos + 2);
            if (end == std::string::npos)
                Fail(s.file, s.line, "comment not closed");
            s.line += static_cast<int>(std::count(s.text.begin() + s.pos, s.text.begin() + end, '\n'));
            s.pos = end + 2;
            line.push_back(' ');
            continue;
        }
        line.push_back(c);
        ++s.pos;
    }
    return StripComments(line);
}

// Lexes directive text or a command-line value. Every token gets the same file and line, so tokens
// of a continued directive all point at its first line. Comments must already have been removed.
std::vector<Token> Preprocessor::LexText(const std::string& text, int file, int line, bool utf8)
{
    std::vector<Token> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++pos;
            continue;
        }
        Token tok;
        std::string error;
        if (!LexOne(text, pos, utf8, tok, error))
            Fail(file, line, error);
        tok.file = file;
        tok.line = line;
        tokens.push_back(std::move(tok));
    }
    return tokens;
}

// Appends name to out, or the tokens of its macro body with each of them expanded in turn. With A
// defined as "B + 1" and B as "2", expanding A yields 2, + and 1. No parentheses are added, so the
// operators of a body mix with those around the macro.
void Preprocessor::Expand(const Token& name, std::vector<std::string>& active, std::vector<Token>& out, int depth)
{
    if (depth > kMaxExpansionDepth)
        Fail(name.file, name.line, "macro '" + name.text + "' expands too deeply");
    auto it = macros_.find(name.text);
    // A name already being expanded is passed through as a plain identifier, so "#define A A"
    // yields A once and mutual references also come to an end.
    if (name.kind != TokenKind::Identifier || it == macros_.end() ||
        std::find(active.begin(), active.end(), name.text) != active.end()) {
        out.push_back(name);
        return;
    }
    active.push_back(name.text);
    const std::vector<Token> body = it->second;  // a copy: expansion never changes the table
    for (Token t : body) {
        // Tokens take the position where the macro was used, so later errors point at the
        // statement and not at the #define.
        t.file = name.file;
        t.line = name.line;
        Expand(t, active, out, depth + 1);
    }
    active.pop_back();
}

// Works in three passes: "defined" becomes 1 or 0, the remaining macros are expanded, and the
// result is parsed. The first pass has to come first, because expanding FOO in "defined(FOO)"
// would replace the very name being asked about.
int64_t Preprocessor::EvaluateCondition(std::vector<Token> tokens, int file, int line)
{
    // `defined NAME` and `defined(NAME)` are answered before macros are expanded.
    std::vector<Token> resolved;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Identifier || tokens[i].text != "defined") {
            resolved.push_back(tokens[i]);
            continue;
        }
        bool paren = i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Punct && tokens[i + 1].text == "(";
        size_t nameAt = i + (paren ? 2 : 1);
        if (nameAt >= tokens.size() || tokens[nameAt].kind != TokenKind::Identifier)
            Fail(file, line, "'defined' needs a name");
        if (paren && (nameAt + 1 >= tokens.size() || tokens[nameAt + 1].text != ")"))
            Fail(file, line, "')' expected after 'defined(" + tokens[nameAt].text + "'");
        Token value;
        value.kind = TokenKind::Number;
        value.number = macros_.count(tokens[nameAt].text) ? 1 : 0;
        value.text = std::to_string(value.number);
        resolved.push_back(value);
        i = nameAt + (paren ? 1 : 0);
    }
    std::vector<Token> expanded;
    for (const Token& t : resolved) {
        // The list starts empty for each token, as only the macros enclosing the current expansion
        // may block a name.
        std::vector<std::string> active;
        Expand(t, active, expanded, 0);
    }
    for (const Token& t : expanded) {
        if (t.kind == TokenKind::String)
            Fail(file, line, "a string in #if");
    }
    return ConditionParser(expanded, *this, file, line).Parse();
}

// Runs for inactive regions too, since nested conditionals there must still be matched with their
// #endif. The conditional directives come first, and all others are then dropped unless the region
// is active.
void Preprocessor::Directive(Source& s)
{
    // Saved before the line is read, because continuations and comments in it move s.line on.
    int line = s.line;
    ++s.pos;  // '#'
    std::string text = ReadLogicalLine(s);
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    size_t start = i;
    while (i < text.size() && IsIdentChar(text[i]))
        ++i;
    std::string name = text.substr(start, i - start);
    std::string rest = text.substr(i);
    // Lexed only on demand, so text after a directive in an inactive region cannot cause an error.
    auto restTokens = [&] { return LexText(rest, s.file, line, s.utf8); };

    if (name == "ifdef" || name == "ifndef") {
        Cond c;
        // Active looks only at the innermost conditional, so each new one must take its parent's
        // state into account. Under an inactive parent the condition is not evaluated and active
        // stays false, but the entry is still pushed to pair with its #endif.
        c.parentActive = Active();
        if (c.parentActive) {
            auto tokens = restTokens();
            if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier)
                Fail(s.file, line, "#" + name + " needs one name");
            bool defined = macros_.count(tokens[0].text) > 0;
            c.active = (name == "ifdef") == defined;
            c.taken = c.active;
        }
        conds_.push_back(c);
        return;
    }
    if (name == "if") {
        Cond c;
        c.parentActive = Active();
        if (c.parentActive) {
            c.active = EvaluateCondition(restTokens(), s.file, line) != 0;
            c.taken = c.active;
        }
        conds_.push_back(c);
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        // If a file is included while two conditionals are open, its condDepth is 2, and an #endif
        // there without its own #if finds the size still at 2 and fails.
        if (conds_.size() <= s.condDepth)
            Fail(s.file, line, "#" + name + " without #if");
        Cond& c = conds_.back();
        if (name == "endif") {
            conds_.pop_back();
            return;
        }
        if (c.sawElse)
            Fail(s.file, line, "#" + name + " after #else");
        if (name == "else") {
            c.sawElse = true;
            // At most one branch of a conditional is read. After "#if 0" taken is false, "#elif 1"
            // sets active and taken, and "#else" then computes true && !true, so its lines are
            // skipped.
            c.active = c.parentActive && !c.taken;
            c.taken = c.taken || c.active;
            return;
        }
        // Once a branch has been taken, later #elif conditions are not evaluated at all.
        if (!c.parentActive || c.taken) {
            c.active = false;
            return;
        }
        c.active = EvaluateCondition(restTokens(), s.file, line) != 0;
        c.taken = c.active;
        return;
    }
    if (!Active())
        return;
    if (name.empty()) {
        if (rest.find_first_not_of(" \t\r") != std::string::npos)
            Fail(s.file, line, "malformed preprocessor directive");
        return;
    }
    if (name == "define") {
        size_t p = 0;
        while (p < rest.size() && std::isspace(static_cast<unsigned char>(rest[p])))
            ++p;
        size_t nameStart = p;
        if (p >= rest.size() || !IsIdentStart(rest[p]))
            Fail(s.file, line, "#define needs a name");
        while (p < rest.size() && IsIdentChar(rest[p]))
            ++p;
        std::string macro = rest.substr(nameStart, p - nameStart);
        // Only a parenthesis directly after the name marks a function-like macro; "#define A (1)"
        // is an ordinary one with the body "(1)".
        if (p < rest.size() && rest[p] == '(')
            Fail(s.file, line, "function-like macro '" + macro + "' is not supported");
        // The body is stored unexpanded, so macros named in it are looked up at each use and may
        // be defined later. It must consist of tokens LexOne accepts, even in a header read only
        // for its directives.
        macros_[macro] = LexText(rest.substr(p), s.file, line, s.utf8);
        return;
    }
    if (name == "undef") {
        auto tokens = restTokens();
        if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier)
            Fail(s.file, line, "#undef needs one name");
        macros_.erase(tokens[0].text);
        return;
    }
    if (name == "include") {
        size_t p = rest.find_first_not_of(" \t");
        if (p == std::string::npos)
            Fail(s.file, line, "#include needs a file name");
        char open = rest[p];
        char close = open == '"' ? '"' : open == '<' ? '>' : 0;
        size_t end = close ? rest.find(close, p + 1) : std::string::npos;
        // Anything but blanks after the closing mark is refused; a '\r' is allowed because it
        // remains from a CRLF line end.
        if (!close || end == std::string::npos || rest.find_first_not_of(" \t\r", end + 1) != std::string::npos)
            Fail(s.file, line, "#include needs \"file\" or <file>");
        std::string file = rest.substr(p + 1, end - p - 1);
        std::string found = open == '"' ? FindFile(file, s.file) : FindFile(file, -1);
        if (found.empty()) {
            if (open == '<')
                return;  // a system header: the compiler's built-in names stand in for it
            Fail(s.file, line, "cannot find include file \"" + file + "\"");
        }
        std::error_code ec;
        std::string key = std::filesystem::weakly_canonical(found, ec).string();
        if (onceFiles_.count(key))
            return;
        if (stack_.size() >= kMaxIncludeDepth)
            Fail(s.file, line, "includes nested too deeply");
        std::string content;
        if (!reader_(found, content))
            Fail(s.file, line, "cannot read include file \"" + file + "\"");
        // The reference s may dangle after this call, so the method returns at once and Next
        // fetches the top of the stack again.
        Push(found, std::move(content), HasHeaderExtension(found));
        return;
    }
    if (name == "pragma") {
        auto tokens = restTokens();
        if (tokens.empty())
            return;
        if (tokens[0].text == "once") {
            std::error_code ec;
            onceFiles_.insert(std::filesystem::weakly_canonical(files_[s.file], ec).string());
            return;
        }
        if (tokens[0].text == "code_page") {
            // "code_page(1252)" lexes to four tokens: the name, the two parentheses and the
            // number. The choice applies from the next line on and to this source alone; an
            // included file starts as UTF-8 again.
            if (tokens.size() != 4 || tokens[1].text != "(" || tokens[2].kind != TokenKind::Number ||
                tokens[3].text != ")")
                Fail(s.file, line, "#pragma code_page needs a number in parentheses");
            if (tokens[2].number == 65001)
                s.utf8 = true;
            else if (tokens[2].number == 1252)
                s.utf8 = false;
            else
                Fail(s.file, line,
                     "code page " + std::to_string(tokens[2].number) + " is not supported (65001 or 1252)");
        }
        return;  // other pragmas mean nothing here
    }
    if (name == "error")
        Fail(s.file, line, "#error" + rest);
    Fail(s.file, line, "unknown preprocessor directive '#" + name + "'");
}

// Loops until there is a token to hand out, as a directive, a skipped line, the end of an included
// file or a macro with an empty body produces none.
Token Preprocessor::Next()
{
    for (;;) {
        if (!pending_.empty()) {
            Token t = pending_.front();
            pending_.pop_front();
            return t;
        }
        // Calls after the end keep returning End, so a caller may look ahead past the last token.
        if (stack_.empty()) {
            Token end;
            end.kind = TokenKind::End;
            end.file = files_.empty() ? -1 : 0;
            return end;
        }
        Source& s = stack_.back();
        SkipBlank(s);
        if (s.pos >= s.text.size()) {
            // Checked before the source is popped, so the message names the file that left the
            // conditional open.
            if (conds_.size() > s.condDepth)
                Fail(s.file, s.line, "#if without #endif");
            Token end;
            end.kind = TokenKind::End;
            end.file = s.file;
            end.line = s.line;
            // The position was copied into the token first, because this destroys the source that
            // s refers to. The end of an included file stays hidden; only the outermost source
            // yields End.
            stack_.pop_back();
            if (stack_.empty())
                return end;
            continue;
        }
        if (s.atLineStart && s.text[s.pos] == '#') {
            Directive(s);
            continue;
        }
        // From here on a '#' on the same line is no longer a directive and, outside skipped text,
        // is an unexpected character to LexOne.
        s.atLineStart = false;
        if (!Active() || s.directivesOnly) {
            SkipLine(s);
            continue;
        }
        Token tok;
        std::string error;
        if (!LexOne(s.text, s.pos, s.utf8, tok, error))
            Fail(s.file, s.line, error);
        tok.file = s.file;
        tok.line = s.line;
        if (tok.kind == TokenKind::Identifier && macros_.count(tok.text)) {
            std::vector<std::string> active;
            std::vector<Token> out;
            Expand(tok, active, out, 0);
            // Queued tokens are returned as they are and not looked up again, so a name that
            // Expand let through cannot start another expansion.
            pending_.insert(pending_.end(), out.begin(), out.end());
            continue;
        }
        return tok;
    }
}

}  // namespace rc
