// The Unicode clipboard: course text is copied both as UTF-16 in the program's own clipboard
// format "QVClipboard" (so it pastes back without loss) and as 8-bit text for other programs
// (CF_TEXT). Copies go through one data object of the class "QVClipboard.Object", made when the
// text-input services start; pasting reads the Unicode format first and falls back to CF_TEXT,
// converted with the English conversion. Every Unicode edit control holds a reference on the data
// object for its lifetime.
#pragma once

#include "foundation/UnicodeString.h"
#include "platform/windef.h"

#include <string>

class ClipboardDataObject;

inline constexpr const char* kClipboardFormatName = "QVClipboard";
inline constexpr const char* kClipboardObjectProgId = "QVClipboard.Object";

// Makes the data object (false when its class is not registered) and registers the format
// (false when that fails); the object is kept when it was made.
bool CreateClipboardObject();
// Lets the data object class be created: the installation's part, done once at start.
void RegisterClipboardObjectClass();

// True when the text and its 8-bit form both reached the clipboard.
bool PutUnicodeOnClipboard(const UnicodeString& text, const std::string& bytes);
bool ClipboardHasText();
// Empties `text`; true when text was read.
bool GetUnicodeFromClipboard(UnicodeString& text);

// The data object with one more reference (null when there is none).
ClipboardDataObject* AddRefClipboardObject();
// Releases one reference; when none is left, the object and the format are forgotten.
void ReleaseClipboardObject();
UINT GetClipboardFormat();
