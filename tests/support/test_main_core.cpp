// Test entry of tests that use no widgets: a QCoreApplication, then
// GoogleTest. A test of logic that would need a QApplication fails here.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
