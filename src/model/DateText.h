#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor {

// Metadata date texts, read and written in local time with the "en_US" locale.
//
// Parsing is strict: the whole text must match the pattern, with two-digit
// fields and a real calendar date ("2019:02:31 10:00:00" does not parse).
// A local time that does not exist because the clocks sprang forward (in
// Berlin 2019-03-31 02:30) is taken as the instant the clock shows after
// the gap (03:30 summer time): a camera that skipped the change still gets a
// date, one gap length later. A local time that occurs twice (the clocks fell
// back) is the first occurrence, still in summer time.

enum class DateTextForm {
    Colon, // "yyyy:MM:dd HH:mm:ss"
    Dash,  // "yyyy-MM-dd HH:mm:ss"
};

inline constexpr char kColonDatePattern[] = "yyyy:MM:dd HH:mm:ss";
inline constexpr char kDashDatePattern[] = "yyyy-MM-dd HH:mm:ss";

// The text parsed in one form; nullopt when it does not match.
std::optional<QDateTime> parseDateText(const QString& text, DateTextForm form);

// The text parsed in the colon form, then the dash form; nullopt when neither matches.
std::optional<QDateTime> parseDateText(const QString& text);

// Whether a typed text parses in either form.
bool CheckDateFormatWithDateString(const QString& text);

// The date as local "yyyy:MM:dd HH:mm:ss"; a null text for an invalid date.
QString formatDateText(const QDateTime& date);

// A file-system date as its local date and time, "yyyy-MM-dd HH:mm:ss", as
// file managers show it; a null text for an invalid date.
QString fileDateText(const QDateTime& date);

// An ISO 8601 date and time: "T" or a space between date and time, "-" or
// ":" in the date, optional seconds and fraction, and an optional "Z" or
// offset (+hh, +hhmm, +hh:mm) that names the instant; without one the text
// is local time. nullopt when the text is no such date.
std::optional<QDateTime> parseIsoDateText(const QString& text);

// The date as local "yyyy-MM-ddTHH:mm:ss" with the local offset ("+0200"),
// the form QuickTime creation dates use; a null text for an invalid date.
QString isoDateText(const QDateTime& date);

} // namespace tagmoor
