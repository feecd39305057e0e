#pragma once
// A command's result: named values in order. Text output prints each as
// "label: value"; JSON output an object by key.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace tagmoor::cli {

class OutputRecord
{
public:
    struct Field {
        QString key;
        QJsonValue value;
        QString label; // text output; the key when empty
    };

    OutputRecord &add(const QString &key, const QJsonValue &value, const QString &label = {})
    {
        m_fields.append({key, value, label});
        return *this;
    }
    const QList<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    QJsonObject toJson() const
    {
        QJsonObject object;
        for (const Field &field : m_fields)
            object.insert(field.key, field.value);
        return object;
    }

private:
    QList<Field> m_fields;
};

} // namespace tagmoor::cli
