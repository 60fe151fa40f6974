// What the frame's media step and media management ask of the web client window: the title
// languages the server offers and the free space of the program's drive. The web client
// implements it; the frame reaches it by casting its web client window, and without it takes the
// local answers (every language offered, the free space from the file system).
#pragma once

#include <string_view>

class WebMediaClient {
public:
    virtual ~WebMediaClient() = default;
    // Whether the server offers titles of this language prefix to the learner.
    virtual bool OffersTitleLanguage(std::string_view prefix) = 0;
    // The free space of the program's drive in units of 1,024,000 bytes.
    virtual int GetFreeDiskMegabytes() const = 0;
};
