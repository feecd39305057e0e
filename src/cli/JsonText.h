#pragma once
// The text of a JSON result as the commands print it: indented, and every
// string shown as people see it (a path's bytes that are not UTF-8 as U+FFFD,
// never as lone surrogate escapes that strict readers refuse).

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

namespace tagmoor::cli {

QString jsonText(const QJsonArray &array);
QString jsonText(const QJsonObject &object);
// The text jsonText gives for the array of count objects, objectAt(i) the
// i-th: each made and written on its own, a long array in slices on their
// own threads (objectAt must allow that).
QString jsonArrayText(size_t count, const std::function<QJsonObject(size_t)> &objectAt);

} // namespace tagmoor::cli
