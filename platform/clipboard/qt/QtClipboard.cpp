/*
 * Moves clipboard contents between the program's format-to-bytes map and Qt's MIME data. Put turns
 * CF_TEXT into Unicode text and stores other named formats as raw bytes under a MIME type derived
 * from the name; Get walks the offered MIME types and reverses both. Both directions share
 * MimeTypeOfFormat, so a change to its naming must hold for writing and reading alike.
 */
#include "platform/clipboard/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

// The characters of bytes 0x80..0x9F in code page 1252 (0 where the code page has none).
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Reading stops at the first zero byte, since CF_TEXT is null-terminated and its block may be
// longer than the text.
QString FromCodePage(const std::vector<uint8_t>& bytes)
{
    QString text;
    for (uint8_t byte : bytes) {
        if (byte == 0)
            break;
        // Only 0x80 to 0x9F need the table: 0x80 gives 0x20AC, 0xE9 stays 0xE9, and 0x81 finds 0
        // and so becomes '?'.
        const char16_t unit = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
        text.append(QChar(unit ? unit : u'?'));
    }
    return text;
}

std::vector<uint8_t> ToCodePage(const QString& text)
{
    std::vector<uint8_t> bytes;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        uint8_t byte = '?';
        if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) {
            byte = static_cast<uint8_t>(unit);
        } else {
            // The position in the table gives the byte: 0x0192 is found at index 3 and becomes
            // 0x83. A zero unit was handled above, so it cannot match the table's empty entries.
            const auto* found = std::find(kHighControls.begin(), kHighControls.end(), unit);
            if (found != kHighControls.end())
                byte = static_cast<uint8_t>(0x80 + (found - kHighControls.begin()));
        }
        bytes.push_back(byte);
    }
    // The terminator is part of the CF_TEXT data, even for an empty text.
    bytes.push_back(0);
    return bytes;
}

QClipboard* SystemClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

bool QtClipboard::Available() { return QGuiApplication::instance() != nullptr; }

std::string MimeTypeOfFormat(UINT format)
{
    std::string name = GetClipboardFormatName(format);
    // The lambda takes unsigned char because isalnum and tolower are undefined for negative
    // values. A name such as "My Format" ends as "my-format".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '-'; });
    return "application/x-meridian-clipboard-" + name;
}

bool QtClipboard::Put(const ClipboardContents& contents)
{
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return false;
    auto data = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : contents) {
        if (format == CF_TEXT) {
            data->setText(FromCodePage(bytes));
            continue;
        }
        // A format without a registered name has no MIME type to travel under; it is skipped and
        // Put still succeeds.
        if (GetClipboardFormatName(format).empty())
            continue;
        data->setData(QString::fromStdString(MimeTypeOfFormat(format)),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    // QClipboard takes ownership of the data here, hence the release.
    clipboard->setMimeData(data.release());
    return true;
}

std::optional<ClipboardContents> QtClipboard::Get()
{
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return std::nullopt;
    // An empty map means a reachable clipboard with nothing usable on it; nullopt is kept for
    // having no clipboard.
    ClipboardContents contents;
    const QMimeData* data = clipboard->mimeData();
    if (!data)
        return contents;
    if (data->hasText())
        contents[CF_TEXT] = ToCodePage(data->text());
    for (const QString& type : data->formats()) {
        const std::string mime = type.toStdString();
        // Registered formats are tried upward from 0xC000 until an id has no name, so the search
        // relies on ids without gaps.
        for (UINT format = 0xC000; !GetClipboardFormatName(format).empty(); ++format) {
            if (MimeTypeOfFormat(format) != mime)
                continue;
            const QByteArray bytes = data->data(type);
            contents[format] = std::vector<uint8_t>(bytes.begin(), bytes.end());
        }
    }
    return contents;
}

}  // namespace platform
