#pragma once
// Connected camera devices and the items of the opened one.

#include "app/ItemList.h"

#include <memory>
#include <vector>

namespace tagmoor {

class CameraDevice; // defined by the camera browser

struct CameraState {
    std::vector<std::shared_ptr<CameraDevice>> mCameras;
    ItemList cameItemArray;
};

} // namespace tagmoor
