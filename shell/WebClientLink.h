// The two calls the frame makes on the web client window directly (everything else goes by the web
// messages): naming the title whose code the sound, video and list requests carry, and emptying the
// temporary media folder when a title opens or closes. The web client library implements it.
#pragma once

class CTitleListItem;

class WebClientLink {
public:
    virtual ~WebClientLink() = default;

    virtual int SetCurrentTitle(CTitleListItem* item) = 0;
    virtual int EmptyTempMedia() = 0;
};
