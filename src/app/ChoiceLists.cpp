/*
 * Builds the title lists for the pop-up buttons, each returned by value with one title already
 * selected. The public functions pass their titles and the wanted title to one helper, which finds
 * it by exact text, so the second argument has to repeat an entry letter for letter. No state is
 * kept: a call gives a fresh list, and a choice made in one copy does not reach another.
 */
#include "app/ChoiceLists.h"

namespace tagmoor::choices {

namespace {
ChoiceList make(QStringList titles, const QString &selected)
{
    ChoiceList list{std::move(titles)};
    // A title that matches no entry leaves selected at -1, since the returned bool is dropped
    // here; "Lower left corner" in stampPosition gives 2.
    list.selectTitle(selected);
    return list;
}
} // namespace

ChoiceList stampPosition()
{
    return make({QStringLiteral("Upper left corner"), QStringLiteral("Upper right corner"),
                 QStringLiteral("Lower left corner"), QStringLiteral("Lower right corner")},
                QStringLiteral("Lower left corner"));
}

ChoiceList stampDateFormat()
{
    return make({QStringLiteral("MM/DD/YYYY HH:MM"), QStringLiteral("DD/MM/YYYY HH:MM"),
                 QStringLiteral("YYYY/MM/DD HH:MM")},
                QStringLiteral("MM/DD/YYYY HH:MM"));
}

ChoiceList renameDateFormat()
{
    return make({QStringLiteral("Please Choose Date format"), QStringLiteral("MM:DD:YYYY HH:MM:ss"),
                 QStringLiteral("DD:MM:YYYY HH:MM:ss"), QStringLiteral("YYYY:MM:DD HH:MM:ss"),
                 QStringLiteral("YYYY_MM_DD HH.MM.ss"), QStringLiteral("MM_DD_YYYY HH.MM.ss"),
                 QStringLiteral("DD_MM_YYYY HH.MM.ss"), QStringLiteral("YYYY_MM_DD"),
                 QStringLiteral("YYYYMMDD HHMMss"), QStringLiteral("MMDDYYYY HHMMss"),
                 QStringLiteral("DDMMYYYY HHMMss")},
                QStringLiteral("Please Choose Date format"));
}

ChoiceList renameTagPosition()
{
    return make({QStringLiteral("the beginning of filename"), QStringLiteral("the end of filename")},
                QStringLiteral("the beginning of filename"));
}

ChoiceList renameTag()
{
    // The prompt stands last, so the initial selection is index 9 and not 0 as in
    // renameDateFormat.
    return make({QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Description"),
                 QStringLiteral("Copyright"), QStringLiteral("Dimensions"), QStringLiteral("Keywords"),
                 QStringLiteral("Camera Make"), QStringLiteral("Camera Model"),
                 QStringLiteral("Camera Date"), QStringLiteral("Insert media metadata tag(s)")},
                QStringLiteral("Insert media metadata tag(s)"));
}

ChoiceList dateShiftUnit()
{
    return make({QStringLiteral("Second"), QStringLiteral("Minute"), QStringLiteral("Hour")},
                QStringLiteral("Second"));
}

} // namespace tagmoor::choices
