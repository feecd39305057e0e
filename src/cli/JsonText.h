#pragma once
// The text of a JSON result as the commands print it: indented, and every
// string shown as people see it (a path's bytes that are not UTF-8 as U+FFFD,
// never as lone surrogate escapes that strict readers refuse).

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace tagmoor::cli {

QString jsonText(const QJsonArray &array);
QString jsonText(const QJsonObject &object);

} // namespace tagmoor::cli
