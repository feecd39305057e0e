/*
 * Turns the raw bytes of a server answer into an UpdateAnswer and orders version texts. The bytes
 * pass cheap checks first (empty, size, nesting), then libplist builds a tree, and two texts are
 * copied out before the tree is freed. Refusals go through one helper that fills the caller's
 * optional error text. No state is kept between calls.
 */
#include "app/UpdateAnswer.h"

#include "platform/PlistNesting.h"

#include <QStringList>

#include <plist/plist.h>

#include <algorithm>
#include <limits>
#include <memory>

#ifndef TAGMOOR_VERSION
#error "TAGMOOR_VERSION must be defined by the build"
#endif

namespace tagmoor {

namespace {

constexpr int kMaxNesting = 32;

// The returned nullopt converts to any std::optional result, so a caller can refuse in one return
// statement; error may be null.
std::nullopt_t refused(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

struct PlistFree {
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};

// The dictionary's text under key, or nullopt when absent or not text.
std::optional<QString> textOf(plist_t dict, const char *key)
{
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    // The pointer belongs to the node, so the text is copied into a QString while the tree still
    // exists.
    const char *text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
}

// The leading digits of part as a number (none: 0; very long runs saturate).
quint64 partValue(const QString &part)
{
    quint64 value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            break;
        // Once another digit could overflow, the value sticks at the maximum instead of wrapping
        // round to a small number.
        value = value > (std::numeric_limits<quint64>::max() - 9) / 10 ? std::numeric_limits<quint64>::max()
                                                                      : value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<UpdateAnswer> parseUpdateAnswer(const QByteArray &bytes, QString *error)
{
    if (bytes.isEmpty())
        return refused(error, QStringLiteral("the answer is empty"));
    if (bytes.size() > kMaxUpdateAnswerBytes)
        return refused(error, QStringLiteral("the answer is larger than 1 MB"));
    if (!plistNestsAtMost(bytes, kMaxNesting))
        return refused(error, QStringLiteral("the answer is no property list"));
    plist_t parsed = nullptr;
    // The size limit above keeps the narrowing to 32 bits lossless, and the nesting check must
    // stay ahead of this call to keep deep input from the parser.
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &parsed);
    const std::unique_ptr<void, PlistFree> root(parsed);
    if (!parsed || plist_get_node_type(parsed) != PLIST_DICT)
        return refused(error, QStringLiteral("the answer is no property list dictionary"));
    const std::optional<QString> version = textOf(parsed, "lastestVersion");
    if (!version || version->trimmed().isEmpty())
        return refused(error, QStringLiteral("the answer names no version"));
    return UpdateAnswer{version->trimmed(), textOf(parsed, "WhatsNew").value_or(QString())};
}

QString releaseNotesText(const QString &notes)
{
    QString text = notes;
    text.replace(u'*', u'\n');
    return text;
}

int compareVersions(const QString &first, const QString &second)
{
    const QStringList a = first.trimmed().split(u'.');
    const QStringList b = second.trimmed().split(u'.');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // A missing part counts as 0. For "1.10b" and "1.9" the second parts are 10 and 9, so the
        // result is 1.
        const quint64 x = i < a.size() ? partValue(a.at(i)) : 0;
        const quint64 y = i < b.size() ? partValue(b.at(i)) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString programVersion()
{
    return QStringLiteral(TAGMOOR_VERSION);
}

} // namespace tagmoor
