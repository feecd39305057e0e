/*
 * Reads a written file back through exiftool, mutagen and the project's own box parser, and turns
 * each view into plain values that tests can compare. The tag and box views come in pairs: one
 * function takes a snapshot of a file, the other lists the differences between two snapshots, so a
 * test reads the source and the output separately and then checks what changed. Nothing is cached
 * between calls.
 */
#include "writers/OutsideReaders.h"

#include "platform/media/BoxReader.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/Mp4MetadataReader.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace writertest {

QMap<QString, QString> metadataOf(const QString &path)
{
    // These values describe the file's layout, so they can change with a rewrite even when no tag
    // was edited.
    static const QSet<QString> ignored = {QStringLiteral("File:ID3Size"), QStringLiteral("QuickTime:MediaDataOffset"),
                                          QStringLiteral("QuickTime:MediaDataSize")};
    // -args prints one "-Group:Tag=value" line per tag, -a keeps repeated tags, -G1 gives the
    // specific group names and -n leaves values unformatted.
    const testsupport::ProcessResult r = testsupport::run(
        QStringLiteral("exiftool"), {QStringLiteral("-args"), QStringLiteral("-a"), QStringLiteral("-G1"),
                                     QStringLiteral("-n"), path});
    QMap<QString, QString> out;
    for (const QString &line : QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits the line, so a value may contain more of them. For
        // "-ItemList:Title=Old" it is at 15, and the 14 characters after the dash become the key.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1Char('-')) || eq < 0)
            continue;
        QString key = line.mid(1, eq - 1);
        const QString group = key.section(QLatin1Char(':'), 0, 0);
        if (ignored.contains(key) || group == QLatin1String("System") || group == QLatin1String("ExifTool")
            || group == QLatin1String("Composite"))
            continue;
        key.replace(QRegularExpression(QStringLiteral("^ID3v2_[234]:")), QStringLiteral("ID3v2:"));
        const QString base = key;
        // Numbering runs after the ID3 version is folded away, so repeats are counted under the
        // final name: a third "ID3v2:Comment" finds the plain name and "#2" taken and becomes
        // "ID3v2:Comment#3".
        for (int n = 2; out.contains(key); ++n)
            key = QStringLiteral("%1#%2").arg(base).arg(n);
        out.insert(key, line.mid(eq + 1));
    }
    return out;
}

QStringList changedTags(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QSet<QString> keys(before.keyBegin(), before.keyEnd());
    keys.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
    QStringList changed;
    // The placeholder keeps a missing tag apart from one that is present with an empty value.
    for (const QString &key : keys)
        if (before.value(key, QStringLiteral("<none>")) != after.value(key, QStringLiteral("<none>")))
            changed << key;
    // QSet has no defined iteration order; sorting lets tests compare the list directly.
    changed.sort();
    return changed;
}

QString mutagenText(const QString &path, const QString &key)
{
    // The script prints the first value of the key, or an empty line when the file has no tags,
    // the key is absent or its list is empty.
    static const QString script = QStringLiteral(
        "import sys, mutagen\n"
        "from mutagen.easymp4 import EasyMP4\n"
        "p, key = sys.argv[1], sys.argv[2]\n"
        "f = EasyMP4(p) if p.lower().rsplit('.', 1)[-1] in ('m4a', 'mp4', 'mov', 'm4v') else mutagen.File(p, easy=True)\n"
        "print(((f.tags or {}).get(key) or [''])[0])\n");
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    const testsupport::ProcessResult r = testsupport::run(python, {QStringLiteral("-c"), script, path, key});
    // A failed script marks the test as failed but does not stop it; the caller still gets
    // whatever was printed.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Trimming drops the newline from print, and with it any outer whitespace of the text itself.
    return QString::fromUtf8(r.out).trimmed();
}

BoxList metadataBoxesOf(const QString &path)
{
    using namespace tagmoor::media;
    BoxList out;
    const auto source = FileByteSource::open(path);
    if (!source)
        return out;
    const BoxTree tree = BoxReader::read(*source);
    // The lambda receives itself as an argument in order to recurse. Every box is stored with its
    // children inside, so a changed leaf also shows up as a change in each listed box around it.
    const auto visit = [&](const auto &self, const Box &b, const QString &label) -> void {
        out.append({label, source->bytesAt(b.offset, b.size)});
        QList<QPair<QByteArray, QString>> keys;
        // The key names must be decoded before the children are walked, because list entries refer
        // to them by number.
        if (const Box *k = b.type == "meta" ? b.child("keys") : nullptr)
            keys = Mp4MetadataReader::decodeKeys(source->bytesAt(k->payloadOffset(), k->payloadSize()));
        for (const Box &c : b.children) {
            if (c.type == "ilst" && b.handlerType == "mdta") {
                for (const Box &entry : c.children) {
                    // Under an "mdta" handler an entry's type is a big-endian number counted from
                    // 1: bytes 00 00 00 02 give index 2, which is keys[1]. The uchar casts stop
                    // bytes above 0x7F from being sign-extended.
                    const quint32 index = (quint32(uchar(entry.type[0])) << 24) | (quint32(uchar(entry.type[1])) << 16)
                        | (quint32(uchar(entry.type[2])) << 8) | quint32(uchar(entry.type[3]));
                    // Index 0 or one past the key table falls back to the entry's raw type, so the
                    // entry is still listed.
                    const QString name = index >= 1 && index <= quint32(keys.size()) ? keys[int(index - 1)].second
                                                                                     : entry.typeName();
                    self(self, entry, label + QStringLiteral("/ilst/") + name);
                }
                // Here the list box follows its entries, while elsewhere a parent comes before its
                // children.
                out.append({label + QStringLiteral("/ilst"), source->bytesAt(c.offset, c.size)});
                continue;
            }
            self(self, c, label + QLatin1Char('/') + c.typeName());
        }
    };
    for (const Box &root : tree.roots()) {
        // Of the movie box only the metadata children are visited; tracks and the movie box itself
        // are left out, so their changes go unseen here.
        if (root.type == "moov") {
            for (const Box &c : root.children)
                if (c.type == "udta" || c.type == "meta")
                    visit(visit, c, QStringLiteral("moov/") + c.typeName());
        } else if (root.type == "meta" || root.type == "uuid") {
            visit(visit, root, root.typeName());
        }
    }
    return out;
}

QStringList changedBoxes(const BoxList &before, const BoxList &after)
{
    QStringList changed;
    BoxList rest = after;
    for (const auto &b : before) {
        // Each match uses up one equal box, so duplicates count: two identical boxes before and
        // one after give a single "-path". Position is ignored, and a box with new bytes yields
        // both "-path" and "+path".
        if (const qsizetype i = rest.indexOf(b); i >= 0)
            rest.removeAt(i);
        else
            changed << QLatin1Char('-') + b.first;
    }
    for (const auto &a : rest)
        changed << QLatin1Char('+') + a.first;
    return changed;
}

} // namespace writertest
