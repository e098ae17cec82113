// The roll-over of a created company into the next year, from "Initialize
// New Year" of the utility menu: the leave year of the session made in
// "Leave Administration" first; leaving "Leave Setup" of the roll-over
// without proceeding keeps nothing of the next year, and proceeding rolls
// the leave year and the pay group into it; a company that paid December
// pays January at the new year's CPF rates.
#include "acceptance_payroll.h"

#include "leave/forms/leave_year_setup_form.h"
#include "newyear/forms/TFormNewYear.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QAbstractItemModel>

namespace velto::acceptance {
namespace {

class NewYearTest : public PayrollAcceptanceTest {
protected:
    // "Leave Record": E001's annual leave from Monday 9 November, Deepavali,
    // to Tuesday 10 November, approved: the holiday is no day of leave, so
    // one day is taken.
    void takeLeaveOverDeepavali(shell::TFormMain& main)
    {
        takeLeave(main, QStringLiteral("E001"),
                  {{"DBDateEdit1", QStringLiteral("09/11/2026")}, {"wwDBEditEndDate", QStringLiteral("10/11/2026")}},
                  [&](QDialog& form) {
                      EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("wwDBEdit2"))->text(), QStringLiteral("1.00"));
                  },
                  [&](QDialog& form) {
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_EQ(grid->rowCount(), 1) << texts().toStdString();
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("ANNU"));
            EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("09/11/2026"));
            EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("10/11/2026"));
            EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("1.00"));
            // Her year's 13 days (see the carry-forward below), one taken.
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtTaken"))->text(), QStringLiteral("1.00"));
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtYrEntitle"))->text(), QStringLiteral("13.00"));
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtBalance"))->text(), QStringLiteral("12.00"));
            EXPECT_EQ(widget<QLabel>(form, QStringLiteral("lblYearEnd"))->text(),
                      QStringLiteral("ANNU Leave Taken at as Prd 12 : 1.00 Bal : 12.00"));
        });
    }
};

TEST_P(NewYearTest, LeavingLeaveSetupKeepsNothingAndProceedingRollsIntoTheNextYear)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        makePayGroup(main, 2026);
        makeLeaveYear(main, 2026);
        const QString y2026 = QStringLiteral("2026 01/01/2026 - 31/12/2026");
        ASSERT_EQ(leaveYears(main), y2026) << texts().toStdString();

        // Left without proceeding: the next year is shown, nothing of it kept.
        prompt().clear();
        EXPECT_EQ(rollOver(main, false), QStringLiteral("2027 31/12/2027")) << texts().toStdString();
        EXPECT_FALSE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
        EXPECT_EQ(leaveYears(main), y2026) << texts().toStdString();
        EXPECT_EQ(payGroupPeriods(main, 2027), 0);

        // Proceeding rolls the leave year and the pay group's periods over.
        prompt().clear();
        EXPECT_EQ(rollOver(main, true), QStringLiteral("2027 31/12/2027")) << texts().toStdString();
        EXPECT_TRUE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
        EXPECT_EQ(leaveYears(main), y2026 + QLatin1String(", 2027 01/01/2027 - 31/12/2027")) << texts().toStdString();
        EXPECT_EQ(payGroupPeriods(main, 2027), 12);
    })) << texts().toStdString();
}

// A created company goes live in December and runs into the new year
// through the windows: the pay group set up, three staff hired, their
// leave year worked out, a day of leave over Deepavali, December paid, the
// roll-over into 2027 with the leave it carries, and January paid with the
// 2027 CPF rates.
TEST_P(NewYearTest, ACreatedCompanyPaysDecemberRollsOverAndPaysJanuaryAtTheNewYearsRates)
{
    // E001 (46) and E002 (36), under 55, are paid alike in both years.
    const QStringList underFiftyFive = {
        QStringLiteral("1 | E001 | ALICE TAN | S8012345.0 | 1480.00 | 4,000.00 | 4,000.00 | 0.00 | 800.00 | 680.00 | "
                       "0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00"),
        QStringLiteral("2 | E002 | BENJAMIN LIM | S9054321.0 | 1480.00 | 4,000.00 | 4,000.00 | 0.00 | 800.00 | "
                       "680.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00")};
    const QStringList underFiftyFiveNett = {
        QStringLiteral("1 | E001 | ALICE TAN | 0.00 | 3200.00 | 0.00 | 0.00 | 0.00 | 3200.00"),
        QStringLiteral("2 | E002 | BENJAMIN LIM | 0.00 | 3200.00 | 0.00 | 0.00 | 0.00 | 3200.00")};
    createCompany(QStringLiteral("GOLIVE"), QStringLiteral("GO LIVE PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GOLIVE"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        makePayGroup(main, 2026);
        EXPECT_EQ(payGroupPeriods(main, 2026), 12);
        hire(main, {std::begin(kStaff), std::end(kStaff)});
        setUpLeaveYear(main, 2026);
        takeLeaveOverDeepavali(main);
        payMonth(main);
        // Each is paid his salary of 4,000.00, below the 8,000.00 ceiling.
        // The levy is 0.25 % of the wage (below its 4,500.00 cap): 10.00,
        // paid by the employer. E001 (46) and E002 (36), under 55, pay 20 %
        // and their employer 17 %: 1,480.00 = 800.00 + 680.00, nett
        // 3,200.00. E003 (57) pays 2026's 18 % and her employer 16 %:
        // 1,360.00 = 720.00 + 640.00, nett 3,280.00.
        expectLines(cpfReturn(main),
                    underFiftyFive + QStringList{
                     QStringLiteral("3 | E003 | CHERYL ONG | S7512340.- | 1360.00 | 4,000.00 | 4,000.00 | 0.00 | 720.00 | 640.00 | "
                                    "0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00"),
                     QStringLiteral("Grand Total | 4320.00 | 12000.00 | 12000.00 | 0.00 | 2320.00 | 2000.00 | 0.00 | 0.00 | 0.00 | "
                                    "0.00 | 0.00 | 30.00")});
        expectLines(netPay(main), underFiftyFiveNett + QStringList{QStringLiteral("Net Pay Summary For December 2026"),
                                   QStringLiteral("3 | E003 | CHERYL ONG | 0.00 | 3280.00 | 0.00 | 0.00 | 0.00 | 3280.00")});

        prompt().clear();
        QStringList carried;
        EXPECT_EQ(rollOver(main, true, &carried), QStringLiteral("2027 31/12/2027")) << texts().toStdString();
        // The annual leave it carries, employee by employee.
        EXPECT_TRUE(carried.contains(QStringLiteral(
            "Employee# | Name | BF From 25 | ENT in26 | Adjust in 26 | Taken in 26 | Forfeit | CF To 27")))
            << carried.join(QLatin1Char('\n')).toStdString();
        // The year's annual leave from the created company's bands, a year
        // of service to each band: E001 (hired January 2020) is in her
        // seventh year, 13 days; E002 (May 2023) takes January to April at
        // his third year's 9 days and May to December at his fourth year's
        // 10: 3.00 + 6.67 = 9.67; E003 (September 2018) 14 days. The balance
        // carried whole: E001's 13 less the day over Deepavali, 12.00.
        expectLines(carried, {QStringLiteral("E001 | ALICE TAN | 0.00 | 13.00 | 0.00 | 1.00 | 0.00 | 12.00"),
                              QStringLiteral("E002 | BENJAMIN LIM | 0.00 | 9.67 | 0.00 | 0.00 | 0.00 | 9.67"),
                              QStringLiteral("E003 | CHERYL ONG | 0.00 | 14.00 | 0.00 | 0.00 | 0.00 | 14.00")});
        for (const char* who : {"E001 | ALICE TAN | ", "E002 | BENJAMIN LIM | ", "E003 | CHERYL ONG | "})
            EXPECT_EQ(carried.filter(QLatin1String(who)).size(), 1) << who << "\n" << carried.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
        EXPECT_EQ(leaveYears(main), QStringLiteral("2026 01/01/2026 - 31/12/2026, 2027 01/01/2027 - 31/12/2027"));
        EXPECT_EQ(payGroupPeriods(main, 2027), 12);
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GOLIVE"), QStringLiteral("202701"), [&](shell::TFormMain& main) {
        payMonth(main);
        // The 2027 ceiling stays 8,000.00 and the levy 10.00; under 55 the
        // rates stay 20 % and 17 %. E003, still 57, pays 2027's 19 % and her
        // employer 16.5 %: 1,420.00 = 760.00 + 660.00, nett 3,240.00 (with
        // 2026's rates 720.00, 640.00 and 3,280.00).
        expectLines(cpfReturn(main),
                    underFiftyFive + QStringList{
                     QStringLiteral("3 | E003 | CHERYL ONG | S7512340.- | 1420.00 | 4,000.00 | 4,000.00 | 0.00 | 760.00 | 660.00 | "
                                    "0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00"),
                     QStringLiteral("Grand Total | 4380.00 | 12000.00 | 12000.00 | 0.00 | 2360.00 | 2020.00 | 0.00 | 0.00 | 0.00 | "
                                    "0.00 | 0.00 | 30.00")});
        expectLines(netPay(main), underFiftyFiveNett + QStringList{QStringLiteral("Net Pay Summary For January 2027"),
                                   QStringLiteral("3 | E003 | CHERYL ONG | 0.00 | 3240.00 | 0.00 | 0.00 | 0.00 | 3240.00")});
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(NewYearTest);

} // namespace
} // namespace velto::acceptance
