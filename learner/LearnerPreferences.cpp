/*
 * Starts each new set of preferences in the section "DEFAULT".
 */
#include "learner/LearnerPreferences.h"

LearnerPreferences::LearnerPreferences() { SetText(mSection, "DEFAULT"); }

LearnerPreferences::~LearnerPreferences() = default;
