// A popup menu opened under the control that was clicked.
#include "common/forms/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(PopupMenuUnderTest, OpensAtTheControlsBottomLeftCornerOnScreen)
{
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    auto* button = new QPushButton(QStringLiteral("Period"), &window);
    button->setGeometry(20, 30, 90, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu menu;
    menu.addAction(QStringLiteral("01"));
    menu.addAction(QStringLiteral("02"));

    common::PopupMenuUnder(button, &menu);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 24)));
    EXPECT_NE(menu.pos(), button->mapToGlobal(QPoint(0, 0)));
    menu.close();
}

TEST(PopupMenuUnderTest, SomethingThatIsNotAControlOpensNothing)
{
    QMenu menu;
    menu.addAction(QStringLiteral("01"));
    QAction action(QStringLiteral("item"));
    common::PopupMenuUnder(&action, &menu);
    EXPECT_FALSE(menu.isVisible());
    common::PopupMenuUnder(nullptr, &menu);
    EXPECT_FALSE(menu.isVisible());
    QPushButton button;
    common::PopupMenuUnder(&button, nullptr);   // no menu: nothing to open
}

} // namespace
} // namespace velto::test
