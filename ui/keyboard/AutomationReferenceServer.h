// The automation client of the dictionary (reference) server "REDODIVI.ZARORURUVOD.3": the
// reference server driver that the story window uses (ReferenceServerDriver, ui/story) on the
// server's dispatch interface, with the state and open calls the services use besides. No such
// server exists on this system: creating the dispatch fails with "class not registered", and the
// services take the program's "not available" path (no driver; state 0, so the menus leave the
// reference-program commands out). Without a dispatch every call does nothing and answers nothing.
#pragma once

#include "ui/story/StoryServices.h"

#include <cstdint>
#include <string>

class AutomationReferenceServer : public ReferenceServerDriver {
public:
    static constexpr const char* kProgId = "REDODIVI.ZARORURUVOD.3";
    // The status of a ProgID that no server answers.
    static constexpr uint32_t kClassNotRegistered = 0x80040154;

    // Connects to the server of the ProgID; false with the failure's status code.
    bool CreateDispatch(const std::string& progId, uint32_t& status);
    void ReleaseDispatch() { mConnected = false; }
    bool IsConnected() const { return mConnected; }

    int16_t GetState();                                                             // dispid 1
    void SetLanguageName(const std::string& name) override;                         // dispid 4
    void SetSecondLanguageName(const std::string& name) override;                   // dispid 5
    void RunCommand() override;                                                     // dispid 10
    bool Open(const std::string& folder);                                           // dispid 11
    void SendWordForms(const std::string& word, const std::string& form) override;  // dispid 12
    void SendWordPair(const std::string& word, const std::string& form) override;   // dispid 13
    std::string GetMeanings(const std::string& word) override;                      // dispid 14

private:
    bool mConnected = false;
};
