/*
 * Runs the same checks on a store in memory and on one backed by a file, so that code using
 * DefaultsStore can take either. A StoreFactory pairs a label with a maker, and the parameterised
 * fixture passes that maker a fresh temporary folder, which the memory store ignores. Two plain
 * tests then cover what belongs to the file alone: values that outlive the object that wrote them,
 * and the default path built from XDG_CONFIG_HOME.
 */
#include "platform/MemoryDefaultsStore.h"
#include "platform/SettingsDefaultsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace tagmoor;

namespace {

struct StoreFactory {
    const char *name;
    std::function<std::unique_ptr<DefaultsStore>(const QString &dir)> make;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of StoreFactory;
// otherwise failures would print the parameter as raw bytes.
void PrintTo(const StoreFactory &factory, std::ostream *os)
{
    *os << factory.name;
}

class DefaultsStoreTest : public ::testing::TestWithParam<StoreFactory>
{
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_P(DefaultsStoreTest, StoresTextsAndNumbersAndRemovesKeys)
{
    auto store = GetParam().make(dir.path());
    // An absent key yields an empty optional, not an empty value.
    EXPECT_FALSE(store->value(QStringLiteral("fontName")));
    store->setValue(QStringLiteral("fontName"), QStringLiteral("DejaVu Sans"));
    store->setValue(QStringLiteral("fontsize"), 14);
    // Texts that an INI file must escape.
    const QString odd = QStringLiteral("/home/ü ser/a=b;c,d \"q\" %x #h");
    store->setValue(QStringLiteral("storagePath"), odd);
    EXPECT_TRUE(store->sync());

    EXPECT_EQ(store->value(QStringLiteral("fontName"))->toString(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(store->value(QStringLiteral("fontsize"))->toInt(), 14);
    EXPECT_EQ(store->value(QStringLiteral("storagePath"))->toString(), odd);
    EXPECT_TRUE(store->contains(QStringLiteral("fontsize")));

    store->remove(QStringLiteral("fontsize"));
    EXPECT_FALSE(store->contains(QStringLiteral("fontsize")));
    // Removing an unknown key has to be harmless; there is no result to check.
    store->remove(QStringLiteral("never-there"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DefaultsStoreTest,
    ::testing::Values(
        StoreFactory{"memory", [](const QString &) { return std::make_unique<MemoryDefaultsStore>(); }},
        StoreFactory{"settings",
                     [](const QString &dir) {
                         // The cfg folder does not exist yet, so the store has to cope with a
                         // missing parent.
                         return std::make_unique<SettingsDefaultsStore>(dir + QStringLiteral("/cfg/tagmoor.conf"));
                     }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsDefaultsStore, PersistsAcrossInstancesInItsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nested/tagmoor/tagmoor.conf"));
    {
        // The inner scope destroys the first store before the second opens the file, so the value
        // can only come from disk.
        SettingsDefaultsStore store(file);
        store.setValue(QStringLiteral("Postion"), QStringLiteral("lower left corner"));
        ASSERT_TRUE(store.sync());
    }
    ASSERT_TRUE(QFile::exists(file)) << "parent folders are made";
    SettingsDefaultsStore again(file);
    EXPECT_EQ(again.value(QStringLiteral("Postion"))->toString(), QStringLiteral("lower left corner"));
}

TEST(SettingsDefaultsStore, DefaultFileLiesInTheConfigFolder)
{
    QTemporaryDir dir;
    // The environment belongs to the whole process, so the value found here is written back at the
    // end.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(SettingsDefaultsStore::defaultFilePath(), dir.path() + QStringLiteral("/tagmoor/tagmoor.conf"));
    qputenv("XDG_CONFIG_HOME", old);
}
