// The interface fonts belong to the UI toolkit, a library above this one. The toolkit installs a
// provider here; switching the interface language asks it for a new font manager for the language
// and destroys the old one through it.
#pragma once

#include <string>

class FontManager;

class FontManagerProvider {
public:
    // A font manager for the program folder (ending in a separator) and the interface language
    // code, with its base size set (tenths of a point).
    virtual FontManager* Create(const std::string& programFolder, const std::string& languageCode,
                                int baseSizeTenths) = 0;
    virtual void Destroy(FontManager* manager) = 0;

protected:
    ~FontManagerProvider() = default;
};

// Null removes the provider: no font manager is made until one is installed.
void SetFontManagerProvider(FontManagerProvider* provider);
