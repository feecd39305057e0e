#include "photos/PropertyTree.h"

namespace tagmoor::photos {

PropertyTree propTree(const image::PropertyDictionary &properties)
{
    PropertyTree nodes;
    nodes.reserve(properties.size());
    // std::map keeps its keys in plain (code unit) order already.
    for (const auto &[key, value] : properties) {
        PropertyNode node;
        node.key = key;
        if (value.isDictionary()) {
            node.isGroup = true;
            node.children = propTree(value.dictionary());
        } else {
            node.val = value.displayText();
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

} // namespace tagmoor::photos
