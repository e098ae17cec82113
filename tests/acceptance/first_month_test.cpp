// A company made in the program goes into its first month: its
// administrator sets up the first leave year in "Leave Administration"
// (the start date is his to type while the year holds no leave), and the
// window shows the year when it opens again; the report writer's "Report
// Generator" and "Custom Report" are open to him.
#include "acceptance.h"

#include "leave/forms/leave_year_setup_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace velto::acceptance {
namespace {

class FirstMonthAcceptanceTest : public AcceptanceTest {};

TEST_P(FirstMonthAcceptanceTest, MasterSetsUpTheFirstLeaveYear)
{
    createCompany(QStringLiteral("FIRST"), QStringLiteral("FIRST MONTH PTE LTD"));
    const QString period = currentPeriod();
    const QString year = period.left(4);
    bool saved = false, shownAgain = false;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("FIRST"), period, [&](shell::TFormMain& main) {
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            auto* start = widget<QDateEdit>(form, QStringLiteral("dtpStart"));
            ASSERT_NE(start, nullptr);
            EXPECT_TRUE(start->isEnabled());
            auto* periodBox = widget<QComboBox>(form, QStringLiteral("cboPeriod"));
            ASSERT_NE(periodBox, nullptr);
            periodBox->setEditText(year);
            start->setDate(QDate(year.toInt(), 1, 1));
            emit start->editingFinished();
            auto* prorate = widget<QComboBox>(form, QStringLiteral("cboProrate"));
            prorate->setCurrentIndex(prorate->findData(QStringLiteral("F")));
            prompt().answerNo(QStringLiteral("recalculate"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnSave")));
            saved = true;
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            shownAgain = true;
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("cboPeriod"))->currentText(), year);
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtEnd"))->text(), QStringLiteral("31/12/") + year);
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        for (const char* item : {"ReportGenerator1", "CustomReport1"}) {
            QString why;
            EXPECT_TRUE(reachable(main, QLatin1String(item), &why)) << item << ": " << why.toStdString();
        }
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(shownAgain);
    EXPECT_FALSE(prompt().anyContains(QStringLiteral("Access Denied")) || prompt().anyContains(QStringLiteral("Error")))
        << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

VELTO_ACCEPTANCE_SUITE(FirstMonthAcceptanceTest);

} // namespace
} // namespace velto::acceptance
