// One learner's record in the main INI file, section "PREF-" + learner name: password, type and
// status letters, a date and time, the last title and place in it, the learner's folder text and
// the on-screen keyboard settings; and the list of learners in [Learners] ("MultiUserType" and the
// names under "L0", "L1", ...). Texts are cut to their field widths when read (Date and Time to 8,
// LastWord 9, LastView 2, UserDirectory 259, ActiveKeyboards 35, the others 31 characters).
//
// "Password" never holds the clear text: it holds a salted hash (see PasswordHash.h), or nothing
// when no password is set. A clear-text value found in an older file is hashed when the record is
// next written.
#pragma once

#include <string>
#include <string_view>

class LearnerRecord {
public:
    // Learner "DEFAULT", type "S", status "Y", LastCheckwords "DEFAULT", the current date and
    // time; every other field empty or 0.
    LearnerRecord();

    // Keeps the three texts and reads every key of [PREF-<name>] of the main INI file.
    void Read(std::string_view learnerName, std::string_view mainIniPath, std::string_view titleCode);
    // Writes every key back into [PREF-<name>] of the kept INI path; true when all writes succeeded.
    bool Write();
    // Keeps the path and reads [Learners] "MultiUserType" (0 when missing).
    int ReadMultiUserType(std::string_view mainIniPath);
    // The name under [Learners] "L<n>" of the kept INI path (at most 31 characters); empty when missing.
    std::string GetLearnerName(int n) const;

    // A new password: only its hash is kept. An empty text removes the password.
    void SetPassword(std::string_view clearText);
    // True when `clearText` is the learner's password (an empty one when none is set).
    bool CheckPassword(std::string_view clearText) const;
    // The value "Password" holds (written as it is, unless it is still clear text).
    const std::string& GetStoredPassword() const { return mPassword; }

    void SetLastTitle(std::string_view code);
    const std::string& GetLastTitle() const { return mLastTitle; }
    const std::string& GetUserDirectory() const { return mUserDirectory; }
    const std::string& GetLearnerNameText() const { return mLearnerName; }
    const std::string& GetTitleCode() const { return mTitleCode; }
    const std::string& GetIniPath() const { return mIniPath; }
    char GetType() const { return mType; }
    char GetStatus() const { return mStatus; }
    const std::string& GetDate() const { return mDate; }
    const std::string& GetTime() const { return mTime; }
    const std::string& GetLastWord() const { return mLastWord; }
    const std::string& GetLastView() const { return mLastView; }
    const std::string& GetLastNotes() const { return mLastNotes; }
    const std::string& GetLastCheckwords() const { return mLastCheckwords; }
    const std::string& GetActiveKeyboards() const { return mActiveKeyboards; }

    bool GetUseDefaultLatinKeyboard() const { return mUseDefaultLatinKeyboard != 0; }
    void SetUseDefaultLatinKeyboard(bool use) { mUseDefaultLatinKeyboard = use ? 1 : 0; }
    int GetDefaultLatinKeyboard() const { return mDefaultLatinKeyboard; }
    void SetDefaultLatinKeyboard(int id) { mDefaultLatinKeyboard = id; }
    void GetKeyboardPosition(int& x, int& y) const
    {
        x = mKeyboardX;
        y = mKeyboardY;
    }
    void SetKeyboardPosition(int x, int y)
    {
        mKeyboardX = x;
        mKeyboardY = y;
    }

private:
    std::string SectionName() const { return "PREF-" + mLearnerName; }

    std::string mTitleCode;
    std::string mLearnerName = "DEFAULT";
    std::string mPassword;
    char mType = 'S';
    char mStatus = 'Y';
    std::string mDate;
    std::string mTime;
    std::string mLastTitle;
    std::string mLastWord;
    std::string mLastView;
    std::string mLastNotes;
    std::string mLastCheckwords = "DEFAULT";
    std::string mIniPath;
    std::string mUserDirectory;
    unsigned char mUseDefaultLatinKeyboard = 0;
    int mDefaultLatinKeyboard = 0;
    int mKeyboardX = 0;
    int mKeyboardY = 0;
    std::string mActiveKeyboards;
};
