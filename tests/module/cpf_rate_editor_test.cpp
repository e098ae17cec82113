// The CPF contribution-rate editors: the working year and table of each
// period, what an editor writes by itself on opening (the fixed-rate row,
// the 2023 top-band maxima, the provident-scheme rows) and only where it is
// missing and the user may write, the descriptions and audit lines of a
// save, the locked statutory bands, and the three forms worked through
// their widgets: paging, the age mode, the close question, view-only and
// the pension-fund variant.

#include "common/tables.h"
#include "module/forms/module_openers.h"
#include "module/module_context.h"
#include "module/statutory/cpf_rate_editor.h"
#include "module/statutory/forms/TFormSCPF.h"
#include "module/statutory/forms/TFormSCPF2007.h"
#include "module/statutory/forms/TFormSCPF2016.h"
#include "module/statutory/forms/statutory_openers.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace velto;
using namespace velto::module;
using db::Query;

namespace {

// Expected texts are UTF-8 literals in the source, so they are decoded as such before being
// compared with column and widget texts.
QString q(const char* text) { return QString::fromUtf8(text); }
// Parsing throws on a malformed amount, so a typing slip in an expected value stops the test
// instead of being compared as some other number.
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

// Runs the editors against real tables in a test database. The tests work at two levels: directly
// on a CpfRateEditor built from setup(), or on a form opened with request() through open(). The
// first kind states the write right in mayWrite. The second gets it from viewOnly and the PASSTBL
// row that denyWrite() adds, and both kinds check the outcome in the tables and in USERAUDIT.
class CpfRateEditorTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the database has to be there before tables can be
        // made in it. The three registrations must precede createTables, which is given names and
        // no column definitions.
        DbTest::SetUp();
        common::registerTables();
        shell::registerTables();
        newyear::registerTables();
        createTables({"CPFNEW2", "CPFNEW", "CPF", "USERAUDIT", "PASSTBL"});
    }

    // The login year is cut from the period by integer division: 202603 / 100 gives 2026. A test
    // that needs a different pairing sets the field afterwards.
    CpfEditorSetup setup(CpfEditorKind kind, qint64 period, bool mayWrite = true, const char* option2 = "")
    {
        CpfEditorSetup s;
        s.kind = kind;
        s.period = period;
        s.loginYear = int(period / 100);
        s.userId = q("U1");
        s.mayWrite = mayWrite;
        s.option2 = q(option2);
        return s;
    }

    // The period is split into year and month, so 202603 gives 2026 and 3. No write right is set
    // here. With viewOnly false and no PASSTBL row, the opened form can write.
    ModuleRequest request(qint64 period, bool viewOnly = false, const char* option2 = "")
    {
        ModuleRequest r;
        r.formCode = q("CPF");
        r.userId = q("U1");
        r.year = period / 100;
        r.month = period % 100;
        r.period = period;
        r.viewOnly = viewOnly;
        r.option2 = q(option2);
        return r;
    }

    // A rate row of CPFNEW or CPFNEW2 with its ages, age mode, description
    // and the top band's employer rate.
    void addRate(const char* table, int year, const char* cat, const char* type, double from, double to,
                 const char* ageCode = "F", const char* desc = "", const char* s5ErOw = "17")
    {
        // AGE_FROM and the other columns are bound as parameters, and the table name is the one
        // part filled in by arg(). The default employer rate of 17 is the old value that the save
        // tests later expect in the audit or find unchanged. Column names with a percent sign and
        // a digit, such as EMP_R%1, must stay out of this text, since arg() would replace them.
        Query::run(db(),
                   q("INSERT INTO %1 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_CODE, [DESC], AGE_FROM, AGE_TO, S5_ER_OW) "
                     "VALUES (:Y, :C, :T, :A, :D, :F, :TO, :R)")
                       .arg(QLatin1String(table)),
                   {{q("Y"), QString::number(year)}, {q("C"), q(cat)}, {q("T"), q(type)}, {q("A"), q(ageCode)},
                    {q("D"), q(desc)}, {q("F"), from}, {q("TO"), to}, {q("R"), m(s5ErOw)}});
    }

    // Takes the write right from U1, the user that request() names. It has to run before the form
    // is opened, as the tests look at the form's state right after opening.
    void denyWrite()
    {
        Query::run(db(), q("INSERT INTO PASSTBL (ID, ITEMNO, MENU, WRITE_MODE) VALUES ('U1', 1, 'CPF1', 'N')"));
    }

    qint64 count(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return Query::scalar(db(), sql, p).asInt();
    }
    Money money(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return Query::scalar(db(), sql, p).asMoney();
    }
    // The value is trimmed, so blanks that pad a fixed-width column do not break a comparison.
    QString text(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return Query::scalar(db(), sql, p).asString().trimmed();
    }
    // The maxima of a 2023 row as "EE/ER".
    QString maxima(const char* cat, const char* type)
    {
        // The year is fixed at 2023 in the statement, so tests of other years run their own query.
        Query r(db(), q("SELECT S5_MAXWAGE_EE, S5_MAXWAGE_ER FROM CPFNEW2 WHERE [YEAR] = '2023' AND CPF_CAT = :C "
                        "AND CPF_AGE_TYPE = :T"));
        r.bind(q("C"), q(cat)).bind(q("T"), q(type));
        r.open();
        // A missing row gives a text of its own instead of zero amounts, so a failed comparison
        // tells an absent band from one with wrong maxima.
        if (r.eof())
            return q("no row");
        return r.money(q("S5_MAXWAGE_EE")).toString(2) + q("/") + r.money(q("S5_MAXWAGE_ER")).toString(2);
    }
    // USERAUDIT as "FIELD old -> new", in field order.
    QStringList audit()
    {
        // USERAUDIT is flattened into one line per changed column, so a test can compare a whole
        // save with a single list. The lines carry the table name CPF even when the row lives in
        // CPFNEW2.
        QStringList out;
        // RID breaks ties within a field, so two changes of the same column come out in the order
        // in which they were written. The age mode test relies on this for its two AGE_CODE lines.
        Query r(db(), q("SELECT USERID, OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE FROM USERAUDIT "
                        "ORDER BY FIELD_NAME, RID"));
        for (r.open(); !r.eof(); r.next())
            out << r.text(q("USERID")) + q(" ") + r.text(q("OPERATION")) + q(" ") + r.text(q("TABLE_NAME")) + q(" ")
                       + r.text(q("FIELD_NAME")) + q(" ") + r.text(q("OLD_VALUE")) + q(" -> ") + r.text(q("NEW_VALUE"));
        return out;
    }

    // Opens an editor through its opener; `work` gets the form shown.
    void open(FormOpener opener, const ModuleRequest& r, ui::ScriptedPrompt& prompt,
              const std::function<void(CpfRateFormBase&)>& work)
    {
        // The opener calls back with the dialog, and the callback takes the place of a user at the
        // screen. The closing call comes after `work`, so a change that `work` leaves unsaved
        // raises the close question there. Answers to it must therefore be queued in the prompt
        // before open() is called. The cast to a reference throws if the opener made some other
        // kind of dialog.
        ui::CountingProgress progress;
        ModuleContext ctx(db(), prompt, progress, r);
        bool shown = false;
        opener(ctx, [&](QDialog& d) {
            shown = true;
            auto& form = dynamic_cast<CpfRateFormBase&>(d);
            form.show();
            work(form);
            form.close();
        });
        // An opener that gives up before showing a form would otherwise skip the checks in `work`
        // without a failure. The prompts shown so far are printed because they usually say why.
        ASSERT_TRUE(shown) << prompt.texts().join(q(" | ")).toStdString();
    }

    // Chooses the lookup entry whose description is given.
    static void choose(CpfRateFormBase& form, const QString& desc)
    {
        const auto* model = qobject_cast<QStandardItemModel*>(lookupOf(form)->model());
        ASSERT_TRUE(model);
        // The description is read from the last column of the lookup's model, wherever that is, so
        // the helper does not depend on how many columns a form's lookup has.
        const int descColumn = model->columnCount() - 1;
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->item(i, descColumn)->text() == desc) {
                // Setting the index by code does not emit activated(), which Qt keeps for a choice
                // by the user. The signal is therefore emitted by hand after the index is set, so
                // that the form reacts as it would to a click.
                lookupOf(form)->setCurrentIndex(i);
                emit lookupOf(form)->activated(i);
                return;
            }
        FAIL() << "no lookup entry " << desc.toStdString();
    }
    static QComboBox* lookupOf(CpfRateFormBase& form)
    {
        // The forms do not share one name for their lookup, so the second name is tried when the
        // first is not found. The result is null if the form has neither.
        QComboBox* c = form.findChild<QComboBox*>(q("wwDBLookupCombo1"));
        return c ? c : form.findChild<QComboBox*>(q("wwDBLookupComboDlg1"));
    }
    static QLineEdit* edit(QWidget& form, const char* name)
    {
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value. A wrong name is reported with that name, and null is returned.
        auto* e = form.findChild<QLineEdit*>(q(name));
        EXPECT_TRUE(e) << name;
        return e;
    }
    static void type(QWidget& form, const char* name, const char* value)
    {
        // The old text is selected first so that the keys replace it. Real key presses also make
        // the line edit emit textEdited, which setText does not, and the tests rely on typing to
        // put a row into edit.
        QLineEdit* e = edit(form, name);
        e->selectAll();
        QTest::keyClicks(e, q(value));
    }
    static void click(QWidget& form, const char* name)
    {
        auto* b = form.findChild<QAbstractButton*>(q(name));
        ASSERT_TRUE(b) << name;
        // Qt ignores a click on a disabled button, so without this check the test would carry on
        // as if the button had done its work.
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

// ---- working year and table ---------------------------------------------------

TEST_P(CpfRateEditorTest, EachPeriodWorksOnItsTableAndYear)
{
    // `year` is the year whose rows are shown and edited, and `seedYear` the year under which the
    // editor makes its own rows. They are separate fields because the provident editor can have
    // them differ.
    struct Case {
        CpfEditorKind kind;
        qint64 period;
        int loginYear;
        const char* table;
        int year, seedYear;
    };
    // The entries sit on both sides of the switches. For the 2007 editor, 201008 still works on
    // CPFNEW while 201009 works on CPFNEW2, and within 2011 the working year moves from 2011 in
    // February to 2012 in May and 2013 in October. A change to one of these limits should show up
    // as a single failing period.
    const Case cases[] = {
        // From 2016: the 2016 periods edit the next year's rows.
        {CpfEditorKind::From2016, 201601, 2016, "CPFNEW2", 2017, 2017},
        {CpfEditorKind::From2016, 201612, 2016, "CPFNEW2", 2017, 2017},
        {CpfEditorKind::From2016, 201701, 2017, "CPFNEW2", 2017, 2017},
        {CpfEditorKind::From2016, 202603, 2026, "CPFNEW2", 2026, 2026},
        // 2007 to 2015: CPFNEW up to August 2010, the rate years ahead.
        {CpfEditorKind::From2007, 201008, 2010, "CPFNEW", 2010, 2010},
        {CpfEditorKind::From2007, 201009, 2010, "CPFNEW2", 2010, 2010},
        {CpfEditorKind::From2007, 201102, 2011, "CPFNEW2", 2011, 2011},
        {CpfEditorKind::From2007, 201105, 2011, "CPFNEW2", 2012, 2012},
        {CpfEditorKind::From2007, 201110, 2011, "CPFNEW2", 2013, 2013},
        {CpfEditorKind::From2007, 201201, 2012, "CPFNEW2", 2013, 2013},
        {CpfEditorKind::From2007, 201306, 2013, "CPFNEW2", 2014, 2014},
        {CpfEditorKind::From2007, 201512, 2015, "CPFNEW2", 2016, 2016},
        // The provident rows: made for one year, shown for another in 2011.
        {CpfEditorKind::Provident, 201105, 2011, "CPF", 2012, 2011},
        {CpfEditorKind::Provident, 201312, 2013, "CPF", 2014, 2014},
        {CpfEditorKind::Provident, 200612, 2006, "CPF", 2006, 2006},
    };
    for (const Case& c : cases) {
        CpfEditorSetup s = setup(c.kind, c.period);
        s.loginYear = c.loginYear;
        CpfRateEditor e(db(), s);
        EXPECT_EQ(e.tableName(), QLatin1String(c.table)) << c.period;
        EXPECT_EQ(e.workingYear(), c.year) << c.period;
        EXPECT_EQ(e.seedYear(), c.seedYear) << c.period;
    }
}

// ---- what an editor writes by itself ---------------------------------------------

// The one set of 2023 rows pays two ceilings: opened in January to August
// the editor sets the maxima at 6,000.00, from September at 6,300.00, each
// time, over whatever the rows held.
TEST_P(CpfRateEditorTest, TopBandMaximaOf2023FollowThePeriodsCeiling)
{
    // The loaded maxima follow from the 6,000.00 ceiling: 20% is 1,200.00 for the employee and 17%
    // is 1,020.00 for the employer. The rows must be loaded before an editor opens, as the editor
    // updates maxima of existing rows.
    newyear::LoadCpfRateTable(db(), 2023);
    // The rate load gives the January ceiling's maxima.
    EXPECT_EQ(maxima("S", "1"), q("1200.00/1020.00"));
    // A user's own maximum of one band.
    Query::run(db(), q("UPDATE CPFNEW2 SET S5_MAXWAGE_EE = 999 WHERE [YEAR] = '2023' AND CPF_CAT = 'NPE' AND CPF_AGE_TYPE = '1'"));

    // Looking only, or in another year's period, writes nothing.
    CpfRateEditor(db(), setup(CpfEditorKind::From2016, 202310, false)).open();
    // This editor may write, but its working year is 2024, so the 2023 rows are out of its reach.
    // The 999.00 still standing in NPE afterwards shows that neither opening has touched them.
    CpfRateEditor(db(), setup(CpfEditorKind::From2016, 202401)).open();
    EXPECT_EQ(maxima("S", "1"), q("1200.00/1020.00"));
    EXPECT_EQ(maxima("NPE", "1"), q("999.00/1020.00"));

    // At 6,300.00 the same 20% and 17% give 1,260.00 and 1,071.00. NPE gets these too, so the
    // user's 999.00 is overwritten and not kept as a special case.
    CpfRateEditor(db(), setup(CpfEditorKind::From2016, 202310)).open();
    EXPECT_EQ(maxima("S", "1"), q("1260.00/1071.00"));
    EXPECT_EQ(maxima("NPE", "1"), q("1260.00/1071.00"));
    // The shares are whole dollars, and the two are not rounded separately. At 6,300.00, 9.5% is
    // 598.50, cut to 598.00, and the total of 20.5% is 1,291.50, rounded to 1,292.00. The employer
    // gets the remainder, 694.00, although 11% alone would be 693.00.
    EXPECT_EQ(maxima("PEN", "5"), q("598.00/694.00"));
    EXPECT_EQ(maxima("PR3", "7"), q("315.00/473.00"));
    EXPECT_EQ(maxima("PR1", "5"), q("315.00/221.00"));
    // The employee share of a second-year permanent resident on full
    // employer rates is the graduated one at the 6,300.00 ceiling.
    EXPECT_EQ(maxima("PR2_ER", "4"), q("787.00/914.00"));
    EXPECT_EQ(maxima("PR2_ER", "5"), q("472.00/694.00"));

    // Back in a period before September: the 6,000.00 maxima again; the
    // bands the first table leaves alone keep September's.
    CpfRateEditor(db(), setup(CpfEditorKind::From2016, 202305)).open();
    // PR3 shows both cases within one category: type 4 is rewritten to 900.00/870.00, while type 7
    // keeps the 315.00/473.00 written by the October opening. The result for such a band thus
    // depends on which period was opened before.
    EXPECT_EQ(maxima("S", "1"), q("1200.00/1020.00"));
    EXPECT_EQ(maxima("VOL6", "7"), q("300.00/450.00"));
    EXPECT_EQ(maxima("PR3", "4"), q("900.00/870.00"));
    EXPECT_EQ(maxima("PR3", "7"), q("315.00/473.00"));
}

// Every year after 2023 has its own rate rows, whose top-band maxima are
// those of the year's ordinary-wage ceiling: 6,800.00 in 2024, 7,400.00
// in 2025, 8,000.00 in 2026, with 2026's rates for the employees above
// 55 to 65.
TEST_P(CpfRateEditorTest, TopBandMaximaOfTheYearsAfter2023)
{
    struct Case {
        int year;
        const char *cat, *type, *maxima;
    };
    // The amounts are percentages of the year's ceiling. For type 4 in 2026, 18% of 8,000.00 is
    // 1,440.00 and 16% is 1,280.00; for type 5, 12.5% gives 1,000.00 on both sides. In 2025, type
    // 1 is 20% and 17% of 7,400.00, which is 1,480.00 and 1,258.00.
    const Case cases[] = {
        {2024, "S", "1", "1360.00/1156.00"}, {2024, "S", "4", "1088.00/1020.00"}, {2024, "S", "5", "714.00/782.00"},
        {2025, "S", "1", "1480.00/1258.00"}, {2025, "S", "4", "1258.00/1147.00"}, {2025, "S", "5", "851.00/888.00"},
        {2026, "S", "1", "1600.00/1360.00"}, {2026, "S", "4", "1440.00/1280.00"}, {2026, "S", "5", "1000.00/1000.00"},
        {2026, "S", "6", "600.00/720.00"},   {2026, "S", "7", "400.00/600.00"},
    };
    // The three years are loaded into the same table before the first check, so the test also
    // shows that loading a later year leaves the earlier rows as they were. No editor is opened
    // here, and the maxima come from the load itself.
    for (int year : {2024, 2025, 2026})
        newyear::LoadCpfRateTable(db(), year);
    for (const Case& c : cases) {
        Query r(db(), q("SELECT S5_MAXWAGE_EE, S5_MAXWAGE_ER FROM CPFNEW2 WHERE [YEAR] = :Y AND CPF_CAT = :C AND CPF_AGE_TYPE = :A"));
        r.bind(q("Y"), QString::number(c.year)).bind(q("C"), q(c.cat)).bind(q("A"), q(c.type));
        r.open();
        ASSERT_FALSE(r.eof()) << c.year << " " << c.cat << c.type;
        EXPECT_EQ(r.money(q("S5_MAXWAGE_EE")).toString(2) + q("/") + r.money(q("S5_MAXWAGE_ER")).toString(2), q(c.maxima))
            << c.year << " " << c.cat << c.type;
    }
}

TEST_P(CpfRateEditorTest, FixedRateRowIsMadeOnceAndOnlyWithTheWriteRight)
{
    // The %1 in this text is a placeholder for the table name. In the statements further down that
    // read EMP_R%1 and EMP_E%1 it is part of the column's name, which is why no arg() is applied
    // there.
    const auto fixRows = [&](const char* table, const char* year) {
        return count(q("SELECT COUNT(*) FROM %1 WHERE [YEAR] = :Y AND CPF_CAT = 'FIX'").arg(QLatin1String(table)),
                     {{q("Y"), q(year)}});
    };
    CpfRateEditor(db(), setup(CpfEditorKind::From2016, 202603, false)).open();
    EXPECT_EQ(fixRows("CPFNEW2", "2026"), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT")), 0);

    // The first editor is kept in a variable so that its own copy of the new row can be compared
    // with the table. The second opening finds the row and leaves it alone, so the count stays at
    // 1.
    CpfRateEditor first(db(), setup(CpfEditorKind::From2016, 202603));
    first.open();
    CpfRateEditor(db(), setup(CpfEditorKind::From2016, 202603)).open();
    EXPECT_EQ(fixRows("CPFNEW2", "2026"), 1);
    EXPECT_EQ(money(q("SELECT [EMP_R%1] FROM CPFNEW2 WHERE CPF_CAT = 'FIX'")), m("10.00"));
    EXPECT_EQ(money(q("SELECT [EMP_E%1] FROM CPFNEW2 WHERE CPF_CAT = 'FIX'")), m("5.00"));
    ASSERT_TRUE(first.fixRow());
    EXPECT_EQ(first.fixRow()->value(q("EMP_R%1")).asMoney(), m("10.00"));
    // The new row is audited as the change it is.
    EXPECT_EQ(audit(), (QStringList{q("U1 CHANGE CPF CPF_CAT  -> FIX"), q("U1 CHANGE CPF EMP_E%1  -> 5"),
                                    q("U1 CHANGE CPF EMP_R%1  -> 10"), q("U1 CHANGE CPF YEAR  -> 2026")}));

    // The 2007 editor makes it in its own table and year.
    CpfRateEditor(db(), setup(CpfEditorKind::From2007, 201008)).open();
    EXPECT_EQ(fixRows("CPFNEW", "2010"), 1);
    EXPECT_EQ(fixRows("CPFNEW2", "2010"), 0);
}

TEST_P(CpfRateEditorTest, ProvidentSchemeRowsAreMadeOnceAndKeepTheUsersValues)
{
    // Opened twice, the second time after a user changed the MPF rate.
    CpfRateEditor(db(), setup(CpfEditorKind::Provident, 201105)).open();
    // The changed rate is what tells the two possible behaviours apart: a second opening that made
    // the rows anew, or reset them, would bring back another value than 11.
    Query::run(db(), q("UPDATE CPF SET [EMP_R%4] = 11 WHERE [YEAR] = '2011' AND CPF_CAT = 'MPF'"));
    CpfRateEditor again(db(), setup(CpfEditorKind::Provident, 201105));
    again.open();

    // Grouping by category catches duplicates as well as gaps, since a scheme made twice would
    // show N=2.
    EXPECT_EQ(test::rowsWithoutRid(db(), q("SELECT CPF_CAT, COUNT(*) AS N FROM CPF GROUP BY CPF_CAT ORDER BY CPF_CAT")),
              (QStringList{q("CPF_CAT=FIX;N=1"), q("CPF_CAT=MPF;N=1"), q("CPF_CAT=MPF1;N=1"), q("CPF_CAT=MPF2;N=1"),
                           q("CPF_CAT=MPF3;N=1"), q("CPF_CAT=ORSO;N=1"), q("CPF_CAT=ORSO2;N=1"), q("CPF_CAT=ORSO3;N=1"),
                           q("CPF_CAT=PFUND;N=1"), q("CPF_CAT=VOL;N=1")}));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPF WHERE [YEAR] <> '2011'")), 0);
    EXPECT_EQ(Query::scalar(db(), q("SELECT [EMP_R%4] FROM CPF WHERE CPF_CAT = 'MPF'")).asDouble(), 11.0);
    Query mpf3(db(), q("SELECT * FROM CPF WHERE CPF_CAT = 'MPF3'"));
    mpf3.open();
    // SALARY_TO2 and SALARY_FROM4 hold the same 7,100, so the two have to be changed together if
    // the limit ever moves.
    EXPECT_EQ(mpf3.money(q("SALARY_TO2")), m("7100"));
    EXPECT_EQ(mpf3.money(q("SALARY_FROM4")), m("7100"));
    EXPECT_EQ(mpf3.money(q("MAX_CPF1_4")), m("9999999"));
    EXPECT_EQ(mpf3.money(q("MAX_CPF2_4")), m("1500"));
    EXPECT_EQ(mpf3.dbl(q("EMP_R%4")), 10.0);
    EXPECT_EQ(mpf3.dbl(q("AGE_TO")), 99.0);
    mpf3.close();
    EXPECT_EQ(Query::scalar(db(), q("SELECT [EMP_R%1] FROM CPF WHERE CPF_CAT = 'FIX'")).asDouble(), 10.0);
    // Made for 2011, shown for 2012, which has none.
    EXPECT_EQ(again.workingYear(), 2012);
    EXPECT_TRUE(again.rows().isEmpty());
    EXPECT_FALSE(again.missingRowsMessage().isEmpty());

    // A user who may not write makes none.
    CpfRateEditor(db(), setup(CpfEditorKind::Provident, 200612, false)).open();
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPF WHERE [YEAR] = '2006'")), 0);
}

// ---- descriptions, saves and audit ------------------------------------------------------

TEST_P(CpfRateEditorTest, DescriptionsByEditor)
{
    struct Case {
        CpfEditorKind kind;
        const char* cat;
        const char* type;
        double from, to;
        const char* desc;
    };
    // The expected labels have to match letter for letter, blanks included, because stored
    // descriptions are compared as exact text. A category the editor does not know gets no label
    // and no colon, which leaves a leading blank. COW and COWEC show that the known codes differ
    // between editors. Provident rows have no age type, so the number in brackets drops out.
    const Case cases[] = {
        {CpfEditorKind::From2016, "S", "1", 0, 35, "Singaporean : (1) Age from :0 To:35"},
        {CpfEditorKind::From2016, "COW", "2", 35, 50, "COWEC : (2) Age from :35 To:50"},
        {CpfEditorKind::From2016, "VOL3", "1", 0, 35, "VOLUNTORY SCHEME 3 : (1) Age from :0 To:35"},
        {CpfEditorKind::From2016, "XYZ", "1", 0, 35, " (1) Age from :0 To:35"},
        // "Above" rows keep their "To:" part; long ones are cut to 50.
        {CpfEditorKind::From2016, "PR2_ER", "7", 70, 999, "PR 2RD YEAR FULL EMPLOYER : (7) Age from :70 To:99"},
        {CpfEditorKind::From2007, "VOL1", "1", 0, 35, " (1) Age from :0 To:35"},
        {CpfEditorKind::From2007, "COWEC", "1", 0, 35, " (1) Age from :0 To:35"},
        {CpfEditorKind::From2007, "MPF", "1", 0, 99, "MPF : (1) Age from :0 To:99"},
        {CpfEditorKind::Provident, "COW", "", 0, 99, "COWESC : Age from :0 To:99"},
        {CpfEditorKind::Provident, "MPF2", "", 0, 99, "MPF2 SCHEME (Voluntary 7.5%)  : Age from :0 To:99"},
        {CpfEditorKind::Provident, "OTHER", "", 55, 60, " Age from :55 To:60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CpfRateEditor::Description(c.kind, q(c.cat), q(c.type), c.from, c.to), q(c.desc)) << c.cat;
    // The lookup shows the code CLASS1 for S, while the table keeps S. Other codes, such as PR1,
    // pass through unchanged.
    EXPECT_EQ(CpfRateEditor::DisplayCode(q("S")), q("CLASS1"));
    EXPECT_EQ(CpfRateEditor::DisplayCode(q("PR1")), q("PR1"));
}

TEST_P(CpfRateEditorTest, SaveRebuildsTheDescriptionAndAuditsEachChangedColumn)
{
    // The S row starts with a wrong description and the NPE row with the right one. A save of S
    // must therefore report a DESC change, while a save of NPE that alters nothing else must stay
    // silent.
    addRate("CPFNEW2", 2026, "S", "1", 0, 30, "F", "stale text");
    addRate("CPFNEW2", 2026, "NPE", "1", 0, 35, "F", "NON PENSION PS.EMP. : (1) Age from :0 To:35");
    CpfRateEditor e(db(), setup(CpfEditorKind::From2016, 202603));
    e.open();
    // Opening with the write right makes the fixed-rate row and audits it. Those lines are removed
    // here so that the lists below hold the saves alone.
    db().execScript(q("DELETE FROM USERAUDIT"));
    // The rows come sorted by category, so NPE is row 0 and S is row 1 although S was inserted
    // first. The fixed-rate row is not counted among them; it is reached through fixRow().
    ASSERT_EQ(e.rows().size(), 2);
    ASSERT_EQ(e.rows()[1].category(), q("S"));

    e.saveRow(1, {{q("AGE_TO"), 35.0}});
    EXPECT_EQ(text(q("SELECT [DESC] FROM CPFNEW2 WHERE CPF_CAT = 'S'")), q("Singaporean : (1) Age from :0 To:35"));
    // The audit keeps the first 30 characters of a value.
    EXPECT_EQ(audit(), (QStringList{q("U1 CHANGE CPF AGE_TO 30 -> 35"),
                                    q("U1 CHANGE CPF DESC stale text -> Singaporean : (1) Age from :0 ")}));
    // The editor's own copy must follow the table without a reload, because the next save compares
    // its values with this copy.
    EXPECT_EQ(e.rows()[1].value(q("AGE_TO")).asDouble(), 35.0);

    // A save that changes nothing writes no audit line.
    db().execScript(q("DELETE FROM USERAUDIT"));
    e.saveRow(1, {});
    // The value handed in equals the stored one, so a column counts as changed by its value and
    // not by having been passed.
    e.saveRow(0, {{q("S5_ER_OW"), m("17")}});
    EXPECT_TRUE(audit().isEmpty());

    // Bands of a statutory category stay; another category's change.
    EXPECT_THROW(e.saveRow(1, {{q("S5_ER_OW"), m("18")}}), InputError);
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE CPF_CAT = 'S'")), m("17"));
    e.saveRow(0, {{q("S5_ER_OW"), m("18")}});
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE CPF_CAT = 'NPE'")), m("18"));
    EXPECT_EQ(audit(), (QStringList{q("U1 CHANGE CPF S5_ER_OW 17 -> 18")}));
}

TEST_P(CpfRateEditorTest, WithoutTheWriteRightNothingIsSaved)
{
    addRate("CPFNEW2", 2026, "NPE", "1", 0, 35);
    // The fixed-rate row is inserted by hand, because an editor without the write right does not
    // make one and saveFixRow would have nothing to refuse.
    Query::run(db(), q("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, [EMP_R%1], [EMP_E%1]) VALUES ('2026', 'FIX', '', 10, 5)"));
    CpfRateEditor e(db(), setup(CpfEditorKind::From2016, 202603, false));
    e.open();
    EXPECT_THROW(e.saveRow(0, {{q("S5_ER_OW"), m("20")}}), InputError);
    EXPECT_THROW(e.saveFixRow({{q("EMP_R%1"), m("12")}}), InputError);
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE CPF_CAT = 'NPE'")), m("17"));
    EXPECT_EQ(money(q("SELECT [EMP_R%1] FROM CPFNEW2 WHERE CPF_CAT = 'FIX'")), m("10"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT")), 0);
}

TEST_P(CpfRateEditorTest, StartRows)
{
    addRate("CPFNEW2", 2026, "NPE", "1", 0, 35, "F", "NON PENSION");
    addRate("CPFNEW2", 2026, "S", "1", 0, 35, "F", "Singaporean : (1) Age from :0 To:35");
    addRate("CPFNEW2", 2026, "S", "2", 35, 50, "F", "Singaporean : (2) Age from :35 To:50");
    // Opened without the write right, so that the test's own rows are the whole content of the
    // table.
    CpfRateEditor e(db(), setup(CpfEditorKind::From2016, 202603, false));
    e.open();
    EXPECT_EQ(e.startRow(), 1);
    Query::run(db(), q("UPDATE CPFNEW2 SET [DESC] = 'other' WHERE CPF_AGE_TYPE = '1' AND CPF_CAT = 'S'"));
    // The description was changed directly in the table, so the editor has to read the rows again
    // before it can notice.
    e.reload();
    EXPECT_EQ(e.startRow(), 0);   // no exact match: the first row

    // The 2007 editor: the nearest row at or after "S", or "MPF".
    addRate("CPFNEW2", 2013, "COW", "1", 0, 35);
    addRate("CPFNEW2", 2013, "NPE", "1", 0, 35);
    addRate("CPFNEW2", 2013, "PR1", "1", 0, 35);
    CpfRateEditor older(db(), setup(CpfEditorKind::From2007, 201110, false));
    older.open();
    ASSERT_EQ(older.workingYear(), 2013);
    // Sorted, the categories are COW, NPE and PR1. None is at or after "S", so the search ends on
    // the last row, index 2. With "MPF" as the option it stops at NPE, index 1.
    EXPECT_EQ(older.startRow(), 2);   // no "S": the last row
    CpfRateEditor provident(db(), setup(CpfEditorKind::From2007, 201110, false, "MPF"));
    provident.open();
    EXPECT_EQ(provident.startRow(), 1);   // NPE, the first after "MPF"
}

// ---- the forms -------------------------------------------------------------------------

TEST_P(CpfRateEditorTest, CpfOpensTheEditorOfThePeriod)
{
    struct Case {
        qint64 period;
        const char* form;
    };
    // The periods are the last and first months around the changes of form: June and July 2007,
    // then December 2015 and January 2016. They are opened view-only so that no rows are written
    // along the way.
    for (const Case& c : {Case{200706, "TFormSCPF"}, Case{200707, "TFormSCPF2007"}, Case{201512, "TFormSCPF2007"},
                          Case{201601, "TFormSCPF2016"}}) {
        ui::ScriptedPrompt prompt;
        QString name, caption;
        open(OpenCpfRateEditor, request(c.period, true), prompt, [&](CpfRateFormBase& f) {
            name = f.objectName();
            caption = f.windowTitle();
        });
        EXPECT_EQ(name, q(c.form)) << c.period;
        EXPECT_EQ(caption, name == q("TFormSCPF") ? q("MPF Table") : q("SINGAPORE CPF SETUP")) << c.period;
    }
    ui::ScriptedPrompt prompt;
    QString name;
    // The provident opener takes TFormSCPF even for a 2026 period, where the other opener would
    // choose the 2016 form.
    open(OpenProvidentRateEditor, request(202603, true), prompt, [&](CpfRateFormBase& f) { name = f.objectName(); });
    EXPECT_EQ(name, q("TFormSCPF"));
}

TEST_P(CpfRateEditorTest, EditorFrom2016EditsARateThroughItsWidgets)
{
    newyear::LoadCpfRateTable(db(), 2026);
    ui::ScriptedPrompt prompt;
    open(OpenCpfRateEditor, request(202603), prompt, [&](CpfRateFormBase& f) {
        db().execScript(q("DELETE FROM USERAUDIT"));   // the year's new fixed-rate row
        // It opens on the first citizen band, whose bands are statutory.
        EXPECT_EQ(edit(f, "DBEditDesc")->text(), q("Singaporean : (1) Age from :0 To:35"));
        EXPECT_EQ(lookupOf(f)->currentText(), q("CLASS1"));
        // Rates are shown with four decimals and amounts with two, so a comparison with the text
        // of a field has to use the right form.
        EXPECT_EQ(edit(f, "DBEditS5_ER_OW")->text(), q("17.0000"));
        EXPECT_EQ(edit(f, "DBEditSALARY_TO1")->text(), q("50.00"));
        EXPECT_FALSE(edit(f, "DBEditS5_ER_OW")->isEnabled());
        EXPECT_TRUE(edit(f, "DBEditAGE_TO")->isEnabled());
        EXPECT_FALSE(edit(f, "DBEditCPF_AGE_TYPE")->isVisible());

        // The loaded description says "NON PENSION", while the editor's own label is "NON PENSION
        // PS.EMP.". Saving the rate therefore also rewrites the description, and the audit gets
        // two lines for one typed value.
        choose(f, q("NON PENSION : (2) Age from :35 To:50"));
        EXPECT_TRUE(edit(f, "DBEditS5_ER_OW")->isEnabled());
        type(f, "DBEditS5_ER_OW", "18");
        EXPECT_TRUE(f.editingRate());
        click(f, "btnPost");
        EXPECT_FALSE(f.editingRate());
        EXPECT_EQ(edit(f, "DBEditS5_ER_OW")->text(), q("18.0000"));
        // The description follows the editor's labels once saved.
        EXPECT_EQ(edit(f, "DBEditDesc")->text(), q("NON PENSION PS.EMP. : (2) Age from :35 To:50"));
    });
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'NPE' AND CPF_AGE_TYPE = '2'")),
              m("18"));
    EXPECT_EQ(audit(), (QStringList{q("U1 CHANGE CPF DESC NON PENSION : (2) Age from :35 -> NON PENSION PS.EMP. : (2) Age "),
                                    q("U1 CHANGE CPF S5_ER_OW 17 -> 18")}));
}

TEST_P(CpfRateEditorTest, OnlyTheUsersOwnAgeModeChoiceSaves)
{
    addRate("CPFNEW2", 2026, "S", "6", 65, 70, "F", "Singaporean : (6) Age from :65 To:70");
    addRate("CPFNEW2", 2026, "S", "7", 70, 999, "A", "Singaporean : (7) Age from :70 To:999");
    // With a fixed-rate row already there, opening has nothing to write. The check for zero audit
    // lines below can thus be about paging alone.
    Query::run(db(), q("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE) VALUES ('2026', 'FIX', '')"));
    ui::ScriptedPrompt prompt;
    open(OpenCpfRateEditor, request(202603), prompt, [&](CpfRateFormBase& f) {
        auto* from = f.findChild<QRadioButton*>(q("RadioButton1"));
        auto* above = f.findChild<QRadioButton*>(q("RadioButton2"));
        EXPECT_TRUE(from->isChecked());
        EXPECT_TRUE(edit(f, "DBEditAGE_TO")->isVisible());
        // Paging to the "Above" row and back follows the rows' modes.
        click(f, "btnNext");
        EXPECT_TRUE(above->isChecked());
        EXPECT_FALSE(edit(f, "DBEditAGE_TO")->isVisible());
        click(f, "btnPrior");
        EXPECT_TRUE(from->isChecked());
        EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT")), 0);

        // With no edit under way, a click on the mode saves at once, which is why editingRate() is
        // false straight afterwards. The same change of button caused by paging must not save, or
        // looking through the rows would alter them.
        QTest::mouseClick(above, Qt::LeftButton);
        EXPECT_FALSE(edit(f, "DBEditAGE_TO")->isVisible());
        EXPECT_FALSE(f.editingRate());

        // Chosen while the row is in edit, the mode goes with its save.
        click(f, "btnNext");
        type(f, "DBEditAGE_FROM", "71");
        QTest::mouseClick(from, Qt::LeftButton);
        EXPECT_TRUE(f.editingRate());
        EXPECT_TRUE(edit(f, "DBEditAGE_TO")->isVisible());
        click(f, "btnPost");
    });
    EXPECT_EQ(text(q("SELECT AGE_CODE FROM CPFNEW2 WHERE CPF_AGE_TYPE = '6'")), q("A"));
    EXPECT_EQ(text(q("SELECT AGE_CODE FROM CPFNEW2 WHERE CPF_AGE_TYPE = '7'")), q("F"));
    // AGE_CODE appears twice, row 6 first, because RID keeps the order of the saves. The
    // descriptions are cut at 30 characters, just after the starting age, so the "To:" part is
    // missing from the line.
    EXPECT_EQ(audit(), (QStringList{q("U1 CHANGE CPF AGE_CODE F -> A"), q("U1 CHANGE CPF AGE_CODE A -> F"),
                                    q("U1 CHANGE CPF AGE_FROM 70 -> 71"),
                                    q("U1 CHANGE CPF DESC Singaporean : (7) Age from :70 -> Singaporean : (7) Age from :71")}));
}

TEST_P(CpfRateEditorTest, PageKeysAndClosingAskBeforeTheySave)
{
    addRate("CPFNEW2", 2026, "NPE", "1", 0, 35, "F", "NON PENSION PS.EMP. : (1) Age from :0 To:35");
    addRate("CPFNEW2", 2026, "NPE", "2", 35, 50, "F", "NON PENSION PS.EMP. : (2) Age from :35 To:50");
    Query::run(db(), q("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, [EMP_R%1], [EMP_E%1]) VALUES ('2026', 'FIX', '', 10, 5)"));
    ui::ScriptedPrompt prompt;
    // The answers are queued in the order in which the questions will come: two while paging, one
    // on closing. They must be in place before open(), because the last question is raised by the
    // closing call inside it.
    prompt.answer(ui::Button::No, q("Data Change, Save?"));
    prompt.answer(ui::Button::Ok, q("Data Change, Save?"));
    prompt.answerYes(q("Setup Table Changed, Save Information ?"));
    open(OpenCpfRateEditor, request(202603), prompt, [&](CpfRateFormBase& f) {
        ASSERT_EQ(f.currentRow(), 0);
        type(f, "DBEditS5_ER_OW", "19");
        // Answering No gives up the typed 19 but still moves to the next row, so the question
        // offers no way to stay.
        QTest::keyClick(edit(f, "DBEditS5_ER_OW"), Qt::Key_PageDown);   // No: dropped
        EXPECT_EQ(f.currentRow(), 1);
        type(f, "DBEditS5_ER_OW", "20");
        QTest::keyClick(edit(f, "DBEditS5_ER_OW"), Qt::Key_PageUp);     // OK: saved
        EXPECT_EQ(f.currentRow(), 0);
        // The fixed-rate row has an edit state of its own, apart from the rate rows. It is left
        // pending on purpose, so that closing the form asks and the Yes saves 12.5.
        f.findChild<QTabWidget*>(q("PageControl1"))->setCurrentIndex(1);
        type(f, "DBEditFIX_EMP_R%1", "12.5");
        EXPECT_TRUE(f.editingFix());
    });
    // Nothing may be left in the queue. A leftover answer would mean that one of the three
    // questions was not asked.
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE CPF_AGE_TYPE = '1'")), m("17"));
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE CPF_AGE_TYPE = '2'")), m("20"));
    EXPECT_EQ(money(q("SELECT [EMP_R%1] FROM CPFNEW2 WHERE CPF_CAT = 'FIX'")), m("12.5"));
}

TEST_P(CpfRateEditorTest, ASaveThatFailsOnClosingKeepsTheFormOpen)
{
    addRate("CPFNEW2", 2026, "NPE", "1", 0, 35, "F", "NON PENSION PS.EMP. : (1) Age from :0 To:35");
    Query::run(db(), q("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE) VALUES ('2026', 'FIX', '')"));
    ui::ScriptedPrompt prompt;
    prompt.answerYes(q("Setup Table Changed, Save Information ?"));
    prompt.answerNo(q("Setup Table Changed, Save Information ?"));
    open(OpenCpfRateEditor, request(202603), prompt, [&](CpfRateFormBase& f) {
        // The field accepts the letter, and the text is parsed when the row is saved. That makes
        // it a simple way to have a save fail after the user has answered Yes.
        type(f, "DBEditS5_ER_OW", "1x");
        f.close();
        // After the failed save the form stays open, still in edit and with the typed text, so the
        // user can correct it. The second close is answered with No and goes through.
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.editingRate());
        EXPECT_EQ(edit(f, "DBEditS5_ER_OW")->text(), q("1x"));
        f.close();   // No: the typing is dropped
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(prompt.wasShown(q("'1x' is not a valid floating point value")));
    EXPECT_EQ(money(q("SELECT S5_ER_OW FROM CPFNEW2 WHERE CPF_CAT = 'NPE'")), m("17"));
}

TEST_P(CpfRateEditorTest, ViewOnlyEditorsSaveNothing)
{
    newyear::LoadCpfRateTable(db(), 2026);
    // Period 201008 works on CPFNEW in 2010, which the rate load for 2026 does not fill, so that
    // case needs a row of its own.
    addRate("CPFNEW", 2010, "S", "1", 0, 35, "F", "Singaporean : (1) Age from :0 To:35");
    const qint64 before = count(q("SELECT COUNT(*) FROM CPFNEW2"));
    struct Case {
        FormOpener opener;
        qint64 period;
    };
    for (const Case& c : {Case{OpenCpfRateEditor, 202603}, Case{OpenCpfRateEditor, 201008}, Case{OpenProvidentRateEditor, 202603}}) {
        ui::ScriptedPrompt prompt;
        open(c.opener, request(c.period, true), prompt, [&](CpfRateFormBase& f) {
            EXPECT_FALSE(f.findChild<QRadioButton*>(q("RadioButton2"))->isEnabled()) << c.period;
            EXPECT_TRUE(lookupOf(f)->isEnabled());
            EXPECT_FALSE(f.findChild<QPushButton*>(q("btnEdit"))->isEnabled());
            EXPECT_FALSE(f.edit());
            // The provident case has no rows, because a view-only opening does not make them, so
            // there is nothing to edit and this block is skipped.
            if (f.currentRow() >= 0) {
                // What the edits would take were they enabled.
                edit(f, "DBEditAGE_TO")->setText(q("44"));
                // setText does not emit textEdited, so the signal is sent by hand to reach the
                // form's handler past the disabled field. The handler itself must refuse, and
                // post() then returns true since nothing is pending. next() returns false where
                // there is a single row, as in the 2010 case.
                emit edit(f, "DBEditAGE_TO")->textEdited(q("44"));
                EXPECT_FALSE(f.editingRate());
                EXPECT_TRUE(f.post());
                EXPECT_TRUE(f.next() || f.editor().rows().size() == 1);
            }
        });
    }
    // The total is compared with the count taken before, so an added fixed-rate row would show up
    // as well as any other new row.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW2")), before);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW WHERE CPF_CAT = 'FIX'")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPF")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW2 WHERE AGE_TO = 44")), 0);
}

TEST_P(CpfRateEditorTest, NoRightShowsTheRowsReadOnly)
{
    newyear::LoadCpfRateTable(db(), 2026);
    // Unlike a view-only opening, which disables the mode buttons, a missing right leaves them
    // usable, with the fields read-only. The click below may therefore change the display but must
    // not reach the table.
    denyWrite();
    ui::ScriptedPrompt prompt;
    open(OpenCpfRateEditor, request(202603), prompt, [&](CpfRateFormBase& f) {
        EXPECT_TRUE(edit(f, "DBEditAGE_TO")->isReadOnly());
        EXPECT_TRUE(edit(f, "DBEditFIX_EMP_R%1")->isReadOnly());
        EXPECT_FALSE(f.findChild<QPushButton*>(q("btnEdit"))->isEnabled());
        // The age mode buttons only show or hide "To".
        QTest::mouseClick(f.findChild<QRadioButton*>(q("RadioButton2")), Qt::LeftButton);
        EXPECT_FALSE(edit(f, "DBEditAGE_TO")->isVisible());
    });
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW2 WHERE AGE_CODE = 'A' AND CPF_AGE_TYPE = '1'")), 0);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW2 WHERE CPF_CAT = 'FIX'")), 0);
}

TEST_P(CpfRateEditorTest, PensionFundVariantShowsOnlyTheFixedRateRow)
{
    ui::ScriptedPrompt prompt;
    // The option text selects this variant, and it carries the ampersand of a menu caption. The
    // text has to match with that sign in it.
    open(OpenCpfRateEditor, request(202603, false, "P&ension Fund Table"), prompt, [&](CpfRateFormBase& f) {
        auto* tabs = f.findChild<QTabWidget*>(q("PageControl1"));
        EXPECT_EQ(f.windowTitle(), q("Pensionable Fund Table"));
        EXPECT_FALSE(tabs->isTabVisible(0));
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(tabs->tabText(1), q("Pension"));
        // The table was empty, so this row was made by the opening itself with its 10.00 and 5.00.
        // The save then changes the employee rate to 6.
        EXPECT_EQ(edit(f, "DBEditFIX_EMP_R%1")->text(), q("10.0000"));
        type(f, "DBEditFIX_EMP_E%1", "6");
        click(f, "btnPost");
    });
    // The year has no rate rows, which this variant does not show.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(q(" | ")).toStdString();
    EXPECT_EQ(money(q("SELECT [EMP_E%1] FROM CPFNEW2 WHERE [YEAR] = '2026' AND CPF_CAT = 'FIX'")), m("6"));
}

TEST_P(CpfRateEditorTest, YearWithoutRatesIsToldClearly)
{
    ui::ScriptedPrompt prompt;
    open(OpenCpfRateEditor, request(202603), prompt, [&](CpfRateFormBase& f) {
        // The opening may write and so makes the fixed-rate row, but that row does not count as a
        // rate row and the year is still reported as empty. The message is given twice, as a
        // prompt and as a lasting label, and both must read the same.
        auto* label = f.findChild<QLabel*>(q("LabelNoRows"));
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), q("No CPF rates for 2026 in table CPFNEW2: the year's rates are loaded by the new year "
                                   "initialisation."));
        EXPECT_FALSE(f.findChild<QPushButton*>(q("btnNext"))->isEnabled());
        EXPECT_FALSE(f.edit());
    });
    EXPECT_EQ(prompt.texts(), (QStringList{q("No CPF rates for 2026 in table CPFNEW2: the year's rates are loaded by the "
                                             "new year initialisation.")}));
}

TEST_P(CpfRateEditorTest, EditorFor2007ShowsAllFiveBandsAndEnterSkipsBack)
{
    addRate("CPFNEW", 2010, "S", "1", 0, 35, "F", "Singaporean : (1) Age from :0 To:35");
    // Bands 3 and 4 get values of their own so that the fields can be told apart; addRate fills
    // neither of them.
    Query::run(db(), q("UPDATE CPFNEW SET SALARY_TO3 = 1200, SALARY_TO4 = 1500, [S4_EE%] = 0.2 WHERE CPF_CAT = 'S'"));
    ui::ScriptedPrompt prompt;
    open(OpenCpfRateEditor, request(201008), prompt, [&](CpfRateFormBase& f) {
        EXPECT_EQ(lookupOf(f)->currentText(), q("CLASS1"));
        EXPECT_EQ(edit(f, "DBEditSALARY_TO3Lower")->text(), q("1200.00"));
        EXPECT_EQ(edit(f, "DBEditSALARY_TO4")->text(), q("1500.00"));
        EXPECT_EQ(edit(f, "DBEditS4_EE%")->text(), q("0.2000"));
        // No band is locked here.
        EXPECT_TRUE(edit(f, "DBEditS4_EE%")->isEnabled());
        // Qt reports a focus widget for the active window only, so the form is made active before
        // the Enter key is tested.
        QApplication::setActiveWindow(&f);
        QLineEdit* from = edit(f, "DBEditSALARY_TO3Lower");
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        // Enter does not follow the screen order here: it goes from the lower SALARY_TO3 field
        // back to the lower SALARY_TO2 field, and from there to SALARY_TO3.
        EXPECT_EQ(QApplication::focusWidget(), edit(f, "DBEditSALARY_TO2Lower"));
        QTest::keyClick(edit(f, "DBEditSALARY_TO2Lower"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), edit(f, "DBEditSALARY_TO3"));

        type(f, "DBEditS4_EE%", "0.21");
        click(f, "btnPost");
    });
    EXPECT_EQ(money(q("SELECT [S4_EE%] FROM CPFNEW WHERE CPF_CAT = 'S'")), m("0.21"));
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW WHERE CPF_CAT = 'FIX' AND [YEAR] = '2010'")), 1);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPFNEW2")), 0);
}

TEST_P(CpfRateEditorTest, ProvidentEditorOpenedTwiceStartsOnTheSchemeRows)
{
    // The first pass makes the scheme rows, and the second finds them and edits one. Saving in the
    // second pass alone shows that existing rows can be changed, and the count of 10 afterwards
    // shows that reopening added none.
    for (int i = 0; i < 2; ++i) {
        ui::ScriptedPrompt prompt;
        ModuleRequest r = request(202603, false, "MPF");
        r.formCode = q("MPF");
        open(OpenProvidentRateEditor, r, prompt, [&](CpfRateFormBase& f) {
            EXPECT_EQ(edit(f, "DBEditDesc")->text(), q("MPF : Age from :0 To:99"));
            EXPECT_EQ(edit(f, "DBEditSALARY_FROM4")->text(), q("5000.00"));
            EXPECT_EQ(edit(f, "DBEditMAX_CPF1_4")->text(), q("1000.00"));
            // This form shows the fixed rate with two decimals, where the 2016 form shows four.
            EXPECT_EQ(edit(f, "DBEditFIX_EMP_R%1")->text(), q("10.00"));
            // Enter stays on the band 4 limit.
            QApplication::setActiveWindow(&f);
            edit(f, "DBEditSALARY_FROM4")->setFocus();
            QTest::keyClick(edit(f, "DBEditSALARY_FROM4"), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), edit(f, "DBEditSALARY_FROM4"));
            if (i == 1) {
                type(f, "DBEditEMP_E%4", "6");
                click(f, "btnPost");
            }
        });
    }
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPF")), 10);
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM CPF WHERE CPF_CAT = 'MPF'")), 1);
    EXPECT_EQ(Query::scalar(db(), q("SELECT [EMP_E%4] FROM CPF WHERE CPF_CAT = 'MPF'")).asDouble(), 6.0);
    // This editor keeps no audit.
    EXPECT_EQ(count(q("SELECT COUNT(*) FROM USERAUDIT")), 0);
}

// The tests are TEST_P cases, which need a suite instantiation to run, so a new test in this class
// must stand above this line's macro and use the same fixture name.
VELTO_DB_TEST_SUITE(CpfRateEditorTest);

} // namespace
