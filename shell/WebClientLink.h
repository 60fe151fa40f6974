// The calls the frame makes on the web client window directly (everything else goes by the web
// messages): naming the title whose code the sound, video and list requests carry, emptying the
// temporary media folder when a title opens or closes, and the web editions' account commands
// (password, language pairs). The web client library implements it.
#pragma once

#include <string_view>

class CTitleListItem;

class WebClientLink {
public:
    // The language-pair dialog's end that quits the program.
    static constexpr int kQuitProgram = 3;

    virtual ~WebClientLink() = default;

    virtual int SetCurrentTitle(CTitleListItem* item) = 0;
    virtual int EmptyTempMedia() = 0;
    // The change-password dialog for the learner and, on OK, the change: its status; 0 when the
    // learner cancelled.
    virtual int RunChangePassword() = 0;
    // The language-pair dialog on the server's and the learner's pairs: 1 OK, 2 Cancel, 3 quit.
    virtual int RunLanguagePairs() = 0;
    // Whether a title's language prefix is one of the learner's language pairs.
    virtual bool IsLearnerLanguagePair(std::string_view prefix) = 0;
    // The server's title catalogue read again (the learner's pairs may have changed): 200, or 0.
    virtual int LoadTitleCatalog() = 0;
};
