// Tokens of a resource script after preprocessing: #include, object-like #define and #undef,
// #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma code_page and once, #error. Included ".h" and ".c"
// files contribute only their directives (a shared header of numeric ids may hold C++ too).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, punctuation or the number's spelling
    uint32_t number = 0;
    std::u16string string;  // a string literal's characters, escapes resolved
    bool wide = false;      // L"..."
    int file = 0;
    int line = 0;
};

// Reads a whole file; false when it cannot be read.
using FileReader = std::function<bool(const std::string& path, std::string& text)>;

class Preprocessor {
public:
    Preprocessor(FileReader reader, std::vector<std::string> includeDirs);

    // A -D definition: `value` is lexed as the macro's body.
    void Define(const std::string& name, const std::string& value);
    // Starts reading a script file, or a text given directly (fuzzing, tests).
    void Open(const std::string& path);
    void OpenText(const std::string& name, const std::string& text);

    Token Next();

    // Every file read so far, for the build's dependency list.
    const std::vector<std::string>& Files() const { return files_; }
    // Finds a file named in the script (a cursor picture): relative to the folder of the script
    // that names it, then the include folders. Empty when not found.
    std::string FindFile(const std::string& name, int fromFile) const;

    [[noreturn]] void Fail(int file, int line, const std::string& message) const;

private:
    struct Source {
        int file = 0;
        std::string text;
        size_t pos = 0;
        int line = 1;
        bool atLineStart = true;
        bool directivesOnly = false;
        bool utf8 = true;
        size_t condDepth = 0;
    };
    struct Cond {
        bool active = false;
        bool taken = false;
        bool parentActive = true;
        bool sawElse = false;
    };

    void Push(const std::string& path, std::string text, bool directivesOnly);
    bool Active() const { return conds_.empty() || conds_.back().active; }
    void SkipBlank(Source& s);
    void SkipLine(Source& s);
    void Directive(Source& s);
    std::string ReadLogicalLine(Source& s);
    std::vector<Token> LexText(const std::string& text, int file, int line, bool utf8);
    void Expand(const Token& name, std::vector<std::string>& active, std::vector<Token>& out, int depth);
    int64_t EvaluateCondition(std::vector<Token> tokens, int file, int line);

    FileReader reader_;
    std::vector<std::string> includeDirs_;
    std::vector<std::string> files_;
    std::vector<Source> stack_;
    std::deque<Token> pending_;
    std::map<std::string, std::vector<Token>> macros_;
    std::set<std::string> onceFiles_;
    std::vector<Cond> conds_;
};

}  // namespace rc
