#pragma once
// Modal alerts: a title, an informative text and buttons, the first of which
// is the default button.

#include <QString>
#include <QStringList>

namespace tagmoor {

// The button of most information alerts, with its blanks.
inline const QString kOkButton = QStringLiteral(" Ok ");

enum class AlertRole {
    Failure,      // the command stops at this alert
    Confirmation, // the command asks whether to go on (default button = yes)
    Notice,       // information only; the command goes on
};

struct AlertRequest {
    QString title;
    QString informativeText;
    QStringList buttons{kOkButton};
    AlertRole role = AlertRole::Failure;
};

class Alerts
{
public:
    virtual ~Alerts() = default;
    // Shows the alert and waits; the index of the button chosen (0 = default).
    virtual int show(const AlertRequest &request) = 0;

    // A failure alert with the single button " Ok ".
    void fail(const QString &title, const QString &text)
    {
        show({title, text, {kOkButton}, AlertRole::Failure});
    }
    // A confirmation; true when the default button was chosen.
    bool confirm(const QString &title, const QString &text, const QString &yes, const QString &no)
    {
        return show({title, text, {yes, no}, AlertRole::Confirmation}) == 0;
    }
};

} // namespace tagmoor
