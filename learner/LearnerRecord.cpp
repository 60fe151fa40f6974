/*
 * Carries one learner's settings between memory and the section of an INI file named after the
 * learner. Read keeps the path and name it is given and fills the fields; Write goes back to the
 * same path and section, so a Read has to come first for the values to land in the right place.
 * Changes made through the setters stay in memory until Write. The password may pass through in
 * clear text on the way in, but Write lets only a hash out. The learner list in the same file is
 * reached through the kept path alone.
 */
#include "learner/LearnerRecord.h"

#include "foundation/DateHelpers.h"
#include "foundation/IniFile.h"
#include "learner/PasswordHash.h"

#include <stdexcept>
#include <vector>

namespace {

// Longest texts a field holds (its width less the terminator).
constexpr std::size_t kTitleCodeLength = 48;
constexpr std::size_t kLearnerNameLength = 65;
constexpr std::size_t kNameLength = 31;
constexpr std::size_t kDateLength = 8;
constexpr std::size_t kLastWordLength = 9;
constexpr std::size_t kLastViewLength = 2;
constexpr std::size_t kFolderLength = 259;
constexpr std::size_t kActiveKeyboardsLength = 35;
// A stored password is a hash, longer than the clear texts of older files.
constexpr std::size_t kStoredPasswordLength = 255;

IniFile IniAt(const std::string& path)
{
    IniFile ini;
    ini.SetFileName(path.c_str());
    return ini;
}

// The value of `key`, at most `length` characters; empty when the key is missing.
std::string ReadText(const IniFile& ini, const std::string& section, const char* key, std::size_t length)
{
    // The buffer starts zero-filled, so a read that puts nothing into it gives an empty text.
    std::vector<char> value(length + 2, 0);
    ini.ReadString(section.c_str(), key, value.data(), value.size());
    return value.data();
}

// Taking from position 0 is valid even for an empty view, and a text shorter than `length` comes
// back whole.
std::string Cut(std::string_view text, std::size_t length) { return std::string(text.substr(0, length)); }

}  // namespace

LearnerRecord::LearnerRecord()
{
    // The day text that FormatDateTime also fills is dropped, because mDate takes the compact
    // form.
    char date[16];
    GetTodayCompact(date, sizeof date);
    mDate = date;
    DateTimeParts now;
    GetCurrentDateTime(now);
    char day[16];
    char time[16];
    FormatDateTime(now, day, sizeof day, time, sizeof time);
    mTime = time;
}

void LearnerRecord::Read(std::string_view learnerName, std::string_view mainIniPath, std::string_view titleCode)
{
    mLearnerName = Cut(learnerName, kLearnerNameLength);
    mIniPath = std::string(mainIniPath);
    mTitleCode = Cut(titleCode, kTitleCodeLength);
    const IniFile ini = IniAt(mIniPath);
    // SectionName uses mLearnerName, so the name must be set before this. For the name "DEFAULT"
    // the section is "PREF-DEFAULT".
    const std::string section = SectionName();

    mPassword = ReadText(ini, section, "Password", kStoredPasswordLength);
    // Index 0 of an empty string is its terminator, so a missing letter becomes 0 here and
    // replaces the constructor's 'S' or 'Y'. Write turns that 0 back into an empty text.
    mType = ReadText(ini, section, "Type", 1)[0];
    mStatus = ReadText(ini, section, "Status", 1)[0];
    mDate = ReadText(ini, section, "Date", kDateLength);
    mTime = ReadText(ini, section, "Time", kDateLength);
    mLastTitle = ReadText(ini, section, "LastTitle", kNameLength);
    mLastWord = ReadText(ini, section, "LastWord", kLastWordLength);
    mLastView = ReadText(ini, section, "LastView", kLastViewLength);
    mLastNotes = ReadText(ini, section, "LastNotes", kNameLength);
    mLastCheckwords = ReadText(ini, section, "LastCheckwords", kNameLength);
    mUserDirectory = ReadText(ini, section, "UserDirectory", kFolderLength);
    // Each number is preset before its ReadInt call, so a key that supplies nothing leaves the
    // default: 1 here, then 3 for the keyboard and 50 for both positions.
    int use = 1;
    ini.ReadInt(section.c_str(), "UseDefaultLatinKeyboard", use);
    mUseDefaultLatinKeyboard = use != 0 ? 1 : 0;
    mDefaultLatinKeyboard = 3;
    ini.ReadInt(section.c_str(), "DefaultLatinKeyboard", mDefaultLatinKeyboard);
    mKeyboardX = 50;
    ini.ReadInt(section.c_str(), "KeyboardPositionX", mKeyboardX);
    mKeyboardY = 50;
    ini.ReadInt(section.c_str(), "KeyboardPositionY", mKeyboardY);
    std::vector<char> keyboards(kActiveKeyboardsLength + 2, 0);
    mActiveKeyboards =
        ini.ReadString(section.c_str(), "ActiveKeyboards", keyboards.data(), keyboards.size()) ? keyboards.data() : "0";
}

bool LearnerRecord::Write()
{
    const IniFile ini = IniAt(mIniPath);
    const std::string section = SectionName();
    const char* s = section.c_str();
    bool ok = true;
    // The write stands to the left of `&& ok` so that it still runs after an earlier failure. The
    // other way round, the first failed key would stop the rest from being written.
    auto text = [&](const char* key, const std::string& value) { ok = ini.WriteString(s, key, value.c_str()) && ok; };
    auto number = [&](const char* key, int value) { ok = ini.WriteInt(s, key, value) && ok; };

    try {
        // A password still in clear text (from an older file) is stored only as its hash.
        if (!mPassword.empty() && !IsPasswordHash(mPassword))
            mPassword = HashPassword(mPassword);
        text("Password", mPassword);
    } catch (const std::runtime_error&) {
        // A runtime_error from the hashing skips the write of "Password", so the file keeps its
        // old value and no clear text goes out. The remaining keys are still written, and the
        // result is false.
        ok = false;
    }
    text("Type", mType ? std::string(1, mType) : std::string());
    text("Status", mStatus ? std::string(1, mStatus) : std::string());
    text("Date", mDate);
    text("Time", mTime);
    text("LastTitle", mLastTitle);
    text("LastWord", mLastWord);
    text("LastView", mLastView);
    text("LastNotes", mLastNotes);
    text("LastCheckwords", mLastCheckwords);
    text("UserDirectory", mUserDirectory);
    number("UseDefaultLatinKeyboard", mUseDefaultLatinKeyboard ? 1 : 0);
    number("DefaultLatinKeyboard", mDefaultLatinKeyboard);
    number("KeyboardPositionX", mKeyboardX);
    number("KeyboardPositionY", mKeyboardY);
    text("ActiveKeyboards", mActiveKeyboards);
    return ok;
}

int LearnerRecord::ReadMultiUserType(std::string_view mainIniPath)
{
    // GetLearnerName reads from this path, so this method or Read must run before it.
    mIniPath = std::string(mainIniPath);
    int type = 0;
    IniAt(mIniPath).ReadInt("Learners", "MultiUserType", type);
    return type;
}

std::string LearnerRecord::GetLearnerName(int n) const
{
    std::string key = "L";
    key += std::to_string(n);
    return ReadText(IniAt(mIniPath), "Learners", key.c_str(), kNameLength);
}

void LearnerRecord::SetPassword(std::string_view clearText)
{
    // A runtime_error from HashPassword is not caught here as it is in Write; it reaches the
    // caller, and the old password stays because the assignment has not happened.
    mPassword = clearText.empty() ? std::string() : HashPassword(clearText);
}

// After Read and before Write, mPassword can still be the clear text of an older file, so
// VerifyPassword may be handed either form.
bool LearnerRecord::CheckPassword(std::string_view clearText) const { return VerifyPassword(clearText, mPassword); }

void LearnerRecord::SetLastTitle(std::string_view code) { mLastTitle = Cut(code, kNameLength); }
