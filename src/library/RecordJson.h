#pragma once
// A record as JSON (keys are the record's field names; absent texts, dates and
// pictures are left out; dates as ISO 8601 with the local offset; the picture
// as its size) and as a readable block of "field: value" lines.

#include "model/IKImageItem.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tagmoor::library {

QJsonObject recordToJson(const IKImageItem &record);
QJsonArray recordsToJson(const std::vector<IKImageItemPtr> &records);
// "fieldName: value" lines in the record's field order, absent fields left out.
QString recordToText(const IKImageItem &record);

} // namespace tagmoor::library
