// Test entry point: one application object for every test binary, headless by default, so Qt
// services (fonts, palettes, images) work the same everywhere. Widget tests get a
// QApplication; model tests a QGuiApplication, so they cannot reach widgets by accident.
#include <gtest/gtest.h>
#ifdef QL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
