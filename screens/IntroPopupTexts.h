// The introductions of the screens: for each show-again key of section "ShowPopup", the screen's
// explanation and its link line. The screens show them with CKestrelView::RunIntroPopup.
#pragma once

#include <string>

struct IntroPopupText {
    const char* key;
    const char* body;
    const char* link;
};

// The introduction of a show-again key ("PopupReading", "PopupTheater", ...); null when unknown.
const IntroPopupText* FindIntroPopupText(const std::string& key);
