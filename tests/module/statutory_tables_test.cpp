// The community fund and foreign worker levy editors: which rows of which
// table and year they edit, what opening and closing write, their checks,
// keys and rights, through the forms' own widgets.

#include "statutory_fixture.h"

#include "module/statutory/forms/TFormCFTable.h"
#include "module/statutory/forms/TFormFWLevy.h"
#include "module/statutory/forms/statutory_grid.h"
#include "module/statutory/forms/statutory_openers.h"
#include "module/statutory/fund_table_editor.h"
#include "module/statutory/levy_table_editor.h"
#include "platform/db/table.h"
#include "platform/ui/data/record_controller.h"
#include "statutory/community_fund.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

using module::TFormCFTable;
using module::TFormFWLevy;

// Fund grid columns: CAT and CODE (hidden), From, To, Rate.
constexpr int kFrom = 2, kTo = 3, kRate = 4;

class FundTableEditorTest : public StatutoryDbTest {
protected:
    void payPara(const char* year, const char* sdf, const char* cap, const char* minimum)
    {
        db::Query::run(db(), qs("INSERT INTO PAYPARA1 ([YEAR], SDF, SDF_MAX, SDF_MIN) VALUES (:Y, :S, :C, :M)"),
                       {{qs("Y"), qs(year)}, {qs("S"), amount(sdf)}, {qs("C"), amount(cap)}, {qs("M"), amount(minimum)}});
    }
    // Opens the editor for the period and runs the steps on it; the form is
    // closed afterwards unless the steps closed it.
    void withEditor(module::ModuleContext& ctx, const std::function<void(TFormCFTable&)>& steps)
    {
        module::OpenFundTableEditor(ctx, [&](QDialog& d) {
            auto& form = static_cast<TFormCFTable&>(d);
            steps(form);
            if (!closedBySteps_)
                d.accept();
        });
        closedBySteps_ = false;
    }
    static QTableView* grid(TFormCFTable& f, const char* name) { return f.findChild<QTableView*>(qs(name)); }
    bool closedBySteps_ = false;
};

TEST_P(FundTableEditorTest, FirstOpeningSeedsEightUnionRowsOfEachKindAndAuditsThem)
{
    payPara("2026", "0.25", "4500", "2");
    withEditor(context(202611), [&](TFormCFTable& f) {
        EXPECT_EQ(f.objectName(), qs("TFormCFTable"));
        EXPECT_EQ(f.windowTitle(), qs("Community Fund Table"));
        EXPECT_EQ(f.fundRows(qs("UNION")).rowCount(), 8);
        EXPECT_EQ(f.fundRows(qs("UNI")).rowCount(), 8);
        EXPECT_EQ(f.fundRows(qs("CDAC")).rowCount(), 0);
    });
    QStringList expected;
    for (const char* cat : {"UNI", "UNION"})
        for (int code = 1; code <= 8; ++code)
            expected << qs(cat) + qs("|") + QString::number(code) + qs("|0|0|0");
    EXPECT_EQ(lines("SELECT CAT, CODE, FROM_SALARY, TO_SALARY, RATE FROM CFUND_NEW ORDER BY CAT, CODE"), expected);
    // Each seeded row is audited as a fund row: its category and code.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE TABLE_NAME = 'C' AND FIELD_NAME = '[UNION] CAT' AND EMP_NAME = ''"), 16);
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT WHERE TABLE_NAME = 'C' AND FIELD_NAME = '[UNION] CODE'"), 16);

    // The next opening finds them.
    withEditor(context(202611), [&](TFormCFTable&) {});
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND_NEW"), 16);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND"), 0);
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
}

TEST_P(FundTableEditorTest, ThePeriodChoosesTheFundTableAndTheMosqueCategory)
{
    struct Case {
        qint64 period;
        const char* table;
        const char* mosque;
    };
    const Case cases[] = {{200506, "CFUND", "MOSQ"},      {200507, "CFUND", "MOSQ1"},     {200902, "CFUND", "MOSQ1"},
                          {200903, "CFUND", "MOSQ2"},     {201412, "CFUND", "MOSQ2"},     {201501, "CFUND_NEW", "MOSQ2"},
                          {201605, "CFUND_NEW", "MOSQ2"}, {201606, "CFUND_NEW", "MOSQ3"}, {202611, "CFUND_NEW", "MOSQ3"}};
    for (const Case& c : cases) {
        const module::FundTablePeriod p = module::FundTableForPeriod(c.period, int(c.period / 100));
        EXPECT_EQ(p.table, qs(c.table)) << c.period;
        EXPECT_EQ(p.mosqueCategory, qs(c.mosque)) << c.period;
        // The pay run of the period reads the same table and category.
        EXPECT_EQ(statutory::CommunityFundTableForPeriod(QString::number(c.period)), p.table);
        EXPECT_EQ(statutory::CommunityFundCategory(qs("MOSQ"), QString::number(c.period)), p.mosqueCategory);
    }

    // A mosque fund range typed in 201412 goes to CFUND as MOSQ2, one typed
    // in 201606 to CFUND_NEW as MOSQ3.
    payPara("2014", "0.25", "4500", "2");
    payPara("2016", "0.25", "4500", "2");
    for (const auto& [period, table, category] :
         {std::tuple{qint64(201412), "CFUND", "MOSQ2"}, std::tuple{qint64(201606), "CFUND_NEW", "MOSQ3"}}) {
        withEditor(context(period), [&](TFormCFTable& f) {
            auto* box = f.findChild<QGroupBox*>(qs("wwDBGridMOSQBox"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->title(), qs("MOSQ FUND"));
            QTableView* g = grid(f, "wwDBGridMOSQ");
            QTest::keyClick(g, Qt::Key_Insert);
            ASSERT_TRUE(f.fundRows(qs(category)).isInserting());
            EXPECT_TRUE(type(g, 0, kFrom, qs("0")));
            EXPECT_TRUE(type(g, 0, kTo, qs("2000")));
            EXPECT_TRUE(type(g, 0, kRate, qs("2.5")));
            EXPECT_TRUE(f.fundRows(qs(category)).post());
        });
        EXPECT_EQ(count(qs("SELECT COUNT(*) FROM %1 WHERE CAT = :C AND RATE = 2.5").arg(qs(table)), {{qs("C"), qs(category)}}), 1)
            << period;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND WHERE CAT LIKE 'MOSQ%'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT LIKE 'MOSQ%'"), 1);
    // The union rows of each table were seeded in their own table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND WHERE CAT = 'UNION'"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT = 'UNION'"), 8);
}

TEST_P(FundTableEditorTest, NewRowsTakeTheirGridsCategoryAndACodeOfTheirOwn)
{
    payPara("2026", "0.25", "4500", "2");
    withEditor(context(202611), [&](TFormCFTable& f) {
        QTableView* cdac = grid(f, "wwDBGridCDAC");
        ui::RecordController& rows = f.fundRows(qs("CDAC"));
        // Two ranges one after the other: the second Insert saves the first.
        QTest::keyClick(cdac, Qt::Key_Insert);
        // Enter goes on to the next column.
        cdac->setCurrentIndex(cdac->model()->index(0, kFrom));
        QTest::keyClick(cdac, Qt::Key_Return);
        EXPECT_EQ(cdac->currentIndex().column(), kTo);
        type(cdac, 0, kFrom, qs("0"));
        type(cdac, 0, kTo, qs("2000"));
        type(cdac, 0, kRate, qs("0.50"));
        QTest::keyClick(cdac, Qt::Key_Insert);
        ASSERT_TRUE(rows.isInserting()) << prompt_.texts().join(qs(" | ")).toStdString();
        type(cdac, 1, kFrom, qs("2000.01"));
        type(cdac, 1, kTo, qs("3500"));
        type(cdac, 1, kRate, qs("1"));
        EXPECT_TRUE(rows.post()) << prompt_.texts().join(qs(" | ")).toStdString();
        EXPECT_EQ(rows.rowCount(), 2);
        EXPECT_EQ(cell(cdac, 1, kRate), qs("1.00"));

        // A row added to the union table stays a union row, after the
        // eight that opening made.
        QTableView* uni = grid(f, "wwDBGridUnion");
        QTest::keyClick(uni, Qt::Key_Insert);
        type(uni, 8, kTo, qs("99999"));
        type(uni, 8, kRate, qs("12"));
        EXPECT_TRUE(f.fundRows(qs("UNION")).post());
        EXPECT_EQ(f.fundRows(qs("UNION")).rowCount(), 9);
    });
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
    EXPECT_EQ(lines("SELECT CAT, CODE, FROM_SALARY, TO_SALARY, RATE FROM CFUND_NEW WHERE CAT = 'CDAC' OR CODE = '9' "
                    "ORDER BY CAT, CODE"),
              (QStringList{qs("CDAC|1|0|2000|0.5"), qs("CDAC|2|2000.01|3500|1"), qs("UNION|9|0|99999|12")}));
}

TEST_P(FundTableEditorTest, ARangeKeptHereIsWhatThePayRunDeductsAndItsChangeIsAudited)
{
    payPara("2026", "0.25", "4500", "2");
    db::Query::run(db(), qs("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES "
                            "('CDAC', '01', 0, 2000, 0.5), ('CDAC', '02', 2000.01, 7500, 2), ('CDAC', '03', 7500.01, 99999999, 3)"));
    const auto deducted = [&](const char* wage) {
        return statutory::CommunityFundAmount(statutory::LoadCommunityFundRanges(db(), qs("202611")), qs("CDAC"), qs("202611"),
                                              amount(wage));
    };
    ASSERT_EQ(deducted("8700"), amount("3"));
    withEditor(context(202611), [&](TFormCFTable& f) {
        QTableView* cdac = grid(f, "wwDBGridCDAC");
        ASSERT_EQ(f.fundRows(qs("CDAC")).rowCount(), 3);
        EXPECT_EQ(cell(cdac, 2, kFrom), qs("7500.01"));
        EXPECT_TRUE(type(cdac, 2, kRate, qs("4.25")));
        // Moving to another row saves it, as the grid does.
        EXPECT_TRUE(f.fundRows(qs("CDAC")).gotoRow(0));
    });
    EXPECT_EQ(deducted("8700"), amount("4.25"));
    EXPECT_EQ(deducted("2000"), amount("0.5"));
    EXPECT_EQ(lines("SELECT USERID, TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE, SALARY_FIELD, OPERATION FROM USERAUDIT "
                    "WHERE FIELD_NAME LIKE '[CDAC]%'"),
              QStringList{qs("U1|C|[CDAC] RATE|3|4.25|C|EDIT")});
}

TEST_P(FundTableEditorTest, OctoberToDecember2008ShowsTheStatutoryLevyAndPutsTheRowBackOnClosing)
{
    payPara("2008", "1", "2000", "2");
    withEditor(context(200811), [&](TFormCFTable& f) {
        EXPECT_EQ(f.findChild<QLineEdit*>(qs("wwDBEditSDF"))->text(), qs("0.25"));
        EXPECT_EQ(f.findChild<QLineEdit*>(qs("wwDBEditSDFMax"))->text(), qs("4500.00"));
        EXPECT_EQ(f.findChild<QLineEdit*>(qs("wwDBEditSDFMin"))->text(), qs("2.00"));
        EXPECT_EQ(lines("SELECT SDF, SDF_MAX FROM PAYPARA1"), QStringList{qs("0.25|4500")});
    });
    EXPECT_EQ(lines("SELECT SDF, SDF_MAX, SDF_MIN FROM PAYPARA1"), QStringList{qs("1|2000|2")});
    EXPECT_EQ(lines("SELECT TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE FROM USERAUDIT WHERE FIELD_NAME LIKE '[SDL]%' ORDER BY RID"),
              (QStringList{qs("C|[SDL] SDF|1|0.25"), qs("C|[SDL] SDF_MAX|2000|4500"), qs("C|[SDL] SDF|0.25|1"),
                           qs("C|[SDL] SDF_MAX|4500|2000")}));
}

TEST_P(FundTableEditorTest, AViewOnlyEditorOrOneWithoutTheRightWritesNothing)
{
    payPara("2008", "1", "2000", "2");
    for (int pass = 0; pass < 2; ++pass) {
        module::ModuleContext& ctx = pass == 0 ? context(200811, true) : context(200811);
        if (pass == 1)
            denyWrite("CommunityFund1");
        withEditor(ctx, [&](TFormCFTable& f) {
            EXPECT_FALSE(f.editor().writable());
            // The row as stored: no statutory figures while open.
            EXPECT_EQ(f.findChild<QLineEdit*>(qs("wwDBEditSDFMax"))->text(), qs("2000.00"));
            EXPECT_FALSE(f.findChild<QLineEdit*>(qs("wwDBEditSDFMax"))->isEnabled());
            QTableView* cdac = grid(f, "wwDBGridCDAC");
            QTest::keyClick(cdac, Qt::Key_Insert);
            EXPECT_FALSE(f.fundRows(qs("CDAC")).isEditing());
            QTableView* uni = grid(f, "wwDBGridUnion");
            EXPECT_EQ(uni->model()->rowCount(), 0);
        });
        EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND"), 0) << pass;
        EXPECT_EQ(count("SELECT COUNT(*) FROM USERAUDIT"), 0) << pass;
        EXPECT_EQ(lines("SELECT SDF, SDF_MAX FROM PAYPARA1"), QStringList{qs("1|2000")}) << pass;
    }
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
}

TEST_P(FundTableEditorTest, TheLevySettingsAreTheWorkingYearsRow)
{
    // Periods 200509 to 200512 keep the settings of 2006.
    payPara("2005", "1", "1800", "2");
    payPara("2006", "1", "2000", "2");
    withEditor(context(200510), [&](TFormCFTable& f) {
        auto* cap = f.findChild<QLineEdit*>(qs("wwDBEditSDFMax"));
        EXPECT_EQ(cap->text(), qs("2000.00"));
        cap->setFocus();
        cap->selectAll();
        QTest::keyClicks(cap, qs("2100.00"));
        EXPECT_TRUE(f.sdlRow().isEditing());
        // Enter walks down to Minimum Contribution, then to Close.
        QTest::keyClick(cap, Qt::Key_Return);
        prompt_.answerYes(qs("Data Changed, Save Record ?"));
        f.accept();
        closedBySteps_ = true;
    });
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(lines("SELECT [YEAR], SDF_MAX FROM PAYPARA1 ORDER BY [YEAR]"), (QStringList{qs("2005|1800"), qs("2006|2100")}));
    EXPECT_EQ(lines("SELECT FIELD_NAME, OLD_VALUE, NEW_VALUE FROM USERAUDIT WHERE FIELD_NAME LIKE '[SDL]%'"),
              QStringList{qs("[SDL] SDF_MAX|2000|2100")});

    // Without the year's row the message is shown and the fields change
    // nothing (they do not stand on another year's row).
    prompt_.clear();
    withEditor(context(202611), [&](TFormCFTable& f) {
        auto* cap = f.findChild<QLineEdit*>(qs("wwDBEditSDFMax"));
        EXPECT_TRUE(cap->text().isEmpty());
        EXPECT_FALSE(cap->isEnabled());
        EXPECT_FALSE(f.editor().hasSdlRow());
    });
    EXPECT_EQ(prompt_.texts(), QStringList{qs("Database Year not defined !")});
    EXPECT_EQ(lines("SELECT [YEAR], SDF_MAX FROM PAYPARA1 ORDER BY [YEAR]"), (QStringList{qs("2005|1800"), qs("2006|2100")}));
}

TEST_P(FundTableEditorTest, ClosingAsksAboutUnsavedRowsAndF4DeletesAUnionRow)
{
    payPara("2026", "0.25", "4500", "2");
    db::Query::run(db(), qs("INSERT INTO CFUND_NEW (CAT, CODE, FROM_SALARY, TO_SALARY, RATE) VALUES ('SINDA', '01', 0, 1000, 1)"));
    // No: the change is dropped.
    withEditor(context(202611), [&](TFormCFTable& f) {
        type(grid(f, "wwDBGridSINDA"), 0, kRate, qs("1.50"));
        prompt_.answerNo(qs("Data Changed, Save Record ?"));
        f.reject();
        closedBySteps_ = true;
    });
    EXPECT_EQ(lines("SELECT RATE FROM CFUND_NEW WHERE CAT = 'SINDA'"), QStringList{qs("1")});
    // Yes: it is saved.
    withEditor(context(202611), [&](TFormCFTable& f) {
        type(grid(f, "wwDBGridSINDA"), 0, kRate, qs("1.50"));
        prompt_.answerYes(qs("Data Changed, Save Record ?"));
        f.reject();
        closedBySteps_ = true;
    });
    EXPECT_EQ(lines("SELECT RATE FROM CFUND_NEW WHERE CAT = 'SINDA'"), QStringList{qs("1.5")});

    // F4 in a union grid deletes its current row after the question.
    withEditor(context(202611), [&](TFormCFTable& f) {
        QTableView* bonus = grid(f, "wwDBGridUnion2");
        ASSERT_TRUE(f.fundRows(qs("UNI")).gotoRow(2));
        prompt_.answerNo(qs("Delete Record ?"));
        QTest::keyClick(bonus, Qt::Key_F4);
        EXPECT_EQ(bonus->model()->rowCount(), 8);
        prompt_.answerYes(qs("Delete Record ?"));
        QTest::keyClick(bonus, Qt::Key_F4);
        EXPECT_EQ(bonus->model()->rowCount(), 7);
        // F4 in a fund grid deletes nothing.
        QTest::keyClick(grid(f, "wwDBGridSINDA"), Qt::Key_F4);
    });
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(lines("SELECT CODE FROM CFUND_NEW WHERE CAT = 'UNI' ORDER BY CODE"),
              (QStringList{qs("1"), qs("2"), qs("4"), qs("5"), qs("6"), qs("7"), qs("8")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CFUND_NEW WHERE CAT = 'SINDA'"), 1);
}

VELTO_DB_TEST_SUITE(FundTableEditorTest);

// ---- foreign worker levy ---------------------------------------------------------

class LevyTableEditorTest : public StatutoryDbTest {
protected:
    void levy(const char* year, const char* cls, const char* part, const char* monthly, const char* category = "FWL")
    {
        db::Query::run(db(), qs("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH, DAILY_RATE) "
                                "VALUES (:Y, :C, :G, :P, :C, :M, 0)"),
                       {{qs("Y"), qs(year)}, {qs("C"), qs(cls)}, {qs("G"), qs(category)}, {qs("P"), qs(part)},
                        {qs("M"), amount(monthly)}});
    }
    void withEditor(module::ModuleContext& ctx, const std::function<void(TFormFWLevy&)>& steps)
    {
        module::OpenLevyTableEditor(ctx, [&](QDialog& d) {
            steps(static_cast<TFormFWLevy&>(d));
            if (!closedBySteps_)
                d.accept();
        });
        closedBySteps_ = false;
    }
    static QStringList classesShown(TFormFWLevy& f)
    {
        QStringList out;
        QAbstractItemModel* m = f.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + qs("/") + m->index(r, 4).data().toString();
        return out;
    }
    bool closedBySteps_ = false;
};

TEST_P(LevyTableEditorTest, ThePeriodChoosesTheYearWhoseLevyRowsAreEdited)
{
    for (const char* year : {"2006", "2008", "2009", "2013", "2025"})
        levy(year, (qs("C") + qs(year)).toLatin1().constData(), "1", "300");
    levy("2009", "PR", "1", "0", "PR");
    struct Case {
        qint64 period;
        int year;
        const char* shown;
    };
    const Case cases[] = {{200805, 2009, "C2009/1"}, {200812, 2009, "C2009/1"}, {200510, 2006, "C2006/1"},
                          {200506, 2005, ""},        {201307, 2013, "C2013/1"}, {201401, 2014, ""},
                          {202511, 2025, "C2025/1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(module::LevyWorkingYear(c.period, int(c.period / 100)), QString::number(c.year)) << c.period;
        withEditor(context(c.period), [&](TFormFWLevy& f) {
            EXPECT_EQ(f.editor().year(), QString::number(c.year));
            EXPECT_EQ(classesShown(f).join(qs(",")), qs(c.shown)) << c.period;
        });
    }
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
}

TEST_P(LevyTableEditorTest, ANewRowIsTheYearsLevyRowAndNeedsAHalfOfTheYear)
{
    withEditor(context(200805), [&](TFormFWLevy& f) {
        EXPECT_EQ(f.objectName(), qs("TFormFWLevy"));
        EXPECT_EQ(f.windowTitle(), qs("Foreign Levy Table"));
        // Five columns where the table keeps no tax-withheld flag.
        QAbstractItemModel* m = f.grid()->model();
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{qs("CLASS"), qs("DESCRIPTION"), qs("DAILY_RATE"), qs("MAX_PER_MTH"), qs("Part (1)/(2)  ")}));

        QTest::keyClick(f.grid(), Qt::Key_Insert);
        ASSERT_TRUE(f.rows().isInserting());
        type(f.grid(), 0, 0, qs("WPB"));
        type(f.grid(), 0, 1, qs("WORK PERMIT BASIC"));
        type(f.grid(), 0, 2, qs("9.87"));
        type(f.grid(), 0, 3, qs("300"));
        for (const char* part : {"", "3"}) {
            type(f.grid(), 0, 4, qs(part));
            EXPECT_FALSE(f.rows().post()) << part;
            EXPECT_EQ(prompt_.last(), qs("Please define the value 1 for first half or 2 for secong half!"));
            EXPECT_TRUE(f.rows().isInserting());
        }
        type(f.grid(), 0, 4, qs("2"));
        EXPECT_TRUE(f.rows().post());
        EXPECT_EQ(classesShown(f), QStringList{qs("WPB/2")});
    });
    EXPECT_EQ(lines("SELECT [YEAR], [CLASS], CATEGORY, PERIOD_PART, DAILY_RATE, MAX_PER_MTH FROM FW_LEVY"),
              QStringList{qs("2009|WPB|FWL|2|9.87|300")});
}

TEST_P(LevyTableEditorTest, ATaxWithheldColumnAddsItsGridColumnAndItsCheck)
{
    db().addColumn(qs("FW_LEVY"), db::ColumnDef("IS_TAXWH", 'C', 1));
    levy("2025", "WPB", "1", "300");
    withEditor(context(202511), [&](TFormFWLevy& f) {
        EXPECT_TRUE(f.editor().hasTaxWithheld());
        QAbstractItemModel* m = f.grid()->model();
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{qs("Class"), qs("Description"), qs("Daily\nRate$"), qs("Monthly\nLevy$"),
                                       qs("Part\n(1)/(2)"), qs("Tax\nWithheld")}));
        type(f.grid(), 0, 5, qs("X"));
        EXPECT_FALSE(f.rows().post());
        EXPECT_EQ(prompt_.last(), qs("Valid value must be either Y or N."));
        type(f.grid(), 0, 5, qs("Y"));
        EXPECT_TRUE(f.rows().post());
    });
    EXPECT_EQ(lines("SELECT [CLASS], IS_TAXWH FROM FW_LEVY"), QStringList{qs("WPB|Y")});
}

TEST_P(LevyTableEditorTest, F4AsksByClassAndClosingSavesOnlyAChangedRow)
{
    levy("2025", "WPB", "1", "300");
    levy("2025", "WPQ", "1", "400");
    withEditor(context(202511), [&](TFormFWLevy& f) {
        ASSERT_EQ(classesShown(f), (QStringList{qs("WPB/1"), qs("WPQ/1")}));
        ASSERT_TRUE(f.rows().gotoRow(1));
        prompt_.answerNo(qs("Delete Levy code WPQ"));
        QTest::keyClick(f.grid(), Qt::Key_F4);
        EXPECT_EQ(f.grid()->model()->rowCount(), 2);
        prompt_.answerYes(qs("Delete Levy code WPQ"));
        QTest::keyClick(f.grid(), Qt::Key_F4);
        EXPECT_EQ(classesShown(f), QStringList{qs("WPB/1")});
        EXPECT_EQ(prompt_.pendingAnswers(), 0);

        // A double click adds a row; Esc drops it again.
        QTest::mouseDClick(f.grid()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(f.rows().isInserting());
        QTest::keyClick(f.grid(), Qt::Key_Escape);
        EXPECT_FALSE(f.rows().isEditing());
        EXPECT_EQ(f.grid()->model()->rowCount(), 1);

        // A changed row is asked about when the form closes.
        type(f.grid(), 0, 3, qs("330"));
        prompt_.answerYes(qs("Data modified , Save ?"));
        f.accept();
        closedBySteps_ = true;
    });
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
    EXPECT_EQ(lines("SELECT [CLASS], MAX_PER_MTH FROM FW_LEVY"), QStringList{qs("WPB|330")});

    // A row still being added goes without a question.
    prompt_.clear();
    withEditor(context(202511), [&](TFormFWLevy& f) {
        QTest::keyClick(f.grid(), Qt::Key_Insert);
        type(f.grid(), 1, 0, qs("NEW"));
        type(f.grid(), 1, 4, qs("1"));
        f.accept();
        closedBySteps_ = true;
    });
    EXPECT_TRUE(prompt_.texts().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FW_LEVY"), 1);
}

TEST_P(LevyTableEditorTest, Opening2026AddsThePublishedRatesTheCompanyLacks)
{
    // The company's own S Pass row of the first part stays as it is.
    levy("2026", "SPASS", "1", "550");
    withEditor(context(202611), [&](TFormFWLevy& f) { EXPECT_EQ(f.editor().year(), qs("2026")); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2026' AND CATEGORY = 'FWL'"),
              qint64(module::PublishedLevyRates().size()));
    // Daily rates as the levy order rounds them: up to the cent.
    EXPECT_EQ(lines("SELECT [CLASS], PERIOD_PART, MAX_PER_MTH, DAILY_RATE, [DESC] FROM FW_LEVY "
                    "WHERE [CLASS] IN ('SPASS', 'CNTS-R2', 'CNTS-R1', 'CMNP-R1', 'CMNP-R2', 'COFF-R2') AND PERIOD_PART = '2' "
                    "OR [CLASS] = 'SPASS' ORDER BY [CLASS], PERIOD_PART"),
              (QStringList{qs("CMNP-R1|2|300|9.87|CONSTR MY/NAS/PRC HIGHER-SKILLED"),
                           qs("CMNP-R2|2|700|23.02|CONSTR MY/NAS/PRC BASIC-SKILLED"),
                           qs("CNTS-R1|2|500|16.44|CONSTRUCTION NTS HIGHER-SKILLED"),
                           qs("CNTS-R2|2|900|29.59|CONSTRUCTION NTS BASIC-SKILLED"),
                           qs("COFF-R2|2|370|12.17|CONSTR OFF-SITE BASIC-SKILLED"), qs("SPASS|1|550|0|SPASS"),
                           qs("SPASS|2|650|21.37|S PASS Up to 10%")}));
    // A description longer than the column is cut to its width.
    EXPECT_EQ(lines("SELECT [DESC] FROM FW_LEVY WHERE [CLASS] = 'MFG40%' AND PERIOD_PART = '1'"),
              QStringList{qs("MANUFACTURING-UP to 25% WORKER-UNSK")});

    // Nothing more the next time; nothing for a year without published rows,
    // and nothing for a reader.
    const qint64 rows = count("SELECT COUNT(*) FROM FW_LEVY");
    withEditor(context(202611), [&](TFormFWLevy&) {});
    withEditor(context(202511), [&](TFormFWLevy&) {});
    EXPECT_EQ(count("SELECT COUNT(*) FROM FW_LEVY"), rows);
    db::Query::run(db(), qs("DELETE FROM FW_LEVY WHERE [CLASS] <> 'SPASS'"));
    withEditor(context(202611, true), [&](TFormFWLevy& f) {
        EXPECT_FALSE(f.editor().writable());
        EXPECT_FALSE(f.grid()->model()->flags(f.grid()->model()->index(0, 3)) & Qt::ItemIsEditable);
        QTest::keyClick(f.grid(), Qt::Key_Insert);
        EXPECT_FALSE(f.rows().isEditing());
        QTest::keyClick(f.grid(), Qt::Key_F4);
    });
    denyWrite("ForeignLevyWorkerTable1");
    withEditor(context(202611), [&](TFormFWLevy& f) { EXPECT_FALSE(f.editor().writable()); });
    // The two S Pass rows only.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FW_LEVY"), 2);
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(qs(" | ")).toStdString();
}

VELTO_DB_TEST_SUITE(LevyTableEditorTest);

} // namespace
} // namespace velto::test
