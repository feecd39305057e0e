/*
 * Drives the preferences of the controller over a recording defaults store and a temporary home
 * folder, then compares the stored keys, the values in memory and the window state. A controller
 * is constructed, awakened and told that launching finished, in that order, before its values are
 * checked. After that, values change either through the window, where one apply takes all fields
 * together, or through setPreferenceValue, which takes one key. The defaults belong to the
 * services and outlive a controller, so a second start over the same services acts as the next run
 * of the application.
 */
#include "app/AppDelegate.h"
#include "app/OnlineSettings.h"
#include "app/RecordingServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tagmoor;

namespace {

// A controller started like the application, over a temporary home folder.
class PreferencesTest : public ::testing::Test
{
protected:
    // The order of these members matters: services is built from home.path(), so home has to come
    // first. Destruction runs the other way, so the controller goes before the services it was
    // given, and the folder is deleted last.
    QTemporaryDir home;
    RecordingServices services{home.path()};
    std::unique_ptr<AppDelegate> app;

    // Calling this twice in one test imitates a restart: the defaults keep their contents while
    // the controller is replaced. The new controller is built before the old one is destroyed, and
    // references returned by an earlier call are dead afterwards.
    AppDelegate &start()
    {
        app = std::make_unique<AppDelegate>(services.services());
        app->awakeFromNib();
        app->applicationDidFinishLaunching();
        return *app;
    }
    // A missing key comes back as an invalid QVariant, which reads as an empty string or 0. Where
    // absence itself matters, the tests ask contains() or keys() instead.
    QVariant stored(const QString &key) const { return services.defaults.value(key).value_or(QVariant()); }
    QString defaultFolder() const { return home.path() + QStringLiteral("/Movies/com.Brisvane.tagmoor"); }
};

} // namespace

TEST_F(PreferencesTest, FirstStartWritesDefaultsButNoFontSize)
{
    AppDelegate &a = start();
    // Comparing the whole list catches extra keys as well as missing ones. The order counts too:
    // names with a capital come before those in lower case.
    EXPECT_EQ(services.defaults.keys(),
              (QStringList{"Dateformat", "Postion", "fontName", "storagePath"}));
    EXPECT_EQ(stored(prefkey::storagePath).toString(), defaultFolder());
    EXPECT_EQ(stored(prefkey::fontName).toString(), QStringLiteral("Lucida Grande"));
    // The stored default starts with a small letter while the menu item below starts with a
    // capital. They do not match as titles, so the menu shows its set-up selection and the store
    // keeps its own spelling.
    EXPECT_EQ(stored(prefkey::position).toString(), QStringLiteral("lower left corner"));
    EXPECT_EQ(stored(prefkey::dateFormat).toString(), QStringLiteral("MM/DD/YYYY HH:MM"));
    EXPECT_TRUE(QFileInfo(defaultFolder()).isDir());

    EXPECT_EQ(a.storagelocation(), defaultFolder());
    EXPECT_EQ(a.preferences().currentFontname(), QStringLiteral("Lucida Grande"));
    // Size and colour have no stored key at this point, so 14 and white are the values the
    // controller starts with in memory.
    EXPECT_EQ(a.preferences().currentFontSize(), 14);
    EXPECT_EQ(a.preferences().currentFontColor(), QColor(Qt::white));
    const PreferenceWindowState &w = a.preferenceWindow();
    EXPECT_EQ(w.pathLabel, defaultFolder());
    EXPECT_EQ(w.fontLabel, QStringLiteral("Lucida Grande 14"));
    EXPECT_EQ(w.position.selectedTitle(), QStringLiteral("Lower left corner"));
    EXPECT_EQ(w.dateFormat.selectedTitle(), QStringLiteral("MM/DD/YYYY HH:MM"));
    EXPECT_FALSE(w.visible);
}

TEST_F(PreferencesTest, StoredValuesReloadByTheirRules)
{
    // One start of the application: what the defaults hold beforehand, and what window and memory
    // must show afterwards. Keys left out of stored take their first-start values, which is why
    // most rows repeat the same position and date format.
    struct Case {
        const char *what;
        QList<QPair<QString, QVariant>> stored;
        QString fontLabel;
        qint32 fontSize;
        QString position;
        QString dateFormat;
    };
    // Reading a size at start is lenient: " 12pt" skips the blank, takes the digits and stops at
    // the p, giving 12. "big" yields no number and -3 is not positive, so both fall back to 14. A
    // size counts only beside a stored name, so a lone 30 also ends as 14.
    const Case cases[] = {
        // The first start stores the name but no size: the next start uses 14, not 0.
        {"font name without size gives size 14", {{"fontName", "DejaVu Serif"}}, "DejaVu Serif 14", 14,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
        {"size as number", {{"fontName", "DejaVu Sans"}, {"fontsize", 22}}, "DejaVu Sans 22", 22,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
        {"size as text with a tail", {{"fontName", "A"}, {"fontsize", " 12pt"}}, "A 12", 12,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
        {"size that is not a number", {{"fontName", "A"}, {"fontsize", "big"}}, "A 14", 14,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
        {"size zero or below", {{"fontName", "A"}, {"fontsize", -3}}, "A 14", 14,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
        {"size without name is ignored", {{"fontsize", 30}}, "Lucida Grande 14", 14,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
        {"titles that match items", {{"Postion", "Upper right corner"}, {"Dateformat", "YYYY/MM/DD HH:MM"}},
         "Lucida Grande 14", 14, "Upper right corner", "YYYY/MM/DD HH:MM"},
        {"titles that match no item keep the set-up selection",
         {{"Postion", "lower left corner"}, {"Dateformat", "DD.MM.YYYY"}}, "Lucida Grande 14", 14,
         "Lower left corner", "MM/DD/YYYY HH:MM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own defaults. With shared ones, a fontsize left by an earlier case
        // would change the label of a later one and break the check that the key is absent.
        RecordingServices fresh(home.path());
        // The values must be in place before the controller launches, because they are read during
        // the start.
        for (const auto &[key, value] : c.stored)
            fresh.defaults.setValue(key, value);
        AppDelegate a(fresh.services());
        a.awakeFromNib();
        a.applicationDidFinishLaunching();
        EXPECT_EQ(a.preferenceWindow().fontLabel, c.fontLabel);
        EXPECT_EQ(a.preferences().currentFontSize(), c.fontSize);
        EXPECT_EQ(a.preferenceWindow().position.selectedTitle(), c.position);
        EXPECT_EQ(a.preferenceWindow().dateFormat.selectedTitle(), c.dateFormat);
        // Present values are stored back unchanged; fontsize is never added.
        for (const auto &[key, value] : c.stored)
            EXPECT_EQ(fresh.defaults.value(key), value) << key.toStdString();
        // The key must be present exactly when the case put it there. The ignored 30 therefore
        // stays in the store, and a fallback to 14 is not written for a case that had no size.
        EXPECT_EQ(fresh.defaults.contains(prefkey::fontSize),
                  std::any_of(c.stored.begin(), c.stored.end(), [](const auto &p) { return p.first == prefkey::fontSize; }));
    }
}

TEST_F(PreferencesTest, StoredStorageFolderIsUsedAndCreatedWithParents)
{
    // None of the four levels exists yet, so making only the last one would fail; the parents a, b
    // and c have to be made as well.
    const QString folder = home.path() + QStringLiteral("/a/b/c/out");
    services.defaults.setValue(prefkey::storagePath, folder);
    AppDelegate &a = start();
    EXPECT_EQ(a.storagelocation(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The default folder is made only when it is the one in use, so a stored path leaves no empty
    // folder beside it.
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
}

TEST_F(PreferencesTest, UncreatableFolderIsIgnored)
{
    // An ordinary file sits where the path needs a folder. Creating anything below it fails
    // whatever rights the user has, which makes the failure dependable.
    QFile blocker(home.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/sub");
    services.defaults.setValue(prefkey::storagePath, folder);
    AppDelegate &a = start();
    // The start is lenient here and keeps the stored path. Applying the window with the same kind
    // of path is refused, as a later test checks.
    EXPECT_EQ(a.storagelocation(), folder) << "used although it could not be made";
}

TEST_F(PreferencesTest, StorageOverrideIsNeitherReadNorStored)
{
    const QString folder = home.path() + QStringLiteral("/run-only");
    // start() cannot be used here, because the override has to be set between construction and
    // launch, before the storage folder is chosen.
    app = std::make_unique<AppDelegate>(services.services());
    app->setStorageOverride(folder);
    app->awakeFromNib();
    app->applicationDidFinishLaunching();
    EXPECT_EQ(app->storagelocation(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A plain first start would write this key. Leaving it absent keeps the override to this one
    // run, so a later start without it finds no trace of the folder.
    EXPECT_FALSE(services.defaults.contains(prefkey::storagePath));
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
    EXPECT_TRUE(services.defaults.contains(prefkey::fontName)) << "the other keys load as usual";
}

TEST_F(PreferencesTest, ApplyStoresTheWindowAndCancelStoresNothing)
{
    AppDelegate &a = start();
    const QString chosen = home.path() + QStringLiteral("/picked/folder");

    // Font change and new folder, then cancel: the font stays in memory, nothing is stored.
    a.ShowPreferenceSetting();
    // The panel has to open with the font in use, here the first-start values, so that the user
    // changes the current font and not some other one.
    a.ShowFontPanelAction();
    EXPECT_EQ(a.preferenceWindow().fontPanelSelection.name, QStringLiteral("Lucida Grande"));
    EXPECT_EQ(a.preferenceWindow().fontPanelSelection.size, 14);
    // The fraction is cut off, not rounded: 17.8 becomes 17 in memory, in the label and later in
    // the store.
    a.changeFont(QStringLiteral("DejaVu Sans Mono"), 17.8);
    // The answer must be queued before the call, since the recording panel replies at once and the
    // label is checked right after.
    services.alerts.queueChoice({chosen});
    a.ChangeStoreLocation();
    ASSERT_EQ(services.alerts.panels().size(), 1);
    EXPECT_TRUE(services.alerts.panels().first().chooseFolders);
    EXPECT_FALSE(services.alerts.panels().first().chooseFiles);
    EXPECT_FALSE(services.alerts.panels().first().multipleSelection);
    EXPECT_EQ(a.preferenceWindow().pathLabel, chosen);
    // The two edits live in different places. changeFont has already put the font in memory, where
    // cancel leaves it, while the new folder is only text in the window until an apply takes it
    // over.
    a.CancelPreferenceSetting();
    EXPECT_FALSE(a.preferenceWindow().visible);
    EXPECT_EQ(a.preferences().currentFontname(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(a.preferences().currentFontSize(), 17);
    EXPECT_EQ(a.preferenceWindow().fontLabel, QStringLiteral("DejaVu Sans Mono 17"));
    EXPECT_EQ(a.storagelocation(), defaultFolder());
    EXPECT_EQ(stored(prefkey::fontName).toString(), QStringLiteral("Lucida Grande"));
    EXPECT_FALSE(services.defaults.contains(prefkey::fontSize));
    EXPECT_FALSE(QFileInfo::exists(chosen));

    // A cancelled panel changes nothing.
    a.ChangeStoreLocation();
    EXPECT_EQ(a.preferenceWindow().pathLabel, chosen);

    // Apply stores all five and makes the folder.
    a.ShowPreferenceSetting();
    a.preferenceWindow().position.selectTitle(QStringLiteral("Upper left corner"));
    a.preferenceWindow().colorWell = QColor(Qt::red);
    a.ResetPreferenceSetting();
    EXPECT_FALSE(a.preferenceWindow().visible);
    EXPECT_EQ(a.storagelocation(), chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(a.preferences().currentFontColor(), QColor(Qt::red));
    EXPECT_EQ(stored(prefkey::storagePath).toString(), chosen);
    EXPECT_EQ(stored(prefkey::fontName).toString(), QStringLiteral("DejaVu Sans Mono"));
    // This is the first time fontsize is written; until an apply or a single set stores it, the
    // size lives in memory only.
    EXPECT_EQ(stored(prefkey::fontSize).toInt(), 17);
    EXPECT_EQ(stored(prefkey::position).toString(), QStringLiteral("Upper left corner"));
    EXPECT_EQ(stored(prefkey::dateFormat).toString(), QStringLiteral("MM/DD/YYYY HH:MM"));

    // The next start reads them back; the colour is white again.
    AppDelegate &b = start();
    EXPECT_EQ(b.preferenceWindow().fontLabel, QStringLiteral("DejaVu Sans Mono 17"));
    EXPECT_EQ(b.preferenceWindow().position.selectedTitle(), QStringLiteral("Upper left corner"));
    EXPECT_EQ(b.preferences().currentFontColor(), QColor(Qt::white));
}

TEST_F(PreferencesTest, SingleValuesAreCheckedBeforeStoring)
{
    AppDelegate &a = start();
    struct Case {
        const char *key;
        const char *value;
        bool ok;
        QVariant stored; // when ok
    };
    // Setting one value is stricter than reading it at start: "12.5" is refused outright, and a
    // title must match its item letter for letter, so "lower right corner" fails. Keys must be
    // spelled as they are stored, so "Postion" works and "Position" is unknown.
    const Case cases[] = {
        {"fontsize", "18", true, 18},
        {"fontsize", "0", false, {}},
        {"fontsize", "12.5", false, {}},
        {"fontsize", "ten", false, {}},
        {"fontName", "DejaVu Sans", true, QStringLiteral("DejaVu Sans")},
        {"fontName", "  ", false, {}},
        {"Postion", "Lower right corner", true, QStringLiteral("Lower right corner")},
        {"Postion", "lower right corner", false, {}},
        {"Dateformat", "DD/MM/YYYY HH:MM", true, QStringLiteral("DD/MM/YYYY HH:MM")},
        {"Dateformat", "YYYY", false, {}},
        {"storagePath", "", false, {}},
        {"Position", "Lower right corner", false, {}},
        {"color", "white", false, {}},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // The cases share one controller, so an accepted value is the starting point for the next
        // refusal. After "18" is taken, "0" must leave 18 in place and not bring back an absent
        // key.
        const QVariant before = stored(key);
        QString error;
        EXPECT_EQ(a.setPreferenceValue(key, QString::fromUtf8(c.value), &error), c.ok) << c.key << "=" << c.value;
        if (c.ok)
            EXPECT_EQ(stored(key), c.stored) << c.key;
        else {
            EXPECT_EQ(stored(key), before) << c.key;
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // The stored values are taken into memory.
    EXPECT_EQ(a.preferenceWindow().fontLabel, QStringLiteral("DejaVu Sans 18"));

    // A relative folder is stored absolute (against the working folder).
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process. It is put back before the result is
    // asserted, so a failure here cannot leave later tests inside a folder that is about to be
    // deleted.
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    const bool stored_ = a.setPreferenceValue(prefkey::storagePath, QStringLiteral("rel/../out"), nullptr);
    QDir::setCurrent(previous);
    ASSERT_TRUE(stored_);
    // With home as the working folder, "rel/../out" becomes home/out: the path is made absolute
    // and the dots are resolved before it is stored.
    EXPECT_EQ(stored(prefkey::storagePath).toString(), QDir(home.path()).filePath(QStringLiteral("out")));
    EXPECT_EQ(a.storagelocation(), stored(prefkey::storagePath).toString());
}

TEST_F(PreferencesTest, ApplyRefusesAFolderThatCannotBeMadeAndUnusableAddresses)
{
    AppDelegate &a = start();
    QFile blocker(home.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Four ways to be unusable: below a file, a file itself, a relative path and an empty one. A
    // relative path is refused here, although setPreferenceValue makes it absolute.
    const QStringList refusedFolders{blocker.fileName() + QStringLiteral("/sub"), blocker.fileName(),
                                     QStringLiteral("relative/folder"), QString()};
    for (const QString &folder : refusedFolders) {
        SCOPED_TRACE(folder.toStdString());
        a.ShowPreferenceSetting();
        a.preferenceWindow().pathLabel = folder;
        // Counting from the size before the apply ties exactly one new alert to each refused
        // folder, since alerts from earlier rounds stay in the list.
        const qsizetype alerts = services.alerts.alerts().size();
        EXPECT_FALSE(a.ResetPreferenceSetting());
        ASSERT_EQ(services.alerts.alerts().size(), alerts + 1);
        EXPECT_EQ(services.alerts.alerts().last().title, QStringLiteral("The storage folder cannot be created"));
        EXPECT_FALSE(services.alerts.alerts().last().informativeText.isEmpty());
        EXPECT_TRUE(a.preferenceWindow().visible) << "the window stays open";
        EXPECT_EQ(a.storagelocation(), defaultFolder());
        EXPECT_EQ(stored(prefkey::storagePath).toString(), defaultFolder());
    }

    // Unusable addresses are refused too; a tile address counts only while tiles are on.
    a.preferenceWindow().pathLabel = defaultFolder();
    a.preferenceWindow().online.mapTileUrl = QStringLiteral("https://tiles.example/{z}/{x}.png");
    EXPECT_FALSE(a.ResetPreferenceSetting());
    // With tiles off, that same tile address no longer blocks an apply. The next refusal comes
    // from the update address, which uses http; the accepted one further down differs only in
    // using https.
    a.preferenceWindow().online.mapTilesEnabled = false;
    a.preferenceWindow().online.updateUrl = QStringLiteral("http://updates.example/v.plist");
    EXPECT_FALSE(a.ResetPreferenceSetting());
    EXPECT_FALSE(services.defaults.contains(onlinekey::updateUrl));

    // A good window stores the online settings beside the five, and takes effect at once.
    const QString folder = home.path() + QStringLiteral("/new/out");
    a.preferenceWindow().pathLabel = folder;
    a.preferenceWindow().online.updateUrl = QStringLiteral("https://updates.example/v.plist");
    a.preferenceWindow().online.checkUpdatesAtStart = true;
    ASSERT_TRUE(a.ResetPreferenceSetting());
    EXPECT_EQ(a.storagelocation(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Loading straight from the defaults shows that the values were stored and not just kept by
    // the controller.
    const OnlineSettings online = OnlineSettings::load(services.defaults);
    EXPECT_EQ(online.updateUrl, QStringLiteral("https://updates.example/v.plist"));
    EXPECT_TRUE(online.checkUpdatesAtStart);
    EXPECT_FALSE(online.mapTilesEnabled);
    a.ShowPreferenceSetting();
    // Opening the window again must show the same settings that a fresh load gives, compared as a
    // whole.
    EXPECT_EQ(a.preferenceWindow().online, online);
}
