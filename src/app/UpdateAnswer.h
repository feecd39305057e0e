#pragma once
// The update server's answer: a property list dictionary with the announced
// version ("lastestVersion") and release notes ("WhatsNew", "*" for a line
// break), read from memory; and the comparison of version texts.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tagmoor {

// Larger answers are refused before parsing.
inline constexpr qsizetype kMaxUpdateAnswerBytes = 1024 * 1024;

struct UpdateAnswer {
    QString latestVersion;
    QString releaseNotes; // as sent, with its "*" marks
};

// Parses an XML or binary property list; nullopt with a reason when it is
// too large, nests too deeply, is no dictionary, or has no version text.
// Missing release notes read as none.
std::optional<UpdateAnswer> parseUpdateAnswer(const QByteArray &bytes, QString *error = nullptr);

// The notes as plain text lines: every "*" becomes a line break.
QString releaseNotesText(const QString &notes);

// Compares versions part by part ("1.2.10" > "1.2.9", "2.0" > "1.9.1", "1.2" ==
// "1.2.0"); each part counts by its leading digits (none: 0). <0, 0 or >0.
int compareVersions(const QString &first, const QString &second);
// Whether first is newer than second.
inline bool CompareOneString(const QString &first, const QString &second)
{
    return compareVersions(first, second) > 0;
}

// The version of this program ("0.1.0").
QString programVersion();

} // namespace tagmoor
