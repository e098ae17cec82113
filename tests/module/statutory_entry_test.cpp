// The year-to-date CPF maximum entry and the wage code setup: the CPF
// maximum and category of a row, the editing rules and refusals of the
// grid, the wage-code bands and their check, which the employee form's
// salary check reads, and the wage code report.

#include "statutory_fixture.h"

#include "employee/salary_scale_rules.h"
#include "module/statutory/cpf_max_entry.h"
#include "module/statutory/forms/TFormCPFMAX.h"
#include "module/statutory/forms/TFormWageCode.h"
#include "module/statutory/forms/statutory_grid.h"
#include "module/statutory/forms/statutory_openers.h"
#include "module/statutory/wage_code_setup.h"
#include "platform/error.h"
#include "platform/ui/data/record_controller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using module::TFormCPFMAX;
using module::TFormWageCode;

TEST(CpfMaxEntryRules, CategoryFromOneHundredThousandMaximumAboveIt)
{
    struct Case {
        const char *ow, *aw, *basic, *category, *maximum;
    };
    const Case cases[] = {
        {"80000", "30000", "3000", "Category 3", "35000.00"},
        {"60000", "50000", "3000", "Category 2", "43000.00"},
        // Exactly 100,000.00 in total is the high category already, but not
        // yet above the maximum's limit.
        {"60000", "40000", "3000", "Category 2", "0.00"},
        {"80000", "20000", "3000", "Category 3", "0.00"},
        {"60000", "39999.99", "3000", "Category 1", "0.00"},
        {"60000", "40000.01", "3000", "Category 2", "43000.00"},
        {"50000", "20000", "3000", "Category 1", "0.00"},
        // 72,000.00 of ordinary wages is the higher category but not yet the
        // 40 % rule.
        {"72000", "30000", "1000", "Category 3", "29000.00"},
        {"71999.99", "30000", "0", "Category 2", "28000.01"},
        {"72000.50", "30000", "1000", "Category 3", "29800.20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(module::CpfMaxCategory(amount(c.ow), amount(c.aw)), qs(c.category)) << c.ow << " + " << c.aw;
        EXPECT_EQ(module::CpfMaxAmount(amount(c.ow), amount(c.aw), amount(c.basic)).toString(2), qs(c.maximum))
            << c.ow << " + " << c.aw;
    }
}

// Grid columns: Empcode, Name, Year, Add Wages, Ord Wages, Category,
// Cur Yr Basic, CPF Max.
constexpr int kEmp = 0, kName = 1, kYear = 2, kAw = 3, kOw = 4, kCategory = 5, kBasic = 6, kMax = 7;

class CpfMaxEntryTest : public StatutoryDbTest {
protected:
    void SetUp() override
    {
        StatutoryDbTest::SetUp();
        for (const auto& [emp, name, lastPaid] : {std::tuple{"E1", "ALICE TAN", QDate()}, std::tuple{"E2", "BOB LIM", QDate()},
                                                  std::tuple{"E3", "CAROL NG", QDate(2023, 6, 30)}})
            db::Query::run(db(), qs("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, LAST_PAYMENT_DATE) "
                                    "VALUES (:E, :N, 'MTH', :H, :L)"),
                           {{qs("E"), qs(emp)}, {qs("N"), qs(name)}, {qs("H"), QDate(2020, 1, 1)}, {qs("L"), lastPaid}});
        db::Query::run(db(), qs("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES "
                                "('MTH', '202401', :S, :E)"),
                       {{qs("S"), QDate(2024, 1, 1)}, {qs("E"), QDate(2024, 1, 31)}});
    }
    void maxRow(const char* emp, const char* year, const char* ow, const char* aw, const char* name = "")
    {
        db::Query::run(db(), qs("INSERT INTO CPFMAX (EMPCODE, [YEAR], OWWAGE, AWWAGE, BASIC, CPFMAX, EMP_NAME) "
                                "VALUES (:E, :Y, :O, :A, 0, 0, :N)"),
                       {{qs("E"), qs(emp)}, {qs("Y"), qs(year)}, {qs("O"), amount(ow)}, {qs("A"), amount(aw)}, {qs("N"), qs(name)}});
    }
    void withEntry(module::ModuleContext& ctx, const std::function<void(TFormCPFMAX&)>& steps)
    {
        module::OpenCpfMaxEntry(ctx, [&](QDialog& d) {
            steps(static_cast<TFormCPFMAX&>(d));
            if (!closedBySteps_)
                d.accept();
        });
        closedBySteps_ = false;
    }
    // Picks the employee in the Empcode drop-down of the row.
    void chooseEmployee(TFormCPFMAX& f, int row, const QString& emp, QStringList* offered = nullptr)
    {
        // An editor closed before is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QModelIndex index = f.grid()->model()->index(row, kEmp);
        f.grid()->setCurrentIndex(index);
        f.grid()->edit(index);
        auto* box = f.grid()->findChild<QComboBox*>(qs("wwDBLookupComboEmp"));
        ASSERT_NE(box, nullptr);
        if (offered)
            for (int i = 0; i < box->count(); ++i)
                *offered << box->itemData(i).toString();
        const int i = box->findData(emp);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
        QTest::keyClick(box, Qt::Key_Return);
    }
    bool closedBySteps_ = false;
};

TEST_P(CpfMaxEntryTest, ANewRowIsForTheYearBeforeAndShowsItsCategoryAndMaximum)
{
    withEntry(context(202403), [&](TFormCPFMAX& f) {
        EXPECT_EQ(f.windowTitle(), qs("YTD CPF Max Entry"));
        EXPECT_EQ(f.grid()->model()->headerData(kMax, Qt::Horizontal).toString(), qs("     CPF Max"));
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_TRUE(f.rows().isInserting());
        EXPECT_EQ(cell(f.grid(), 0, kYear), qs("2023"));
        EXPECT_FALSE(f.grid()->cellEditable(f.grid()->model()->index(0, kYear)));
        // The employees paid in the year: CAROL left before it began.
        QStringList offered;
        chooseEmployee(f, 0, qs("E1"), &offered);
        EXPECT_EQ(offered, (QStringList{qs("E1"), qs("E2")}));
        EXPECT_EQ(cell(f.grid(), 0, kName), qs("ALICE TAN"));
        // The wages of the year before are typed.
        EXPECT_TRUE(f.grid()->cellEditable(f.grid()->model()->index(0, kOw)));
        EXPECT_TRUE(type(f.grid(), 0, kOw, qs("80000")));
        EXPECT_TRUE(type(f.grid(), 0, kAw, qs("30000")));
        EXPECT_TRUE(type(f.grid(), 0, kBasic, qs("3000")));
        EXPECT_EQ(cell(f.grid(), 0, kCategory), qs("Category 3"));
        EXPECT_EQ(cell(f.grid(), 0, kMax), qs("35000.00"));
        EXPECT_FALSE(f.grid()->cellEditable(f.grid()->model()->index(0, kMax)));
        EXPECT_TRUE(f.rows().post());
    });
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
    EXPECT_EQ(lines("SELECT EMPCODE, [YEAR], OWWAGE, AWWAGE, BASIC, CPFMAX, EMP_NAME FROM CPFMAX"),
              QStringList{qs("E1|2023|80000|30000|3000|35000|ALICE TAN")});
}

TEST_P(CpfMaxEntryTest, TheBasicWageAndTheEmployeeAreCheckedAsTheyAreTyped)
{
    maxRow("E1", "2023", "60000", "50000", "ALICE TAN");
    withEntry(context(202403), [&](TFormCPFMAX& f) {
        ASSERT_EQ(f.rows().rowCount(), 1);
        EXPECT_TRUE(type(f.grid(), 0, kBasic, qs("72000")));
        EXPECT_EQ(cell(f.grid(), 0, kMax), qs("112000.00"));
        EXPECT_TRUE(prompt_.texts().isEmpty());
        type(f.grid(), 0, kBasic, qs("72000.01"));
        EXPECT_EQ(prompt_.texts(), QStringList{qs("Exceed Ordinary wages 72,000 not allowed!")});
        // The refused value does not stay: the basic wage the row had.
        EXPECT_EQ(cell(f.grid(), 0, kBasic), qs("0.00"));
        type(f.grid(), 0, kBasic, qs("3000"));
        EXPECT_EQ(cell(f.grid(), 0, kCategory), qs("Category 2"));
        EXPECT_EQ(cell(f.grid(), 0, kMax), qs("43000.00"));
        EXPECT_TRUE(f.rows().post());

        // A second row for ALICE in 2023 is refused.
        prompt_.clear();
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_TRUE(f.rows().isInserting());
        chooseEmployee(f, 1, qs("E1"));
        EXPECT_EQ(prompt_.texts(), QStringList{qs("Duplicated employee code !")});
        EXPECT_TRUE(cell(f.grid(), 1, kEmp).isEmpty());
        chooseEmployee(f, 1, qs("E2"));
        EXPECT_EQ(cell(f.grid(), 1, kName), qs("BOB LIM"));
        EXPECT_TRUE(f.rows().post());
    });
    EXPECT_EQ(lines("SELECT EMPCODE, [YEAR], BASIC, CPFMAX FROM CPFMAX ORDER BY EMPCODE"),
              (QStringList{qs("E1|2023|3000|43000"), qs("E2|2023|0|0")}));
}

TEST_P(CpfMaxEntryTest, TheCurrentYearsWagesAreThePayRunsAndNotTyped)
{
    maxRow("E1", "2024", "30000", "5000", "ALICE TAN");
    maxRow("E2", "2023", "30000", "5000", "BOB LIM");
    withEntry(context(202403), [&](TFormCPFMAX& f) {
        QAbstractItemModel* m = f.grid()->model();
        ASSERT_EQ(cell(f.grid(), 0, kYear), qs("2024"));
        for (int c : {kOw, kAw, kEmp, kName, kYear, kMax, kCategory})
            EXPECT_FALSE(f.grid()->cellEditable(m->index(0, c))) << c;
        EXPECT_TRUE(f.grid()->cellEditable(m->index(0, kBasic)));
        for (int c : {kOw, kAw, kBasic})
            EXPECT_TRUE(f.grid()->cellEditable(m->index(1, c))) << c;
        EXPECT_FALSE(f.grid()->cellEditable(m->index(1, kEmp)));
        // The grid opens no editor on a refused cell.
        f.grid()->edit(m->index(0, kOw));
        EXPECT_EQ(f.grid()->findChild<QLineEdit*>(), nullptr);
    });
}

TEST_P(CpfMaxEntryTest, NamesAreFilledInOnlyByAWriterAndAReaderChangesNothing)
{
    maxRow("E1", "2023", "30000", "5000");
    maxRow("E9", "2023", "30000", "5000");
    for (int pass = 0; pass < 2; ++pass) {
        module::ModuleContext& ctx = pass == 0 ? context(202403, true) : context(202403);
        if (pass == 1)
            denyWrite("YTDCPFmaxTable1");
        withEntry(ctx, [&](TFormCPFMAX& f) {
            EXPECT_FALSE(f.entry().writable());
            QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            EXPECT_FALSE(f.rows().isEditing());
            EXPECT_FALSE(f.grid()->model()->flags(f.grid()->model()->index(0, kBasic)) & Qt::ItemIsEditable);
            EXPECT_FALSE(type(f.grid(), 0, kBasic, qs("100")));
            QTest::keyClick(f.grid(), Qt::Key_F4);
        });
        EXPECT_EQ(lines("SELECT EMPCODE, EMP_NAME, BASIC FROM CPFMAX ORDER BY EMPCODE"),
                  (QStringList{qs("E1||0"), qs("E9||0")}))
            << pass;
    }
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
    // A writer's opening names the rows of known employees.
    ctx_.reset();
    db::Query::run(db(), qs("DELETE FROM PASSTBL"));
    withEntry(context(202403), [&](TFormCPFMAX& f) { EXPECT_EQ(cell(f.grid(), 0, kName), qs("ALICE TAN")); });
    EXPECT_EQ(lines("SELECT EMPCODE, EMP_NAME FROM CPFMAX ORDER BY EMPCODE"), (QStringList{qs("E1|ALICE TAN"), qs("E9|")}));
}

TEST_P(CpfMaxEntryTest, SortSearchDeleteAndClosing)
{
    maxRow("E1", "2023", "30000", "5000", "ZED");
    maxRow("E2", "2023", "30000", "5000", "BOB LIM");
    withEntry(context(202403), [&](TFormCPFMAX& f) {
        auto* sort = f.findChild<QComboBox*>(qs("wwKeyCombo1"));
        sort->setCurrentIndex(sort->findData(qs("CPFMAX1")));
        EXPECT_EQ(cell(f.grid(), 0, kName), qs("BOB LIM"));
        QTest::keyClicks(f.findChild<QLineEdit*>(qs("wwIncrementalSearch1")), qs("Z"));
        EXPECT_EQ(f.rows().currentRow(), 1);
        prompt_.answerYes(qs("Are you sure to delete record ?"));
        QTest::keyClick(f.grid(), Qt::Key_F4);
        EXPECT_EQ(f.rows().rowCount(), 1);
        // A change left in the row is asked about on closing.
        type(f.grid(), 0, kBasic, qs("1234.56"));
        prompt_.answerYes(qs("Save record ?"));
        f.accept();
        closedBySteps_ = true;
    });
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(lines("SELECT EMPCODE, BASIC FROM CPFMAX"), QStringList{qs("E2|1234.56")});
    withEntry(context(202403), [&](TFormCPFMAX& f) {
        type(f.grid(), 0, kBasic, qs("99"));
        prompt_.answerNo(qs("Save record ?"));
        f.accept();
        closedBySteps_ = true;
    });
    EXPECT_EQ(lines("SELECT EMPCODE, BASIC FROM CPFMAX"), QStringList{qs("E2|1234.56")});
}

VELTO_DB_TEST_SUITE(CpfMaxEntryTest);

// ---- wage codes --------------------------------------------------------------------

// Grid columns (no band dates): WAGE CODE, SEX, From, To, then the CPF,
// levy and neither bands' minimum, maximum and increment.
constexpr int kCode = 0, kSex = 1, kFromMths = 2, kToMths = 3, kCpfMin = 4, kCpfMax = 5, kLevyMax = 8, kNMin = 10;

class WageCodeSetupTest : public StatutoryDbTest {
protected:
    void SetUp() override
    {
        StatutoryDbTest::SetUp();
        for (const auto& [code, desc] : {std::pair{"W01", "Clerk"}, std::pair{"W02", "Driver"}, std::pair{"W03", "Manager"}})
            db::Query::run(db(), qs("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('SAL', :C, :D)"),
                           {{qs("C"), qs(code)}, {qs("D"), qs(desc)}});
    }
    void band(const char* code, const char* sex, const char* cpfMin, const char* cpfMax, const char* levyMax = "0")
    {
        db::Query::run(db(), qs("INSERT INTO WAGECODE (WAGE_CODE, SEX, [FROM], [TO], CPF_MIN, CPF_MAX, CPF_INCRE, LEVY_MIN, "
                                "LEVY_MAX, LEVY_INCRE, N_MIN, N_MAX, N_INCRE) VALUES (:W, :S, 0, 999, :MI, :MA, 100, 1000, :L, 50, "
                                "0, 0, 0)"),
                       {{qs("W"), qs(code)}, {qs("S"), qs(sex)}, {qs("MI"), amount(cpfMin).toDouble()},
                        {qs("MA"), amount(cpfMax).toDouble()}, {qs("L"), amount(levyMax).toDouble()}});
    }
    void withSetup(module::ModuleContext& ctx, const std::function<void(TFormWageCode&)>& steps)
    {
        module::OpenWageCodeSetup(ctx, [&](QDialog& d) {
            steps(static_cast<TFormWageCode&>(d));
            if (!closedBySteps_)
                d.accept();
        });
        closedBySteps_ = false;
    }
    static void choose(QComboBox* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        const int i = box->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    static void press(TFormWageCode& f, const char* name)
    {
        auto* b = f.findChild<QPushButton*>(qs(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    bool closedBySteps_ = false;
};

TEST_P(WageCodeSetupTest, TheSelectionDecidesTheRowsShownAndTheNewRowsCodeAndSex)
{
    band("W01", "M", "1800", "2500");
    band("W02", "F", "1900", "2600");
    band("W03", "M", "3000", "5000");
    withSetup(context(202611), [&](TFormWageCode& f) {
        EXPECT_EQ(f.windowTitle(), qs("Wage Code Setup"));
        auto* from = f.findChild<QComboBox*>(qs("wwDBLookupComboFrom"));
        auto* to = f.findChild<QComboBox*>(qs("wwDBLookupComboTo"));
        auto* sex = f.findChild<QComboBox*>(qs("ComboBoxSex"));
        EXPECT_EQ(from->currentText(), qs("W01  Clerk"));
        EXPECT_EQ(to->currentText(), qs("W03  Manager"));
        EXPECT_EQ(sex->currentText(), qs("BOTH"));
        EXPECT_EQ(f.rows().rowCount(), 3);

        // Both: a new row is a man's, of the from code.
        press(f, "BitBtnNew");
        ASSERT_TRUE(f.rows().isInserting());
        EXPECT_EQ(cell(f.grid(), 3, kCode), qs("W01"));
        EXPECT_EQ(cell(f.grid(), 3, kSex), qs("M"));
        press(f, "BitBtnCancel");
        EXPECT_EQ(f.rows().rowCount(), 3);

        choose(from, qs("W02"));
        choose(sex, qs("FEMALE"));
        press(f, "SpeedButton1");
        EXPECT_EQ(f.rows().rowCount(), 1);
        press(f, "BitBtnNew");
        EXPECT_EQ(cell(f.grid(), 1, kCode), qs("W02"));
        EXPECT_EQ(cell(f.grid(), 1, kSex), qs("F"));
        type(f.grid(), 1, kToMths, qs("24"));
        press(f, "BitBtnSave");
        EXPECT_FALSE(f.rows().isEditing());
        EXPECT_EQ(f.rows().rowCount(), 2);

        choose(sex, qs("MALE"));
        press(f, "SpeedButton1");
        EXPECT_EQ(f.rows().rowCount(), 1);
        EXPECT_EQ(cell(f.grid(), 0, kCode), qs("W03"));

        // A range whose from code sorts after its to code shows nothing.
        choose(from, qs("W03"));
        choose(to, qs("W01"));
        choose(sex, qs("BOTH"));
        press(f, "SpeedButton1");
        EXPECT_EQ(f.rows().rowCount(), 0);
    });
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
    EXPECT_EQ(lines("SELECT WAGE_CODE, SEX, [FROM], [TO] FROM WAGECODE WHERE WAGE_CODE = 'W02' ORDER BY RID"),
              (QStringList{qs("W02|F|0|999"), qs("W02|F|0|24")}));
}

TEST_P(WageCodeSetupTest, ASalaryAtALimitIsInsideTheBand)
{
    band("W01", "M", "1800", "2500.10", "1500");
    band("W01", "F", "1000", "1200");
    withSetup(context(202611), [&](TFormWageCode& f) {
        struct Case {
            const char *type, *salary, *answer;
        };
        const Case cases[] = {{"1", "2500.10", ""}, {"1", "2500.11", "MAX"}, {"1", "1800", ""}, {"1", "1799.99", "MIN"},
                              {"2", "1500.01", "MAX"}, {"2", "999.99", "MIN"}, {"3", "0.01", "MAX"},  {"4", "9999999", ""}};
        // Both sexes on show: the first row of the code is the man's.
        for (const Case& c : cases)
            EXPECT_EQ(f.checkSalary(qs("W01"), qs(c.type), amount(c.salary)), qs(c.answer)) << c.type << " " << c.salary;
        EXPECT_EQ(f.checkSalary(qs("W09"), qs("1"), amount("1")), QString());
        choose(f.findChild<QComboBox*>(qs("ComboBoxSex")), qs("FEMALE"));
        press(f, "SpeedButton1");
        EXPECT_EQ(f.checkSalary(qs("W01"), qs("1"), amount("1300")), qs("MAX"));
    });
}

TEST_P(WageCodeSetupTest, TheEmployeeFormsSalaryCheckReadsTheBandsSavedHere)
{
    db::Query::run(db(), qs("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY, PERIOD_PART) VALUES ('2026', 'CLASS1', 'CLA', '1'), "
                            "('2026', 'WPB', 'FWL', '1')"));
    ASSERT_FALSE(employee::SalaryScaleCheckActive(db()));
    withSetup(context(202611), [&](TFormWageCode& f) {
        press(f, "BitBtnNew");
        // The sex from the grid's drop-down.
        const QModelIndex sexCell = f.grid()->model()->index(0, kSex);
        f.grid()->setCurrentIndex(sexCell);
        f.grid()->edit(sexCell);
        auto* box = f.grid()->findChild<QComboBox*>(qs("wwDBComboBoxSex"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->itemText(0), qs("MALE"));
        box->setCurrentIndex(box->findText(qs("FEMALE")));
        emit box->activated(box->currentIndex());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(cell(f.grid(), 0, kSex), qs("F"));
        type(f.grid(), 0, kToMths, qs("600"));
        type(f.grid(), 0, kCpfMin, qs("1800"));
        type(f.grid(), 0, kCpfMax, qs("2500.10"));
        f.findChild<QTabWidget*>(qs("PageControl1"))->setCurrentIndex(1);
        type(f.grid(), 0, kLevyMax, qs("1500"));
        press(f, "BitBtnSave");
        EXPECT_FALSE(f.rows().isEditing()) << prompt_.texts().join(qs(" | ")).toStdString();
    });
    ASSERT_TRUE(employee::SalaryScaleCheckActive(db()));

    employee::SalaryScaleCheck in;
    in.scale = qs("W01");
    in.sex = qs("F");
    in.year = 2026;
    const employee::MvcSettings mvc;
    const auto check = [&](const char* fundLevy, const char* salary) {
        in.fundLevy = qs(fundLevy);
        employee::CareerFigures row;
        row.code = qs("INC");
        row.newSalary = amount(salary);
        try {
            employee::CheckCareerSalaryScale(db(), in, mvc, row, prompt_);
            return QString();
        } catch (const InputError& e) {
            return e.message();
        }
    };
    EXPECT_EQ(check("CLASS1", "2500.10"), QString());
    EXPECT_EQ(check("CLASS1", "2500.11"), qs("Max Salary exceed!"));
    EXPECT_EQ(check("CLASS1", "1799.99"), qs("1799.99 is Below Min Salary 1800.00"));
    EXPECT_EQ(check("WPB", "1500.00"), QString());
    EXPECT_EQ(check("WPB", "1500.01"), qs("Max Salary exceed!"));
}

TEST_P(WageCodeSetupTest, EachPageShowsItsBandAndTheDatesWhenTheTableKeepsThem)
{
    band("W01", "M", "1800", "2500");
    withSetup(context(202611), [&](TFormWageCode& f) {
        auto* pages = f.findChild<QTabWidget*>(qs("PageControl1"));
        EXPECT_EQ(pages->tabText(0), qs("With CPF"));
        EXPECT_EQ(pages->tabText(1), qs("With Levy"));
        EXPECT_EQ(pages->tabText(2), qs("Without CPF && Levy"));
        EXPECT_EQ(f.grid()->model()->headerData(kFromMths, Qt::Horizontal).toString(), qs("From \nService Mths"));
        for (int page = 0; page < 3; ++page) {
            pages->setCurrentIndex(page);
            EXPECT_EQ(f.grid()->parentWidget(), pages->widget(page));
            QStringList shown;
            for (int c = 0; c < f.grid()->model()->columnCount(); ++c)
                if (!f.grid()->isColumnHidden(c))
                    shown << f.grid()->model()->headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
            EXPECT_EQ(shown, (QStringList{qs("WAGE CODE"), qs("SEX"), qs("From  Service Mths"), qs("To  Service Mths"),
                                          qs("MIN SALARY"), qs("MAX SALARY"), qs("INCREMENT")}))
                << page;
            EXPECT_FALSE(f.grid()->isColumnHidden(kCpfMin + 3 * page)) << page;
        }
        EXPECT_EQ(cell(f.grid(), 0, kNMin), qs("0.00"));
    });

    db().addColumn(qs("WAGECODE"), db::ColumnDef("STDATE", 'D'));
    db().addColumn(qs("WAGECODE"), db::ColumnDef("EDDATE", 'D'));
    withSetup(context(202611), [&](TFormWageCode& f) {
        auto* pages = f.findChild<QTabWidget*>(qs("PageControl1"));
        for (int page = 0; page < 3; ++page) {
            pages->setCurrentIndex(page);
            QStringList shown;
            for (int c = 0; c < f.grid()->model()->columnCount(); ++c)
                if (!f.grid()->isColumnHidden(c))
                    shown << f.grid()->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(shown, (QStringList{qs("WAGE CODE"), qs("SEX"), qs("Start Date"), qs("End Date"), qs("From \nService Mths"),
                                          qs("To \nService Mths"), qs("MIN SALARY"), qs("MAX SALARY"), qs("INCREMENT")}))
                << page;
        }
    });
}

TEST_P(WageCodeSetupTest, AViewOnlySetupChangesNothing)
{
    band("W01", "M", "1800", "2500");
    withSetup(context(202611, true), [&](TFormWageCode& f) {
        for (const char* name : {"BitBtnNew", "BitBtnSave", "BitBtnDelete", "BitBtnCancel"})
            EXPECT_FALSE(f.findChild<QPushButton*>(qs(name))->isEnabled()) << name;
        EXPECT_TRUE(f.findChild<QPushButton*>(qs("BitBtnPreview"))->isEnabled());
        EXPECT_FALSE(f.rows().append());
        EXPECT_FALSE(type(f.grid(), 0, kCpfMax, qs("9999")));
        QTest::keyClick(f.grid(), Qt::Key_Insert);
        EXPECT_FALSE(f.rows().isEditing());
    });
    EXPECT_EQ(lines("SELECT WAGE_CODE, CPF_MAX FROM WAGECODE"), QStringList{qs("W01|2500")});
}

TEST_P(WageCodeSetupTest, ThePreviewButtonOpensTheReportOfTheSelection)
{
    band("W01", "M", "1800", "2500.5");
    band("W02", "F", "1900", "2600");
    band("W03", "M", "3000", "5000");
    withSetup(context(202611), [&](TFormWageCode& f) {
        bool shown = false;
        f.setReportFormShow([&](module::TFormWageReport& r) {
            shown = true;
            EXPECT_EQ(r.windowTitle(), qs("Wage Code Report"));
            choose(r.findChild<QComboBox*>(qs("wwDBLookupComboTo")), qs("W02"));
            report::Document viewed;
            QStringList printed;
            r.setViewer([&](const report::Document& d) { viewed = d; });
            r.setPrinter([&](const report::Document& d) { printed << d.caption; });
            r.findChild<QPushButton*>(qs("BitBtnNew"))->click();
            EXPECT_TRUE(printed.isEmpty());
            EXPECT_EQ(viewed.caption, qs("Wage Code Report"));
            EXPECT_EQ(viewed.page.orientation, report::Orientation::Landscape);
            EXPECT_EQ(viewed.textsOf(qs("company")).value(0), qs("ACME PTE LTD"));
            EXPECT_EQ(viewed.textsOf(qs("range")).value(0), qs("Wage Code Range From [Clerk] To [Driver]"));
            EXPECT_EQ(viewed.textsOf(qs("wageCode")), (QStringList{qs("W01"), qs("W02")}));
            EXPECT_EQ(viewed.textsOf(qs("sex")), (QStringList{qs("M"), qs("F")}));
            EXPECT_EQ(viewed.textsOf(qs("cpf_max")), (QStringList{qs("2500.50"), qs("2600.00")}));
            EXPECT_EQ(viewed.textsOf(qs("levy_incre")), (QStringList{qs("50.00"), qs("50.00")}));
            EXPECT_EQ(viewed.textsOf(qs("to")), (QStringList{qs("999"), qs("999")}));
            for (const char* caption : {"Wage Code", "Sex", "From", "To", "Min Salary", "Max Salary", "Increment"})
                EXPECT_TRUE(viewed.textsOf(qs("columnCaption")).contains(qs(caption))) << caption;
            EXPECT_EQ(viewed.textsOf(qs("groupCaption")),
                      (QStringList{qs("with CPF"), qs("with Levy"), qs("without CPF & Levy")}));
            // "&Print" prints, then shows the same report.
            viewed = report::Document();
            r.findChild<QPushButton*>(qs("BitBtn1"))->click();
            EXPECT_EQ(printed, QStringList{qs("Wage Code Report")});
            EXPECT_EQ(viewed.textsOf(qs("wageCode")).size(), 2);
        });
        press(f, "BitBtnPreview");
        EXPECT_TRUE(shown);
    });
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
}

VELTO_DB_TEST_SUITE(WageCodeSetupTest);

} // namespace
} // namespace velto::test
