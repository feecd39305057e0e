#pragma once
// The item list: the records of every imported file, in import order.

#include "model/IKImageItem.h"

#include <memory>
#include <vector>

namespace tagmoor {

using ItemPtr = std::shared_ptr<IKImageItem>;
using ItemList = std::vector<ItemPtr>;

} // namespace tagmoor
