#pragma once
// The metadata tree of a property dictionary: one node per key in plain string
// order, groups with their own nodes as children, to any depth.

#include "platform/image/PropertyValue.h"

#include <QString>

#include <vector>

namespace tagmoor::photos {

struct PropertyNode {
    QString key;  // the property's display name: the key itself
    QString val;  // the value as text ("" for a group; data as "<n bytes>")
    std::vector<PropertyNode> children;
    bool isGroup = false;
};

using PropertyTree = std::vector<PropertyNode>;

PropertyTree propTree(const image::PropertyDictionary &properties);

} // namespace tagmoor::photos
