// Key expressions and filters: what is understood, the keys it makes, and the refusals.
#include "dbase/DbError.h"
#include "dbase/KeyExpression.h"
#include "dbase/d4all.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dbase::DbfField;
using dbase::KeyExpression;
using dbase::TagFilter;

namespace {

// TITLE C 8, ITEMNO N 10, PRICE N 8.2, DAY D 8, NOTE M 10, laid out after the delete flag.
std::vector<DbfField> fields()
{
    // The last number is the field's offset in the record. Each is the previous offset plus
    // length, so TITLE at 1 with 8 bytes puts ITEMNO at 9. record() must lay its bytes out to
    // match.
    return {{"TITLE", 'C', 8, 0, 1},
            {"ITEMNO", 'N', 10, 0, 9},
            {"PRICE", 'N', 8, 2, 19},
            {"DAY", 'D', 8, 0, 27},
            {"NOTE", 'M', 10, 0, 35}};
}

std::string record(const std::string& title, const std::string& item, const std::string& price, char flag = ' ')
{
    std::string r(1, flag);
    r += (title + std::string(8, ' ')).substr(0, 8);
    // Numbers are right-aligned. Text longer than the field would make the unsigned subtraction
    // wrap and the string constructor throw, so callers keep within 10 characters here and 8 for
    // the price.
    r += std::string(10 - item.size(), ' ') + item;
    r += std::string(8 - price.size(), ' ') + price;
    r += "20240131";
    r += std::string(10, ' ');
    return r;
}

std::string keyOf(const KeyExpression& e, const std::string& rec)
{
    // The buffer has exactly length() bytes and starts as question marks, so a byte that
    // evaluate() leaves unwritten shows up in the comparison.
    std::string out(e.length(), '?');
    e.evaluate(reinterpret_cast<const uint8_t*>(rec.data()), reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

}  // namespace

TEST(KeyExpression, MakesKeys)
{
    struct Case {
        const char* expr;
        std::string rec;
        std::string key;
    };
    // The less obvious rows: a blank number counts as 0, a number too wide for its width becomes
    // asterisks, and halves round away from zero (2.25 gives 2.3). Rounding may add a digit (-9.96
    // gives -10.0), and a value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {"TITLE+STR(ITEMNO,10)", record("ABC", "7", "1.50"), "ABC              7"},
        {" title + str( itemno , 4 ) ", record("ABC", "7", "1.50"), "ABC        7"},
        {"STR(ITEMNO,5)", record("", "", ""), "    0"},
        {"STR(ITEMNO,5)", record("", "-42", ""), "  -42"},
        {"STR(ITEMNO,3)", record("", "12345", ""), "***"},
        {"STR(ITEMNO)", record("", "12", ""), "        12"},
        {"STR(PRICE,6,1)", record("", "", "2.25"), "   2.3"},
        {"STR(PRICE,6,1)", record("", "", "-9.96"), " -10.0"},
        {"STR(PRICE,4)", record("", "", "0.49"), "   0"},
        {"STR(PRICE,5,2)", record("", "", "-0.001"), " 0.00"},
    };
    for (const Case& c : cases) {
        KeyExpression e = KeyExpression::parse(c.expr, fields());
        EXPECT_EQ(e.length(), c.key.size()) << c.expr;
        EXPECT_EQ(keyOf(e, c.rec), c.key) << c.expr;
    }
}

TEST(KeyExpression, RefusesWhatItDoesNotUnderstand)
{
    struct Case {
        const char* expr;
        const char* says;
    };
    // Positions in messages count from 1, so the minus after TITLE is at 6. In the last row both
    // widths are allowed alone, but their sum of 300 passes the limit of 240.
    const Case cases[] = {
        {"", "empty"},
        {"UPPER(TITLE)", "no field UPPER"},
        {"TITLE+", "a field name expected"},
        {"TITLE-ITEMNO", "unexpected text at position 6"},
        {"ITEMNO", "needs STR()"},
        {"DAY", "needs STR()"},
        {"NOTE", "needs STR()"},
        {"STR(TITLE,5)", "needs a numeric field"},
        {"STR(ITEMNO,0)", "width from 1 to 240"},
        {"STR(ITEMNO,5,4)", "decimals smaller than the width"},
        {"STR(ITEMNO,5", "\")\" expected"},
        {"STR ITEMNO", "\"(\" expected"},
        {"STR(ITEMNO,200)+STR(ITEMNO,100)", "at most 240"},
    };
    for (const Case& c : cases) {
        try {
            KeyExpression::parse(c.expr, fields());
            // Reached only when parse() did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.expr << " was accepted";
        } catch (const dbase::DbError& e) {
            EXPECT_EQ(e.code(), e4expression) << c.expr;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.expr << ": " << e.what();
        }
    }
}

TEST(TagFilter, NotDeletedInItsSpellings)
{
    std::string live = record("A", "1", "1");
    // Differs from the live record only in its first byte, the delete flag, so differing verdicts
    // can come from nothing else.
    std::string gone = record("A", "1", "1", '*');
    for (const char* text :
         {".NOT.DELETED()", ".not.deleted()", "!DELETED()", " .NOT. Deleted ( ) ", "NOT DELETED()"}) {
        TagFilter f = TagFilter::parse(text);
        EXPECT_FALSE(f.empty()) << text;
        EXPECT_TRUE(f.passes(reinterpret_cast<const uint8_t*>(live.data()))) << text;
        EXPECT_FALSE(f.passes(reinterpret_cast<const uint8_t*>(gone.data()))) << text;
    }
    // Blank text parses to an empty filter, which lets even a deleted record pass.
    TagFilter none = TagFilter::parse("  ");
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none.passes(reinterpret_cast<const uint8_t*>(gone.data())));
    // Near misses are refused rather than ignored: the plain condition, missing parentheses, a
    // field comparison, a second condition, and NOT run together with DELETED.
    for (const char* text : {"DELETED()", ".NOT.DELETED", "ITEMNO>3", ".NOT.DELETED() .AND. .T.", "NOTDELETED()"}) {
        EXPECT_THROW(TagFilter::parse(text), dbase::DbError) << text;
    }
}
