// The automation client of the dictionary (reference) server "REDODIVI.ZARORURUVOD.3", which the
// story window asks for the meanings and forms of the current word. No such server exists on
// this system: creating the dispatch fails with "class not registered", and the services take the
// program's "not available" path (no driver; state 0, so the menus leave the reference-program
// commands out). Without a dispatch every call does nothing and answers nothing.
#pragma once

#include <cstdint>
#include <string>

class ReferenceServerDriver {
public:
    static constexpr const char* kProgId = "REDODIVI.ZARORURUVOD.3";
    // The status of a ProgID that no server answers.
    static constexpr uint32_t kClassNotRegistered = 0x80040154;

    // Connects to the server of the ProgID; false with the failure's status code.
    bool CreateDispatch(const std::string& progId, uint32_t& status);
    void ReleaseDispatch() { mConnected = false; }
    bool IsConnected() const { return mConnected; }

    int16_t GetState();                                                       // dispid 1
    void SetLanguageName(const std::string& name);                            // dispid 4
    void SetSecondLanguageName(const std::string& name);                      // dispid 5
    void RunCommand();                                                        // dispid 10
    bool Open(const std::string& folder);                                     // dispid 11
    void SendWordForms(const std::string& first, const std::string& second);  // dispid 12
    void SendWordPair(const std::string& first, const std::string& second);   // dispid 13
    std::string GetMeanings(const std::string& word);                         // dispid 14

private:
    bool mConnected = false;
};
