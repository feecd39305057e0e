/*
 * Runs one update check at a time and turns its end into an UpdateOutcome. A request collects
 * bytes in m_received until the reply finishes, the size limit is passed or the deadline fires;
 * the last two record m_abortReason and abort the reply. The reply's finished signal then leads to
 * ended(), which picks the outcome, and end() stores and emits it. A refused URL skips the network
 * and reaches end() through the event loop. UpdateWindowState turns an outcome into window texts
 * and flags.
 */
#include "app/UpdateChecker.h"

#include "app/OnlineSettings.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tagmoor {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateChecker", text);
}

} // namespace

void UpdateWindowState::show(const UpdateOutcome &outcome)
{
    // Flags are only raised here, never lowered, so a window shown for an earlier outcome stays
    // marked visible until other code clears it.
    switch (outcome.kind) {
    case UpdateOutcome::Kind::UpdateAvailable:
        newVersionLine = tr("Brisvane Tagmoor %1 is available.").arg(outcome.latestVersion);
        currentVersionLine = tr("You are using %1 version. Would you like to download it now?").arg(outcome.currentVersion);
        releaseNotes = outcome.releaseNotes;
        updateVisible = true;
        break;
    case UpdateOutcome::Kind::UpToDate:
        if (outcome.userAsked)
            noUpdateVisible = true;
        break;
    case UpdateOutcome::Kind::Failed:
        if (outcome.userAsked) {
            failureText = outcome.error;
            failureVisible = true;
        }
        break;
    }
}

UpdateChecker::UpdateChecker(QString currentVersion, QObject *parent)
    : QObject(parent), m_currentVersion(std::move(currentVersion)), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply) {
            // The reason is set before abort(), because aborting finishes the reply and ended()
            // reads the reason to tell this case from a network error.
            m_abortReason = tr("The update server did not answer in time");
            m_reply->abort();
        }
    });
    m_last.currentVersion = m_currentVersion;
}

UpdateChecker::~UpdateChecker()
{
    if (m_reply) {
        // Disconnecting first keeps the finished signal caused by abort() from calling into an
        // object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UpdateChecker::checkServerVersion(const QUrl &url)
{
    if (m_reply) {
        // The dropped check reports no outcome, since its signals are cut before the abort. A
        // deadline still running from it does nothing while m_reply is null.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    QString error;
    if (!isUsableUpdateUrl(url, &error)) {
        // Reported after return, as a network answer would be.
        QTimer::singleShot(0, this, [this, error] { end(failure(error)); });
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Redirects from https to http are not followed, and the cache is bypassed so that the answer
    // shows the server's present state.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tagmoor/%1").arg(m_currentVersion));
    m_received.clear();
    m_abortReason.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateChecker::received);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::ended);
    m_deadline->start(m_timeLimit);
}

void UpdateChecker::received()
{
    if (!m_reply)
        return;
    m_received += m_reply->readAll();
    // The limit is tested on each arrival, so an oversized answer is stopped early; the
    // empty-reason test prevents a second abort.
    if (m_received.size() > kMaxUpdateAnswerBytes && m_abortReason.isEmpty()) {
        m_abortReason = tr("The update server's answer is larger than 1 MB");
        m_reply->abort();
    }
}

void UpdateChecker::ended()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_deadline->stop();
    if (m_abortReason.isEmpty())
        m_received += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    UpdateOutcome outcome;
    // The abort reason comes first because an aborted reply also carries an error, whose general
    // text would hide the time or size limit. An HTTP status of 400 or more is named by its
    // number; other errors use the reply's own text.
    if (!m_abortReason.isEmpty())
        outcome = failure(m_abortReason);
    else if (reply->error() != QNetworkReply::NoError)
        outcome = failure(status >= 400 ? tr("The update server answered HTTP %1").arg(status) : reply->errorString());
    else if (m_received.size() > kMaxUpdateAnswerBytes)
        outcome = failure(tr("The update server's answer is larger than 1 MB"));
    else
        outcome = outcomeFor(m_received);
    // The reply is released before end() emits, so a listener sees isRunning() as false and can
    // start the next check from its slot.
    m_reply = nullptr;
    reply->deleteLater();
    m_received.clear();
    end(outcome);
}

UpdateOutcome UpdateChecker::outcomeFor(const QByteArray &answer) const
{
    QString error;
    const std::optional<UpdateAnswer> parsed = parseUpdateAnswer(answer, &error);
    if (!parsed)
        return failure(tr("The update server's answer could not be read: %1").arg(error));
    UpdateOutcome outcome;
    // Only a strictly newer version counts as an update; with "1.2" running, an answer of "1.2.0"
    // or "1.1" gives UpToDate.
    outcome.kind = CompareOneString(parsed->latestVersion, m_currentVersion) ? UpdateOutcome::Kind::UpdateAvailable
                                                                             : UpdateOutcome::Kind::UpToDate;
    outcome.latestVersion = parsed->latestVersion;
    outcome.currentVersion = m_currentVersion;
    outcome.releaseNotes = releaseNotesText(parsed->releaseNotes);
    outcome.userAsked = m_checkUpdate;
    return outcome;
}

UpdateOutcome UpdateChecker::failure(const QString &error) const
{
    UpdateOutcome outcome;
    outcome.kind = UpdateOutcome::Kind::Failed;
    outcome.currentVersion = m_currentVersion;
    outcome.error = error;
    outcome.userAsked = m_checkUpdate;
    return outcome;
}

void UpdateChecker::end(const UpdateOutcome &outcome)
{
    if (outcome.kind == UpdateOutcome::Kind::Failed)
        qCInfo(lcApp) << "update check failed:" << outcome.error;
    // Stored before the signal, so listeners that call lastOutcome() get this outcome and not the
    // one before.
    m_last = outcome;
    emit finished(outcome);
}

} // namespace tagmoor
