// What the title list asks of the web client for its header rows: the display name of a
// language-pair code. The web client window implements it (the user classes read from the
// server, else the per-user INI file or the language names); tests give a stand-in. The list
// works without one: its header rows are then blank.
#pragma once

#include <string_view>

class UnicodeString;

class LanguagePairNames {
public:
    virtual ~LanguagePairNames() = default;
    // True and the name when the code is one of the user classes read from the server.
    virtual bool FindUserClassName(std::string_view code, UnicodeString& name) = 0;
    // The display name of the code from the per-user INI file, else from the language names.
    virtual bool GetLanguagePairDescription(std::string_view code, UnicodeString& name) const = 0;
};
