#pragma once
// The item list: the records of every imported file, in import order.

#include <memory>
#include <vector>

namespace tagmoor {

class IKImageItem;
using ItemPtr = std::shared_ptr<IKImageItem>;
using ItemList = std::vector<ItemPtr>;

} // namespace tagmoor
