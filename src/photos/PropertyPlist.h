#pragma once
// Photo properties in property list files: written as XML through libplist,
// read back (XML or binary) through the bounded reader. Read values are outside
// input: what a property value cannot hold (dates, non-finite reals, keys XML
// cannot carry) is left out with a log line.

#include "platform/image/PropertyValue.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tagmoor::photos {

// The dictionary as XML property list bytes; null values are left out.
QByteArray propertyPlistXml(const image::PropertyDictionary &root);

// The root dictionary of a property list's bytes; nullopt (reason in *error)
// when they are no property list or its root is no dictionary.
std::optional<image::PropertyDictionary> parsePropertyPlist(const QByteArray &bytes, QString *error);

// As parsePropertyPlist for the file at path (at most 64 MiB).
std::optional<image::PropertyDictionary> readPropertyPlist(const QString &path, QString *error);

} // namespace tagmoor::photos
