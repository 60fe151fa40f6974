// The client of the dictionary (reference) server "REDODIVI.ZARORURUVOD.3": the reference server
// driver that the story window uses (ReferenceServerDriver, ui/story), with the state and open
// calls the services use besides. On this system the server behind the ProgID is a dictionary
// server speaking the DICT protocol, named by [@ReferenceServer] "Server" of the main INI file
// ("host:port", default localhost:2628; "ConnectTimeoutMs" and "IdleTimeoutMs" as the web
// client's, and "ReplyTimeoutMs" for each reply as a whole). Every exchange with the server is
// waited for as the web client's requests are: the windows stay painted and the wait cursor shows
// while the server takes its time, and nothing else runs. Creating the dispatch greets the
// server; opening lists its databases; the title's two language names choose the database of the
// pair, by the FreeDict naming ("fra-eng", also found as "fd-fra-eng" or "freedict-fra-eng")
// unless the section maps the pair's key to a database of its own ("fra-eng=mydict"). The
// meanings are that database's definitions of the word.
//
// The dictionary of the title's pair is the learner's reference tool: the state is 1 while the
// server has one (the menus then offer the reference commands) and 0 without it, when the
// program's "not available" path holds: no dispatch is made without a server (silently, as a
// server that is not installed), and there are no meanings without a dictionary. A dictionary
// server has no reference program behind it to show a word or its forms in a window of its own:
// the story shows the meanings in its own dialog instead, and the calls that hand a program a
// word do nothing.
//
// Words go to the server as UTF-8: a word the story hands over by its letters goes in the script
// it is written in, so a word of any script the dictionary holds is found; a word given only by
// 8-bit codes (dispid 14) is read as the Roman font's (Windows-1252). The meanings come back as
// 8-bit text in the Roman script's alternative code page (437), which the meanings dialog turns
// into the codes of its Roman font. A character that code page lacks becomes a space, as in every
// encoding of the program.
#pragma once

#include "platform/dict/DictConnection.h"
#include "ui/story/StoryServices.h"

#include <cstdint>
#include <string>
#include <vector>

class AutomationReferenceServer : public ReferenceServerDriver {
public:
    static constexpr const char* kProgId = "REDODIVI.ZARORURUVOD.3";
    // The status of a ProgID that no server answers.
    static constexpr uint32_t kClassNotRegistered = 0x80040154;

    // The server's address and time-outs from the main INI file.
    AutomationReferenceServer();
    // A server of the caller's choosing (tests).
    explicit AutomationReferenceServer(const platform::dict::DictSettings& settings);

    // Connects to the server of the ProgID; false with the failure's status code.
    bool CreateDispatch(const std::string& progId, uint32_t& status);
    void ReleaseDispatch();
    bool IsConnected() const { return mConnected; }

    int16_t GetState() override;                                                    // dispid 1
    void SetLanguageName(const std::string& name) override;                         // dispid 4
    void SetSecondLanguageName(const std::string& name) override;                   // dispid 5
    void RunCommand() override;                                                     // dispid 10
    bool Open(const std::string& folder);                                           // dispid 11
    void SendWordForms(const std::string& word, const std::string& form) override;  // dispid 12
    void SendWordPair(const std::string& word, const std::string& form) override;   // dispid 13
    std::string GetMeanings(const std::string& word) override;                      // dispid 14
    bool IsAvailable() const override { return mConnected && !mDatabase.empty(); }
    bool HasReferenceProgram() const override { return false; }
    // The letters go to the server in UTF-8, whatever their script.
    std::string GetMeaningsOf(const std::u16string& letters, const std::string& codes) override;

    // The database chosen for the title's pair; empty when none.
    const std::string& GetDatabase() const { return mDatabase; }

private:
    void ChooseDatabase();
    // The meanings of a UTF-8 word in the pair's dictionary, in the meanings' code page.
    std::string Define(const std::string& utf8);

    platform::dict::DictSettings mSettings;
    bool mConnected = false;
    std::vector<std::string> mDatabases;
    std::string mLanguage = "English";
    std::string mSecondLanguage = "English";
    std::string mDatabase;
};

// The three-letter ISO 639 code that names a language in dictionary names ("French": "fra"); empty
// for a language that has none here.
std::string DictionaryLanguageCode(const std::string& displayName);
// Windows-1252 text as UTF-8.
std::string Cp1252ToUtf8(const std::string& text);
// UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
// The encoding number of the meanings' code page, and UTF-8 text in it.
int MeaningsEncoding();
std::string Utf8ToMeaningsCodes(const std::string& text);
