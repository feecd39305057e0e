/*
 * Builds the new name of an item from constant tables of tag names and date formats. newNameStem
 * takes the custom text, or sends the template through substituteTags, which asks tagValue for
 * each value; for the camera date tagValue calls renderCameraDate. The raw camera date text comes
 * in as an argument and has to be prepared first, with cameraDateText. insertTag edits a template
 * with names from the same tag table, so substituteTags recognises the tokens it adds. No state is
 * kept between calls.
 */
#include "batch/RenameTemplate.h"

#include "model/DateText.h"

#include <QFileInfo>

namespace tagmoor::batch {

namespace {

enum class Tag { Title, Artist, Description, Copyright, Dimensions, Keywords, Make, Model, CameraDate, FileName };

struct TagRow {
    Tag tag;
    const char *name;
};

// Replacement order of the template's names.
const TagRow kTags[] = {
    {Tag::Title, "Title"},           {Tag::Artist, "Artist"},        {Tag::Description, "Description"},
    {Tag::Copyright, "Copyright"},   {Tag::Dimensions, "Dimensions"}, {Tag::Keywords, "Keywords"},
    {Tag::Make, "Camera Make"},      {Tag::Model, "Camera Model"},   {Tag::CameraDate, "Camera Date"},
    {Tag::FileName, "Existing File Name"},
};

// An item without a value gives an empty text, so its tag vanishes from the name. A width of 1920
// and a height of 1080 give "1920 x 1080", while a width of 0 gives nothing. For the existing name
// just the last suffix is dropped: "a.b.mov" gives "a.b".
QString tagValue(Tag tag, const IKImageItem &item, const QString &cameraDate, const QString &dateFormat)
{
    switch (tag) {
    case Tag::Title: return item.fileTitle();
    case Tag::Artist: return item.fileArist();
    case Tag::Description: return item.fileDescription();
    case Tag::Copyright: return item.fileCopyright();
    case Tag::Dimensions:
        return item.filePixWidth() > 0 ? QStringLiteral("%1 x %2").arg(item.filePixWidth()).arg(item.filepixHeigh())
                                       : QString();
    case Tag::Keywords: return item.fileKeyWords();
    case Tag::Make: return item.fileMake();
    case Tag::Model: return item.fileModel();
    case Tag::CameraDate: return renderCameraDate(cameraDate, dateFormat);
    case Tag::FileName: return QFileInfo(item.fileName()).completeBaseName();
    }
    return {};
}

enum class DateLayout {
    DateThenTime, // the date, a space, the time piece as it stands; else the whole text
    DateOnly,     // the date alone; else the whole text
    Pieces,       // date piece, a space, time piece, each formatted when it has three fields
};

enum class Order { YMD, MDY, DMY };

// One selectable date format; the title is the key by which renderCameraDate finds the row.
struct DateFormatRow {
    const char *title;
    DateLayout layout;
    Order order;
    const char *dateSeparator;
    // Read for the Pieces layout alone; the other layouts leave it empty.
    const char *timeSeparator;
};

const DateFormatRow kDateFormats[] = {
    {"MM:DD:YYYY HH:MM:ss", DateLayout::DateThenTime, Order::MDY, ":", ""},
    {"DD:MM:YYYY HH:MM:ss", DateLayout::DateThenTime, Order::DMY, ":", ""},
    {"YYYY:MM:DD HH:MM:ss", DateLayout::DateThenTime, Order::YMD, ":", ""},
    {"YYYY_MM_DD", DateLayout::DateOnly, Order::YMD, "_", ""},
    {"YYYYMMDD HHMMss", DateLayout::Pieces, Order::YMD, "", ""},
    {"YYYY_MM_DD HH.MM.ss", DateLayout::Pieces, Order::YMD, "_", "."},
    {"MMDDYYYY HHMMss", DateLayout::Pieces, Order::MDY, "", ""},
    {"MM_DD_YYYY HH.MM.ss", DateLayout::Pieces, Order::MDY, "_", "."},
    {"DDMMYYYY HHMMss", DateLayout::Pieces, Order::DMY, "", ""},
    {"DD_MM_YYYY HH.MM.ss", DateLayout::Pieces, Order::DMY, "_", "."},
};


// Needs three fields in the order year, month, day, which callers check first. The fields are text
// and are not padded or tested: 2024, 05, 01 with MDY and "_" give "05_01_2024".
QString joinDate(const QStringList &ymd, Order order, const QString &separator)
{
    switch (order) {
    case Order::YMD: return ymd[0] + separator + ymd[1] + separator + ymd[2];
    case Order::MDY: return ymd[1] + separator + ymd[2] + separator + ymd[0];
    case Order::DMY: return ymd[2] + separator + ymd[1] + separator + ymd[0];
    }
    return {};
}

} // namespace

// For "2024:05:01 10:20:30 +0200", "MM:DD:YYYY HH:MM:ss" gives "05:01:2024 10:20:30", "YYYY_MM_DD"
// gives "2024_05_01" and "YYYYMMDD HHMMss" gives "20240501 102030". The third piece, the zone, is
// dropped in each of them.
QString renderCameraDate(const QString &dateText, const QString &formatTitle)
{
    const DateFormatRow *format = nullptr;
    for (const DateFormatRow &row : kDateFormats)
        if (formatTitle == QLatin1String(row.title))
            format = &row;
    const QStringList pieces = dateText.split(u' ');
    // A title that is in no row, such as the default of the settings, leaves the text as it is,
    // zone included. So does a text without a space, which has no time piece to format.
    if (!format || pieces.size() < 2)
        return dateText;
    const QString &p0 = pieces[0];
    const QString &p1 = pieces[1];
    QStringList dateFields = p0.split(u':');
    // Dates come with colons or with dashes, the latter from cameraDateText itself. "2024-05-01"
    // split at colons is a single field, so it is split again at dashes.
    if (dateFields.size() < 2)
        dateFields = p0.split(u'-');
    const QStringList timeFields = p1.split(u':');
    const bool hasDate = dateFields.size() == 3;
    const QString whole = p0 + u' ' + p1;
    const QString dateSeparator = QString::fromLatin1(format->dateSeparator);
    switch (format->layout) {
    case DateLayout::DateThenTime:
        return hasDate ? joinDate(dateFields, format->order, dateSeparator) + u' ' + p1 : whole;
    case DateLayout::DateOnly: return hasDate ? joinDate(dateFields, format->order, dateSeparator) : whole;
    case DateLayout::Pieces: {
        const QString datePiece = hasDate ? joinDate(dateFields, format->order, dateSeparator) : whole;
        const QString timePiece = timeFields.size() == 3
                                      ? timeFields.join(QString::fromLatin1(format->timeSeparator))
                                      : p1;
        return datePiece + u' ' + timePiece;
    }
    }
    return dateText;
}

QString cameraDateText(const IKImageItem &item, const QDateTime &creationDate)
{
    QString text = item.shootDateStr().isEmpty() ? item.fileCreateDateStr() : item.shootDateStr();
    // A text of four or more characters wins over creationDate, whatever it says. A shorter one is
    // still returned when creationDate is not valid.
    if (text.size() >= 4 || !creationDate.isValid())
        return text;
    const QDateTime local = creationDate.toLocalTime();
    // The sign is printed on its own, so the offset is made positive before it is divided. An
    // offset of -12600 seconds is 210 minutes and prints as "-0330".
    const int minutes = qAbs(local.offsetFromUtc()) / 60;
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
         + QString::asprintf(" %c%02d%02d", local.offsetFromUtc() < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

QString substituteTags(const QString &nameTemplate, const IKImageItem &item, const QString &cameraDate,
                       const QString &dateFormat)
{
    // The tags the template names (ignoring case), each replaced only where
    // spelled exactly; one scan, so an inserted value is never searched again.
    QList<const TagRow *> present;
    for (const TagRow &row : kTags)
        if (nameTemplate.contains(QLatin1String(row.name), Qt::CaseInsensitive))
            present << &row;
    QString out;
    qsizetype i = 0;
    while (i < nameTemplate.size()) {
        // Names are matched without their braces, so the braces of "{Title}" are copied to the
        // output and newNameStem removes them later. No name in kTags begins with another one, so
        // at most one row can match at a position.
        const TagRow *match = nullptr;
        for (const TagRow *row : present)
            if (QStringView(nameTemplate).mid(i).startsWith(QLatin1String(row->name))) {
                match = row;
                break;
            }
        if (!match) {
            out += nameTemplate[i++];
            continue;
        }
        out += tagValue(match->tag, item, cameraDate, dateFormat);
        // Skips the name in the template, not the length of the value, which may be empty or
        // longer.
        i += qsizetype(qstrlen(match->name));
    }
    return out;
}

// Six is the least width, not a limit: 7 gives "000007" and 1234567 keeps its seven digits.
QString sequenceSuffix(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// Custom text is returned with its characters untouched, so a "/" in it is left for safeFileName
// to replace. In tag mode the removal runs after the substitution and therefore also strips these
// characters from the inserted values: a title "Rome (day 1)" becomes "Rome day 1". The number is
// added last in both modes.
QString newNameStem(const RenameSettings &settings, const IKImageItem &item, const QString &cameraDate, int n)
{
    if (settings.useCustomName)
        return settings.customText + (settings.numberCustomText ? sequenceSuffix(n) : QString());
    QString name = substituteTags(settings.nameTemplate, item, cameraDate, settings.dateFormat);
    for (const QChar c : {u'{', u'}', u',', u'(', u')', u'/'})
        name.remove(c);
    return name + (settings.numberTemplate ? sequenceSuffix(n) : QString());
}

// A title that is not in kTags, and also "Existing File Name", returns the template unchanged.
// Inserting "Title" at the beginning of "{Existing File Name}" gives "{Title} {Existing File
// Name}".
QString insertTag(const QString &nameTemplate, const QString &tagTitle, bool atBeginning)
{
    bool known = false;
    for (const TagRow &row : kTags)
        known = known || (row.tag != Tag::FileName && tagTitle == QLatin1String(row.name));
    if (!known)
        return nameTemplate;
    const QString token = u'{' + tagTitle + u'}';
    return atBeginning ? token + u' ' + nameTemplate : nameTemplate + u' ' + token;
}

} // namespace tagmoor::batch
