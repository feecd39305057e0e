#pragma once
// A record under the public keys of "info" (title, artist, latitude, ...; the
// table and the key list are in docs/cli-json.md): as JSON (absent texts,
// dates and pictures left out; dates as ISO 8601 with the local offset; GPS
// signed; the picture as its size) and as a readable block of "key: value" lines.

#include "model/IKImageItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace tagmoor::library {

QJsonObject recordToJson(const IKImageItem &record);
QJsonArray recordsToJson(const std::vector<IKImageItemPtr> &records);
// "key: value" lines in the table's order, absent fields left out.
QString recordToText(const IKImageItem &record);
// The record under its own field names (fileTitle, shootDateStr, ...), for tests.
QJsonObject recordFieldsToJson(const IKImageItem &record);
// The record field names the key table knows (every field of the record must be among them).
QStringList publicFieldNames();

} // namespace tagmoor::library
