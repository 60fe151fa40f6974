// Parses the resource statements of a script: STRINGTABLE, MENU, MENUEX, ACCELERATORS, DIALOG,
// DIALOGEX, CURSOR and VERSIONINFO, with LANGUAGE statements accepted and ignored. Every resource is
// named by a number (after #define); errors are thrown as rc::Error with the file and line.
#pragma once

#include "tools/rc/Model.h"
#include "tools/rc/Preprocessor.h"

#include <deque>

namespace rc {

class Parser {
public:
    // `reader` reads the files that statements name (cursor pictures).
    Parser(Preprocessor& pp, FileReader reader);

    ResourceSet Parse();

private:
    const Token& Peek(size_t ahead = 0);
    Token Take();
    bool IsKeyword(const Token& t, const char* word) const;
    bool PeekKeyword(const char* word) { return IsKeyword(Peek(), word); }
    bool TakeKeyword(const char* word);
    bool PeekPunct(const char* p);
    bool TakePunct(const char* p);
    void ExpectComma();
    [[noreturn]] void Fail(const Token& at, const std::string& message) const;
    static std::string Describe(const Token& t);

    bool AtBlockStart();
    void ExpectBlockStart();
    bool TakeBlockEnd();
    bool IsExpressionStart(const Token& t) const;
    bool IsReserved(const Token& t) const;

    uint32_t Expression();
    uint32_t OrExpr();
    uint32_t AndExpr();
    uint32_t AddExpr();
    uint32_t MulExpr();
    uint32_t Unary();
    uint32_t Primary();
    uint32_t Style(uint32_t base);
    int16_t Coordinate();
    uint32_t ResourceId();
    uint16_t Word(const char* what);
    std::u16string String();
    void SkipMemoryOptions();
    void SkipCommonOptions();

    void StringTable(ResourceSet& set);
    void MenuResource(ResourceSet& set, uint32_t id, const Token& at, bool extended);
    std::vector<MenuItem> MenuItems(bool extended, int depth);
    void Accelerators(ResourceSet& set, uint32_t id, const Token& at);
    void DialogResource(ResourceSet& set, uint32_t id, const Token& at, bool extended);
    DialogControl Control(const Token& keyword, bool extended);
    void CursorResource(ResourceSet& set, uint32_t id, const Token& at);
    void VersionResource(ResourceSet& set, const Token& at);

    Preprocessor& pp_;
    FileReader reader_;
    std::deque<Token> ahead_;
    int exprDepth_ = 0;
};

}  // namespace rc
