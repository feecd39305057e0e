#pragma once
// The main() body of test programs that also test the window's widgets: a
// QApplication when the widgets are built (TAGMOOR_TEST_GUI), else a QGuiApplication.
#ifdef TAGMOOR_TEST_GUI
#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <gtest/gtest.h>

namespace testsupport {

inline int runWidgetTests(int argc, char **argv)
{
#ifdef TAGMOOR_TEST_GUI
    using TestApplication = QApplication;
#else
    using TestApplication = QGuiApplication;
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
