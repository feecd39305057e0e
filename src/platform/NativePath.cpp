/*
 * Converts between the bytes of Linux file names and QString paths. decodePath scans for valid
 * UTF-8 and stores each stray byte as one lone low surrogate; encodePath finds those through
 * isCarried and writes the bytes back. The URL functions build on the same pair, while displayPath
 * gives up the carried values and cannot be reversed.
 */
#include "platform/NativePath.h"

#include <QDir>
#include <QUrl>

namespace tagmoor {

namespace {

// Bytes below 0x80 are valid UTF-8 by themselves, so 0xDC00 + a stray byte stays in this range.
constexpr char16_t kCarriedFirst = 0xDC80;
constexpr char16_t kCarriedLast = 0xDCFF;

bool isCarried(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    // A low surrogate after a high one is half of an ordinary character, such as an emoji, not a
    // carried byte.
    return c >= kCarriedFirst && c <= kCarriedLast && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// Length of the valid UTF-8 sequence at data[i] (0 when there is none).
int sequenceLength(const unsigned char *data, qsizetype size, qsizetype i)
{
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t low = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upwards only code points past
    // U+10FFFF. low is the smallest code point that needs the length.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, low = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = 0x10000;
    else
        return 0;
    if (i + length > size)
        return 0;
    // Keeps the lead's payload bits: 0xE2 0x82 0xAC gives 2, then 0x82, then 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (data[i + k] & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are no UTF-8.
    if (code < low || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QByteArray encodePath(const QString &path)
{
    if (!hasCarriedBytes(path))
        return path.toUtf8();
    QByteArray native;
    native.reserve(path.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isCarried(path, i))
            continue;
        native += QStringView(path).mid(start, i - start).toUtf8();
        native += char(path.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    native += QStringView(path).mid(start).toUtf8();
    return native;
}

QString decodePath(QByteArrayView native)
{
    const auto *data = reinterpret_cast<const unsigned char *>(native.data());
    const qsizetype size = native.size();
    QString path;
    qsizetype start = 0;
    bool carried = false;
    for (qsizetype i = 0; i < size;) {
        const int length = sequenceLength(data, size, i);
        if (length > 0) {
            i += length;
            continue;
        }
        carried = true;
        path += QString::fromUtf8(native.sliced(start, i - start));
        path += QChar(char16_t(0xDC00 + data[i]));
        // Steps over one byte only, so a valid character right after it is still found: 'a' 0xE9
        // 'b' becomes 'a' U+DCE9 'b'.
        start = ++i;
    }
    if (!carried)
        return QString::fromUtf8(native);
    path += QString::fromUtf8(native.sliced(start));
    return path;
}

QString pathFromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // toLocalFile() decodes the percent-encoded bytes as UTF-8 and loses the others.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    QString path = decodePath(QByteArray::fromPercentEncoding(encoded));
    // A host goes back in front: host "nas" with path "/a" gives "//nas/a".
    if (const QString host = url.host(); !host.isEmpty())
        path = QStringLiteral("//") + host + path;
    return path;
}

// The absolute path starts with a slash, so the URL's host stays empty. Slashes are not encoded,
// and a carried 0xE9 becomes %E9, which pathFromUrl reads back.
QUrl urlFromPath(const QString &path)
{
    // fromLocalFile() would encode a carried byte as U+FFFD's bytes.
    return QUrl::fromEncoded("file://" + encodePath(absolutePathOf(path)).toPercentEncoding("/"));
}

QString absolutePathOf(const QString &path)
{
    // Works on the text alone, so ".." is folded without following links.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool hasCarriedBytes(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path.at(i).isLowSurrogate() && isCarried(path, i))
            return true;
    return false;
}

QString displayPath(const QString &path)
{
    if (!hasCarriedBytes(path))
        return path;
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isCarried(path, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

} // namespace tagmoor
