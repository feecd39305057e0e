#include "batch/RenamePlan.h"

#include "batch/RenameTemplate.h"
#include "batch/SafeFileName.h"
#include "platform/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace tagmoor::batch {

namespace {

bool standsOnDisk(const QString &path)
{
    struct stat st;
    return ::lstat(encodePath(path).constData(), &st) == 0;
}

class NameClaims
{
public:
    // Whether path is free: nothing stands there (a file that this run moves
    // away still counts, so no move depends on another) and no earlier item
    // of the plan claimed it.
    bool isFree(const QString &path) const { return !m_claimed.contains(path) && !standsOnDisk(path); }
    void claim(const QString &path) { m_claimed.insert(path); }

private:
    QSet<QString> m_claimed;
};

// The k-th numbered form of the name ("Trip 2.mov"); the stem is cut so that
// the number always fits.
SafeName numberedName(const QString &stem, const QString &extension, int k, SafeNameOptions options)
{
    const QString number = QStringLiteral(" %1").arg(k);
    SafeName plain = safeFileName(stem, extension, options);
    if (!plain.ok())
        return plain;
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    QString cutStem = plain.name.chopped(suffix.size());
    while (!cutStem.isEmpty() && (cutStem + number + suffix).toUtf8().size() > kMaxFileNameBytes)
        cutStem.chop(cutStem.back().isLowSurrogate() && cutStem.size() > 1 ? 2 : 1);
    return safeFileName(cutStem + number, extension, options);
}

} // namespace

RenamePlan planRename(const QList<IKImageItemPtr> &items, const RenameSettings &settings,
                      const CreationDateLookup &creationDate)
{
    const SafeNameOptions options{.shareCharacters = !settings.useCustomName && settings.replaceInvalid};
    RenamePlan plan;
    NameClaims claims;
    QHash<QString, int> nextNumber;
    int n = 1;
    for (const IKImageItemPtr &item : items) {
        RenameStep step;
        step.item = item;
        step.from = item->filePath();
        const QFileInfo file(step.from);
        const QString folder = file.absolutePath();
        const QString extension = QFileInfo(item->fileName()).suffix();
        QString cameraDate;
        if (!settings.useCustomName && settings.nameTemplate.contains(QLatin1String("Camera Date"), Qt::CaseInsensitive))
            cameraDate = cameraDateText(*item, creationDate ? creationDate(step.from) : QDateTime());
        const QString stem = newNameStem(settings, *item, cameraDate, n++);
        const SafeName safe = safeFileName(stem, extension, options);
        if (!standsOnDisk(step.from)) {
            step.error = QStringLiteral("the file is missing");
        } else if (!safe.ok()) {
            step.error = safe.error;
        } else if (displayPath(file.fileName()) == safe.name) {
            step.to = step.from; // already so named (a name's bytes that are not UTF-8 kept)
        } else {
            QString target = folder + u'/' + safe.name;
            // Numbers below the last one given for this name are taken: start after it.
            int &k = nextNumber[target];
            if (!claims.isFree(target)) {
                for (k = std::max(k, 2);; ++k) {
                    target = folder + u'/' + numberedName(stem, extension, k, options).name;
                    if (claims.isFree(target))
                        break;
                }
            }
            step.to = target;
        }
        if (!step.to.isEmpty())
            claims.claim(step.to);
        plan << step;
    }
    return plan;
}

} // namespace tagmoor::batch
