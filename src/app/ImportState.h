#pragma once
// What the last import was, and the folder of the XMP sidecar run.

#include <QString>

namespace tagmoor {

struct ImportState {
    bool blocalMode = true;
    bool bImportLocalFolder = false; // the last imported path was a folder
    QString bImportLocalPath;        // that folder's parent path
    QString writeXmplocation;
};

} // namespace tagmoor
