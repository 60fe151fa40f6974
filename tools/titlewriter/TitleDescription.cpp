/*
 * Reads a text description of a title, one statement per line, and fills a Title from it.
 * ParseDescription splits the text into lines, Tokenize cuts a line into bare and quoted tokens,
 * and a Statement walks over them while ParseStatement and its helpers take what they need.
 * Statements act on the Title in the order they stand, so the order of segments, words and spaces
 * in the text matters. Bad syntax is thrown as a DescriptionError, which gets its line number in
 * ParseDescription and ends the parse.
 */
#include "tools/titlewriter/TitleDescription.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace titlewriter {

namespace {

// Which of the two strings is filled depends on `quoted`. The distinction must survive tokenizing,
// because a quoted "none" is a text while a bare none means no text, and a quoted word is never
// taken as a keyword or number.
struct Token {
    bool quoted = false;
    std::u32string text;  // quoted tokens: code points after escapes
    std::string bare;     // bare tokens as written
};

void AppendUtf8(std::u32string& out, const std::string& bytes)
{
    const std::u32string decoded = DecodeUtf8(bytes);
    out += decoded;
}

// Splits one line at blanks, except inside quotes. A bare token runs to the next blank, so a quote
// in its middle is an ordinary character; a quoted token ends at its closing quote, and the next
// token may follow it directly. An empty pair of quotes still yields a token, with empty text.
std::vector<Token> Tokenize(const std::string& line)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank because std::getline leaves it at the end of a CR LF
        // line.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c != '"') {
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                ++j;
            t.bare = line.substr(i, j - i);
            tokens.push_back(std::move(t));
            i = j;
            continue;
        }
        t.quoted = true;
        ++i;
        std::string pending;  // plain UTF-8 bytes not yet decoded
        bool closed = false;
        while (i < line.size()) {
            const char d = line[i];
            if (d == '"') {
                closed = true;
                ++i;
                break;
            }
            if (d != '\\') {
                pending.push_back(d);
                ++i;
                continue;
            }
            if (i + 1 >= line.size())
                throw DescriptionError("a backslash ends the line");
            // The plain bytes before the escape must be decoded first, or the escaped character
            // would land ahead of them. A multi-byte character is not split by this, since a
            // backslash byte does not occur inside a UTF-8 sequence.
            AppendUtf8(t.text, pending);
            pending.clear();
            const char e = line[i + 1];
            i += 2;
            auto hex = [&](size_t n) {
                if (i + n > line.size())
                    throw DescriptionError("a short escape");
                const std::string digits = line.substr(i, n);
                char* end = nullptr;
                const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
                // The conversion stops at the first character that is no hex digit, so anything
                // but the end of the string here means a malformed escape.
                if (*end != 0)
                    throw DescriptionError("a bad escape \\" + std::string(1, e) + digits);
                i += n;
                t.text.push_back(static_cast<char32_t>(v));
            };
            switch (e) {
            case 'n': t.text.push_back(U'\n'); break;
            case 't': t.text.push_back(U'\t'); break;
            case 'r': t.text.push_back(U'\r'); break;
            case '"': t.text.push_back(U'"'); break;
            case '\\': t.text.push_back(U'\\'); break;
            case 'x': hex(2); break;
            case 'u': hex(4); break;
            case 'U': hex(8); break;
            default: throw DescriptionError("an unknown escape \\" + std::string(1, e));
            }
        }
        // A quoted text cannot run over to the next line, as the tokenizer sees one line at a
        // time; a line break inside a text is written \n.
        if (!closed)
            throw DescriptionError("a text without its closing quote");
        AppendUtf8(t.text, pending);
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// A cursor over the tokens of one line. The reading methods check the next token, step past it and
// throw a DescriptionError when it has the wrong form or is absent; AtEnd and the Peek methods
// leave the position alone, so optional parts can be tested before they are read.
class Statement {
public:
    explicit Statement(std::vector<Token> tokens) : mTokens(std::move(tokens)) {}

    bool AtEnd() const { return mPos >= mTokens.size(); }

    // Accepts whatever bare token comes next, numbers included; the callers decide what it means.
    // Hex bytes and voice names are read through it as well.
    std::string Keyword()
    {
        if (AtEnd() || mTokens[mPos].quoted)
            throw DescriptionError("a keyword expected");
        return mTokens[mPos++].bare;
    }

    bool PeekKeyword(const char* word) const { return !AtEnd() && !mTokens[mPos].quoted && mTokens[mPos].bare == word; }

    // Makes the same test as Number, so a true result means that Number will succeed. It lets a
    // list of numbers end at the next keyword without a count.
    bool PeekNumber() const
    {
        if (AtEnd() || mTokens[mPos].quoted)
            return false;
        const std::string& b = mTokens[mPos].bare;
        char* end = nullptr;
        std::strtol(b.c_str(), &end, 0);
        return !b.empty() && *end == 0;
    }

    long Number()
    {
        if (AtEnd() || mTokens[mPos].quoted)
            throw DescriptionError("a number expected");
        const std::string& b = mTokens[mPos++].bare;
        char* end = nullptr;
        // Base 0 takes the base from the prefix: 16 is decimal, 0x10 is the same value in hex, and
        // 010 is octal 8. The end pointer check refuses trailing characters, as in 12a.
        const long v = std::strtol(b.c_str(), &end, 0);
        if (b.empty() || *end != 0)
            throw DescriptionError("a number expected, not " + b);
        return v;
    }

    // A text has three spellings: a quoted string, bare none, or ref: followed by a number.
    // Another bare word is an error, so forgotten quotes are reported instead of being taken as
    // text.
    TextValue Text()
    {
        if (AtEnd())
            throw DescriptionError("a text expected");
        const Token& t = mTokens[mPos++];
        if (t.quoted)
            return TextValue::Of(t.text);
        if (t.bare == "none")
            return TextValue::None();
        if (t.bare.rfind("ref:", 0) == 0) {
            char* end = nullptr;
            const long v = std::strtol(t.bare.c_str() + 4, &end, 0);
            // A token of size 4 is the prefix alone, for which std::strtol would return 0 without
            // complaint. A token such as ref:12 passes and gives reference 12.
            if (*end != 0 || t.bare.size() == 4)
                throw DescriptionError("a bad reference " + t.bare);
            return TextValue::Ref(static_cast<int32_t>(v));
        }
        throw DescriptionError("a text expected, not " + t.bare);
    }

    // Stricter than Text: none and references are refused, for places that need the characters
    // themselves.
    std::u32string QuotedText()
    {
        if (AtEnd() || !mTokens[mPos].quoted)
            throw DescriptionError("a quoted text expected");
        return mTokens[mPos++].text;
    }

private:
    std::vector<Token> mTokens;
    size_t mPos = 0;
};

// Takes the word's text first, then named fields in any order up to the end of the line. A
// repeated field replaces the earlier value, except gram, which adds another grammar entry each
// time.
Item ParseWord(Statement& s)
{
    Item w;
    w.type = 0;
    w.text = s.Text();
    while (!s.AtEnd()) {
        const std::string key = s.Keyword();
        if (key == "meaning") {
            w.meaning = s.Text();
        } else if (key == "form") {
            w.form = s.Text();
        } else if (key == "sound") {
            w.sound = static_cast<int32_t>(s.Number());
        } else if (key == "group") {
            w.group = static_cast<int32_t>(s.Number());
        } else if (key == "seg") {
            w.segment = static_cast<int32_t>(s.Number());
        } else if (key == "flag") {
            w.flag = static_cast<int16_t>(s.Number());
        } else if (key == "grammar-id") {
            w.grammarId = static_cast<int32_t>(s.Number());
        } else if (key == "gram") {
            GrammarEntry e;
            e.text = s.Text();
            // The codes have no count in front, so they run until a token is not a number: after
            // gram "x" 3 4 seg 7 the entry holds 3 and 4, and seg starts the next field.
            while (s.PeekNumber())
                e.codes.push_back(static_cast<int32_t>(s.Number()));
            w.grammar.push_back(std::move(e));
        } else {
            throw DescriptionError("an unknown word field " + key);
        }
    }
    return w;
}

// Reads the segment number and then marks in any order. The sound, games and section marks add up,
// but heading, subheading, narrative, comment and kind share one field, so the last of them wins.
SegmentStyleLine ParseSegmentStyle(Statement& s)
{
    SegmentStyleLine line;
    line.segment = static_cast<int32_t>(s.Number());
    while (!s.AtEnd()) {
        const std::string key = s.Keyword();
        if (key == "nosound")
            line.noSound = 1;
        else if (key == "nogames")
            line.noGames = 1;
        else if (key == "section")
            line.sectionStart = 1;
        else if (key == "heading")
            line.kind = 1;
        else if (key == "subheading")
            line.kind = 2;
        else if (key == "narrative")
            line.kind = 3;
        else if (key == "comment")
            line.kind = 4;
        else if (key == "kind")
            line.kind = static_cast<int32_t>(s.Number());
        else
            throw DescriptionError("an unknown segment style " + key);
    }
    return line;
}

// The range comes first as two numbers, then the marks. Colour names and color set one field, and
// the actor, link and kind words set another, so a later one overrides an earlier one there.
WordStyleLine ParseWordStyle(Statement& s)
{
    WordStyleLine line;
    line.first = static_cast<int32_t>(s.Number());
    line.last = static_cast<int32_t>(s.Number());
    while (!s.AtEnd()) {
        const std::string key = s.Keyword();
        if (key == "nosound") {
            line.noSound = 1;
        } else if (key == "nogames") {
            line.noGames = 1;
        } else if (key == "bold") {
            line.bold = 1;
        } else if (key == "italics") {
            line.italics = 1;
        } else if (key == "underlined") {
            line.underlined = 1;
        } else if (key == "red" || key == "green" || key == "blue") {
            line.color = key == "red" ? 1 : key == "green" ? 2 : 3;
        } else if (key == "color") {
            line.color = static_cast<int32_t>(s.Number());
        } else if (key == "drop") {
            line.fontDrop = static_cast<int32_t>(s.Number());
        } else if (key == "actor") {
            line.kind = 1;
        } else if (key == "actor-plain") {
            line.kind = 6;
        } else if (key == "kind") {
            line.kind = static_cast<int32_t>(s.Number());
        } else if (key == "title" || key == "exe" || key == "kes" || key == "url") {
            // The four link words differ just in the kind they set, from title as 2 to url as 5,
            // and each must be followed by its quoted link text.
            line.kind = key == "title" ? 2 : key == "exe" ? 3 : key == "kes" ? 4 : 5;
            line.linkText = s.QuotedText();
        } else {
            throw DescriptionError("an unknown word style " + key);
        }
    }
    return line;
}

// The first keyword picks the branch, and that branch reads its operands and changes the title at
// once. An error can therefore come after a change; this does no harm to callers of
// ParseDescription, because the exception discards its local title.
void ParseStatement(Statement& s, Title& title)
{
    const std::string key = s.Keyword();
    if (key == "version") {
        title.version = static_cast<int16_t>(s.Number());
    } else if (key == "kind") {
        title.kind = static_cast<int16_t>(s.Number());
    } else if (key == "header") {
        const long n = s.Number();
        // Checked while still signed, since a negative number turned into size_t would become a
        // huge index.
        if (n < 0 || n > 9)
            throw DescriptionError("header strings are numbered 0 to 9");
        title.header[static_cast<size_t>(n)] = s.Text();
    } else if (key == "short") {
        // This and the named statements after it are short forms of header: name "x" does the same
        // as header 1 "x".
        title.header[0] = s.Text();
    } else if (key == "name") {
        title.header[1] = s.Text();
    } else if (key == "name2") {
        title.header[2] = s.Text();
    } else if (key == "language") {
        title.header[6] = s.Text();
    } else if (key == "target") {
        title.header[7] = s.Text();
    } else if (key == "intro") {
        title.header[8] = s.Text();
    } else if (key == "segment") {
        // The translation may be left out; a segment without one gets the same value as bare none.
        title.BeginSegment(s.AtEnd() ? TextValue::None() : s.Text());
    } else if (key == "word") {
        title.Add(ParseWord(s));
    } else if (key == "punct" || key == "other") {
        Item p;
        p.type = key == "punct" ? 1 : 2;
        p.text = s.Text();
        title.Add(std::move(p));
    } else if (key == "space") {
        title.AddSpace();
    } else if (key == "para") {
        title.AddParagraph();
    } else if (key == "value") {
        Item v;
        v.type = 10;
        v.value = static_cast<int16_t>(s.Number());
        title.Add(std::move(v));
    } else if (key == "raw") {
        Item r;
        r.type = static_cast<int16_t>(s.Number());
        while (!s.AtEnd()) {
            // The type before it follows the prefix rules of Number, but these bytes are base 16
            // with or without 0x: raw 12 10 ff gives type 12 and the bytes 16 and 255.
            const std::string b = s.Keyword();
            char* end = nullptr;
            const unsigned long v = std::strtoul(b.c_str(), &end, 16);
            if (b.empty() || *end != 0 || v > 0xFF)
                throw DescriptionError("a hex byte expected, not " + b);
            r.rawBody.push_back(static_cast<uint8_t>(v));
        }
        title.Add(std::move(r));
    } else if (key == "text") {
        // The tokenizer has turned the text into code points, so it is encoded again for AddText,
        // now with its escapes resolved.
        title.AddText(EncodeUtf8(s.QuotedText()));
    } else if (key == "group") {
        const long id = s.Number();
        // The id is an index into the vector, so the upper limit also bounds how far one statement
        // can grow it.
        if (id < 0 || id > 100000)
            throw DescriptionError("a group id out of range");
        // Groups may come in any order. If group 5 comes first, groups 0 to 5 are created and the
        // others keep their defaults until their own statements fill them.
        if (title.groups.size() <= static_cast<size_t>(id))
            title.groups.resize(static_cast<size_t>(id) + 1);
        Group& g = title.groups[static_cast<size_t>(id)];
        g.note = s.Text();
        if (s.PeekKeyword("members")) {
            s.Keyword();
            // Set even when no number follows, which keeps an explicitly empty list apart from one
            // that was not given.
            g.explicitMembers = true;
            while (!s.AtEnd())
                g.members.push_back(static_cast<int32_t>(s.Number()));
        }
    } else if (key == "extra") {
        Segment e;
        e.first = static_cast<int32_t>(s.Number());
        e.count = static_cast<int16_t>(s.Number());
        e.translation = s.AtEnd() ? TextValue::None() : s.Text();
        title.extra.push_back(std::move(e));
    } else if (key == "stylefile") {
        title.styles.present = true;
        title.styles.version = static_cast<int32_t>(s.Number());
        // The two header numbers are optional as a pair: giving one without the other fails in the
        // second Number call.
        if (!s.AtEnd()) {
            title.styles.header1 = static_cast<int32_t>(s.Number());
            title.styles.header2 = static_cast<int32_t>(s.Number());
        }
    } else if (key == "soundset") {
        const long version = s.Number();
        if (version != 301 && version != 401 && version != 501 && version != 601 && version != 602)
            throw DescriptionError("an unknown sound version " + std::to_string(version));
        title.soundSet.version = static_cast<int>(version);
        if (s.PeekKeyword("voice")) {
            s.Keyword();
            // The voice is a bare token, so quotes around it are refused before the name check
            // runs.
            title.soundSet.voice = s.Keyword();
            if (!IsVoiceName(title.soundSet.voice))
                throw DescriptionError("a bad voice name " + title.soundSet.voice);
        }
    } else if (key == "segstyle") {
        // A style line alone is enough to ask for a style file; without a stylefile statement the
        // version and header numbers keep their defaults.
        title.styles.present = true;
        title.styles.segments.push_back(ParseSegmentStyle(s));
    } else if (key == "wordstyle") {
        title.styles.present = true;
        title.styles.words.push_back(ParseWordStyle(s));
    } else {
        throw DescriptionError("an unknown statement " + key);
    }
    // Catches surplus operands for the branches that read a fixed number of them, such as space 3.
    if (!s.AtEnd())
        throw DescriptionError("more than the statement takes");
}

}  // namespace

// A voice name as espeak-ng knows them ("en", "fr", "en-us", "de+f3"): never an option.
bool IsVoiceName(const std::string& name)
{
    if (name.empty() || name.size() > 40 || name[0] == '-')
        return false;
    // The ranges are plain ASCII, so accented letters, blanks, dots and slashes are refused. A
    // hyphen is accepted here because the first position was tested above.
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '+' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

Title ParseDescription(const std::string& text)
{
    Title title;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the text.
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        // A comment has to be the first thing on its line, after blanks if need be; two slashes
        // further along are ordinary characters.
        if (first == std::string::npos || line.compare(first, 2, "//") == 0)
            continue;
        try {
            Statement s(Tokenize(line));
            ParseStatement(s, title);
        } catch (const DescriptionError& e) {
            throw DescriptionError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return title;
}

}  // namespace titlewriter
