#pragma once
// What one rename run reads from the rename window, copied on the main
// thread before the run starts.

#include <QString>

namespace tagmoor::batch {

struct RenameSettings {
    bool useCustomName = true;   // custom-text mode; tag mode otherwise
    QString customText;          // custom-text mode: the new name
    bool numberCustomText = false; // custom-text mode: append the sequence number
    QString nameTemplate = QStringLiteral("{Existing File Name}"); // tag mode
    bool numberTemplate = false;   // tag mode: append the sequence number
    QString dateFormat = QStringLiteral("Please Choose Date format"); // title of the date format item
    bool replaceInvalid = false;   // also replace the characters FAT and SMB shares refuse
};

} // namespace tagmoor::batch
