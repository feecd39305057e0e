#pragma once
// The items of a pop-up button and its selection.

#include <QString>
#include <QStringList>

namespace tagmoor {

struct ChoiceList {
    QStringList titles;
    int selected = -1;
    bool enabled = true;

    // Selects the item with exactly this title; false (selection unchanged) when none has it.
    bool selectTitle(const QString &title)
    {
        const int index = titles.indexOf(title);
        if (index < 0)
            return false;
        selected = index;
        return true;
    }
    // The selected item's title; empty when nothing is selected.
    QString selectedTitle() const
    {
        return selected >= 0 && selected < titles.size() ? titles.at(selected) : QString();
    }
};

} // namespace tagmoor
