// What the story window takes from the text-input services and the dictionary client: the
// reference (dictionary) server driver, the title language for accent cycling and the floating
// keyboard, and the start of the keyboards and clipboard. Until those services are installed a
// stand-in answers: there is no reference server (the story's reference commands take their "not
// available" path), and the title language and the start-up call change nothing. Tests and the
// services proper install their own.
#pragma once

#include <cstdint>
#include <string>

class ReferenceServerDriver {
public:
    virtual ~ReferenceServerDriver() = default;

    // The display names of the title language and of the translations' language.
    virtual void SetLanguageName(const std::string& name) = 0;
    virtual void SetSecondLanguageName(const std::string& name) = 0;
    // The server's state (dispid 1): not 0 while a reference program stands behind the server to
    // take words; the reference-program commands are left out while it is 0.
    virtual int16_t GetState() = 0;
    // The server's own command window (dispid 10).
    virtual void RunCommand() = 0;
    // A word in the codes of its script font and its base form (dispids 13 and 12).
    virtual void SendWordPair(const std::string& word, const std::string& form) = 0;
    virtual void SendWordForms(const std::string& word, const std::string& form) = 0;
    // The word's meanings as the server gives them: 8-bit lines ended by CR LF (dispid 14).
    virtual std::string GetMeanings(const std::string& word) = 0;
    // False while the server has nothing to answer with (no dictionary for the title's languages):
    // the story's reference commands then take their "not available" path.
    virtual bool IsAvailable() const { return true; }
    // True when a reference program behind the server shows the words handed to it in a window of
    // its own; a dictionary has none, and the story shows the word's meanings in its own dialog.
    virtual bool HasReferenceProgram() const { return true; }
    // The meanings of a word given by its letters (without vowel and stress marks) as well as by
    // `codes`, its bytes in the codes of its script font: a server that reads every script takes
    // the letters; by default the codes go to GetMeanings.
    virtual std::string GetMeaningsOf(const std::u16string& letters, const std::string& codes)
    {
        (void)letters;
        return GetMeanings(codes);
    }
};

class StoryServices {
public:
    virtual ~StoryServices() = default;
    // Connects the reference server installed in the program folder; a no-op when there is none.
    virtual void ConnectReferenceServer(const std::string& programFolder) = 0;
    // The connected driver, or null.
    virtual ReferenceServerDriver* GetReferenceServer() = 0;
    virtual void InitializeKeyboardsAndClipboard() = 0;
    // Accent cycling and the floating keyboard follow the title language.
    virtual void SetTitleLanguage(int language, int apply) = 0;
};

// The services in force: the installed ones, else the stand-in.
StoryServices& GetStoryServices();
// Null puts the stand-in back.
void SetStoryServices(StoryServices* services);
