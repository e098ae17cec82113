#include "udr_fixture.h"

#include "reports/udr/tables.h"
#include "platform/db/query.h"

namespace velto::test {

namespace {
QString F(const char* s) { return QString::fromLatin1(s); }
} // namespace

void UdrDbTest::SetUp()
{
    RegisterDbTest::SetUp();
    createTables({"RTABLE", "RTPHD", "RTPDETL", "Column1", "HEADER2", "WKRPT", "REPCOL", "EMPLOYMT", "EMP_ALW", "CPFMAX",
                  "SUPVRTBL", "CFG_APPROVAL"});
    addMonth();
    addCatalogueItem(ItemName, F("Name"), F("EMPLOYEE"), F("EMP_NAME"), QString(), 20, F("A"));
    addCatalogueItem(ItemDept, F("Dept"), F("EMPLOYEE"), F("DEPARTMENT_CODE"), QString(), 8, F("A"));
    addCatalogueItem(ItemHired, F("Hired"), F("EMPLOYEE"), F("HIRED_DATE"), QString(), 10, F("D"));
    addCatalogueItem(ItemCpfMax, F("CPF Ceiling"), F("EMPLOYEE"), F("CPF_MAX"), QString(), 10, F("N"));
    addCatalogueItem(ItemDeptDesc, F("Dept Name"), F("CODE"), F("DEP"), F("DEPARTMENT"), 12, F("A"));
    addCatalogueItem(ItemBasic, F("Basic"), F("P_HTRX"), F("BASIC"), F("BASIC"), 10, F("N"), F("T"));
    addCatalogueItem(ItemNett, F("Nett"), F("P_HTRX"), F("NETT_WAGE"), F("NETT_WAGE"), 10, F("N"));
    addCatalogueItem(ItemTrans, F("Transport"), F("ALLW"), F("TRANS"), F("AMOUNT"), 10, F("N"));
    addCatalogueItem(ItemMeal, F("Meal"), F("ALLW"), F("MEAL"), F("AMOUNT"), 10, F("N"));
    for (int no = 9000; no <= 9005; ++no) addCatalogueItem(no, F("Computed"), F("FORMULA"), QString(), QString(), 10, F("N"));
    addCatalogueItem(9999, F("Formula"), F("FORMULA"), QString(), QString(), 10, F("N"));
}

void UdrDbTest::addCatalogueItem(int no, const QString& heading, const QString& database1, const QString& field, const QString& code,
                        int width, const QString& type, const QString& hideWage)
{
    db::Query::run(db(), F("INSERT INTO RTABLE ([NO], NO2, HEADING, DATABASE1, FIELD, [CODE], WIDTH, TYPE1, HIDE_WAGE) "
                           "VALUES (:N, 0, :H, :D, :F, :C, :W, :T, :HW)"),
                   {{F("N"), no}, {F("H"), heading}, {F("D"), database1}, {F("F"), field}, {F("C"), code}, {F("W"), width},
                    {F("T"), type}, {F("HW"), hideWage}});
}

void UdrDbTest::storeReport(const QString& code, const QString& title, const QList<Col>& cols, const QString& type)
{
    reports::udr::ReportHeader h;
    h.code = code;
    h.title = title;
    h.type = type;
    reports::udr::SaveReportHeader(db(), h);
    reports::udr::ReportDesigner d(db(), {F("ADMIN"), F("202003"), false});
    d.setReportCode(code);
    int n = 0;
    for (const Col& c : cols) {
        ++n;
        int number = c.item;
        for (const auto& p : d.payItems())
            if (p.trnno == c.item) number = p.no;
        d.column(n).number = number;
        d.column(n).heading = c.heading;
        d.column(n).width = c.width;
        d.column(n).from = c.from;
        d.column(n).to = c.to;
        d.EnsureColumnParameters(n, reports::udr::ParameterMode::FromDesign);
        if (!c.fixAllw.isEmpty()) {
            auto p = *d.parameters(n);
            p.fixAllw = c.fixAllw;
            d.setParameters(n, p);
        }
    }
    d.SaveReport();
}

reports::ReportSession UdrDbTest::session() const
{
    reports::ReportSession s;
    s.user.userId = F("ADMIN");
    s.user.hideWage = F("T");
    s.period.editPeriod = F("202003");
    s.period.editCycle = F("E");
    s.period.periodYear = F("2020");
    s.period.periodMonth = 3;
    s.companyHeading = F("VELTO DEMO PTE LTD");
    return s;
}

reports::udr::UdrRunOptions UdrDbTest::options(const QString& code) const
{
    reports::udr::UdrRunOptions o;
    o.reportCode = code;
    o.outputDir = out_.path();
    o.printedAt = QDateTime(QDate(2020, 4, 1), QTime(9, 30, 0));
    o.employees = reports::udr::EmployeeChoice::All;
    return o;
}

} // namespace velto::test
