#pragma once
// Safe file names built from outside text (custom text, tags, titles): a name
// that stays in its folder and that every Linux file system can hold.
//
// Bytes of a path's name that are not UTF-8 become U+FFFD; "/" and control
// characters become "_"; with shareCharacters also the characters that FAT
// and SMB shares refuse (\ : * ? " < > |). The name is cut
// to 255 bytes of UTF-8 (the extension kept, no character split). An empty
// name, "." and ".." are refused.

#include <QString>

namespace tagmoor::batch {

struct SafeNameOptions {
    bool shareCharacters = false; // also replace \ : * ? " < > |
};

struct SafeName {
    QString name;  // stem "." extension (or the stem alone); empty when refused
    QString error; // why the name was refused
    bool ok() const { return error.isEmpty(); }
};

inline constexpr int kMaxFileNameBytes = 255;

// The safe form of stem with extension (without its dot; empty for none).
SafeName safeFileName(const QString &stem, const QString &extension, SafeNameOptions options = {});

// Whether c is replaced in a name under options.
bool isUnsafeNameCharacter(QChar c, SafeNameOptions options);

} // namespace tagmoor::batch
