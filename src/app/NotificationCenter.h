#pragma once
// Named notifications from views to the controller: the posting view names
// itself (sender) and may carry the URLs of a drop. Delivery is synchronous,
// on the poster's thread, to every observer of the name in registration order.

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace tagmoor {

namespace notification {
inline const QString closeButtonMouseDown = QStringLiteral("MyClosebuttonMouseDown");
inline const QString buttonMouseDown = QStringLiteral("MybuttonMouseDown");
inline const QString buttonMouseEntered = QStringLiteral("PRbuttonMouseEntered");
inline const QString buttonMouseExited = QStringLiteral("PRbuttonMouseExited");
inline const QString dragImage = QStringLiteral("NSDragOperationImageNote");
inline const QString dragImageView = QStringLiteral("NSDragOperationImageViewNote");
inline const QString dragMedia = QStringLiteral("NSDragOperationMediaNote");
} // namespace notification

struct Notification {
    QString name;
    QString sender;   // the posting view's name, e.g. "closeButton"
    QList<QUrl> urls; // dropped URLs, in drop order
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;
    // Adds an observer of name.
    void addObserver(const QString &name, Handler handler);
    // Delivers the notification; false when nobody observes its name.
    bool post(const Notification &notification) const;
    // Names with at least one observer.
    QStringList observedNames() const;

private:
    QHash<QString, std::vector<Handler>> m_observers;
};

} // namespace tagmoor
