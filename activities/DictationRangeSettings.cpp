/*
 * Holds the one shared dictation range, built when Shared is first called.
 */
#include "activities/DictationRangeSettings.h"

DictationRangeSettings& DictationRangeSettings::Shared()
{
    static DictationRangeSettings settings;
    return settings;
}
