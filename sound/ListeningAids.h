// The listening aids: sounds made from a speech analysis so that the learner can hear one feature
// of a recording alone. Roles 9 and 5 the hum of the pitch, 11 and 7 the copy of the fricatives,
// 10 and 6 the chord of the spectral tracks (9 to 12 the native speaker's, 5 to 8 the learner's;
// 8 and 12 have no sound). Each is made once, when first asked for, and kept in its palette
// until the analysis goes.
#pragma once

struct SoundObjects;
class SoundPalette;

// The palette of `role` holding its listening aid, made now (with the wait cursor) when the
// palette holds none; null when the role has no sound or the speaker has no analysis.
SoundPalette* ListeningAidPalette(SoundObjects& objects, int role);
