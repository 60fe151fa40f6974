// Every string id the program's code loads is in every interface-language module the build makes,
// with a text that is not empty: otherwise a message box, a label or a tip shows nothing.
//
// The ids are collected from the sources themselves, so that a new use is checked without being
// listed anywhere: every IDS_ name, and every id handed to a function that loads a string (the
// layer's loaders, the setters that keep a caption or tip id, and every function of the program
// that passes one of its parameters on to a loader), whether written as a number, as a named
// constant (looked up in the file, then in the headers it includes) or as an element of a named
// table. Ids that only exist at run time (a table row's field, a code added to a base) are out of
// reach; the grammar-name module's ids (12000 + a category code) are the grammar module's own.
#include "platform/module/Module.h"
#include "platform/resource/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of the program's own code (the platform layer knows no program ids).
const char* const kProgramFolders[] = {"foundation", "QVData",     "ui",      "shell", "screens", "sound",
                                       "video",      "activities", "learner", "web",   "app"};

struct Token {
    enum Kind { Ident, Number, Punct } kind;
    std::string text;
    int line;
};

// An integer literal's value; none for anything else (a floating literal, a malformed one).
std::optional<long long> IntegerValue(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\''), text.end());
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    while (!text.empty() && (text.back() == 'u' || text.back() == 'U' || text.back() == 'l' || text.back() == 'L'))
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    for (size_t i = hex ? 2 : 0; i < text.size(); ++i)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                  : std::isdigit(static_cast<unsigned char>(text[i]))))
            return std::nullopt;
    return std::stoll(text, nullptr, hex ? 16 : 10);
}

// One source file, lexed: its tokens (comments and literals' contents left out; a string or
// character literal is one "\"" token), its project includes and its #define'd numbers.
struct SourceFile {
    std::string path;  // relative to the source folder
    std::vector<Token> tokens;
    std::vector<std::string> includes;
    std::map<std::string, long long> numbers;          // constants with an integer value
    std::map<std::string, std::string> aliases;        // constants defined as another constant
    std::map<std::string, std::vector<Token>> tables;  // constant tables: their element tokens
};

void ReadDirective(const std::string& line, SourceFile& file)
{
    std::istringstream in(line);
    std::string hash, word;
    in >> hash;
    if (hash == "#") {
        in >> word;
    } else {
        word = hash.substr(1);
    }
    if (word == "include") {
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos)
            file.includes.push_back(line.substr(open + 1, close - open - 1));
        return;
    }
    if (word != "define")
        return;
    std::string name, value, rest;
    in >> name >> value;
    if (name.find('(') != std::string::npos || value.empty() || (in >> rest && rest.rfind("//", 0) != 0))
        return;
    if (const auto number = IntegerValue(value))
        file.numbers[name] = *number;
}

SourceFile Lex(const std::string& path, const std::string& text)
{
    SourceFile file;
    file.path = path;
    int line = 1;
    bool lineStart = true;
    size_t i = 0;
    const size_t n = text.size();
    auto skipQuoted = [&](char quote) {
        ++i;
        while (i < n && text[i] != quote) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '\n')
                ++line;
            ++i;
        }
        ++i;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            std::string directive;
            while (i < n && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < n && text[i + 1] == '\n') {
                    i += 2;
                    ++line;
                    continue;
                }
                if (text.compare(i, 2, "//") == 0)
                    break;
                directive += text[i++];
            }
            while (i < n && text[i] != '\n')
                ++i;
            ReadDirective(directive, file);
            continue;
        }
        lineStart = false;
        if (text.compare(i, 2, "//") == 0) {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? n : end + 2;
            line += static_cast<int>(
                std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(stop), '\n'));
            i = stop;
            continue;
        }
        if (c == '"' || c == '\'') {
            skipQuoted(c);
            file.tokens.push_back({Token::Punct, "\"", line});
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            const std::string word = text.substr(start, i - start);
            if (i < n && text[i] == '"' && !word.empty() && word.back() == 'R') {
                // A raw string: R"delimiter( ... )delimiter".
                const size_t paren = text.find('(', i);
                const std::string close = ")" + text.substr(i + 1, paren - i - 1) + "\"";
                const size_t end = text.find(close, paren);
                const size_t stop = end == std::string::npos ? n : end + close.size();
                line += static_cast<int>(
                    std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(stop), '\n'));
                i = stop;
                file.tokens.push_back({Token::Punct, "\"", line});
                continue;
            }
            if (i < n && (text[i] == '"' || text[i] == '\'') &&
                (word == "u" || word == "u8" || word == "U" || word == "L"))
                continue;  // an encoding prefix: the literal comes next
            file.tokens.push_back({Token::Ident, word, line});
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '.' ||
                             (text[i] == '\'' && i + 1 < n && std::isxdigit(static_cast<unsigned char>(text[i + 1])))))
                ++i;
            file.tokens.push_back({Token::Number, text.substr(start, i - start), line});
            continue;
        }
        if (text.compare(i, 2, "::") == 0 || text.compare(i, 2, "->") == 0) {
            file.tokens.push_back({Token::Punct, text.substr(i, 2), line});
            i += 2;
            continue;
        }
        file.tokens.push_back({Token::Punct, std::string(1, c), line});
        ++i;
    }
    return file;
}

bool Is(const std::vector<Token>& t, size_t i, const char* text) { return i < t.size() && t[i].text == text; }

// The index of the token that closes the bracket opened at `open`; the end when unbalanced.
size_t Closing(const std::vector<Token>& t, size_t open)
{
    const std::string opening = t[open].text;
    const std::string closing = opening == "(" ? ")" : opening == "[" ? "]" : "}";
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].kind != Token::Punct)
            continue;
        if (t[i].text == opening)
            ++depth;
        else if (t[i].text == closing && --depth == 0)
            return i;
    }
    return t.size();
}

// Splits tokens [from, to) at the top-level occurrences of `separator`.
std::vector<std::vector<Token>> Split(const std::vector<Token>& t, size_t from, size_t to, const char* separator)
{
    std::vector<std::vector<Token>> parts(1);
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        const std::string& s = t[i].text;
        if (t[i].kind == Token::Punct && (s == "(" || s == "[" || s == "{"))
            ++depth;
        if (t[i].kind == Token::Punct && (s == ")" || s == "]" || s == "}"))
            --depth;
        if (depth == 0 && t[i].kind == Token::Punct && s == separator) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(t[i]);
    }
    return parts;
}

// The constants a file defines: `[static] const[expr] T name = value` and enumerators, with a
// number, another constant (possibly cast) or a table of either as the value.
void ReadConstants(SourceFile& file)
{
    const std::vector<Token>& t = file.tokens;
    std::vector<bool> enumBody;  // per open brace
    size_t statement = 0;        // where the current statement began
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string& s = t[i].text;
        if (t[i].kind == Token::Punct && (s == ";" || s == "{" || s == "}")) {
            if (s == "{") {
                bool isEnum = false;
                for (size_t k = statement; k < i; ++k)
                    isEnum = isEnum || t[k].text == "enum";
                enumBody.push_back(isEnum);
            } else if (s == "}" && !enumBody.empty()) {
                enumBody.pop_back();
            }
            statement = i + 1;
            continue;
        }
        if (t[i].kind != Token::Ident)
            continue;
        const bool inEnum = !enumBody.empty() && enumBody.back();
        bool isConst = false;
        for (size_t k = statement; k < i && !isConst; ++k)
            isConst = t[k].text == "constexpr" || t[k].text == "const";
        if (!isConst && !inEnum)
            continue;
        size_t at = i + 1;
        bool table = false;
        if (Is(t, at, "[")) {
            at = Closing(t, at) + 1;
            table = true;
        }
        if (!Is(t, at, "="))
            continue;
        ++at;
        if (table && Is(t, at, "{")) {
            const size_t close = Closing(t, at);
            file.tables[s] =
                std::vector<Token>(t.begin() + static_cast<long>(at + 1), t.begin() + static_cast<long>(close));
            continue;
        }
        // The value's tokens up to the end of the declarator.
        std::vector<Token> value;
        for (size_t k = at;
             k < t.size() && !(t[k].kind == Token::Punct && (t[k].text == ";" || t[k].text == "," || t[k].text == "}"));
             ++k)
            value.push_back(t[k]);
        // static_cast<T>(x) is x.
        if (value.size() >= 6 && value[0].text == "static_cast" && value[1].text == "<") {
            const auto open = std::find_if(value.begin(), value.end(), [](const Token& v) { return v.text == "("; });
            if (open != value.end() && open + 2 < value.end())
                value = std::vector<Token>(open + 1, value.end() - 1);
        }
        // a::b is b.
        while (value.size() >= 3 && value[1].text == "::")
            value.erase(value.begin(), value.begin() + 2);
        if (value.size() != 1)
            continue;
        if (value[0].kind == Token::Number) {
            if (const auto number = IntegerValue(value[0].text))
                file.numbers[s] = *number;
        } else if (value[0].kind == Token::Ident) {
            file.aliases[s] = value[0].text;
        }
    }
}

struct Use {
    std::string where;
    long long id;
};

class SourceTree {
public:
    explicit SourceTree(const fs::path& root)
    {
        for (const char* folder : kProgramFolders) {
            if (!fs::exists(root / folder))
                continue;
            for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                    continue;
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                SourceFile file = Lex(fs::relative(entry.path(), root).generic_string(), text);
                ReadConstants(file);
                mIndex[file.path] = mFiles.size();
                mFiles.push_back(std::move(file));
            }
        }
        FindLoaders();
    }

    // Every id the code loads, each with the first place that loads it.
    std::map<long long, std::string> LoadedIds()
    {
        std::map<long long, std::string> ids;
        for (const SourceFile& file : mFiles) {
            for (const auto& [name, value] : file.numbers)
                if (name.rfind("IDS_", 0) == 0 && !EndsWith(name, "_BASE"))
                    ids.emplace(value, file.path + " (" + name + ")");
            for (const Use& use : IdsLoadedIn(file))
                ids.emplace(use.id, use.where);
        }
        return ids;
    }

private:
    static bool EndsWith(const std::string& s, const std::string& end)
    {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }

    // The loaders and which of their arguments are string ids: the layer's functions and the
    // setters that keep an id for later, then every function that hands a parameter on to one. A
    // name counts as a loader only when every definition of that name hands the parameter on (a
    // Create that passes a caption id on does not make every Create a loader).
    void FindLoaders()
    {
        const std::map<std::string, std::vector<size_t>> seeds = {
            {"AfxLoadString", {0}}, {"FindString", {1}}, {"FindStringW", {1}}, {"LoadString", {}},
            {"SetCaptionId", {0}},  {"SetTipId", {0}},   {"SetTipIds", {0, 1}}};
        mLoaders = seeds;
        for (bool grew = true; grew;) {
            // Per function name: each definition's parameter count and the parameters it hands on.
            std::map<std::string, std::vector<std::pair<size_t, std::set<size_t>>>> definitions;
            for (const SourceFile& file : mFiles)
                ReadDefinitions(file, definitions);
            grew = false;
            for (const auto& [name, list] : definitions) {
                if (seeds.count(name))
                    continue;
                std::vector<size_t> positions;
                for (size_t p = 0; p < 8; ++p) {
                    bool everyOne = false;
                    for (const auto& [count, forwarded] : list) {
                        if (count <= p)
                            continue;
                        if (!forwarded.count(p)) {
                            everyOne = false;
                            break;
                        }
                        everyOne = true;
                    }
                    if (everyOne)
                        positions.push_back(p);
                }
                if (!positions.empty() && mLoaders[name] != positions) {
                    mLoaders[name] = positions;
                    grew = true;
                }
            }
        }
    }

    // The argument positions of a loader's ids in one call (LoadString takes the module first
    // unless it is a one-argument member).
    std::vector<size_t> IdArguments(const std::string& loader, size_t argumentCount) const
    {
        if (loader == "LoadString")
            return {argumentCount >= 3 ? size_t{1} : size_t{0}};
        return mLoaders.at(loader);
    }

    static bool IsGrammarModule(const std::vector<Token>& module)
    {
        for (const Token& token : module)
            if (token.text == "GetExtraStringsDll" || token.text == "mStrings" || token.text == "strings")
                return true;
        return false;
    }

    struct Call {
        std::string loader;
        size_t at;
        std::vector<std::vector<Token>> arguments;
    };

    // The calls to loaders in tokens [from, to).
    std::vector<Call> CallsIn(const std::vector<Token>& t, size_t from, size_t to) const
    {
        std::vector<Call> calls;
        for (size_t i = from; i + 1 < to; ++i) {
            if (t[i].kind != Token::Ident || !Is(t, i + 1, "(") || !mLoaders.count(t[i].text))
                continue;
            const size_t close = Closing(t, i + 1);
            Call call{t[i].text, i, Split(t, i + 2, std::min(close, to), ",")};
            if ((call.loader == "LoadString" || call.loader == "FindString" || call.loader == "FindStringW") &&
                call.arguments.size() >= 2 && IsGrammarModule(call.arguments[0]))
                continue;
            calls.push_back(std::move(call));
        }
        return calls;
    }

    void ReadDefinitions(const SourceFile& file,
                         std::map<std::string, std::vector<std::pair<size_t, std::set<size_t>>>>& definitions) const
    {
        static const std::set<std::string> notFunctions = {"if", "for", "while", "switch", "catch", "return", "sizeof"};
        const std::vector<Token>& t = file.tokens;
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].kind != Token::Ident || !Is(t, i + 1, "(") || notFunctions.count(t[i].text))
                continue;
            const size_t close = Closing(t, i + 1);
            size_t body = close + 1;
            while (body < t.size() && t[body].kind == Token::Ident &&
                   (t[body].text == "const" || t[body].text == "override" || t[body].text == "noexcept"))
                ++body;
            // A constructor's member initialisers come before its body.
            if (Is(t, body, ":"))
                while (body < t.size() && !Is(t, body, "{") && !Is(t, body, ";"))
                    body = Is(t, body + 1, "(") || Is(t, body + 1, "{") ? Closing(t, body + 1) + 1 : body + 1;
            if (!Is(t, body, "{"))
                continue;
            // The parameters' names: each one's last identifier before a default value.
            std::vector<std::string> parameters;
            if (close > i + 2)
                for (const auto& parameter : Split(t, i + 2, close, ",")) {
                    std::string name;
                    for (const Token& token : parameter) {
                        if (token.text == "=")
                            break;
                        if (token.kind == Token::Ident)
                            name = token.text;
                    }
                    parameters.push_back(name);
                }
            const size_t end = Closing(t, body);
            // A parameter is handed on when an id argument is that parameter itself (or a cast
            // of it); a parameter turned into an id by a call or a sum is not an id.
            std::set<size_t> forwarded;
            for (const Call& call : CallsIn(t, body + 1, end))
                for (size_t a : IdArguments(call.loader, call.arguments.size()))
                    if (a < call.arguments.size())
                        for (const std::vector<Token>& operand : Operands(call.arguments[a]))
                            for (size_t p = 0; p < parameters.size(); ++p)
                                if (operand.size() == 1 && !parameters[p].empty() && operand[0].text == parameters[p])
                                    forwarded.insert(p);
            definitions[t[i].text].push_back({parameters.size(), forwarded});
            i = end;
        }
    }

    // The value of a constant as `file` sees it: its own, its includes' (nearest first), else the
    // one value the whole tree gives the name. A table is its elements' values.
    std::vector<long long> Resolve(const SourceFile& file, const std::string& name, int depth = 0) const
    {
        if (depth > 8)
            return {};
        std::vector<const SourceFile*> order{&file};
        std::set<const SourceFile*> seen{&file};
        for (size_t k = 0; k < order.size(); ++k) {
            const SourceFile& f = *order[k];
            if (auto it = f.numbers.find(name); it != f.numbers.end())
                return {it->second};
            if (auto it = f.aliases.find(name); it != f.aliases.end())
                return Resolve(f, it->second, depth + 1);
            if (auto it = f.tables.find(name); it != f.tables.end()) {
                std::vector<long long> values;
                for (const Token& element : it->second) {
                    if (element.kind == Token::Number) {
                        if (const auto number = IntegerValue(element.text))
                            values.push_back(*number);
                    } else if (element.kind == Token::Ident) {
                        for (long long v : Resolve(f, element.text, depth + 1))
                            values.push_back(v);
                    }
                }
                return values;
            }
            for (const std::string& include : f.includes)
                if (auto it = mIndex.find(include); it != mIndex.end() && seen.insert(&mFiles[it->second]).second)
                    order.push_back(&mFiles[it->second]);
        }
        std::set<long long> everywhere;
        for (const SourceFile& f : mFiles)
            if (auto it = f.numbers.find(name); it != f.numbers.end())
                everywhere.insert(it->second);
        if (everywhere.size() == 1)
            return {*everywhere.begin()};
        return {};
    }

    // What an id argument may be: each branch of a conditional, of that the first operand of a sum,
    // and of a cast what it casts.
    static std::vector<std::vector<Token>> Operands(const std::vector<Token>& argument)
    {
        std::vector<std::vector<Token>> branches{argument};
        const auto question = Split(argument, 0, argument.size(), "?");
        if (question.size() == 2)
            branches = Split(question[1], 0, question[1].size(), ":");
        for (std::vector<Token>& branch : branches) {
            branch = Split(branch, 0, branch.size(), "+").front();
            if (branch.size() >= 6 && branch[0].text == "static_cast" && branch[1].text == "<" &&
                branch.back().text == ")") {
                const auto open =
                    std::find_if(branch.begin(), branch.end(), [](const Token& v) { return v.text == "("; });
                branch = std::vector<Token>(open + 1, branch.end() - 1);
            }
        }
        return branches;
    }

    // The ids of one argument: numbers and named constants of its operands, member accesses,
    // calls and negative numbers aside.
    std::vector<long long> IdsOf(const SourceFile& file, const std::vector<Token>& argument) const
    {
        std::vector<long long> ids;
        for (const std::vector<Token>& first : Operands(argument)) {
            for (size_t k = 0; k < first.size(); ++k) {
                const Token& token = first[k];
                if (token.kind == Token::Number) {
                    const bool negative = k > 0 && first[k - 1].text == "-";
                    if (const auto number = IntegerValue(token.text); number && *number > 0 && !negative)
                        ids.push_back(*number);
                    continue;
                }
                if (token.kind != Token::Ident || Is(first, k + 1, "(") || Is(first, k + 1, "::") ||
                    (k > 0 && (first[k - 1].text == "." || first[k - 1].text == "->")))
                    continue;
                for (long long v : Resolve(file, token.text))
                    if (v > 0)
                        ids.push_back(v);
            }
        }
        return ids;
    }

    std::vector<Use> IdsLoadedIn(const SourceFile& file) const
    {
        std::vector<Use> uses;
        for (const Call& call : CallsIn(file.tokens, 0, file.tokens.size()))
            for (size_t a : IdArguments(call.loader, call.arguments.size()))
                if (a < call.arguments.size())
                    for (long long id : IdsOf(file, call.arguments[a]))
                        uses.push_back(
                            {file.path + ":" + std::to_string(file.tokens[call.at].line) + " (" + call.loader + ")",
                             id});
        return uses;
    }

    std::vector<SourceFile> mFiles;
    std::map<std::string, size_t> mIndex;
    std::map<std::string, std::vector<size_t>> mLoaders;
};

// "<code>RES.DLL" with a three-letter language code ("ENGRES.DLL"; not "ENGGRES.DLL").
bool IsInterfaceModuleName(const std::string& upperName)
{
    const std::string end = "RES.DLL";
    return upperName.size() == 3 + end.size() && upperName.compare(3, end.size(), end) == 0;
}

// The interface-language modules of the program folder ("<code>Res.DLL"; "<code>GRES.DLL" holds
// the grammar names).
std::vector<fs::path> LanguageModules()
{
    std::vector<fs::path> modules;
    for (const auto& entry : fs::directory_iterator(MT_PROGRAM_DIR)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        if (IsInterfaceModuleName(name))
            modules.push_back(entry.path());
    }
    return modules;
}

class StringIds : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SourceTree tree(MT_SOURCE_DIR);
        Ids() = tree.LoadedIds();
    }
    static std::map<long long, std::string>& Ids()
    {
        static std::map<long long, std::string> ids;
        return ids;
    }
};

// The collection sees each way the code names an id; a collection that found none of them would
// let every module pass.
TEST_F(StringIds, AreCollectedByNameByConstantByNumberAndFromTables)
{
    struct Case {
        long long id;
        const char* how;
    };
    const Case cases[] = {
        {61390, "IDS_ALREADY_RUNNING of the shell's ids"},
        {35296, "a file's own constant handed to ResourceText"},
        {35096, "a number handed to a file's own loader"},
        {35514, "a namespaced constant of another header handed to SetCaptionId"},
        {35501, "the last element of a table indexed in the call"},
        {35408, "an IDS_ name handed to the frame's message helper"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Ids().count(c.id)) << c.id << ": " << c.how;
}

TEST_F(StringIds, AreInEveryInterfaceLanguageModuleWithAText)
{
    const std::vector<fs::path> modules = LanguageModules();
    ASSERT_FALSE(modules.empty()) << "no language module in " << MT_PROGRAM_DIR;
    for (const fs::path& path : modules) {
        HMODULE module = LoadLibrary(path.string().c_str());
        ASSERT_TRUE(module) << path;
        std::string missing;
        for (const auto& [id, where] : Ids()) {
            const std::optional<std::string> text = platform::FindString(module, static_cast<UINT>(id));
            if (!text || text->empty())
                missing += "\n  " + std::to_string(id) + "  loaded at " + where;
        }
        FreeLibrary(module);
        EXPECT_TRUE(missing.empty()) << path.filename() << " lacks:" << missing;
    }
}

}  // namespace
