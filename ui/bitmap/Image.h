// The program's device-independent bitmap: a ".BMP" file read whole into memory, drawn at natural
// size, cropped, stretched or with a transparent colour, and able to replace one palette index (in
// 24-bit images, one palette colour) by another so that the background of a button bitmap matches
// the colour under it.
//
// All images draw through one shared information header and 256-entry colour table: an image
// copies its header there before it draws, and only an image loaded with a palette to fill writes
// its colour table there, so images loaded without one draw with the colours of the last image
// loaded with one (the program's palette comes from its fallback bitmap).
//
// A path that does not open is tried again behind the folder prefix. A missing file shows
// "<path>\n NOT FOUND", a damaged one "<path>\n MAY BE CORRUPT" and then "Can't Load Bitmap"; with a
// fallback set the fallback bitmap is loaded in its place, else "No Bitmap\n<path>" is shown and
// the image stays empty (it draws nothing and has the size 0 by 0). A file loaded again while
// unchanged on disk is taken from a copy decoded before, not read again, and images share its
// pixels until one changes its own. Images are for the UI thread; the kept copies may also be filled
// from one other thread at a time (PrefetchFolder) while the UI thread loads.
#pragma once

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/gdidef.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class CDC;

class Image {
public:
    // `paletteToFill`, when given, receives a palette made from the file's colour table, which
    // also becomes the colour table all images draw with; without it the table is skipped.
    Image(const std::string& path, CPalette* paletteToFill);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The whole image at natural size at the rectangle's top-left (as many scan lines as the
    // rectangle is high, counted from the image's bottom).
    void Draw(CDC* dc, const RECT& rect) const;
    void DrawPart(CDC* dc, const RECT& destination, const RECT& source) const;
    // The image's top-left part, cropped to the smaller width and height of image and rectangle.
    void DrawUnscaled(CDC* dc, const RECT& rect) const;
    // The source rectangle counts rows from the image's bottom, as the drawing call does.
    void StretchDraw(CDC* dc, const RECT& destination, const RECT& source, DWORD rop) const;
    // Every pixel as SetPixel sets it, leaving out those of palette index `index` (in 24-bit images,
    // those of that palette entry's colour); the image's bottom row lands on y + height, its top row
    // on y + 1.
    void DrawTransparent(int index, CDC* dc, int x, int y) const;

    int GetWidth() const { return static_cast<int>(mBounds.right); }
    int GetHeight() const { return static_cast<int>(mBounds.bottom); }
    bool IsLoaded() const { return mPixels && !mPixels->empty(); }
    int GetBitsPerPixel() const { return mInfo.biBitCount; }
    int GetColourCount() const { return mColourCount; }
    const std::vector<uint8_t>& Pixels() const;

    // The image's palette; it also becomes the palette of images that have none.
    void SetPalette(CPalette* palette);
    // Palette images: every pixel byte equal to `from` becomes `to`. 24-bit images: every pixel of
    // the colour of palette entry `from` takes that of entry `to` (row by row, padding left
    // alone), and each pixel looked at is written to the dump file "WhatsUp.txt" in the current
    // folder.
    void ReplaceColorIndex(int from, int to);
    // Every pixel byte equal to `from` becomes `upper` in the second half of the pixel bytes (the
    // upper half of a bottom-up bitmap) and `lower` in the first.
    void ReplaceColorIndexTwoTone(int from, int upper, int lower);

    // ---- Shared by all images ----
    // The palette images without their own use (set by SetPalette).
    static CPalette* GetImagePalette();
    // The bitmap loaded in place of one that cannot be; an empty path turns the fallback off.
    static void SetFallbackImage(const std::string& path);
    // Tried before a path that does not open (the program folder).
    static void SetFolderPrefix(const std::string& prefix);
    // The shared colour table that images draw with.
    static const RGBQUAD* SharedColourTable();
    // Back to the state at start: no palette, no fallback, no prefix, a black colour table, no
    // decoded files kept. Not while a prefetch runs.
    static void ResetSharedState();

    // Decodes every bitmap file (".bmp" in any case) of a folder into the kept copies, so that
    // loading one of them later costs a stat instead of a read and a parse. Quiet (no messages, no
    // palette): it only fills the kept copies, and may run on another thread while the UI thread
    // loads. Stops before the next file once `stop` is requested.
    static void PrefetchFolder(const std::string& folder, std::stop_token stop = {});
    // True when a load of the file at `path` would be served from a kept copy.
    static bool HasKeptCopy(const std::string& path);

private:
    bool Load(const std::string& path, CPalette* paletteToFill, bool quiet);
    const BITMAPINFO* PrepareInfo() const;
    CPalette* PaletteInUse() const;
    COLORREF PaletteColour(int index) const;
    int PixelIndex(const uint8_t* row, int x) const;
    // The pixels to change: the image's own copy, made on first use.
    std::vector<uint8_t>& OwnPixels();

    CPalette* mPalette = nullptr;  // not owned
    BITMAPFILEHEADER mFileHeader;
    CPalette* mPaletteToFill = nullptr;  // not owned
    RECT mBounds{0, 0, 0, 0};
    BITMAPINFOHEADER mInfo;
    // Shared with the decoded file (and the other images of it) until the image changes them.
    std::shared_ptr<const std::vector<uint8_t>> mPixels;
    std::vector<uint8_t>* mOwnPixels = nullptr;  // in mPixels once the image has its own
    int mColourCount = 0;
    int mStride = 0;
};
