// One user class (a language pair the server offers) or title code with its display name in the
// interface language. The web client keeps them in lists that own them.
#pragma once

#include "foundation/LINKLIST.h"
#include "foundation/UnicodeString.h"

#include <string>
#include <string_view>

class CodeNameItem {
public:
    CodeNameItem(std::string_view code, const UnicodeString& name) : mCode(code), mName(name) {}

    const std::string& GetCode() const { return mCode; }
    const UnicodeString& GetName() const { return mName; }

private:
    std::string mCode;
    UnicodeString mName;
};

using CodeNameList = LINKLIST<CodeNameItem>;
