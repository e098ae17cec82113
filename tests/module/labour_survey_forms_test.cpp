// The survey dialog and the education code mapping dialog, offscreen
// through their widgets, with the printed return read from the page model.

#include "labour_survey_fixture.h"

#include "module/reminders/forms/TFormSurvey.h"
#include "module/reminders/forms/TFormSurvey2.h"
#include "module/reminders/forms/reminder_openers.h"
#include "platform/report/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>

namespace velto::test {
namespace {

using module::TFormSurvey;
using module::TFormSurvey2;

struct PrintedRow {
    QString caption;
    QStringList cells;
};

// The detail lines of a document: the caption and the six cells of each.
QList<PrintedRow> printedRows(const report::Document& doc)
{
    QList<PrintedRow> out;
    for (const report::Page& page : doc.pages) {
        QMap<double, PrintedRow> lines;
        for (const report::PageItem& item : page.items) {
            if (!item.band.endsWith(QLatin1String("detail")))
                continue;
            PrintedRow& row = lines[item.rect.top()];
            if (row.cells.isEmpty())
                row.cells = QStringList(6, QString());
            const QString text = QString(item.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (item.name == QLatin1String("caption"))
                row.caption = text;
            else if (item.name.size() == 2 && item.name.startsWith(QLatin1Char('v')))
                row.cells[item.name.mid(1).toInt() - 1] = text;
        }
        out.append(lines.values());
    }
    return out;
}

// The cells of the n-th line with the caption after the line that starts
// with the question.
QStringList cellsAfter(const report::Document& doc, const QString& question, const QString& caption)
{
    const QList<PrintedRow> rows = printedRows(doc);
    bool inQuestion = false;
    for (const PrintedRow& r : rows) {
        if (r.caption.startsWith(question))
            inQuestion = true;
        else if (inQuestion && r.caption == caption)
            return r.cells;
    }
    ADD_FAILURE() << "no line " << caption.toStdString() << " after " << question.toStdString();
    return {};
}

class SurveyFormsTest : public LabourSurveyTest {
protected:
    void SetUp() override
    {
        LabourSurveyTest::SetUp();
        run("INSERT INTO PAYPARA1 ([YEAR], COMPANY, CO_REG) VALUES ('2024', 'Main Pte Ltd', '200012345K')");
        run("INSERT INTO PAYPARA2 (CODE, COMPANY, CO_REG) VALUES ('SUB', 'Sub Pte Ltd', '201099999Z')");
    }
    void watch(TFormSurvey& form)
    {
        form.setShowPreview([this](const report::Document& d) { docs_.append(d); });
    }
    const report::Document* doc(const QString& name)
    {
        for (const report::Document& d : docs_)
            if (d.name == name)
                return &d;
        return nullptr;
    }
    QList<report::Document> docs_;
};

TEST_P(SurveyFormsTest, OpensOnTheQuarterAndFollowsFormatAndAsAtDate)
{
    TFormSurvey form(context());
    EXPECT_EQ(form.objectName(), QStringLiteral("TFormSurvey"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("MOM Survey Dialog"));
    auto* asAt = child<QDateEdit>(form, "wwDBDateTimePicker1");
    auto* opening = child<QDateEdit>(form, "wwDBDateTimePicker2");
    auto* start = child<QDateEdit>(form, "wwDBDateTimePickerB1");
    auto* end = child<QDateEdit>(form, "wwDBDateTimePickerB2");
    auto* formatList = child<QComboBox>(form, "cbFormat");
    auto* asAtCaption = child<QLabel>(form, "LabelAsAt");
    EXPECT_EQ(asAt->date().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("31.03.2024"));
    EXPECT_EQ(start->date().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("01.04.2024"));
    EXPECT_EQ(end->date().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("30.06.2024"));
    EXPECT_TRUE(opening->isHidden());
    EXPECT_EQ(formatList->currentText(), QStringLiteral("FORMAT1"));
    EXPECT_EQ(asAtCaption->text(), QStringLiteral("(a) Total number of paid employees as at"));
    EXPECT_TRUE(child<QPushButton>(form, "BitBtn1")->isHidden());

    formatList->setCurrentIndex(1);
    EXPECT_EQ(form.format(), QStringLiteral("F2"));
    EXPECT_FALSE(opening->isHidden());
    EXPECT_EQ(opening->date(), QDate(2024, 3, 31));
    EXPECT_EQ(asAt->date(), QDate(2024, 6, 30));
    EXPECT_EQ(start->date(), QDate(2024, 7, 1));
    EXPECT_EQ(end->date(), QDate(2024, 9, 30));
    EXPECT_EQ(asAtCaption->text(), QStringLiteral("(b) Date in Part I(b)"));
    EXPECT_EQ(child<QLabel>(form, "LabelPeriod")->text(), QStringLiteral("(c) Date Range Part (II)/(III)"));

    formatList->setCurrentIndex(0);
    EXPECT_TRUE(opening->isHidden());
    EXPECT_EQ(asAt->date(), QDate(2024, 3, 31));
    EXPECT_EQ(start->date(), QDate(2024, 4, 1));
    EXPECT_EQ(end->date(), QDate(2024, 6, 30));
    EXPECT_EQ(asAtCaption->text(), QStringLiteral("(a) Total number of paid employees as at"));
    EXPECT_EQ(child<QLabel>(form, "LabelPeriod")->text(),
              QStringLiteral("(b and c) Number of new employees who\njoined/left your establishment"));

    asAt->setDate(QDate(2024, 12, 31));
    EXPECT_EQ(start->date(), QDate(2025, 1, 1));
    EXPECT_EQ(end->date(), QDate(2025, 3, 31));

    TFormSurvey maintenance(context(QStringLiteral("MAINT")));
    EXPECT_FALSE(child<QPushButton>(maintenance, "BitBtn1")->isHidden());
}

TEST_P(SurveyFormsTest, MappingTabsListThePayGroupsAndStoreChoices)
{
    hours("NEW", 2024, "8");
    TFormSurvey form(context());
    auto* patterns = child<QTableWidget>(form, "gridGR");
    QStringList codes;
    for (int r = 0; r < patterns->rowCount(); ++r)
        codes << patterns->item(r, 0)->text();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("HLF"), QStringLiteral("MTH"), QStringLiteral("NEW")}));

    auto* type = child<QComboBox>(form, "gridOCU_MGR_N2CLAIM");
    EXPECT_EQ(type->currentText(), QStringLiteral("Senior Mgmt"));
    type->setCurrentIndex(type->findText(QStringLiteral("Junior Mgmt")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'OCU' AND CODE = 'MGR' AND N2CLAIM = 'J'"), 1);

    auto* redundancy = child<QCheckBox>(form, "gridTER_RS_N1CLAIM");
    EXPECT_FALSE(redundancy->isChecked());
    redundancy->setChecked(true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'TER' AND CODE = 'RS' AND N1CLAIM = 'T'"), 1);

    auto* education = child<QTableWidget>(form, "gridEDU");
    ASSERT_EQ(education->item(0, 0)->text(), QStringLiteral("DEG"));
    education->item(0, 2)->setText(QStringLiteral("62"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'EDU' AND CODE = 'DEG' AND APY_MSG = '62'"), 1);
}

TEST_P(SurveyFormsTest, ReportPrintsTheErrorsThenTheReturnWithTheFixturesCounts)
{
    employee(staff("E1"));
    SurveyEmployee pr = staff("E2");
    pr.fundLevy = QStringLiteral("PR");
    pr.occupation = QStringLiteral("CLK");
    employee(pr);
    SurveyEmployee leaver = staff("E3");
    leaver.terminated = QDate(2024, 5, 2);
    leaver.reason = QStringLiteral("ER");
    employee(leaver);
    SurveyEmployee joiner = staff("E4");
    joiner.hired = QDate(2024, 4, 20);
    joiner.occupation = QStringLiteral("ZZZ");
    employee(joiner);

    TFormSurvey form(context());
    watch(form);
    child<QPushButton>(form, "BitBtnPreview")->click();
    ASSERT_EQ(docs_.size(), 2) << prompt_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(docs_[0].name, QStringLiteral("Error listing"));
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("MSG")),
              (QStringList{QStringLiteral("Unable to locate Occupation Code : ZZZ Employee# E4"),
                           QStringLiteral("Invalid Rank/File code : ZZZ Employee# E4"),
                           QStringLiteral("Undefined mapping code. Section : 2 Part PART4_1"),
                           QStringLiteral("Undefined mapping code. Section : 3 Part PART4_2")}));
    EXPECT_EQ(child<QLabel>(form, "LabelCOUNT")->text(),
              QStringLiteral("TOTAL EMPLOYEE COUNT : 4 DATES 31/03/2024 DATES2 30/06/2024"));
    EXPECT_TRUE(child<QPushButton>(form, "BitBtnPreview")->isEnabled());
    EXPECT_TRUE(progress_.ended());

    const report::Document& ret = docs_[1];
    EXPECT_EQ(ret.name, QStringLiteral("LABOUR MARKET SURVEY, APRIL - JUNE 2024"));
    ASSERT_GE(ret.pageCount(), 4);
    EXPECT_TRUE(ret.pages[0].contains(QStringLiteral("Main Pte Ltd")));
    const QString a = QStringLiteral("(a) Total number of paid employees as at 31.03.24");
    EXPECT_EQ(cellsAfter(ret, a, QStringLiteral("Singapore Citizens")).mid(0, 5),
              (QStringList{"2", "0", "0", "0", "2"}));
    EXPECT_EQ(cellsAfter(ret, a, QStringLiteral("Permanent Residents(PRs)")).mid(0, 5),
              (QStringList{"0", "0", "1", "0", "1"}));
    EXPECT_EQ(cellsAfter(ret, a, QStringLiteral("Total")).mid(0, 5), (QStringList{"2", "0", "1", "0", "3"}));
    // The joiner has no occupation column: his row counts him in no cell.
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("(b) Number of new employees"), QStringLiteral("Total")).mid(0, 5),
              (QStringList{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("(c) Total number of employees who left"), QStringLiteral("Total"))
                  .mid(0, 5),
              (QStringList{"1", "0", "0", "0", "1"}));
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("(v) Early Release"), QStringLiteral("Singapore Citizens")).mid(0, 5),
              (QStringList{"1", "0", "0", "0", "1"}));
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("(d) Total number of paid employees as at 30.06.24"),
                         QStringLiteral("Total")).mid(0, 5),
              (QStringList{"1", "0", "1", "0", "2"}));
    // Part II: the three employees in service at the period end, 40 hours
    // each (no pay-group hours: 8 a day).
    const QList<PrintedRow> rows = printedRows(ret);
    auto line = [&](const QString& start) {
        for (const PrintedRow& r : rows)
            if (r.caption.startsWith(start))
                return r.cells;
        ADD_FAILURE() << start.toStdString();
        return QStringList();
    };
    EXPECT_EQ(line(QStringLiteral("(a) Total number of paid employees as at 30.06.24")).mid(0, 2),
              (QStringList{"3", "0"}));
    EXPECT_EQ(line(QStringLiteral("(b) Total weekly standard hours")).mid(0, 3), (QStringList{"120", "0", "hours"}));
    // Qualification: the three in service at the as-at date, all degrees.
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("Total number of paid employees as at 31.03.24"),
                         QStringLiteral("Singapore Citizens")),
              (QStringList{"0", "0", "0", "0", "2", "2"}));
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("h) 71 and above"), QStringLiteral("Total Employees")).mid(0, 3),
              (QStringList{"2", "0", "1"}));
    EXPECT_TRUE(ret.textsOf(QStringLiteral("incomplete")).isEmpty());
}

TEST_P(SurveyFormsTest, FailedDateCheckClosesTheProgressAndPrintsNothing)
{
    employee(staff("E1"));
    TFormSurvey form(context());
    watch(form);
    child<QComboBox>(form, "cbFormat")->setCurrentIndex(1);
    child<QDateEdit>(form, "wwDBDateTimePicker2")->setDate(QDate(2024, 7, 31));
    child<QPushButton>(form, "BitBtnPreview")->click();
    EXPECT_TRUE(docs_.isEmpty());
    EXPECT_EQ(prompt_.last(), QStringLiteral("(a) Date in Part I(a) Date must be less than (b) Date in Part I(b) Date"));
    EXPECT_TRUE(progress_.ended());
    EXPECT_TRUE(child<QPushButton>(form, "BitBtnPreview")->isEnabled());

    // The dates mended, the next run prints.
    child<QDateEdit>(form, "wwDBDateTimePicker2")->setDate(QDate(2024, 3, 31));
    child<QPushButton>(form, "BitBtnPreview")->click();
    EXPECT_FALSE(docs_.isEmpty());
}

TEST_P(SurveyFormsTest, FormatTwoScreeningTicksAndAnnexA)
{
    employee(staff("E1"));
    SurveyEmployee resigned = staff("E2");
    resigned.terminated = QDate(2024, 8, 1);
    resigned.reason = QStringLiteral("RS");
    employee(resigned);

    TFormSurvey form(context());
    watch(form);
    child<QComboBox>(form, "cbFormat")->setCurrentIndex(1);
    child<QPushButton>(form, "BitBtnPreview")->click();
    const report::Document* screening = doc(QStringLiteral("LABOUR MARKET SURVEY, JULY - SEPTEMBER 2024 - screening"));
    ASSERT_TRUE(screening);
    const QList<PrintedRow> rows = printedRows(*screening);
    auto ticks = [&](const QList<PrintedRow>& rs, const QString& start) {
        for (const PrintedRow& r : rs)
            if (r.caption.startsWith(start))
                return r.cells.mid(0, 2);
        ADD_FAILURE() << start.toStdString();
        return QStringList();
    };
    for (const char* q : {"i) Retrenchments", "ii) Early release", "iii) Laid-off", "iv) Placed employees"})
        EXPECT_EQ(ticks(rows, QLatin1String(q)), (QStringList{QString(), QStringLiteral("X")})) << q;
    const report::Document* part3 = doc(QStringLiteral("LABOUR MARKET SURVEY, JULY - SEPTEMBER 2024 - redundancy"));
    ASSERT_TRUE(part3);
    EXPECT_EQ(cellsAfter(*part3, QStringLiteral("(a) Number of permanent employees retrenched"), QStringLiteral("Total")),
              (QStringList{"0", "0", "0", "0", "0", ""}));
    EXPECT_FALSE(doc(QStringLiteral("Annex A")));

    SurveyEmployee retrenched = staff("E3");
    retrenched.name = QStringLiteral("Ong");
    retrenched.terminated = QDate(2024, 9, 12);
    retrenched.reason = QStringLiteral("RT");
    employee(retrenched);
    docs_.clear();
    child<QPushButton>(form, "BitBtnPreview")->click();
    screening = doc(QStringLiteral("LABOUR MARKET SURVEY, JULY - SEPTEMBER 2024 - screening"));
    ASSERT_TRUE(screening);
    EXPECT_EQ(ticks(printedRows(*screening), QStringLiteral("i) Retrenchments")),
              (QStringList{QStringLiteral("X"), QString()}));
    const report::Document* annex = doc(QStringLiteral("Annex A"));
    ASSERT_TRUE(annex);
    EXPECT_EQ(annex->textsOf(QStringLiteral("EMP_NAME")), QStringList{QStringLiteral("Ong")});
    EXPECT_EQ(annex->textsOf(QStringLiteral("UEN")), QStringList{QStringLiteral("200012345K")});
    EXPECT_EQ(annex->textsOf(QStringLiteral("RETRENCHED")), QStringList{QStringLiteral("Sep/2024")});
    EXPECT_EQ(annex->textsOf(QStringLiteral("annexTitle")),
              QStringList{QStringLiteral(
                  "Annex A:LIST OF LOCAL RETRENCHED PERMANENT AND TERM CONTRACT EMPLOYEES,JULY - SEPTEMBER 2024")});
}

TEST_P(SurveyFormsTest, AnnexALeavesOutHiddenWagesForAHidingUser)
{
    SurveyEmployee hidden = staff("E1");
    hidden.terminated = QDate(2024, 8, 12);
    hidden.reason = QStringLiteral("RT");
    hidden.hideWage = QStringLiteral("T");
    employee(hidden);
    SurveyEmployee shown = staff("E2");
    shown.name = QStringLiteral("Shown");
    shown.terminated = QDate(2024, 8, 13);
    shown.reason = QStringLiteral("ER");
    employee(shown);

    hideWage_ = QStringLiteral("T");
    TFormSurvey form(context());
    watch(form);
    child<QComboBox>(form, "cbFormat")->setCurrentIndex(1);
    child<QPushButton>(form, "BitBtnPreview")->click();
    const report::Document* annex = doc(QStringLiteral("Annex A"));
    ASSERT_TRUE(annex);
    EXPECT_EQ(annex->textsOf(QStringLiteral("EMP_NAME")), QStringList{QStringLiteral("Shown")});
    EXPECT_EQ(annex->textsOf(QStringLiteral("SN")), QStringList{QStringLiteral("1")});
    // The return itself still counts both.
    const report::Document* part3 = doc(QStringLiteral("LABOUR MARKET SURVEY, JULY - SEPTEMBER 2024 - redundancy"));
    ASSERT_TRUE(part3);
    EXPECT_EQ(cellsAfter(*part3, QStringLiteral("(a) Number of permanent employees retrenched"), QStringLiteral("Total"))
                  .value(4),
              QStringLiteral("1"));
    EXPECT_EQ(cellsAfter(*part3, QStringLiteral("(b) Number of term contract"), QStringLiteral("Total")).value(4),
              QStringLiteral("1"));
    const report::Document* part4 = doc(QStringLiteral("LABOUR MARKET SURVEY, JULY - SEPTEMBER 2024 - qualification"));
    ASSERT_TRUE(part4);
    EXPECT_EQ(cellsAfter(*part4, QStringLiteral("Total number of paid employees as at 30.06.24"),
                         QStringLiteral("Singapore Citizens")),
              (QStringList{"0", "0", "0", "0", "2", "2"}));
}

TEST_P(SurveyFormsTest, StoppedRunPrintsAMarkedReturn)
{
    for (const char* e : {"E1", "E2", "E3"})
        employee(staff(e));
    ui::CountingProgress stopAfterOne(1);
    module::ModuleRequest r = context().request;
    module::ModuleContext ctx(db(), prompt_, stopAfterOne, r);
    TFormSurvey form(ctx);
    watch(form);
    child<QPushButton>(form, "BitBtnPreview")->click();
    ASSERT_EQ(docs_.size(), 1);
    const report::Document& ret = docs_[0];
    const QString mark = module::SurveyIncompleteMark(1, 3);
    EXPECT_EQ(mark, QStringLiteral("INCOMPLETE RETURN - run stopped after 1 of 3 employees"));
    for (const report::Page& p : ret.pages)
        EXPECT_EQ(p.textsOf(QStringLiteral("incomplete")), QStringList{mark});
    EXPECT_EQ(cellsAfter(ret, QStringLiteral("(a) Total number of paid employees as at 31.03.24"),
                         QStringLiteral("Total")).value(4),
              QStringLiteral("1"));
}

TEST_P(SurveyFormsTest, CompanyOfTheBlockOnEveryRun)
{
    employee(staff("E1"));
    module::ModuleContext& ctx = context(QStringLiteral("U1"), QStringLiteral("COID"), QStringLiteral("SUB"));
    TFormSurvey form(ctx);
    watch(form);
    for (int i = 0; i < 2; ++i) {
        docs_.clear();
        child<QPushButton>(form, "BitBtnPreview")->click();
        ASSERT_FALSE(docs_.isEmpty());
        EXPECT_EQ(form.company().name, QStringLiteral("Sub Pte Ltd")) << i;
        EXPECT_TRUE(docs_[0].pages[0].contains(QStringLiteral("Sub Pte Ltd"))) << i;
    }
    EXPECT_EQ(ctx.request.companyName, QStringLiteral("COID"));
    EXPECT_TRUE(prompt_.shown().isEmpty());
}

TEST_P(SurveyFormsTest, CheckingReportOfTheMaintenanceUser)
{
    SurveyEmployee e = staff("E1");
    e.users = {QStringLiteral("MAINT")};
    employee(e);
    SurveyEmployee gone = staff("E2");
    gone.users = {QStringLiteral("MAINT")};
    gone.terminated = QDate(2024, 2, 20);
    employee(gone);
    TFormSurvey form(context(QStringLiteral("MAINT")));
    watch(form);
    child<QPushButton>(form, "BitBtn1")->click();
    ASSERT_EQ(docs_.size(), 1);
    EXPECT_EQ(docs_[0].name, QStringLiteral("Checking Report"));
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("EMP_NO")), QStringList{QStringLiteral("E1")});
    EXPECT_EQ(docs_[0].textsOf(QStringLiteral("total")), QStringList{QStringLiteral("1")});
}

TEST_P(SurveyFormsTest, OpenerShowsTheDialog)
{
    QString shown;
    module::OpenLabourSurvey(context(), [&](QDialog& d) { shown = d.objectName() + QLatin1Char('|') + d.windowTitle(); });
    EXPECT_EQ(shown, QStringLiteral("TFormSurvey|MOM Survey Dialog"));
}

TEST_P(SurveyFormsTest, EducationMappingAcceptsOnlyAnnexCCodes)
{
    SurveyEmployee a = staff("E1");
    a.name = QStringLiteral("Lim");
    employee(a);
    SurveyEmployee b = staff("E2");
    b.education = QStringLiteral("XX");
    employee(b);
    run("INSERT INTO EMPMISC2 (EMP_NO, SURVEY_FORM_STATUS, EDU_MAP_CODE) VALUES ('E1', 1, 61)");
    run("INSERT INTO EMPMISC2 (EMP_NO, SURVEY_FORM_STATUS, EDU_MAP_CODE) VALUES ('E2', 2, 21)");
    const QString refusal = QStringLiteral(
        "Invalid Education code !\nPlease refer to the Annex C (Education Classification) in the Labour Market Survey "
        "Form.");

    TFormSurvey survey(context());
    int opened = 0;
    survey.setMappingShow([&](QDialog& d) {
        ++opened;
        auto& form = dynamic_cast<TFormSurvey2&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Education Code Mapping Fields"));
        auto* grid = child<QTableWidget>(form, "wwDBGrid1");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, TFormSurvey2::EmpName)->text(), QStringLiteral("Lim"));
        EXPECT_EQ(grid->item(0, TFormSurvey2::Reason)->text(), QStringLiteral("RETRENCHED"));
        EXPECT_EQ(grid->item(1, TFormSurvey2::Reason)->text(), QStringLiteral("RELEASED EARLY DUE TO REDUNDANCY"));
        EXPECT_EQ(grid->item(0, TFormSurvey2::Description)->text(), QStringLiteral("DEG desc"));
        EXPECT_EQ(grid->item(1, TFormSurvey2::EducationCode)->text(), QStringLiteral("XX"));
        EXPECT_EQ(grid->item(1, TFormSurvey2::Description)->text(), QString());
        EXPECT_FALSE(grid->item(0, TFormSurvey2::EmpNo)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(grid->item(0, TFormSurvey2::MapCode)->flags() & Qt::ItemIsEditable);

        grid->setCurrentCell(0, TFormSurvey2::MapCode);
        for (const char* bad : {"5", "10", "93", ""}) {
            prompt_.clear();
            grid->item(0, TFormSurvey2::MapCode)->setText(QLatin1String(bad));
            EXPECT_EQ(prompt_.last(), refusal) << bad;
            EXPECT_EQ(grid->item(0, TFormSurvey2::MapCode)->text(), QStringLiteral("61")) << bad;
            EXPECT_FALSE(form.hasPendingChange()) << bad;
        }
        prompt_.clear();
        grid->item(0, TFormSurvey2::MapCode)->setText(QStringLiteral("1"));
        EXPECT_TRUE(prompt_.shown().isEmpty());
        EXPECT_TRUE(form.hasPendingChange());
        // Moving to the next row keeps the change.
        grid->setCurrentCell(1, TFormSurvey2::MapCode);
        EXPECT_EQ(count("SELECT EDU_MAP_CODE FROM EMPMISC2 WHERE EMP_NO = 'E1'"), 1);

        grid->item(1, TFormSurvey2::MapCode)->setText(QStringLiteral("92"));
        prompt_.answerNo(QStringLiteral("Save record ?"));
        form.accept();
        EXPECT_EQ(count("SELECT EDU_MAP_CODE FROM EMPMISC2 WHERE EMP_NO = 'E2'"), 21);
        EXPECT_EQ(grid->item(1, TFormSurvey2::MapCode)->text(), QStringLiteral("21"));
    });
    child<QPushButton>(survey, "btnEducation")->click();
    EXPECT_EQ(opened, 1);

    TFormSurvey2 again(*ctx_);
    auto* grid = child<QTableWidget>(again, "wwDBGrid1");
    grid->setCurrentCell(1, TFormSurvey2::MapCode);
    grid->item(1, TFormSurvey2::MapCode)->setText(QStringLiteral("92"));
    prompt_.answerYes(QStringLiteral("Save record ?"));
    again.accept();
    EXPECT_EQ(count("SELECT EDU_MAP_CODE FROM EMPMISC2 WHERE EMP_NO = 'E2'"), 92);
    EXPECT_EQ(prompt_.pendingAnswers(), 0);
}

VELTO_DB_TEST_SUITE(SurveyFormsTest);

} // namespace
} // namespace velto::test
