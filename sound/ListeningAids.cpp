/*
 * Turns a role number into a palette and fills that palette from the speaker's analysis when it
 * holds no sound yet. Later requests find the wave in place and skip the work.
 */
#include "sound/ListeningAids.h"

#include "platform/resource/Cursor.h"
#include "platform/window/CursorState.h"
#include "sound/SegmentPlayer.h"

SoundPalette* ListeningAidPalette(SoundObjects& objects, int role)
{
    const bool native = role >= 9 && role <= 11;
    const bool learner = role >= 5 && role <= 7;
    if (!native && !learner)
        return nullptr;
    // Subtracting the side's first role gives the slot: role 11 is nativeSide[2], role 6 is
    // learnerSide[1].
    SoundPalette* palette = native ? objects.nativeSide[static_cast<size_t>(role - 9)].get()
                                   : objects.learnerSide[static_cast<size_t>(role - 5)].get();
    SpeechAnalysis* analysis = native ? objects.nativeAnalysis.get() : objects.learnerAnalysis.get();
    if (!palette)
        return nullptr;
    if (!palette->HasWave()) {
        if (!analysis)
            return nullptr;
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
        const int feature = native ? role - 9 : role - 5;  // 0 pitch, 1 vowels, 2 fricatives
        if (feature == 0) {
            palette->SetWave(analysis->MakeHum());
        } else if (feature == 2) {
            // The fricative copy needs the speaker's recording as well as the analysis; without a
            // recording the palette stays empty and the caller gets null.
            SoundPalette* speaker = native ? objects.native.get() : objects.learner.get();
            if (speaker && speaker->HasWave())
                palette->SetWave(analysis->MakeFricativeCopy(*speaker->GetWave()));
        } else {
            palette->SetWave(analysis->MakeTrackSound());
        }
        ::SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    }
    return palette->HasWave() ? palette : nullptr;
}
