/*
 * Puts the media record back to nothing found, while mVideoFolder keeps its value across the call.
 */
#include "QVData/TitleMediaPaths.h"

void TitleMediaPaths::Clear()
{
    mLocated = 0;
    mSoundFound = 0;
    mVideoFound = 0;
    mConPracFound = 0;
    mDialogMode = 0;
    mSoundDataPath.clear();
    mWordIndexPath.clear();
    mSegmentPath.clear();
    mSegmentIndexPath.clear();
    mConPracPath.clear();
    mVideoPath.clear();
}
