// The stored user-defined reports: the design saved by grid position and
// loaded back, the pay-item numbering, the name rules, the cell checks and
// the deletion, on both engines.

#include "udr_fixture.h"

#include "reports/udr/definitions.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::reports::udr;

namespace {

QString D(const char* s) { return QString::fromLatin1(s); }

class UdrDefinitionsTest : public test::UdrDbTest {
protected:
    DesignContext ctx() const { return {D("ADMIN"), D("202003"), false}; }
    QStringList stored(const QString& code)
    {
        return test::rowsWithoutRid(db(), D("SELECT RPTCODE, ID, HEADING, WIDTH, COL, DATABASE1, FIELD, FIELD2, TYPE1, CODE, "
                                            "FROMPERIOD, TOPERIOD, WIDTH2, HIDE_WAGE, CONDFIELD1, CONDFIELD2, FIXALLW, PARA1 "
                                            "FROM RTPDETL WHERE RPTCODE = '") + code + D("' ORDER BY ID"));
    }
    void newHeader(const QString& code)
    {
        ReportHeader h;
        h.code = code;
        h.title = D("Pay check");
        SaveReportHeader(db(), h);
    }
};

TEST_P(UdrDefinitionsTest, ColumnsAreSavedByGridPositionAndLoadBack)
{
    newHeader(D("PAYCHK"));
    {
        ReportDesigner d(db(), ctx());
        d.setReportCode(D("PAYCHK"));
        d.column(1).number = test::ItemName;
        d.column(2).number = test::ItemDept;
        d.column(2).heading = D("Department");
        d.column(2).width = 6;
        // Grid column 3 stays empty; column 4 is the pay item Basic by its
        // list number, over a period range, valued as a rate.
        EXPECT_EQ(d.itemOf(301), int(test::ItemBasic));
        d.column(4).number = 301;
        d.column(4).from = 202001;
        d.column(4).to = 202003;
        d.EnsureColumnParameters(4, ParameterMode::FromDesign);
        ColumnParameters p = *d.parameters(4);
        p.fixAllw = D("R");
        p.frCode = D("A1");
        d.setParameters(4, p);
        d.SaveReport();
        const QStringList first = stored(D("PAYCHK"));
        const QStringList expected = {
            D("RPTCODE=PAYCHK;ID=1;HEADING=Name;WIDTH=20;COL=1;DATABASE1=EMPLOYEE;FIELD=EMP_NAME;FIELD2=field4;TYPE1=A;CODE=;"
              "FROMPERIOD=0;TOPERIOD=0;WIDTH2=20;HIDE_WAGE=F;CONDFIELD1=;CONDFIELD2=;FIXALLW=;PARA1="),
            D("RPTCODE=PAYCHK;ID=2;HEADING=Department;WIDTH=8;COL=2;DATABASE1=EMPLOYEE;FIELD=DEPARTMENT_CODE;FIELD2=field5;"
              "TYPE1=A;CODE=;FROMPERIOD=0;TOPERIOD=0;WIDTH2=6;HIDE_WAGE=F;CONDFIELD1=;CONDFIELD2=;FIXALLW=;PARA1="),
            D("RPTCODE=PAYCHK;ID=4;HEADING=Basic;WIDTH=10;COL=500;DATABASE1=P_HTRX;FIELD=BASIC;FIELD2=field6;TYPE1=N;CODE=BASIC;"
              "FROMPERIOD=202001;TOPERIOD=202003;WIDTH2=10;HIDE_WAGE=T;CONDFIELD1=A1;CONDFIELD2=;FIXALLW=R;PARA1=")};
        EXPECT_EQ(first, expected);
        // A second save replaces the rows with the same ones.
        d.SaveReport();
        EXPECT_EQ(stored(D("PAYCHK")), expected);
    }
    ReportDesigner d(db(), ctx());
    d.column(7).number = 1;   // a column the loaded report does not have
    d.LoadReport(D("PAYCHK"));
    EXPECT_EQ(d.reportCode(), D("PAYCHK"));
    EXPECT_EQ(d.column(1).number, 1);
    EXPECT_EQ(d.column(2).heading, D("Department"));
    EXPECT_EQ(d.column(2).width, 6);
    // Loaded in ID order: the third stored row fills grid column 3.
    EXPECT_EQ(d.column(3).number, 301);
    EXPECT_EQ(d.column(3).from, 202001);
    EXPECT_EQ(d.column(3).to, 202003);
    EXPECT_EQ(d.parameters(3)->fixAllw, D("R"));
    EXPECT_EQ(d.parameters(3)->frCode, D("A1"));
    EXPECT_EQ(d.column(7).number, 0);
    EXPECT_EQ(d.column(7).heading, D(" "));
    EXPECT_EQ(d.totalWidth(), 36);
    // The design rows of the grid carry the loaded numbers.
    EXPECT_EQ(db::Query::scalar(db(), D("SELECT COLUMN3 FROM Column1 WHERE CODE = :K AND ID = 1"), {{D("K"), d.designKey()}}).asInt(),
              301);
    EXPECT_EQ(db::Query::scalar(db(), D("SELECT COLUMN3 FROM Column1 WHERE CODE = :K AND ID = 2"), {{D("K"), d.designKey()}}).asInt(),
              202001);
}

TEST_P(UdrDefinitionsTest, PayItemListNumbersAndComputedColumns)
{
    ReportDesigner d(db(), ctx());
    QList<std::pair<int, int>> list;
    for (const auto& p : d.payItems()) list.append({p.no, p.trnno});
    // Pay items from 301 in catalogue order; 9000 takes a counter number,
    // 9001 to 9005 keep their own; the formula row 9999 is not listed.
    const QList<std::pair<int, int>> expected = {{301, 500},   {302, 501},   {303, 1001},  {304, 1002},  {305, 9000},
                                                 {9001, 9001}, {9002, 9002}, {9003, 9003}, {9004, 9004}, {9005, 9005}};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(db::Query::scalar(db(), D("SELECT Description FROM HEADER2 WHERE CATEGORY = :K AND [No] = 303"),
                                {{D("K"), d.designKey()}}).asString(),
              D("TRANS - Transport"));
    newHeader(D("CALC"));
    d.setReportCode(D("CALC"));
    d.column(1).number = 305;
    d.column(2).number = 9001;
    d.SaveReport();
    EXPECT_EQ(test::rowsWithoutRid(db(), D("SELECT COL FROM RTPDETL WHERE RPTCODE = 'CALC' ORDER BY ID")),
              (QStringList{D("COL=9000"), D("COL=9001")}));
    ReportDesigner again(db(), ctx());
    again.LoadReport(D("CALC"));
    EXPECT_EQ(again.column(1).number, 305);
    EXPECT_EQ(again.column(2).number, 9001);
}

TEST_P(UdrDefinitionsTest, LongNumberingKeepsTheItemNumber)
{
    addCatalogueItem(1600, D("Shift pay"), D("ALLW"), D("SHIFT"), D("AMOUNT"), 10, D("N"));
    {
        ReportDesigner d(db(), ctx());
        EXPECT_FALSE(d.longNumbering());
    }
    setCustom(D("RB"), D("LONGVALUE"), D("YES"));
    ReportDesigner d(db(), ctx());
    EXPECT_TRUE(d.longNumbering());
    EXPECT_EQ(d.itemOf(1600), 1600);
    newHeader(D("LONG"));
    d.setReportCode(D("LONG"));
    d.column(1).number = 1600;
    d.SaveReport();
    EXPECT_EQ(db::Query::scalar(db(), D("SELECT COL FROM RTPDETL WHERE RPTCODE = 'LONG'")).asString(), D("1600"));
    d.LoadReport(D("LONG"));
    EXPECT_EQ(d.column(1).number, 1600);
}

TEST_P(UdrDefinitionsTest, NameRulesAndCellChecks)
{
    newHeader(D("PAYCHK"));
    const QString refused = D("!@#$%^&*()-+\":;`~,.?/\\|{}][ characters not accepted");
    const struct {
        const char* name;
        bool insert;
        QString message;
    } cases[] = {{"PAY!", true, refused}, {"PAY[", true, refused}, {"A.B", false, refused}, {"", true, D("Invalid Report Name ")},
                 {"PAYCHK", true, D("Custom Report existed !")}, {"PAYCHK", false, QString()}, {"NEWREP", true, QString()}};
    for (const auto& c : cases) {
        QString message;
        try {
            CheckReportName(db(), D(c.name), c.insert);
        } catch (const InputError& e) {
            message = e.message();
        }
        EXPECT_EQ(message, c.message) << c.name;
    }
    ReportDesigner d(db(), ctx());
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::From, 202013), std::optional<QString>(D("Invalid Month ")));
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::To, 202012), std::nullopt);
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::ColumnNo, 0), std::nullopt);
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::ColumnNo, 302), std::nullopt);
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::ColumnNo, 399), std::optional<QString>(D("Invalid No Selected ")));
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::ColumnNo, 7777), std::optional<QString>(D("Invalid No Selected ")));
    EXPECT_EQ(d.ValidateColumnCell(DesignRow::ColumnNo, test::ItemDept), std::nullopt);
}

TEST_P(UdrDefinitionsTest, DeleteAsksAndDesignKeysAreReused)
{
    newHeader(D("PAYCHK"));
    ui::ScriptedPrompt prompt;
    {
        ReportDesigner d(db(), ctx());
        EXPECT_EQ(d.designKey(), D("USER1"));
        ReportDesigner second(db(), ctx());
        EXPECT_EQ(second.designKey(), D("USER2"));
        d.setReportCode(D("PAYCHK"));
        d.column(1).number = 1;
        d.SaveReport();
        prompt.answerNo(D("Are you sure to delete Custom Report ? "));
        EXPECT_FALSE(d.DeleteReport(prompt));
        EXPECT_TRUE(LoadReportHeader(db(), D("PAYCHK")).has_value());
        prompt.answerYes(D("Are you sure to delete Custom Report ? "));
        EXPECT_TRUE(d.DeleteReport(prompt));
        EXPECT_FALSE(LoadReportHeader(db(), D("PAYCHK")).has_value());
        EXPECT_TRUE(LoadReportColumns(db(), D("PAYCHK")).isEmpty());
        EXPECT_TRUE(d.reportCode().isEmpty());
        EXPECT_EQ(d.column(1).number, 0);
    }
    // Closed designs leave no design rows nor pay-item list behind.
    EXPECT_EQ(db::Query::scalar(db(), D("SELECT COUNT(*) FROM Column1")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), D("SELECT COUNT(*) FROM HEADER2")).asInt(), 0);
    ReportDesigner d(db(), ctx());
    EXPECT_EQ(d.designKey(), D("USER1"));
}

TEST(UdrReadRights, SourceTablesAndTheirMenus)
{
    const std::pair<const char*, const char*> cases[] = {{"P_HTRX", "PayrollDepartmentReport"}, {"P_DTRXAW", "PayrollDepartmentReport"},
                                                         {"MEMBER", "Education2"},              {"EDUCATE", "Education2"},
                                                         {"MEDINFO", "MedicalHR"},              {"ILLNESS", "MedicalHR"},
                                                         {"TRAINING", "Training1"},             {"EMPLOYEE", ""}};
    for (const auto& [table, menu] : cases) EXPECT_EQ(ReadRightMenuOf(D(table)), D(menu)) << table;
}

VELTO_DB_TEST_SUITE(UdrDefinitionsTest);

} // namespace
