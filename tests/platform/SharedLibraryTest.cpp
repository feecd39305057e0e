// Libraries opened on first use: a missing library or function is a reason, not a crash.

#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace tagmoor;

TEST(SharedLibrary, LoadsFunctionsOrSaysWhatIsMissing)
{
    struct Zlib {
        decltype(&::zlibVersion) version = nullptr;
    };
    QString error;
    const Zlib *zlib = sharedFunctions<Zlib>(
        "libz.so.1", [](Zlib &f) { return std::vector<SharedSymbol>{{"zlibVersion", reinterpret_cast<void **>(&f.version)}}; },
        &error);
    ASSERT_NE(zlib, nullptr) << error.toStdString();
    EXPECT_STREQ(zlib->version(), ZLIB_VERSION); // the header this was built with

    void *slot = nullptr;
    EXPECT_FALSE(loadSharedLibrary("libtagmoor-none.so.7", {{"f", &slot}}, &error));
    EXPECT_TRUE(error.startsWith("libtagmoor-none.so.7 cannot be loaded")) << error.toStdString();
    EXPECT_FALSE(loadSharedLibrary("libz.so.1", {{"zlibVersion", &slot}, {"no_such_function", &slot}}, &error));
    EXPECT_EQ(error, QStringLiteral("libz.so.1 has no no_such_function"));
}
