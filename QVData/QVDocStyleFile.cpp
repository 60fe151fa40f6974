// The title's style file: its segment styles and word style runs replace the previous title's.
#include "QVData/QVDoc.h"

#include "QVData/StyleRunList.h"

void QVDoc::LoadStyleFile(const std::string& path)
{
    // Reading the "sty" file beside the title and shifting its runs to item numbers joins here;
    // until then a title shows without styles.
    (void)path;
    mSegmentStyles.clear();
    mpStyleRuns->RemoveAll();
}
