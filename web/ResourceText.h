// The texts of the interface language's resource module, by string id, for the web client's
// messages and dialogs. A missing string gives an empty text.
#pragma once

#include "platform/windef.h"

#include <initializer_list>
#include <string>

namespace web {

std::string LoadResourceText(UINT id);
// The texts of several strings joined, as the program's messages are made.
std::string JoinResourceTexts(std::initializer_list<UINT> ids);
// The message of a language pair that the server refused (reply 452): its title, an empty line,
// the text and the hint.
std::string PairRefusedMessage();

}  // namespace web
