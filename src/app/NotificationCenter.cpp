/*
 * Keeps a list of handlers for each name and calls them in turn when that name is posted.
 */
#include "app/NotificationCenter.h"

namespace tagmoor {

void NotificationCenter::addObserver(const QString &name, Handler handler)
{
    m_observers[name].push_back(std::move(handler));
}

bool NotificationCenter::post(const Notification &notification) const
{
    const auto it = m_observers.constFind(notification.name);
    if (it == m_observers.constEnd() || it->empty())
        return false;
    // Adding to the list may move its elements, so the loop runs over a copy; a newcomer first
    // hears the next post.
    const std::vector<Handler> handlers = *it; // a handler may add observers
    for (const Handler &handler : handlers)
        handler(notification);
    return true;
}

QStringList NotificationCenter::observedNames() const
{
    QStringList names = m_observers.keys();
    names.sort();
    return names;
}

} // namespace tagmoor
