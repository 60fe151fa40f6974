/*
 * Turns a resource script into a ResourceSet by recursive descent over the tokens the preprocessor
 * hands out. Parse dispatches on the resource type to one method per kind, which reads the
 * statements up to the closing END or } and adds the result to the set. These methods share the
 * lookahead queue, where Peek looks and Take consumes, and the 32-bit expression grammar that
 * starts at Expression. Errors go through Fail at the offending token, and the code after such a
 * call relies on it not returning.
 */
#include "tools/rc/Parser.h"

#include "platform/resource/SystemCursors.h"
#include "tools/rc/Builtins.h"
#include "tools/rc/CursorFile.h"
#include "tools/rc/Text.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace rc {

namespace {

// Window and control style bits the statements add by themselves.
constexpr uint32_t kWsPopup = 0x80000000u;
constexpr uint32_t kWsChild = 0x40000000u;
constexpr uint32_t kWsVisible = 0x10000000u;
constexpr uint32_t kWsCaption = 0x00C00000u;
constexpr uint32_t kWsBorder = 0x00800000u;
constexpr uint32_t kWsSysMenu = 0x00080000u;
constexpr uint32_t kWsGroup = 0x00020000u;
constexpr uint32_t kWsTabStop = 0x00010000u;
constexpr uint32_t kDsSetFont = 0x40u;
// The two low bits are one field, not separate flags: 1 is simple, 2 drop-down and 3 drop-down
// list, so 2 | 1 would read as 3.
constexpr uint32_t kCbsSimple = 0x1u, kCbsKindMask = 0x3u;

constexpr uint32_t kMfGrayed = 0x1, kMfDisabled = 0x2, kMfChecked = 0x8, kMfPopup = 0x10;
constexpr uint32_t kMfMenuBarBreak = 0x20, kMfMenuBreak = 0x40, kMfSeparator = 0x800, kMfHelp = 0x4000;

constexpr uint16_t kFVirtKey = 0x01, kFNoInvert = 0x02, kFShift = 0x04, kFControl = 0x08, kFAlt = 0x10;

// Both limits bound recursion, so a deeply nested script ends in an error message instead of
// exhausting the stack.
constexpr int kMaxMenuDepth = 16;
constexpr int kMaxExprDepth = 200;

// The control statements: keyword, class, default style (besides WS_CHILD | WS_VISIBLE), whether
// the statement begins with a text.
struct ControlKind {
    const char* keyword;
    const char16_t* className;
    uint32_t style;
    bool hasText;
};

constexpr ControlKind kControlKinds[] = {
    {"LTEXT", u"Static", 0x0000 | kWsGroup, true},
    {"RTEXT", u"Static", 0x0002 | kWsGroup, true},
    {"CTEXT", u"Static", 0x0001 | kWsGroup, true},
    {"ICON", u"Static", 0x0003, true},
    {"PUSHBUTTON", u"Button", 0x0000 | kWsTabStop, true},
    {"DEFPUSHBUTTON", u"Button", 0x0001 | kWsTabStop, true},
    {"PUSHBOX", u"Button", 0x000A | kWsTabStop, true},
    {"CHECKBOX", u"Button", 0x0002 | kWsTabStop, true},
    {"AUTOCHECKBOX", u"Button", 0x0003 | kWsTabStop, true},
    {"RADIOBUTTON", u"Button", 0x0004 | kWsTabStop, true},
    {"AUTORADIOBUTTON", u"Button", 0x0009 | kWsTabStop, true},
    {"STATE3", u"Button", 0x0005 | kWsTabStop, true},
    {"AUTO3STATE", u"Button", 0x0006 | kWsTabStop, true},
    {"GROUPBOX", u"Button", 0x0007, true},
    {"EDITTEXT", u"Edit", 0x0000 | kWsBorder | kWsTabStop, false},
    {"COMBOBOX", u"ComboBox", kWsTabStop, false},  // CBS_SIMPLE unless a kind is given, below
    {"LISTBOX", u"ListBox", 0x0001 | kWsBorder, false},
    {"SCROLLBAR", u"ScrollBar", 0x0000, false},
};

// The standard control classes a CONTROL line may name, by any spelling.
constexpr const char16_t* kStandardClasses[] = {u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};

// Words that cannot serve as symbols in an expression. Where a number is missing, Primary then
// reports "number expected" rather than an undefined symbol, and IsExpressionStart treats the
// field as empty.
const char* const kReserved[] = {
    "BEGIN",           "END",      "MENUITEM", "POPUP",        "SEPARATOR", "STYLE",
    "EXSTYLE",         "CAPTION",  "FONT",     "MENU",         "CLASS",     "LANGUAGE",
    "CHARACTERISTICS", "VERSION",  "CONTROL",  "VALUE",        "BLOCK",     "ASCII",
    "VIRTKEY",         "NOINVERT", "ALT",      "SHIFT",        "CONTROL",   "CHECKED",
    "GRAYED",          "HELP",     "INACTIVE", "MENUBARBREAK", "MENUBREAK", "BUILTIN",
};

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The casts matter: toupper is undefined for a negative char other than EOF, which a
        // non-ASCII byte can be.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool EqualsNoCase16(const std::u16string& a, const char16_t* b)
{
    std::u16string_view bv(b);
    if (a.size() != bv.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds a to z only, so characters outside ASCII have to match exactly.
        auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
        if (fold(a[i]) != fold(bv[i]))
            return false;
    }
    return true;
}

// Compares within one list, so a menu and a dialog may share a number while two menus may not. The
// type token supplies the error position.
template <typename T>
void CheckDuplicate(const std::vector<T>& list, uint32_t id, const char* kind, const Token& at, const Preprocessor& pp)
{
    for (const T& r : list) {
        if (r.id == id)
            pp.Fail(at.file, at.line, std::string("duplicate ") + kind + " resource " + std::to_string(id));
    }
}

}  // namespace

Parser::Parser(Preprocessor& pp, FileReader reader) : pp_(pp), reader_(std::move(reader)) {}

// Pulls tokens from the preprocessor until the queue reaches the wanted position. The reference
// points into the queue and dies when Take pops that token, which is why callers that read on keep
// a copy.
const Token& Parser::Peek(size_t ahead)
{
    while (ahead_.size() <= ahead)
        ahead_.push_back(pp_.Next());
    return ahead_[ahead];
}

Token Parser::Take()
{
    Token t = Peek();
    // The end token stays in the queue, so peeking or taking at the end keeps returning it and
    // does not ask the preprocessor for more.
    if (t.kind != TokenKind::End)
        ahead_.pop_front();
    return t;
}

bool Parser::IsKeyword(const Token& t, const char* word) const
{
    return t.kind == TokenKind::Identifier && EqualsNoCase(t.text, word);
}

bool Parser::TakeKeyword(const char* word)
{
    if (!PeekKeyword(word))
        return false;
    Take();
    return true;
}

bool Parser::PeekPunct(const char* p)
{
    const Token& t = Peek();
    return t.kind == TokenKind::Punct && t.text == p;
}

bool Parser::TakePunct(const char* p)
{
    if (!PeekPunct(p))
        return false;
    Take();
    return true;
}

// Strings are shown in double quotes and other tokens in single quotes, so a message tells "END"
// the literal from 'END' the keyword.
std::string Parser::Describe(const Token& t)
{
    switch (t.kind) {
    case TokenKind::End: return "end of file";
    case TokenKind::String: return "\"" + ToUtf8(t.string) + "\"";
    default: return "'" + t.text + "'";
    }
}

// Callers count on this not returning: Primary has no return after its last call, and Control
// dereferences kind right after checking it.
void Parser::Fail(const Token& at, const std::string& message) const { pp_.Fail(at.file, at.line, message); }

void Parser::ExpectComma()
{
    if (!TakePunct(","))
        Fail(Peek(), "',' expected before " + Describe(Peek()));
}

bool Parser::AtBlockStart() { return PeekKeyword("BEGIN") || PeekPunct("{"); }

void Parser::ExpectBlockStart()
{
    if (TakeKeyword("BEGIN") || TakePunct("{"))
        return;
    Fail(Peek(), "BEGIN expected before " + Describe(Peek()));
}

// Returns false without consuming anything when the block goes on, which suits it to loop
// conditions. The end-of-file check comes first so that an unclosed block is reported as a missing
// END, not as a bad statement. Either closer is accepted, whichever opener was used.
bool Parser::TakeBlockEnd()
{
    if (Peek().kind == TokenKind::End)
        Fail(Peek(), "END expected before end of file");
    return TakeKeyword("END") || TakePunct("}");
}

bool Parser::IsReserved(const Token& t) const
{
    if (t.kind != TokenKind::Identifier)
        return false;
    for (const char* word : kReserved) {
        if (EqualsNoCase(t.text, word))
            return true;
    }
    return false;
}

// Tells a present field from an empty one in a MENUEX line without consuming the token. A comma or
// a reserved word means the field was left out; another identifier counts as a symbol, even if
// Primary later finds it undefined.
bool Parser::IsExpressionStart(const Token& t) const
{
    if (t.kind == TokenKind::Number)
        return true;
    if (t.kind == TokenKind::Punct)
        return t.text == "(" || t.text == "-" || t.text == "~" || t.text == "+";
    if (t.kind == TokenKind::Identifier)
        return EqualsNoCase(t.text, "NOT") || !IsReserved(t);
    return false;
}

// Precedence from loosest to tightest is |, &, + and -, then * / %, then the unary operators, with
// one method per level. So 1 | 2 + 3 * 4 is 1 | 14, which is 15. Values are unsigned 32-bit and
// wrap, so -1 is 0xFFFFFFFF, and callers check the range they need.
uint32_t Parser::Expression() { return OrExpr(); }

uint32_t Parser::OrExpr()
{
    uint32_t v = AndExpr();
    while (TakePunct("|"))
        v |= AndExpr();
    return v;
}

uint32_t Parser::AndExpr()
{
    uint32_t v = AddExpr();
    while (TakePunct("&"))
        v &= AddExpr();
    return v;
}

uint32_t Parser::AddExpr()
{
    uint32_t v = MulExpr();
    for (;;) {
        if (TakePunct("+"))
            v += MulExpr();
        else if (TakePunct("-"))
            v -= MulExpr();
        else
            return v;
    }
}

uint32_t Parser::MulExpr()
{
    uint32_t v = Unary();
    for (;;) {
        // Copied before the operator is consumed: its text picks between / and % once the right
        // operand is read, and it marks the place of a division by zero.
        const Token at = Peek();
        if (TakePunct("*")) {
            v *= Unary();
        } else if (TakePunct("/") || TakePunct("%")) {
            uint32_t d = Unary();
            if (d == 0)
                Fail(at, "division by zero");
            v = at.text == "/" ? v / d : v % d;
        } else {
            return v;
        }
    }
}

// Parentheses come back here through Primary and Expression, so this one counter covers both
// nested brackets and chains of prefix operators. Long sums do not add up, because the count drops
// again after each operand.
uint32_t Parser::Unary()
{
    if (++exprDepth_ > kMaxExprDepth)
        Fail(Peek(), "expression nested too deeply");
    uint32_t v;
    if (TakePunct("-"))
        v = 0u - Unary();
    else if (TakePunct("+"))
        v = Unary();
    else if (TakePunct("~") || TakeKeyword("NOT"))
        v = ~Unary();
    else
        v = Primary();
    --exprDepth_;
    return v;
}

uint32_t Parser::Primary()
{
    Token t = Take();
    if (t.kind == TokenKind::Number)
        return t.number;
    if (t.kind == TokenKind::Punct && t.text == "(") {
        uint32_t v = Expression();
        if (!TakePunct(")"))
            Fail(Peek(), "')' expected before " + Describe(Peek()));
        return v;
    }
    // Reserved words skip the symbol lookup and fall through to the "number expected" message.
    if (t.kind == TokenKind::Identifier && !IsReserved(t)) {
        if (auto v = FindBuiltin(t.text))
            return *v;
        Fail(t, "undefined symbol '" + t.text + "'");
    }
    Fail(t, "number expected before " + Describe(t));
}

// Terms are read with AndExpr rather than Expression because Expression would swallow the '|' and
// leave no way to see a NOT in front of a later term. With base 0x50000000, "NOT WS_VISIBLE | 2"
// first clears 0x10000000 and then sets 2, giving 0x40000002. Within an ordinary expression NOT is
// a plain complement, so this loop must take the keyword before AndExpr can.
uint32_t Parser::Style(uint32_t base)
{
    // Terms joined by '|' add bits; "NOT term" takes them away, from the default bits too.
    uint32_t v = base;
    do {
        if (TakeKeyword("NOT"))
            v &= ~AndExpr();
        else
            v |= AndExpr();
    } while (TakePunct("|"));
    return v;
}

int16_t Parser::Coordinate()
{
    const Token at = Peek();
    // The signed cast turns a wrapped negative back into itself: -5 arrives as 0xFFFFFFFB and
    // becomes -5 before the range check.
    int32_t v = static_cast<int32_t>(Expression());
    if (v < -32768 || v > 32767)
        Fail(at, "coordinate " + std::to_string(v) + " out of range");
    return static_cast<int16_t>(v);
}

// Strings and reserved words are refused before the expression is read so that the message can say
// a resource number was wanted. Zero is rejected, unlike in a string table, and the signed
// conversion makes -1 print as -1 rather than 4294967295.
uint32_t Parser::ResourceId()
{
    const Token at = Peek();
    if (at.kind == TokenKind::String)
        Fail(at, "resources are named by number here, not by " + Describe(at));
    if (at.kind == TokenKind::Identifier && IsReserved(at))
        Fail(at, "resource number expected before " + Describe(at));
    uint32_t id = Expression();
    if (id == 0 || id > 0xFFFF)
        Fail(at, "resource number " + std::to_string(static_cast<int32_t>(id)) + " out of range (1 to 65535)");
    return id;
}

// Accepts 0 to 65535 and, as wrapped values, -32768 to -1, and keeps the low 16 bits. 70000 fails,
// while -2 becomes 0xFFFE. The caller's word for the value goes into the message.
uint16_t Parser::Word(const char* what)
{
    const Token at = Peek();
    uint32_t v = Expression();
    // -1 is kept as 0xFFFF (IDC_STATIC in a 16-bit field).
    if (v > 0xFFFF && v < 0xFFFF8000u)
        Fail(at, std::string(what) + " " + std::to_string(v) + " out of range (0 to 65535)");
    return static_cast<uint16_t>(v);
}

std::u16string Parser::String()
{
    const Token& t = Peek();
    if (t.kind != TokenKind::String)
        Fail(t, "string expected before " + Describe(t));
    // From here on t must not be used, because Take removes the token it refers to.
    std::u16string text = Take().string;
    while (Peek().kind == TokenKind::String)  // adjacent literals join
        text += Take().string;
    return text;
}

void Parser::SkipMemoryOptions()
{
    static const char* const kOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                           "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
    // The options may come in any order, so the list is scanned again until a full pass takes
    // nothing. For "FIXED PRELOAD" the first pass takes FIXED, the second PRELOAD, and the third
    // ends the loop.
    for (;;) {
        bool any = false;
        for (const char* o : kOptions) {
            if (TakeKeyword(o))
                any = true;
        }
        if (!any)
            return;
    }
}

// The values are parsed so that the tokens are consumed and checked, then dropped: nothing in the
// ResourceSet records them.
void Parser::SkipCommonOptions()
{
    for (;;) {
        if (TakeKeyword("LANGUAGE")) {
            Expression();
            ExpectComma();
            Expression();
        } else if (TakeKeyword("CHARACTERISTICS") || TakeKeyword("VERSION")) {
            Expression();
        } else {
            return;
        }
    }
}

ResourceSet Parser::Parse()
{
    ResourceSet set;
    for (;;) {
        const Token t = Peek();
        if (t.kind == TokenKind::End)
            break;
        // The language is read and ignored, so the same resource number under two languages counts
        // as a duplicate.
        if (TakeKeyword("LANGUAGE")) {
            Expression();
            ExpectComma();
            Expression();
            continue;
        }
        // Tested before ResourceId because a string table has no number in front of it.
        if (TakeKeyword("STRINGTABLE")) {
            StringTable(set);
            continue;
        }
        // From here each resource reads as a number, a type and a body. VERSIONINFO needs a valid
        // number as well, but it is not stored.
        uint32_t id = ResourceId();
        Token type = Take();
        if (type.kind != TokenKind::Identifier)
            Fail(type, "resource type expected before " + Describe(type));
        if (IsKeyword(type, "MENU") || IsKeyword(type, "MENUEX"))
            MenuResource(set, id, type, IsKeyword(type, "MENUEX"));
        else if (IsKeyword(type, "ACCELERATORS"))
            Accelerators(set, id, type);
        else if (IsKeyword(type, "DIALOG") || IsKeyword(type, "DIALOGEX"))
            DialogResource(set, id, type, IsKeyword(type, "DIALOGEX"));
        else if (IsKeyword(type, "CURSOR"))
            CursorResource(set, id, type);
        else if (IsKeyword(type, "VERSIONINFO"))
            VersionResource(set, type);
        else
            Fail(type, "unknown resource type '" + type.text + "'");
    }
    // Puts the strings in id order wherever they stood in the script. StringTable has ruled out
    // equal ids, so it does not matter that std::sort is not stable.
    std::sort(set.strings.begin(), set.strings.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return set;
}

void Parser::StringTable(ResourceSet& set)
{
    SkipMemoryOptions();
    SkipCommonOptions();
    ExpectBlockStart();
    while (!TakeBlockEnd()) {
        const Token at = Peek();
        uint32_t id = Expression();
        // Id 0 is allowed here. A negative number wraps to a large one and fails, unlike in Word.
        if (id > 0xFFFF)
            Fail(at, "string number " + std::to_string(static_cast<int32_t>(id)) + " out of range (0 to 65535)");
        // The comma between number and text is optional, so the result is ignored on purpose.
        TakePunct(",");
        std::u16string text = String();
        // set.strings holds the entries of earlier tables too, so a number repeated in another
        // STRINGTABLE is also caught.
        for (const StringEntry& e : set.strings) {
            if (e.id == id)
                Fail(at, "duplicate string " + std::to_string(id));
        }
        set.strings.push_back({id, std::move(text)});
    }
}

void Parser::MenuResource(ResourceSet& set, uint32_t id, const Token& at, bool extended)
{
    CheckDuplicate(set.menus, id, "MENU", at, pp_);
    SkipMemoryOptions();
    SkipCommonOptions();
    Menu menu;
    menu.id = id;
    menu.extended = extended;
    // The menu is added to the set after its whole item tree has been read; the outermost items
    // are depth 0.
    menu.items = MenuItems(extended, 0);
    set.menus.push_back(std::move(menu));
}

// Reads one block of items and calls itself for the block of each POPUP. Depths 0 to 16 are
// accepted, and the check comes before the block is opened.
std::vector<MenuItem> Parser::MenuItems(bool extended, int depth)
{
    if (depth > kMaxMenuDepth)
        Fail(Peek(), "menus nested too deeply");
    ExpectBlockStart();
    std::vector<MenuItem> items;
    while (!TakeBlockEnd()) {
        const Token keyword = Take();
        bool popup = IsKeyword(keyword, "POPUP");
        if (!popup && !IsKeyword(keyword, "MENUITEM"))
            Fail(keyword, "MENUITEM or POPUP expected before " + Describe(keyword));
        MenuItem item;
        // A separator takes no text, id or options, so it is stored at once with id 0. After POPUP
        // the word is not looked for.
        if (!popup && TakeKeyword("SEPARATOR")) {
            item.flags = kMfSeparator;
            items.push_back(std::move(item));
            continue;
        }
        item.text = String();
        if (extended) {
            // MENUITEM "text" [, id [, type [, state]]]; POPUP adds [, helpId]; any may be empty.
            uint32_t* fields[] = {&item.id, nullptr, nullptr, &item.helpId};
            uint32_t type = 0, state = 0;
            fields[1] = &type;
            fields[2] = &state;
            int count = popup ? 4 : 3;
            // A missing comma ends the list, while a comma with nothing after it leaves that field
            // at 0 and moves on to the next. For MENUITEM "Open", 100, , 8 the id is 100, the type
            // stays 0 and the state is 8. The count of 3 keeps a MENUITEM from taking a helpId.
            for (int i = 0; i < count && TakePunct(","); ++i) {
                if (IsExpressionStart(Peek()))
                    *fields[i] = Expression();
            }
            item.flags = type | state;
        } else if (!popup) {
            ExpectComma();
            const Token idAt = Peek();
            item.id = Expression();
            if (item.id > 0xFFFF && item.id < 0xFFFF8000u)
                Fail(idAt, "menu command " + std::to_string(item.id) + " out of range (0 to 65535)");
            // Command numbers are 16 bits wide in a plain menu, so -1 becomes 0xFFFF. An extended
            // menu keeps the full 32 bits.
            item.id &= 0xFFFF;
        }
        if (!extended) {
            // Options, separated by commas or blanks.
            for (;;) {
                // Remembered so that a trailing comma is an error, while an option without a comma
                // is accepted. MENUITEM "Save", 101, GRAYED CHECKED ends up with 0x1 | 0x8 = 0x9.
                bool comma = TakePunct(",");
                const Token o = Peek();
                uint32_t flag = IsKeyword(o, "CHECKED")        ? kMfChecked
                                : IsKeyword(o, "GRAYED")       ? kMfGrayed
                                : IsKeyword(o, "INACTIVE")     ? kMfDisabled
                                : IsKeyword(o, "HELP")         ? kMfHelp
                                : IsKeyword(o, "MENUBARBREAK") ? kMfMenuBarBreak
                                : IsKeyword(o, "MENUBREAK")    ? kMfMenuBreak
                                                               : 0;
                if (flag == 0) {
                    if (comma)
                        Fail(o, "menu option expected before " + Describe(o));
                    break;
                }
                Take();
                item.flags |= flag;
            }
        }
        if (popup) {
            item.flags |= kMfPopup;
            // The options of a plain POPUP stand before its block, so the children are read last.
            item.children = MenuItems(extended, depth + 1);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Each entry is a key, a comma, a command and then options. What the key means depends on VIRTKEY,
// which comes after it, so the checks that combine the two wait until the options are read.
void Parser::Accelerators(ResourceSet& set, uint32_t id, const Token& at)
{
    CheckDuplicate(set.accelTables, id, "ACCELERATORS", at, pp_);
    SkipMemoryOptions();
    SkipCommonOptions();
    ExpectBlockStart();
    AccelTable table;
    table.id = id;
    while (!TakeBlockEnd()) {
        const Token event = Peek();
        Accel a;
        // Separates a typed character from a number once both are in a.key. The number 0x61 with
        // VIRTKEY is numeric keypad 1 and must stay, while the text "a" has the same value and has
        // to become 0x41.
        bool fromText = false;
        bool control = false;
        if (event.kind == TokenKind::String) {
            std::u16string text = String();
            fromText = true;
            if (text.size() == 2 && text[0] == u'^') {
                char16_t c = text[1];
                if (c >= u'a' && c <= u'z')
                    c = static_cast<char16_t>(c - 32);
                // The range runs from '@' to '_', which maps to the control codes 0 to 31. "^C"
                // and "^c" both give 'C' - '@' = 3.
                if (c < u'@' || c > u'_')
                    Fail(event, "'^' must be followed by a letter");
                a.key = static_cast<uint16_t>(c - u'@');
                control = true;
            } else if (text.size() == 1) {
                a.key = text[0];
            } else {
                Fail(event, "an accelerator key is one character or '^' and a letter");
            }
        } else {
            a.key = Word("accelerator key");
        }
        ExpectComma();
        a.command = Word("command");
        for (;;) {
            bool comma = TakePunct(",");
            const Token o = Peek();
            uint16_t flag = IsKeyword(o, "VIRTKEY")    ? kFVirtKey
                            : IsKeyword(o, "NOINVERT") ? kFNoInvert
                            : IsKeyword(o, "SHIFT")    ? kFShift
                            : IsKeyword(o, "CONTROL")  ? kFControl
                            : IsKeyword(o, "ALT")      ? kFAlt
                                                       : 0;
            // ASCII is what an entry without VIRTKEY already means, so the word is consumed and
            // sets no bit.
            if (flag == 0 && IsKeyword(o, "ASCII")) {
                Take();
                continue;
            }
            if (flag == 0) {
                if (comma)
                    Fail(o, "accelerator option expected before " + Describe(o));
                break;
            }
            Take();
            a.flags |= flag;
        }
        if (control && (a.flags & kFVirtKey))
            Fail(event, "'^' keys are ASCII keys, not VIRTKEY");
        // A virtual key given as a character is the upper-case letter's key code.
        if (fromText && (a.flags & kFVirtKey) && a.key >= u'a' && a.key <= u'z')
            a.key = static_cast<uint16_t>(a.key - 32);
        table.entries.push_back(a);
    }
    set.accelTables.push_back(std::move(table));
}

// Reads one control whose keyword the caller has already taken. CONTROL has its own order, with
// class and style before the coordinates; the other statements get class and default style from
// kControlKinds. The lambdas write straight into c and are shared by both forms.
DialogControl Parser::Control(const Token& keyword, bool extended)
{
    DialogControl c;
    auto readText = [&] {
        if (Peek().kind == TokenKind::String)
            c.text = String();
        else
            c.textId = Word("resource number");
    };
    auto readId = [&] {
        const Token at = Peek();
        uint32_t v = Expression();
        // DIALOGEX ids keep 32 bits. In a plain DIALOG the id is cut to 16, so -1 is stored as
        // 0xFFFF.
        if (!extended) {
            if (v > 0xFFFF && v < 0xFFFF8000u)
                Fail(at, "control id " + std::to_string(v) + " out of range (0 to 65535)");
            v &= 0xFFFF;
        }
        c.id = v;
    };
    // Fields are positional, so an extended style can follow only if the style was given where one
    // is allowed. CONTROL passes false because its style has been read by then.
    auto readTail = [&](bool styleAllowed) {
        // [, style [, exstyle [, helpId]]]
        if (styleAllowed && TakePunct(","))
            c.style = Style(c.style);
        if (TakePunct(","))
            c.exStyle = Expression();
        if (extended && TakePunct(","))
            c.helpId = Expression();
    };

    if (IsKeyword(keyword, "CONTROL")) {
        readText();
        ExpectComma();
        readId();
        ExpectComma();
        const Token cls = Peek();
        if (cls.kind == TokenKind::String) {
            c.className = String();
        } else if (cls.kind == TokenKind::Identifier) {
            Take();
            c.className = std::u16string(cls.text.begin(), cls.text.end());
        } else {
            Fail(cls, "control class expected before " + Describe(cls));
        }
        // Rewrites a standard class to the spelling in the table, so "BUTTON" is stored as
        // "Button". Other class names keep the script's spelling.
        for (const char16_t* standard : kStandardClasses) {
            if (EqualsNoCase16(c.className, standard))
                c.className = standard;
        }
        if (c.className.empty())
            Fail(cls, "empty control class");
        ExpectComma();
        // Starting from the default bits lets "NOT WS_VISIBLE" in the script create a hidden
        // control.
        c.style = Style(kWsChild | kWsVisible);
        ExpectComma();
        c.x = Coordinate();
        ExpectComma();
        c.y = Coordinate();
        ExpectComma();
        c.cx = Coordinate();
        ExpectComma();
        c.cy = Coordinate();
        readTail(false);
        return c;
    }
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControlKinds) {
        if (IsKeyword(keyword, k.keyword))
            kind = &k;
    }
    if (!kind)
        Fail(keyword, "control statement expected before " + Describe(keyword));
    c.className = kind->className;
    // For LTEXT this makes 0x40000000 | 0x10000000 | 0x00020000 = 0x50020000. A style given later
    // in the statement adds to these bits or removes them with NOT.
    c.style = kWsChild | kWsVisible | kind->style;
    if (kind->hasText) {
        readText();
        ExpectComma();
    }
    readId();
    ExpectComma();
    c.x = Coordinate();
    ExpectComma();
    c.y = Coordinate();
    // An icon may leave out its size, and cx and cy then stay 0; a width must still be followed by
    // a height.
    if (IsKeyword(keyword, "ICON")) {
        // ICON text, id, x, y [, cx, cy [, style [, exstyle]]]
        if (TakePunct(",")) {
            c.cx = Coordinate();
            ExpectComma();
            c.cy = Coordinate();
            readTail(true);
        }
        return c;
    }
    ExpectComma();
    c.cx = Coordinate();
    ExpectComma();
    c.cy = Coordinate();
    readTail(true);
    // A combo box is CBS_SIMPLE only when its style names no kind: OR-ing the default into an
    // explicit CBS_DROPDOWN would make it a drop-down list.
    if (IsKeyword(keyword, "COMBOBOX") && (c.style & kCbsKindMask) == 0)
        c.style |= kCbsSimple;
    return c;
}

// Reads the position and size, then the optional statements in any order up to the block, then the
// controls. The final style is put together after the statements, so it does not matter whether
// CAPTION or FONT stands before or after STYLE.
void Parser::DialogResource(ResourceSet& set, uint32_t id, const Token& at, bool extended)
{
    CheckDuplicate(set.dialogs, id, "DIALOG", at, pp_);
    SkipMemoryOptions();
    Dialog d;
    d.id = id;
    d.extended = extended;
    d.x = Coordinate();
    ExpectComma();
    d.y = Coordinate();
    ExpectComma();
    d.cx = Coordinate();
    ExpectComma();
    d.cy = Coordinate();
    if (extended && TakePunct(","))
        d.helpId = Expression();
    // hasStyle is kept apart from the value because an explicit STYLE 0 must not bring back the
    // default style.
    bool hasStyle = false, hasCaption = false, hasFont = false;
    uint32_t style = 0;
    while (!AtBlockStart()) {
        const Token s = Take();
        if (IsKeyword(s, "STYLE")) {
            style = Style(0);
            hasStyle = true;
        } else if (IsKeyword(s, "EXSTYLE")) {
            d.exStyle = Expression();
        } else if (IsKeyword(s, "CAPTION")) {
            d.caption = String();
            hasCaption = true;
        } else if (IsKeyword(s, "FONT")) {
            d.pointSize = Word("point size");
            ExpectComma();
            d.faceName = String();
            hasFont = true;
            // Weight, italic and charset belong to DIALOGEX; in a plain DIALOG a comma here is
            // left for the statement loop, which rejects it. Italic is reduced to 0 or 1.
            if (extended && TakePunct(",")) {
                d.weight = Word("font weight");
                if (TakePunct(","))
                    d.italic = static_cast<uint8_t>(Expression() != 0);
                if (TakePunct(","))
                    d.charset = static_cast<uint8_t>(Expression());
            }
        } else if (IsKeyword(s, "MENU")) {
            d.menuId = ResourceId();
        } else if (IsKeyword(s, "CLASS")) {
            if (Peek().kind != TokenKind::String)
                Fail(Peek(), "CLASS needs a class name in quotes");
            d.className = String();
        } else if (IsKeyword(s, "LANGUAGE")) {
            Expression();
            ExpectComma();
            Expression();
        } else if (IsKeyword(s, "CHARACTERISTICS") || IsKeyword(s, "VERSION")) {
            Expression();
        } else {
            Fail(s, "dialog statement or BEGIN expected before " + Describe(s));
        }
    }
    // Without STYLE a dialog is a bordered popup with a system menu; CAPTION and FONT add their bits.
    d.style = hasStyle ? style : (kWsPopup | kWsBorder | kWsSysMenu);
    if (hasCaption)
        d.style |= kWsCaption;
    if (hasFont)
        d.style |= kDsSetFont;
    ExpectBlockStart();
    while (!TakeBlockEnd()) {
        const Token keyword = Take();
        d.controls.push_back(Control(keyword, extended));
    }
    set.dialogs.push_back(std::move(d));
}

// A cursor is either a system shape named by number or an image decoded from a file. It joins the
// set only once the number is known or the file has decoded, so a failed one is not added.
void Parser::CursorResource(ResourceSet& set, uint32_t id, const Token& at)
{
    CheckDuplicate(set.cursors, id, "CURSOR", at, pp_);
    SkipMemoryOptions();
    Cursor cursor;
    cursor.id = id;
    const Token arg = Peek();
    if (TakeKeyword("BUILTIN")) {
        // One of the system's cursor shapes, by its IDC_* number.
        const Token shape = Peek();
        cursor.systemId = Expression();
        if (!platform::IsSystemCursor(cursor.systemId))
            Fail(shape, "unknown system cursor " + std::to_string(cursor.systemId));
        set.cursors.push_back(std::move(cursor));
        return;
    }
    if (arg.kind != TokenKind::String)
        Fail(arg, "cursor file name in quotes or BUILTIN expected before " + Describe(arg));
    std::string name = ToUtf8(String());
    // The lookup also gets the name of the file the statement stands in. An empty result means not
    // found, and is tested before the reader is called.
    std::string path = pp_.FindFile(name, arg.file);
    std::string bytes;
    if (path.empty() || !reader_(path, bytes))
        Fail(arg, "cannot read cursor file \"" + name + "\"");
    std::string error;
    if (!DecodeCursorFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), cursor, error))
        Fail(arg, name + ": " + error);
    set.cursors.push_back(std::move(cursor));
}

void Parser::VersionResource(ResourceSet& set, const Token& at)
{
    // A ResourceSet has room for one version resource, so a second is refused whatever its number.
    if (set.version)
        Fail(at, "duplicate VERSIONINFO");
    VersionInfo v;
    // The signature and structure version that open a VS_FIXEDFILEINFO; no statement sets them.
    v.fixed[0] = 0xFEEF04BDu;
    v.fixed[1] = 0x00010000u;
    // Parts left out stay 0: "1,2,3,4" packs into 0x00010002 and 0x00030004, while "1,2" gives
    // 0x00010002 and 0.
    auto fourParts = [&](uint32_t& ms, uint32_t& ls) {
        uint16_t parts[4] = {};
        parts[0] = Word("version part");
        for (int i = 1; i < 4 && TakePunct(","); ++i)
            parts[i] = Word("version part");
        ms = (uint32_t{parts[0]} << 16) | parts[1];
        ls = (uint32_t{parts[2]} << 16) | parts[3];
    };
    // The fixed statements may come in any order, and a repeated one overwrites the earlier value.
    while (!AtBlockStart()) {
        const Token s = Take();
        if (IsKeyword(s, "FILEVERSION"))
            fourParts(v.fixed[2], v.fixed[3]);
        else if (IsKeyword(s, "PRODUCTVERSION"))
            fourParts(v.fixed[4], v.fixed[5]);
        else if (IsKeyword(s, "FILEFLAGSMASK"))
            v.fixed[6] = Expression();
        else if (IsKeyword(s, "FILEFLAGS"))
            v.fixed[7] = Expression();
        else if (IsKeyword(s, "FILEOS"))
            v.fixed[8] = Expression();
        else if (IsKeyword(s, "FILETYPE"))
            v.fixed[9] = Expression();
        else if (IsKeyword(s, "FILESUBTYPE"))
            v.fixed[10] = Expression();
        else
            Fail(s, "version statement or BEGIN expected before " + Describe(s));
    }
    ExpectBlockStart();
    while (!TakeBlockEnd()) {
        const Token block = Take();
        if (!IsKeyword(block, "BLOCK"))
            Fail(block, "BLOCK expected before " + Describe(block));
        const Token nameAt = Peek();
        std::string name = ToUtf8(String());
        ExpectBlockStart();
        // The outer block is already open here, so both branches have to read through its closing
        // END. Each string table name is copied into its entries, which flattens the nested blocks
        // into one list.
        if (EqualsNoCase(name, "StringFileInfo")) {
            while (!TakeBlockEnd()) {
                const Token table = Take();
                if (!IsKeyword(table, "BLOCK"))
                    Fail(table, "BLOCK expected before " + Describe(table));
                std::string tableName = ToUtf8(String());
                ExpectBlockStart();
                while (!TakeBlockEnd()) {
                    const Token value = Take();
                    if (!IsKeyword(value, "VALUE"))
                        Fail(value, "VALUE expected before " + Describe(value));
                    VersionString entry;
                    entry.block = tableName;
                    entry.key = ToUtf8(String());
                    ExpectComma();
                    entry.value = String();
                    // Further strings after commas are appended to the same value, as adjacent
                    // literals are within String.
                    while (TakePunct(","))
                        entry.value += String();
                    // A value written with its own "\0" ends there.
                    size_t nul = entry.value.find(u'\0');
                    if (nul != std::u16string::npos)
                        entry.value.resize(nul);
                    v.strings.push_back(std::move(entry));
                }
            }
        } else if (EqualsNoCase(name, "VarFileInfo")) {
            while (!TakeBlockEnd()) {
                const Token value = Take();
                if (!IsKeyword(value, "VALUE"))
                    Fail(value, "VALUE expected before " + Describe(value));
                const Token keyAt = Peek();
                if (!EqualsNoCase(ToUtf8(String()), "Translation"))
                    Fail(keyAt, "only \"Translation\" is known in VarFileInfo");
                // One VALUE may list several language and code page pairs; a language without a
                // code page is an error.
                while (TakePunct(",")) {
                    uint16_t language = Word("language");
                    ExpectComma();
                    uint16_t codePage = Word("code page");
                    v.translations.push_back(language | (uint32_t{codePage} << 16));
                }
            }
        } else {
            Fail(nameAt, "unknown version block \"" + name + "\"");
        }
    }
    set.version = std::move(v);
}

}  // namespace rc
