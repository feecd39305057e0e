// The array text written object by object is the text of the whole array.
#include "cli/JsonText.h"
#include "platform/NativePath.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tagmoor;

TEST(JsonText, ArrayWrittenObjectByObjectIsTheWholeArraysText)
{
    // A path whose bytes are no UTF-8, shown with U+FFFD either way.
    const QString carried = decodePath(QByteArrayView("/music/caf\xe9.mp3"));
    ASSERT_TRUE(hasCarriedBytes(carried));
    const QJsonObject record{{"path", carried},
                             {"title", "Line\none \"quoted\""},
                             {"duration", 61.25},
                             {"artwork", QJsonObject{{"width", 500}, {"height", 400}}},
                             {"keywords", QJsonArray{"a", QJsonArray{}, QJsonObject{}}},
                             {"empty", QJsonObject{}}};
    for (const size_t count : {size_t(0), size_t(1), size_t(3), size_t(700)}) {
        SCOPED_TRACE(count);
        QJsonArray whole;
        auto objectAt = [&](size_t i) {
            QJsonObject object = i % 3 == 2 ? QJsonObject() : record;
            if (!object.isEmpty())
                object.insert("index", qint64(i));
            return object;
        };
        for (size_t i = 0; i < count; ++i)
            whole.append(objectAt(i));
        EXPECT_EQ(cli::jsonArrayText(count, objectAt), cli::jsonText(whole));
    }
}
