/*
 * Reads each photo from disk, decodes it with ImageSource and reports its type, image count and
 * the properties of image 0. runPhotoPropertiesCommand does the work on two text streams and
 * returns its own status of 0, 1 or 2; printPhotoProperties gives it string buffers, passes their
 * text to the console and turns the status into an exit code. Nested properties are walked
 * recursively, by toJson for JSON and by printDictionary for text.
 */
#include "cli/PhotoPropertiesCommand.h"

#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "platform/NativeFile.h"
#include "platform/image/ImageSource.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tagmoor::cli {

namespace {

using image::PropertyDictionary;
using image::PropertyValue;

// Converts by kind, calling itself for arrays and dictionaries. The optional numbers are
// dereferenced without a test because the kind has already been matched.
QJsonValue toJson(const PropertyValue &value)
{
    switch (value.kind()) {
    case PropertyValue::Kind::Null:
        return QJsonValue::Null;
    case PropertyValue::Kind::Text:
        return value.text();
    case PropertyValue::Kind::Integer:
        return qint64(*value.toInteger());
    case PropertyValue::Kind::Real:
        return *value.toDouble();
    case PropertyValue::Kind::Array: {
        QJsonArray array;
        for (const PropertyValue &item : value.array())
            array.append(toJson(item));
        return array;
    }
    case PropertyValue::Kind::Dictionary: {
        QJsonObject object;
        for (const auto &[key, item] : value.dictionary())
            object.insert(key, toJson(item));
        return object;
    }
    case PropertyValue::Kind::Data:
        // JSON has no type for raw bytes, so they become base64 text: the bytes of "abc" give
        // "YWJj".
        return QString::fromLatin1(value.data().toBase64());
    }
    return QJsonValue::Null;
}

// Recurses into dictionaries alone; an array stays on its key's line in the form displayText gives
// it. The caller starts at depth 1, which sets the properties two spaces in under the path.
void printDictionary(const PropertyDictionary &dictionary, int depth, QTextStream &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const auto &[key, value] : dictionary) {
        if (value.isDictionary()) {
            out << indent << key << "\n";
            printDictionary(value.dictionary(), depth + 1, out);
        } else {
            out << indent << key << " = " << value.displayText() << "\n";
        }
    }
}

} // namespace

int runPhotoPropertiesCommand(const QStringList &paths, bool json, QTextStream &out, QTextStream &err)
{
    if (paths.isEmpty()) {
        err << "usage: tagmoor-cli photo properties [--json] PATH...\n";
        return 1;
    }
    int status = 0;
    QJsonArray results;
    for (const QString &path : paths) {
        QFile file;
        if (!openFile(file, path, QIODevice::ReadOnly)) {
            err << path << ": " << file.errorString() << "\n";
            // Stays 2 for the rest of the run while the loop goes on: with one bad file among
            // three, two are still printed.
            status = 2;
            continue;
        }
        const auto source = image::ImageSource::createWithData(file.readAll());
        if (!source) {
            err << path << ": not a readable image\n";
            status = 2;
            continue;
        }
        const PropertyDictionary properties = source->copyPropertiesAtIndex(0);
        if (json) {
            QJsonObject entry;
            entry.insert(QStringLiteral("path"), path);
            entry.insert(QStringLiteral("type"), source->type());
            entry.insert(QStringLiteral("count"), source->count());
            entry.insert(QStringLiteral("properties"), toJson(PropertyValue(properties)));
            results.append(entry);
        } else {
            out << path << "\n";
            out << "  type: " << source->type() << "\n";
            out << "  count: " << source->count() << "\n";
            printDictionary(properties, 1, out);
        }
    }
    // Written once after the loop so that the output is a single array, which is empty if no file
    // could be read.
    if (json)
        out << jsonText(results);
    out.flush();
    err.flush();
    return status;
}

int printPhotoProperties(Console &console, const QStringList &paths, bool json)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int status = runPhotoPropertiesCommand(paths, json, out, err);
    // Errors are collected and follow all the normal output instead of appearing between the
    // photos.
    console.out(outText);
    if (!errText.isEmpty())
        console.err(errText);
    // Status 1 stands for missing paths; any other non-zero status, here 2, means that at least
    // one file could not be read.
    return status == 0 ? ExitDone : status == 1 ? ExitUsage : ExitAlert;
}

} // namespace tagmoor::cli
