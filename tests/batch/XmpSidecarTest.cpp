// XMP sidecars read as XML: every corpus sidecar gives the values exiftool
// reads from it (signed positions, real dates); markup and DOCTYPEs are refused.
#include "batch/XmpSidecar.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

using namespace tagmoor::batch;

namespace {

TEST(XmpSidecar, CorpusSidecarsAgreeWithExiftool)
{
    REQUIRE_CORPUS();
    const QDir dir(testsupport::corpusDir() + QStringLiteral("/xmp"));
    const QStringList names = dir.entryList({QStringLiteral("*.xmp")}, QDir::Files);
    // Without this check an empty folder would let the loop below pass with nothing compared.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        const SidecarRead read = readXmpSidecarFile(path);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        // With -n the coordinates and the altitude come as signed numbers and not as formatted
        // text, so they can be compared directly with the parsed values.
        const QJsonObject tool = testsupport::exiftool(path, {QStringLiteral("-n")});
        const QString title = tool.value(QStringLiteral("XMP-dc:Title")).toString();
        EXPECT_EQ(read.values.title, title.isEmpty() ? QString() : title);
        if (tool.contains(QStringLiteral("XMP-exif:GPSLatitude"))) {
            ASSERT_TRUE(read.values.hasPosition());
            EXPECT_NEAR(*read.values.latitude, tool.value(QStringLiteral("XMP-exif:GPSLatitude")).toDouble(), 1e-6);
            // A longitude with its own Ref W is west, which exiftool does not apply to XMP.
            const double longitude = tool.value(QStringLiteral("XMP-exif:GPSLongitude")).toDouble();
            const bool westByRef = name == QLatin1String("date.heic.xmp");
            EXPECT_NEAR(*read.values.longitude, westByRef ? -longitude : longitude, 1e-6);
        } else {
            // A sidecar without a latitude must not report a position at all, rather than one at
            // 0, 0.
            EXPECT_FALSE(read.values.hasPosition());
        }
        if (tool.contains(QStringLiteral("XMP-exif:GPSAltitude"))) {
            ASSERT_TRUE(read.values.altitude);
            EXPECT_NEAR(*read.values.altitude, tool.value(QStringLiteral("XMP-exif:GPSAltitude")).toDouble(), 1e-6);
        }
        // The date created, else the original date, else the creation date, as exiftool gives it.
        QString expectedDate;
        // The order of the tags is the order of preference: the first that is not empty wins, and
        // the later ones are not looked at even if they differ.
        for (const char *tag : {"XMP-photoshop:DateCreated", "XMP-exif:DateTimeOriginal", "XMP-xmp:CreateDate"}) {
            const QString text = tool.value(QLatin1String(tag)).toString();
            if (!text.isEmpty()) {
                expectedDate = text;
                break;
            }
        }
        // A full date such as "2019:05:04" has ten characters. A shorter text like "2019:05" names
        // no day, so the reader must give no date for it.
        if (expectedDate.isEmpty() || expectedDate.size() < 10) {
            EXPECT_FALSE(read.values.date);
            continue;
        }
        ASSERT_TRUE(read.values.date) << expectedDate.toStdString();
        const SidecarDate &date = *read.values.date;
        // The date is shown in its own time zone, not converted, and matched only as a prefix,
        // because exiftool's text may go on with a fraction or an offset: "2019:05:04
        // 12:30:45+08:00" starts with "2019:05:04 12:30:45". A date without a time is compared by
        // its day alone.
        const QString shown = date.dateOnly ? date.when.toString(QStringLiteral("yyyy:MM:dd"))
                                            : date.when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        EXPECT_TRUE(expectedDate.startsWith(shown)) << expectedDate.toStdString() << " vs " << shown.toStdString();
    }
}

TEST(XmpSidecar, ValueFormsBecomeSignedNumbersAndRealDates)
{
    struct Coordinate {
        const char *text, *ref;
        std::optional<double> value;
    };
    // The letter at the end, or the separate ref, gives the sign: 27,20.4263S is -(27 +
    // 20.4263/60) = -27.34043833. A third part is seconds: 47,12,30N is 47 + 12/60 + 30/3600 =
    // 47.20833333. A plain decimal keeps its own sign, or takes it from the ref as in 122.3173
    // with W. 75 minutes is over the limit of 60 and gives no value.
    for (const Coordinate &c : {Coordinate{"27,20.4263S", "", -27.34043833},
                                Coordinate{"031,53.5529E", "", 31.89254833},
                                Coordinate{"179,59.546814W", "", -179.99244690},
                                Coordinate{"47,12,30N", "", 47.20833333},
                                Coordinate{"122.3173", "W", -122.3173},
                                Coordinate{"-33.5", "", -33.5},
                                Coordinate{"12,75.0N", "", std::nullopt},
                                Coordinate{"north", "", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const auto value = parseXmpCoordinate(QString::fromLatin1(c.text), QString::fromLatin1(c.ref));
        // Whether there is a value is compared first and ends the test on a mismatch, so both
        // optionals hold one when they are dereferenced below.
        ASSERT_EQ(bool(value), bool(c.value));
        if (value) {
            EXPECT_NEAR(*value, *c.value, 1e-6);
        }
    }
    EXPECT_DOUBLE_EQ(*parseXmpRational(QStringLiteral("1330000/100")), 13300.0);
    // A zero denominator gives no value, not infinity.
    EXPECT_FALSE(parseXmpRational(QStringLiteral("1/0")));

    struct Date {
        const char *text;
        const char *utc;  // the instant in UTC, "" when no usable date
        bool dateOnly;
    };
    // Offsets are taken off to reach UTC: 12:30:45+08:00 is 04:30:45Z, and 12:30-0130, with no
    // seconds and no colon, is 14:00:00Z. A month without a day and the 30th of February give no
    // date.
    for (const Date &d : {Date{"2019-05-04T12:30:45+08:00", "2019-05-04T04:30:45Z", false},
                          Date{"2026-03-22T16:32:42.55Z", "2026-03-22T16:32:42Z", false},
                          Date{"2019-05-04T12:30-0130", "2019-05-04T14:00:00Z", false},
                          Date{"2019-05-04", "", true},
                          Date{"2019-05", "", false},
                          Date{"2019-02-30T10:00:00", "", false},
                          Date{"yesterday", "", false}}) {
        SCOPED_TRACE(d.text);
        const auto date = parseXmpDate(QString::fromLatin1(d.text));
        // A date-only row also has an empty utc, which for the other rows means that no date is
        // expected. It is therefore checked here and must leave the loop before that test.
        if (d.dateOnly) {
            ASSERT_TRUE(date);
            EXPECT_TRUE(date->dateOnly);
            EXPECT_EQ(date->when.date(), QDate(2019, 5, 4));
            continue;
        }
        ASSERT_EQ(bool(date), *d.utc != 0);
        if (date) {
            // Qt::ISODate writes whole seconds, so the .55 of the second row does not show up in
            // the comparison.
            EXPECT_EQ(date->when.toUTC().toString(Qt::ISODate), QString::fromLatin1(d.utc));
        }
    }
}

// A minimal sidecar around one rdf:Description's inside (and attributes).
QByteArray sidecar(const char *attributes, const char *body, const char *prolog = "")
{
    // The prolog stands between the XML declaration and the root element, the only place where a
    // DOCTYPE may be. Attributes and body go in as they are, so the caller has to escape them. The
    // first literal is made a QByteArray because two plain literals cannot be joined with +.
    return QByteArray("<?xml version=\"1.0\"?>") + prolog
           + "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
             "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\""
             " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" "
           + attributes + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

TEST(XmpSidecar, TextNotMarkupAndHostileInputRefused)
{
    // The title is text: the x-default item of the list, entities decoded.
    SidecarRead read = readXmpSidecar(sidecar("", "<dc:title><rdf:Alt><rdf:li xml:lang=\"de\">Strand</rdf:li>"
                                                  "<rdf:li xml:lang=\"x-default\">Beach &amp; &#x263A;</rdf:li>"
                                                  "</rdf:Alt></dc:title>"));
    ASSERT_TRUE(read.ok());
    // The German item comes first in the list, so this also shows that x-default is chosen by its
    // language and not by its place.
    EXPECT_EQ(read.values.title, QStringLiteral("Beach & \u263A"));
    // Attributes count as much as elements; a different prefix for the same namespace too.
    read = readXmpSidecar(sidecar("exif:GPSLatitude=\"34,3.6N\" exif:GPSLongitude=\"118,15W\" "
                                  "xmlns:ps=\"http://ns.adobe.com/photoshop/1.0/\" ps:DateCreated=\"2019-05-04T12:30:45\"",
                                  ""));
    ASSERT_TRUE(read.ok());
    // 34,3.6N is 34 + 3.6/60 = 34.06, and 118,15W is -(118 + 15/60) = -118.25.
    EXPECT_NEAR(*read.values.latitude, 34.06, 1e-9);
    EXPECT_NEAR(*read.values.longitude, -118.25, 1e-9);
    // The text has no offset, so the time is taken as local time, which is also what this
    // QDateTime constructor assumes.
    EXPECT_EQ(read.values.date->when, QDateTime(QDate(2019, 5, 4), QTime(12, 30, 45)));
    // Below sea level.
    read = readXmpSidecar(sidecar("", "<exif:GPSLatitude>1,0N</exif:GPSLatitude><exif:GPSLongitude>1,0E</exif:GPSLongitude>"
                                      "<exif:GPSAltitude>59/2</exif:GPSAltitude><exif:GPSAltitudeRef>1</exif:GPSAltitudeRef>"));
    // The rational 59/2 is 29.5, and a GPSAltitudeRef of 1 means below sea level, which turns it
    // negative.
    EXPECT_DOUBLE_EQ(*read.values.altitude, -29.5);
    // A date that is no full date is no date, and says why.
    read = readXmpSidecar(sidecar("", "<photoshop:DateCreated>2019</photoshop:DateCreated>"));
    EXPECT_FALSE(read.values.date);
    // An unusable date does not make the whole sidecar fail, but it does not count as a value
    // either: the values stay empty and only the note quotes the text.
    EXPECT_TRUE(read.values.isEmpty());
    EXPECT_TRUE(read.values.dateNote.contains(QStringLiteral("2019")));

    struct Refused {
        const char *name;
        QByteArray bytes;
    };
    // One bad part refuses the whole sidecar: with a latitude of 95 or an unreadable longitude,
    // the other coordinate is not kept. The nested entities would expand to only 4 times 10 = 40
    // characters, so they are refused for being declared and not for their size. &nbsp; is not
    // among the entities XML predefines, unlike the &amp; accepted above.
    const Refused refused[] = {
        {"external entity", sidecar("", "<dc:title>&e;</dc:title>",
                                    "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>")},
        {"internal entities", sidecar("", "<dc:title>&b;</dc:title>",
                                      "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>")},
        {"undeclared entity", sidecar("", "<dc:title>&nbsp;</dc:title>")},
        {"not well-formed", QByteArray("<x:xmpmeta><dc:title>t</x:xmpmeta>")},
        {"latitude out of range", sidecar("exif:GPSLatitude=\"95,0N\" exif:GPSLongitude=\"1,0E\"", "")},
        {"unreadable longitude", sidecar("exif:GPSLatitude=\"5,0N\" exif:GPSLongitude=\"east\"", "")},
        {"too large", QByteArray(int(kMaxSidecarBytes) + 1, ' ')},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.name);
        const SidecarRead result = readXmpSidecar(r.bytes);
        EXPECT_FALSE(result.ok());
        // isNull() is stricter than isEmpty(): a refused sidecar must leave the title unset, with
        // no part read before the error.
        EXPECT_TRUE(result.values.title.isNull());
    }
}

} // namespace
