#pragma once
// Standard output and error of the command line, safe to use from workers
// and export completions (each call writes whole lines and flushes).

#include <QMutex>
#include <QString>
#include <QTextStream>

namespace tagmoor::cli {

class Console
{
public:
    Console(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}
    // Writes text as given (add the newline yourself).
    void out(const QString &text) { write(m_out, text); }
    void err(const QString &text) { write(m_err, text); }

private:
    void write(QTextStream &stream, const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        stream << text;
        stream.flush();
    }
    QTextStream &m_out;
    QTextStream &m_err;
    QMutex m_mutex;
};

} // namespace tagmoor::cli
