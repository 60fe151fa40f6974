/*
 * Starts the preferences in section "DEFAULT" and derives a reference font size from the title's.
 */
#include "shell/LearnerPreferences.h"

LearnerPreferences::LearnerPreferences() { SetText(mSection, "DEFAULT"); }

LearnerPreferences::~LearnerPreferences() = default;

int LearnerPreferences::ReferenceFontSize(int titleSize, int minSize, int maxSize)
{
    int size = minSize;
    if (maxSize != minSize) {
        // Takes nothing off at minSize, a quarter at maxSize: 20 within 10 to 20 gives 15.
        const double shrink = 1.0 - 0.25 * (titleSize - minSize) / static_cast<double>(maxSize - minSize);
        size = static_cast<int>(shrink * titleSize);
    }
    if (size < minSize)
        size = minSize;
    if (size < 6)
        size = 6;
    return size;
}
