// The learner's record in the main INI file and the list of learners; the password kept only as
// a salted hash.
#include "LearnerTestSupport.h"

#include "learner/LearnerRecord.h"
#include "learner/PasswordHash.h"
#include "platform/ini/PrivateProfile.h"

#include <string>
#include <vector>

using learner_test::ReadBytes;

namespace {

// Runs each test against a program folder of its own, in which MRDT.ini starts as the text MainIni
// returns. The tests drive a LearnerRecord over that file and then check it in one of two ways:
// ReadBytes for the exact bytes, or Value for one key.
class LearnerRecordTest : public learner_test::ProgramFolderTest {
protected:
    std::string MainIni() const override { return mIni; }
    std::string IniPath() const { return mFolder / "MRDT.ini"; }
    // Reads the key through the profile API and not through a LearnerRecord, so a mistake shared
    // by Read and Write cannot hide itself. The default "NotFound" tells a key that is absent from
    // one stored with an empty value.
    std::string Value(const std::string& section, const std::string& key) const
    {
        char value[512];
        GetPrivateProfileString(section.c_str(), key.c_str(), "NotFound", value, sizeof value, IniPath().c_str());
        return value;
    }

    std::string mIni = "[@Misc]\r\n";
};

TEST_F(LearnerRecordTest, AMadeRecordIsTheDefaultLearnerNow)
{
    // A record that has only been constructed carries usable values such as type 'S' and status
    // 'Y'. Read replaces them even when it finds no section, as the next test shows.
    LearnerRecord record;
    EXPECT_EQ(record.GetLearnerNameText(), "DEFAULT");
    EXPECT_EQ(record.GetType(), 'S');
    EXPECT_EQ(record.GetStatus(), 'Y');
    EXPECT_EQ(record.GetDate(), "20061105");
    EXPECT_EQ(record.GetTime(), "14:05:09");
    EXPECT_EQ(record.GetLastCheckwords(), "DEFAULT");
    EXPECT_EQ(record.GetLastTitle(), "");
    EXPECT_EQ(record.GetStoredPassword(), "");
}

TEST_F(LearnerRecordTest, ALearnerWithoutASectionReadsTheDefaultsAndWritingMakesTheSection)
{
    LearnerRecord record;
    // Nothing is stored for Anna, so the constructor's values must give way to the read defaults:
    // the type goes from 'S' to 0 and the date becomes empty. The keyboard settings are the ones
    // with defaults other than empty: on, 3, 50, 50 and "0".
    record.Read("Anna", IniPath(), "");
    EXPECT_TRUE(record.GetUseDefaultLatinKeyboard());
    EXPECT_EQ(record.GetDefaultLatinKeyboard(), 3);
    int x = 0;
    int y = 0;
    record.GetKeyboardPosition(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(record.GetActiveKeyboards(), "0");
    EXPECT_EQ(record.GetType(), 0);
    EXPECT_EQ(record.GetStatus(), 0);
    EXPECT_EQ(record.GetDate(), "");
    EXPECT_EQ(record.GetLastCheckwords(), "");
    EXPECT_EQ(record.GetUserDirectory(), "");

    // One value is changed before the write, so the expected text shows both a changed key and the
    // defaults going out with it.
    record.SetLastTitle("FE01DEMO");
    EXPECT_TRUE(record.Write());
    // Comparing whole bytes fixes the order of the keys, the CRLF line ends and the place of the
    // new section after the existing one. A type or status of 0 must come out as an empty value,
    // not as a zero character in the file.
    EXPECT_EQ(ReadBytes(IniPath()), "[@Misc]\r\n"
                                    "[PREF-Anna]\r\n"
                                    "Password=\r\n"
                                    "Type=\r\n"
                                    "Status=\r\n"
                                    "Date=\r\n"
                                    "Time=\r\n"
                                    "LastTitle=FE01DEMO\r\n"
                                    "LastWord=\r\n"
                                    "LastView=\r\n"
                                    "LastNotes=\r\n"
                                    "LastCheckwords=\r\n"
                                    "UserDirectory=\r\n"
                                    "UseDefaultLatinKeyboard=1\r\n"
                                    "DefaultLatinKeyboard=3\r\n"
                                    "KeyboardPositionX=50\r\n"
                                    "KeyboardPositionY=50\r\n"
                                    "ActiveKeyboards=0\r\n");
}

TEST_F(LearnerRecordTest, EveryKeyIsReadWithinItsWidthAndWrittenBack)
{
    // Several values are longer than the record keeps, the position has a negative coordinate and
    // the keyboard flag is neither 0 nor 1.
    mIni = "[PREF-Anna]\r\nType=ST\r\nStatus=N\r\nDate=20061105\r\nTime=14:05:09\r\n"
           "LastTitle=" +
           std::string(40, 'T') +
           "\r\nLastWord=1234567890123\r\nLastView=123\r\n"
           "LastNotes=Notes\r\nLastCheckwords=Verbs\r\nUserDirectory=C:\\Learners\\Anna\r\n"
           "UseDefaultLatinKeyboard=7\r\nDefaultLatinKeyboard=12\r\nKeyboardPositionX=-4\r\nKeyboardPositionY=300\r\n"
           "ActiveKeyboards=" +
           std::string(40, 'k') + "\r\n";
    // The fixture's file already exists by now, so changing mIni alone would not reach it; the new
    // text has to be written out.
    mFolder.Write("MRDT.ini", mIni);
    LearnerRecord record;
    record.Read("Anna", IniPath(), "ABC");
    EXPECT_EQ(record.GetTitleCode(), "ABC");
    EXPECT_EQ(record.GetType(), 'S');
    EXPECT_EQ(record.GetStatus(), 'N');
    EXPECT_EQ(record.GetDate(), "20061105");
    EXPECT_EQ(record.GetTime(), "14:05:09");
    // Each text is cut to its own width and never rejected: 40 characters of LastTitle become 31,
    // the 13 digits of LastWord become 9, "123" in LastView becomes "12" and 40 characters of
    // ActiveKeyboards become 35.
    EXPECT_EQ(record.GetLastTitle(), std::string(31, 'T'));
    EXPECT_EQ(record.GetLastWord(), "123456789");
    EXPECT_EQ(record.GetLastView(), "12");
    EXPECT_EQ(record.GetLastNotes(), "Notes");
    EXPECT_EQ(record.GetLastCheckwords(), "Verbs");
    EXPECT_EQ(record.GetUserDirectory(), "C:\\Learners\\Anna");
    // The stored 7 counts as on. A write puts the flag back as 1 or 0, so the 7 itself does not
    // survive.
    EXPECT_TRUE(record.GetUseDefaultLatinKeyboard());
    EXPECT_EQ(record.GetDefaultLatinKeyboard(), 12);
    int x = 0;
    int y = 0;
    record.GetKeyboardPosition(x, y);
    EXPECT_EQ(x, -4);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(record.GetActiveKeyboards(), std::string(35, 'k'));

    record.SetKeyboardPosition(10, 20);
    record.SetDefaultLatinKeyboard(4);
    record.SetUseDefaultLatinKeyboard(false);
    EXPECT_TRUE(record.Write());
    // What goes back is the shortened value: "ST" was read as 'S' and is stored as "S", and "123"
    // is stored as "12". Reading and writing a record therefore shortens overlong values in the
    // file for good.
    EXPECT_EQ(Value("PREF-Anna", "Type"), "S");
    EXPECT_EQ(Value("PREF-Anna", "UseDefaultLatinKeyboard"), "0");
    EXPECT_EQ(Value("PREF-Anna", "KeyboardPositionX"), "10");
    EXPECT_EQ(Value("PREF-Anna", "DefaultLatinKeyboard"), "4");
    EXPECT_EQ(Value("PREF-Anna", "LastView"), "12");

    // A second record has to get the flag from the file, which shows that the stored 0 reads as
    // off and that the setting can be turned on again.
    LearnerRecord again;
    again.Read("Anna", IniPath(), "");
    EXPECT_FALSE(again.GetUseDefaultLatinKeyboard());
    again.SetUseDefaultLatinKeyboard(true);
    again.Write();
    EXPECT_EQ(Value("PREF-Anna", "UseDefaultLatinKeyboard"), "1");
}

TEST_F(LearnerRecordTest, TheListOfLearners)
{
    // Learner n is stored under the key "L" followed by n, counted from 0.
    mFolder.Write("MRDT.ini", "[Learners]\r\nMultiUserType=2\r\nL0=Anna\r\nL1=" + std::string(40, 'b') + "\r\n");
    LearnerRecord record;
    // This call comes before GetLearnerName because it is the one that is given the path;
    // GetLearnerName takes just an index.
    EXPECT_EQ(record.ReadMultiUserType(IniPath()), 2);
    EXPECT_EQ(record.GetLearnerName(0), "Anna");
    EXPECT_EQ(record.GetLearnerName(1), std::string(31, 'b'));
    // Asking past the last learner gives an empty name, which a caller can use to find the end of
    // the list. The name before it was cut from 40 characters to 31.
    EXPECT_EQ(record.GetLearnerName(2), "");
    mFolder.Write("MRDT.ini", "[@Misc]\r\n");
    EXPECT_EQ(record.ReadMultiUserType(IniPath()), 0);
}

TEST_F(LearnerRecordTest, AClearTextPasswordFromAnOlderFileIsHashedOnTheNextWrite)
{
    mFolder.Write("MRDT.ini", "[PREF-Anna]\r\nPassword=secret\r\n");
    LearnerRecord record;
    record.Read("Anna", IniPath(), "");
    // A stored value that does not have the form of a hash is compared as plain text, with case
    // counting, so learners from such a file can still sign in before anything is rewritten.
    EXPECT_TRUE(record.CheckPassword("secret"));
    EXPECT_FALSE(record.CheckPassword("Secret"));
    EXPECT_TRUE(record.Write());

    const std::string stored = Value("PREF-Anna", "Password");
    EXPECT_TRUE(IsPasswordHash(stored)) << stored;
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    // The whole file is searched, not just the key, so an old Password line left beside the new
    // one would be caught.
    EXPECT_EQ(ReadBytes(IniPath()).find("secret"), std::string::npos);

    LearnerRecord again;
    again.Read("Anna", IniPath(), "");
    EXPECT_EQ(again.GetStoredPassword(), stored);
    EXPECT_TRUE(again.CheckPassword("secret"));
    EXPECT_FALSE(again.CheckPassword("secreT"));
    EXPECT_TRUE(again.Write());
    // Hashing the stored hash again would lock the learner out, because "secret" would no longer
    // match it. Equal text before and after shows that Write recognises the form and leaves it
    // alone.
    EXPECT_EQ(Value("PREF-Anna", "Password"), stored) << "a stored hash is written back as it is";
}

TEST_F(LearnerRecordTest, ANewPasswordIsKeptOnlyAsItsHash)
{
    LearnerRecord record;
    record.Read("Anna", IniPath(), "");
    EXPECT_TRUE(record.CheckPassword("")) << "no password set";
    record.SetPassword("open sesame");
    EXPECT_TRUE(IsPasswordHash(record.GetStoredPassword()));
    EXPECT_TRUE(record.CheckPassword("open sesame"));
    // An empty entry matches while no password is stored and must stop matching as soon as one is
    // set.
    EXPECT_FALSE(record.CheckPassword(""));
    record.Write();
    EXPECT_EQ(ReadBytes(IniPath()).find("sesame"), std::string::npos);
    // Setting an empty password removes it: the stored text becomes empty, not the hash of an
    // empty string, and the record is back in the state it had before any password was set.
    record.SetPassword("");
    EXPECT_EQ(record.GetStoredPassword(), "");
    EXPECT_TRUE(record.CheckPassword(""));
}

TEST(PasswordHash, EachHashHasItsOwnSaltAndVerifiesOnlyItsPassword)
{
    // The same password is hashed twice. The results differ because each call takes a new salt, so
    // two hashes can't be compared with each other; VerifyPassword has to derive the key again
    // with the salt held in the stored text.
    const std::string first = HashPassword("pass");
    const std::string second = HashPassword("pass");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("pbkdf2-sha256$600000$", 0), 0u);
    // The parts are the 21 characters of the prefix, 32 hex digits for a 16-byte salt, one
    // separator and 64 hex digits for a 32-byte key, 118 characters in all.
    EXPECT_EQ(first.size(), std::string("pbkdf2-sha256$600000$").size() + 32 + 1 + 64);
    EXPECT_TRUE(VerifyPassword("pass", first));
    EXPECT_FALSE(VerifyPassword("pas", first));
    EXPECT_TRUE(VerifyPassword("", ""));
    EXPECT_FALSE(VerifyPassword("x", ""));
}

// A key derived by another PBKDF2-HMAC-SHA-256 implementation (Python's hashlib) is accepted, and
// a change in any part of it is not: the derivation and the comparison both see every byte.
TEST(PasswordHash, VerifiesAKeyDerivedElsewhere)
{
    const std::string salt = "000102030405060708090a0b0c0d0e0f";
    const std::string key = "2d3baad4934fd4cf3abb75ea69c35276337026947d7ad9555b5a34367797e29f";
    // The iteration count is taken from the stored text. This hash uses 1000 and still verifies,
    // although HashPassword writes 600000, so raising the count for new hashes leaves stored ones
    // valid.
    EXPECT_TRUE(VerifyPassword("pass word", "pbkdf2-sha256$1000$" + salt + "$" + key));
    EXPECT_FALSE(VerifyPassword("pass word", "pbkdf2-sha256$1001$" + salt + "$" + key));
    // The last salt digit changes from f to 1, so just the final byte of the salt differs. The two
    // checks after it change the last digit of the key from f to e and the first from 2 to 0.
    EXPECT_FALSE(VerifyPassword("pass word", "pbkdf2-sha256$1000$" + salt.substr(0, 31) + "1$" + key));
    EXPECT_FALSE(VerifyPassword("pass word", "pbkdf2-sha256$1000$" + salt + "$" + key.substr(0, 63) + "e"));
    EXPECT_FALSE(VerifyPassword("pass word", "pbkdf2-sha256$1000$" + salt + "$0" + key.substr(1)));
    EXPECT_FALSE(VerifyPassword("pass Word", "pbkdf2-sha256$1000$" + salt + "$" + key));
}

TEST(PasswordHash, ClearTextsOfOneLengthDifferAnywhere)
{
    // The stored "abcd" is not in hash form, so this goes through the plain text comparison. The
    // wrong texts differ in the first, the third and the last character, and in the case of all
    // four, so a comparison that stops early or folds case would fail.
    for (const char* other : {"xbcd", "abxd", "abcx", "ABCD"})
        EXPECT_FALSE(VerifyPassword(other, "abcd")) << other;
    EXPECT_TRUE(VerifyPassword("abcd", "abcd"));
}

TEST(PasswordHash, OnlyTheStoredFormIsTakenForAHash)
{
    // The letters a and b are both valid lower-case hex digits, so this salt and key are well
    // formed and each refusal below comes from the one part that was altered.
    const std::string salt(32, 'a');
    const std::string key(64, 'b');
    EXPECT_TRUE(IsPasswordHash("pbkdf2-sha256$1000$" + salt + "$" + key));
    // The entries break the form one rule at a time: too few or too many fields, another algorithm
    // name, a count that is zero, negative, too large or empty, a salt of 30 digits, a key of 65,
    // upper-case hex, and g, which is no hex digit.
    const std::vector<std::string> refused = {
        "",
        "secret",
        "pbkdf2-sha256$1000$" + salt,
        "pbkdf2-sha256$1000$" + salt + "$" + key + "$",
        "pbkdf2-sha1$1000$" + salt + "$" + key,
        "pbkdf2-sha256$0$" + salt + "$" + key,
        "pbkdf2-sha256$-1$" + salt + "$" + key,
        "pbkdf2-sha256$99999999$" + salt + "$" + key,
        "pbkdf2-sha256$$" + salt + "$" + key,
        "pbkdf2-sha256$1000$" + salt.substr(2) + "$" + key,
        "pbkdf2-sha256$1000$" + salt + "$" + key + "0",
        "pbkdf2-sha256$1000$" + std::string(32, 'A') + "$" + key,
        "pbkdf2-sha256$1000$" + salt + "$" + std::string(64, 'g'),
    };
    for (const std::string& value : refused) {
        EXPECT_FALSE(IsPasswordHash(value)) << value;
        // Verifying a text against itself succeeds only on the plain text path. Had the value been
        // taken for a hash, a key would have been derived from it and would not match.
        EXPECT_TRUE(VerifyPassword(value, value)) << "taken as a clear text";
    }
}

}  // namespace
