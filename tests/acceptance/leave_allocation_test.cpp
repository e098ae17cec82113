// "Leave Allocation" on a company made in the program: the annual leave
// bands it was created with show in the form, and the form closes however
// the user closes it, with the program still running, no other window
// opening behind it and the bands still there when it opens again.
#include "acceptance.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class LeaveAllocationTest : public AcceptanceTest {
protected:
    QString texts() { return prompt().texts().join(QLatin1String(" | ")); }

    // The band rows the form shows ("from | to | days") as it opens; then
    // `close` closes it. The windows that open over it meanwhile are put
    // away and named in `others`.
    QStringList openAndClose(shell::TFormMain& main, const std::function<void(QDialog&)>& close, QStringList& others)
    {
        QStringList rows;
        bool shown = false;
        test::Repeating otherWindows([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w);
                    d && d->isVisible() && d->isModal() && d->objectName() != QLatin1String("FormAllocate")) {
                    others << d->windowTitle();
                    d->hide();
                }
        });
        whenShown<QDialog>([&](QDialog& form) {
            shown = true;
            if (auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGridAllocate")))
                for (int r = 0; r < grid->rowCount(); ++r)
                    rows << grid->item(r, 0)->text() + QStringLiteral(" | ") + grid->item(r, 1)->text()
                                + QStringLiteral(" | ") + grid->item(r, 2)->text();
            close(form);
        }, QStringLiteral("FormAllocate"));
        click(main, QStringLiteral("LeaveAllocation1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        return rows;
    }
    // The user is in the code lookup, as after choosing the code shown, and
    // types `typed` after it.
    static QLineEdit* inLookup(QDialog& form, const QString& typed = QString())
    {
        auto* combo = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        combo->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), combo);
        if (!typed.isEmpty())
            QTest::keyClicks(combo->lineEdit(), typed);
        return combo->lineEdit();
    }
};

TEST_P(LeaveAllocationTest, TheFormClosesHoweverItIsClosedAndKeepsTheBands)
{
    createCompany(QStringLiteral("ALLOC"), QStringLiteral("ALLOCATION PTE LTD"));
    // Each band ends on a whole year of service: 7 days in the first year,
    // a day more each year, 14 from the eighth.
    const QStringList bands{QStringLiteral("0 | 1 | 7"),           QStringLiteral("1.0001 | 2 | 8"),
                            QStringLiteral("2.0001 | 3 | 9"),      QStringLiteral("3.0001 | 4 | 10"),
                            QStringLiteral("4.0001 | 5 | 11"),     QStringLiteral("5.0001 | 6 | 12"),
                            QStringLiteral("6.0001 | 7 | 13"),     QStringLiteral("7.0001 | 99 | 14")};
    const QString recalculate = QStringLiteral("Do you want to recalculate the leave entitlement ?");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ALLOC"), currentPeriod(), [&](shell::TFormMain& main) {
        const struct {
            const char* how;
            bool asksToRecalculate;   // a code of the list is in the lookup
            std::function<void(QDialog&)> close;
        } closings[] = {
            {"the Close button", true, [&](QDialog& form) { press(widget<QPushButton>(form, QStringLiteral("BitBtn1"))); }},
            {"a mouse click on Close from the lookup", true, [&](QDialog& form) {
                 inLookup(form);
                 auto* button = widget<QPushButton>(form, QStringLiteral("BitBtn1"));
                 QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
             }},
            {"the close box from the lookup", true, [&](QDialog& form) {
                 inLookup(form);
                 form.close();
             }},
            {"the close box with a code not in the list typed", false, [&](QDialog& form) {
                 inLookup(form, QStringLiteral("X"));
                 form.close();
             }},
            {"Escape with a code not in the list typed", false, [&](QDialog& form) {
                 QTest::keyClick(inLookup(form, QStringLiteral("X")), Qt::Key_Escape);
             }},
        };
        for (const auto& c : closings) {
            SCOPED_TRACE(c.how);
            prompt().clear();
            if (c.asksToRecalculate)
                prompt().answerNo(recalculate);
            QStringList others;
            EXPECT_EQ(openAndClose(main, c.close, others).join(QLatin1Char('\n')).toStdString(),
                      bands.join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(others.join(QLatin1String(" | ")).toStdString(), "");
            EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
            EXPECT_EQ(texts().toStdString(), c.asksToRecalculate ? recalculate.toStdString() : "");
        }
        // Opened again: closing lost nothing.
        QStringList others;
        EXPECT_EQ(openAndClose(main, [](QDialog& form) { form.reject(); }, others).join(QLatin1Char('\n')).toStdString(),
                  bands.join(QLatin1Char('\n')).toStdString());
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(LeaveAllocationTest);

} // namespace
} // namespace velto::acceptance
