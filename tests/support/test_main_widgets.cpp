// Test entry of tests that use widgets: a QApplication on the offscreen
// platform, then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VELTO Payroll"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
