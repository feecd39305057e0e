#pragma once
// The update check: fetches the server's property list (at most 1 MB, within
// a time limit), compares its version with this program's, and says whether
// an update exists, none does, or the check failed and why.

#include "app/UpdateAnswer.h"
#include "app/UpdateOutcome.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;

namespace tagmoor {

class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    explicit UpdateChecker(QString currentVersion = programVersion(), QObject *parent = nullptr);
    ~UpdateChecker() override;

    QString currentVersion() const { return m_currentVersion; }
    // checkUpdate: the user asked, so the absence of an update is reported too.
    bool checkUpdate() const { return m_checkUpdate; }
    void setCheckUpdate(bool asked) { m_checkUpdate = asked; }
    // The whole check ends within this time (10 s unless set).
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }

    // Starts fetching url (a running check is dropped); finished follows.
    void checkServerVersion(const QUrl &url);
    bool isRunning() const { return m_reply != nullptr; }
    // The outcome of a received answer.
    UpdateOutcome outcomeFor(const QByteArray &answer) const;
    UpdateOutcome failure(const QString &error) const;
    // The last outcome (Failed with no error before the first check ended).
    const UpdateOutcome &lastOutcome() const { return m_last; }

signals:
    void finished(const tagmoor::UpdateOutcome &outcome);

private:
    void received();
    void ended();
    void end(const UpdateOutcome &outcome);

    QString m_currentVersion;
    bool m_checkUpdate = false;
    int m_timeLimit = 10000;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_deadline;
    QByteArray m_received;
    QString m_abortReason;
    UpdateOutcome m_last;
};

} // namespace tagmoor
