#include "ImageTestUtil.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace imagetest {

QHash<QString, QJsonObject> exiftoolNumeric(const QStringList &paths, const QStringList &extra)
{
    QStringList args{QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n")};
    args << extra << paths;
    const auto result = testsupport::run(QStringLiteral("exiftool"), args);
    QHash<QString, QJsonObject> byPath;
    for (const QJsonValue &entry : QJsonDocument::fromJson(result.out).array()) {
        const QJsonObject object = entry.toObject();
        byPath.insert(object.value(QStringLiteral("SourceFile")).toString(), object);
    }
    return byPath;
}

} // namespace imagetest
