// The module library's frame: the form-code table against the program's
// module commands, the start of a command (date order, GL ID and its
// rewriting), the library's lookups, rights, change audit, helpers and
// progress window, and one whole call as the host makes it.

#include "common/session/session.h"
#include "common/tables.h"
#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "module/customer_variants.h"
#include "module/forms/TFormMsg.h"
#include "module/forms/module_call.h"
#include "module/forms/module_dispatch.h"
#include "module/library_data.h"
#include "module/library_helpers.h"
#include "module/module_context.h"
#include "module/statutory/library_audit.h"
#include "module/statutory/rate_year.h"
#include "module/tables.h"
#include "newyear/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "shell/modules/forms/module_session.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::module;
using db::Query;

namespace {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

ModuleRequest requestFor(const QString& formCode, qint64 period = 202611)
{
    ModuleRequest r;
    r.formCode = formCode;
    r.userId = QStringLiteral("U1");
    r.year = period / 100;
    r.month = period % 100;
    r.period = period;
    return r;
}

// The form codes whose forms come with later work, and what each opens.
// A code leaves this list when its form is in the library.
const QMap<QString, QString>& laterForms()
{
    static const QMap<QString, QString> later{
        // The claim journals and the customers' own GL set-up forms.
        {"CSTGLTABLE", "general-ledger set-up"},
        {"GLREPORT_CLAIM_STD", "general-ledger journal"},
        {"CPFACCRUAL", "general-ledger set-up"},
        {"EXRATE3", "general-ledger set-up"},
        {"EXRATE2", "general-ledger set-up"},
        {"EXRATE_EMP", "general-ledger set-up"},
        {"CPFBONUS", "general-ledger set-up"},
        // The library's other reports and set-up forms still to come.
        {"MCRPT", "medical leave report"},
        {"FULLATTN", "full attendance report"},
        {"WorkCode1", "work group codes"},
        {"HOURRPT", "job costing hour report"},
        {"RECON2", "salary reconciliation report"},
        {"ATTNREP", "attendance report"},
        {"STATUS", "status report"},
        {"JOBCOST", "job costing"},
    };
    return later;
}

} // namespace

// ---- the form-code table ------------------------------------------------------

TEST(ModuleDispatch, TableHoldsEveryCodeOnceInItsOrder)
{
    const auto& rows = FormCodeTable();
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_STREQ(rows.front().code, "CSTGLTABLE");
    EXPECT_STREQ(rows[46].code, "CPF");
    EXPECT_STREQ(rows.back().code, "CAREERIMP");
    QSet<QString> seen;
    for (const FormRow& r : rows) {
        EXPECT_FALSE(seen.contains(QLatin1String(r.code))) << r.code;
        seen.insert(QLatin1String(r.code));
    }
    // Codes compare exactly: a known code in lower case is not known.
    EXPECT_EQ(FindFormRow(QStringLiteral("cpf")), nullptr);
    EXPECT_EQ(FindFormRow(QStringLiteral("CPF ")), nullptr);
    ASSERT_NE(FindFormRow(QStringLiteral("Maxtric")), nullptr);
    EXPECT_EQ(FindFormRow(QStringLiteral("MAXTRIC")), nullptr);
}

TEST(ModuleDispatch, EveryLibraryCommandOfTheProgramReachesAFormOrIsListedAsToCome)
{
    common::Session s;
    s.setPeriod(QStringLiteral("202611"));
    s.EditCycle = QStringLiteral("E");
    s.UserId = QStringLiteral("U1");
    s.CompanyCode = QStringLiteral("ACME");
    QStringList codes;
    for (const QString& name : shell::ModuleCommandNames()) {
        const shell::ModuleCall call = shell::DispatchModuleCommand(name, shell::ModuleContextOf(s), s.EditPeriod, shell::DispatchContext());
        if (call.library == QLatin1String("KIV8DLL1.DLL"))
            codes << call.args.formCode;
    }
    ASSERT_GT(codes.size(), 40);
    for (const QString& code : codes) {
        const FormRow* row = FindFormRow(code);
        ASSERT_NE(row, nullptr) << "command form code without a row: " << code.toStdString();
        if (!row->open) {
            EXPECT_TRUE(laterForms().contains(code)) << "not available and not listed as to come: " << code.toStdString();
        }
    }
    // The list names only codes still to come: a form that arrived leaves it.
    for (auto it = laterForms().begin(); it != laterForms().end(); ++it) {
        const FormRow* row = FindFormRow(it.key());
        ASSERT_NE(row, nullptr) << it.key().toStdString();
        EXPECT_EQ(row->open, nullptr) << it.key().toStdString() << " is built: take it off the list";
    }
}

TEST(ModuleDispatch, UnknownAndToComeCodesAreAnsweredAndCodesWithoutAFormOpenNothing)
{
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    auto db = db::Database::openSqlite(QStringLiteral(":memory:"));
    ModuleContext ctx(*db, prompt, progress, requestFor(QStringLiteral("cpf")));
    int shown = 0;
    const ShowForm show = [&](QDialog&) { ++shown; };

    DispatchFormCode(ctx, QStringLiteral("cpf"), show);
    ASSERT_EQ(prompt.texts(), QStringList{QStringLiteral("Not yet implemented,p/s CONTACT BREVANIX")});

    prompt.clear();
    DispatchFormCode(ctx, QStringLiteral("EXRATE2"), show);
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.last().startsWith(QStringLiteral("Not yet implemented,p/s CONTACT BREVANIX")));
    EXPECT_TRUE(prompt.last().contains(QStringLiteral("EXRATE2"))) << prompt.last().toStdString();

    prompt.clear();
    for (const char* code : {"DUMMY", "CPFREPORT", "GLTABLE"})
        DispatchFormCode(ctx, QLatin1String(code), show);
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(shown, 0);
}

// ---- the start of a command on the company -----------------------------------

class LibraryDataTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        shell::registerTables();
        newyear::registerTables();
        module::registerTables();
        createTables({"CUSTOM", "GLPARA", "PAYPARA1", "PASSTBL", "USERAUDIT", "CPF", "CPFNEW", "CPFNEW2"});
    }
    void custom(const char* parameter, const char* value)
    {
        Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('GL', :P, :V)"),
                   {{QStringLiteral("P"), QLatin1String(parameter)}, {QStringLiteral("V"), QLatin1String(value)}});
    }
    void glpara(const char* code, const char* key, const char* parameter)
    {
        Query::run(db(), QStringLiteral("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES (:C, :K, :P)"),
                   {{QStringLiteral("C"), QLatin1String(code)},
                    {QStringLiteral("K"), QLatin1String(key)},
                    {QStringLiteral("P"), QLatin1String(parameter)}});
    }
    void rateRow(const char* table, const char* year, const char* cat, int band, double from, double to,
                 const char* rateColumn, const char* rate)
    {
        Query::run(db(),
                   QStringLiteral("INSERT INTO %1 (YEAR, CPF_CAT, CPF_AGE_TYPE, AGE_FROM, AGE_TO, [%2]) "
                                  "VALUES (:Y, :C, :T, :F, :TO, :R)")
                       .arg(QLatin1String(table), QLatin1String(rateColumn)),
                   {{QStringLiteral("Y"), QLatin1String(year)},
                    {QStringLiteral("C"), QLatin1String(cat)},
                    {QStringLiteral("T"), QString::number(band)},
                    {QStringLiteral("F"), from},
                    {QStringLiteral("TO"), to},
                    {QStringLiteral("R"), m(rate)}});
    }
};

TEST_P(LibraryDataTest, CompanyRowsOverrideTheSettingsGlIdAndGrouping)
{
    LibraryData d;
    d.takeGlId(QStringLiteral("FROMINI"));
    d.GlGroupingField = QStringLiteral("JOBGRADE");
    d.GroupByJobGrade = d.GroupByCategory = d.GroupByDivision = true;
    custom("GLID", "");
    custom("GLTYPE", "");
    d.readCompany(db(), 2026);
    // An empty GL ID row empties the GL ID for the whole command.
    EXPECT_EQ(module::Variants::of(d).glId, QString());
    EXPECT_EQ(d.GlGroupingField, QString());
    EXPECT_FALSE(d.GroupByJobGrade || d.GroupByCategory || d.GroupByDivision);
    EXPECT_EQ(d.DateFormat, QStringLiteral("DD/MM/CCYY"));
    EXPECT_EQ(d.YearText, QStringLiteral("2026"));

    Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, G_DATEFORMAT) VALUES ('2026', 'MM/DD/YYYY')"));
    custom("GLID", "JIV");
    d.readCompany(db(), 2026);
    EXPECT_EQ(module::Variants::of(d).glId, QStringLiteral("JIV"));
    EXPECT_EQ(d.DateFormat, QStringLiteral("MM/DD/CCYY"));
    d.readCompany(db(), 2025);
    EXPECT_EQ(d.DateFormat, QStringLiteral("DD/MM/CCYY"));
}

TEST_P(LibraryDataTest, GlIdRewritesTheGlFormCodes)
{
    glpara("ACC", "TYPE", "");
    glpara("MAP", "MAPCODE", "");
    glpara("WUB", "TYPE", "");
    glpara("WUB", "MAPCODE", "");
    struct Case {
        const char* glId;
        const char* grouping;
        const char* code;
        const char* opened;
        const char* kept;       // the library's own copy of the block
        const char* groupingAfter;
        bool division;
    } cases[] = {
        {"ACC", "", "FORMGL", "FORMGL2", "FORMGL", "DIVISION_CODE", true},
        {"JIV", "CATEGORY_CODE", "FORMGL", "FORMGL2", "FORMGL", "CATEGORY_CODE", true},
        {"JIV", "", "FORMGL", "FORMGL", "FORMGL", "", false},
        {"OTH", "CATEGORY_CODE", "FORMGL", "FORMGL", "FORMGL", "CATEGORY_CODE", false},
        // WUB passes over the TYPE rewriting, never the MAPCODE one.
        {"WUB", "", "FORMGL", "FORMGL", "FORMGL", "", false},
        {"WUB", "X", "FORMGL3", "FORMGL2", "FORMGL2", "", true},
        {"MAP", "X", "FORMGL3", "FORMGL2", "FORMGL2", "", true},
        {"ACC", "X", "FORMGL3", "FORMGL3", "FORMGL3", "X", false},
        {"ACC", "", "GLREPORT", "GLREPORT", "GLREPORT", "DIVISION_CODE", true},
        {"MAP", "X", "GLREPORT", "GLREPORT", "GLREPORT", "", true},
        {"ACC", "", "CPF", "CPF", "CPF", "", false},
    };
    for (const Case& c : cases) {
        LibraryData d;
        d.takeGlId(QLatin1String(c.glId));
        d.GlGroupingField = QLatin1String(c.grouping);
        QString kept = QLatin1String(c.code);
        const QString opened = d.rewriteFormCode(db(), QLatin1String(c.code), kept);
        const std::string label = std::string(c.glId) + "/" + c.code;
        EXPECT_EQ(opened, QLatin1String(c.opened)) << label;
        EXPECT_EQ(kept, QLatin1String(c.kept)) << label;
        EXPECT_EQ(d.GlGroupingField, QLatin1String(c.groupingAfter)) << label;
        EXPECT_EQ(d.GroupByDivision, c.division) << label;
    }
}

TEST_P(LibraryDataTest, GlAndCustomLookups)
{
    glpara("WUB", "DETAIL", "YES");
    glpara("WUB", "LOWER", "yes");
    custom("CR_GROUP_BY", "COMPANY_CODE");
    EXPECT_EQ(LibraryData::GetGlParam(db(), QStringLiteral("WUB"), QStringLiteral("DETAIL")), QStringLiteral("YES"));
    EXPECT_EQ(LibraryData::GetGlParam(db(), QStringLiteral("WUB"), QStringLiteral("NONE")), QString());
    EXPECT_TRUE(LibraryData::IsGlOptionOn(db(), QStringLiteral("WUB"), QStringLiteral("DETAIL"), false));
    EXPECT_FALSE(LibraryData::IsGlOptionOn(db(), QStringLiteral("WUB"), QStringLiteral("LOWER"), true));
    EXPECT_TRUE(LibraryData::IsGlOptionOn(db(), QStringLiteral("WUB"), QStringLiteral("NONE"), true));
    EXPECT_EQ(LibraryData::HasCustomParameter(db(), QStringLiteral("CR_GROUP_BY")), QStringLiteral("T"));
    EXPECT_EQ(LibraryData::HasCustomParameter(db(), QStringLiteral("NOPE")), QStringLiteral("F"));
    EXPECT_EQ(LibraryData::GetCustomValue(db(), QStringLiteral("CR_GROUP_BY")), QStringLiteral("COMPANY_CODE"));
    EXPECT_TRUE(GlParamEquals(db(), QStringLiteral("WUB"), QStringLiteral("DETAIL"), QStringLiteral("YES")));
    EXPECT_FALSE(GlParamEquals(db(), QStringLiteral("WUB"), QStringLiteral("LOWER"), QStringLiteral("YES")));

    LibraryData d;
    QString category = QStringLiteral("was"), caption = QStringLiteral("was");
    d.GlGroupingField = QStringLiteral("CLASS");
    d.GlTypeCategory(db(), category, caption);
    EXPECT_EQ(category + QLatin1Char('/') + caption, QStringLiteral("CLS/Classification"));
    d.GlGroupingField = QStringLiteral("UNLISTED");
    d.GlTypeCategory(db(), category, caption);
    EXPECT_EQ(category + QLatin1Char('/') + caption, QStringLiteral("COM/Company"));
}

TEST_P(LibraryDataTest, EmployerCpfRateByTableGenerationClassAndAge)
{
    // 2026 rows: a citizen to 35, one above 35 open-ended; second-year PR.
    rateRow("CPFNEW2", "2026", "S", 1, 0, 35, "S5_ER_OW", "17");
    rateRow("CPFNEW2", "2026", "S", 2, 35, 0, "S5_ER_OW", "15.5");
    rateRow("CPFNEW2", "2026", "PR1", 1, 0, 0, "S5_ER_OW", "4");
    rateRow("CPFNEW2", "2026", "PR2", 1, 0, 0, "S5_ER_OW", "9");
    // 201105 reads the 2012 generation of CPFNEW2.
    rateRow("CPFNEW2", "2012", "S", 1, 0, 0, "S5_ER_OW", "16");
    // 201008 reads CPFNEW's additional-wage column.
    rateRow("CPFNEW", "2010", "S", 1, 0, 0, "S5_AW_ER", "14.5");
    rateRow("CPFNEW", "2010", "S", 2, 0, 0, "S5_ER_OW", "99");
    Query::run(db(), QStringLiteral("INSERT INTO CPF (YEAR, CPF_CAT, CPF_AGE_TYPE, AGE_FROM, AGE_TO, [EMP_R%4], [EMP_E%4]) "
                                    "VALUES ('2007', 'S', '1', 0, 0, 33, 20)"));

    db::Database& d = db();
    d.execScript(QStringLiteral("CREATE TABLE EMPX (EMP_NO VARCHAR(12), DOB DATE, FUND_LEVY VARCHAR(8), PR_APPROVE_DATE DATE)"));
    struct Case {
        const char* emp;
        QDate dob;
        const char* fund;
        QDate pr;
        int year, month;
        qint64 period;
        const char* rate;
        bool message;
    } cases[] = {
        {"A", QDate(1996, 1, 1), "CLASS1", {}, 2026, 11, 202611, "0.17", false},
        {"B", QDate(1980, 1, 1), "CLASS1", {}, 2026, 11, 202611, "0.155", false},
        {"C", QDate(1980, 1, 1), "PR", QDate(2025, 5, 1), 2026, 11, 202611, "0.09", false},   // 18 months: PR2
        {"D", QDate(1980, 1, 1), "PR_ER", QDate(2025, 11, 1), 2026, 11, 202611, "0.04", false}, // 12 months: PR1
        {"E", QDate(1980, 1, 1), "CLASS1", {}, 2011, 5, 201105, "0.16", false},
        {"F", QDate(1980, 1, 1), "CLASS1", {}, 2010, 8, 201008, "0.145", false},
        {"G", QDate(1980, 1, 1), "CLASS1", {}, 2007, 6, 200706, "0.13", false},
        {"H", QDate(1980, 1, 1), "FOREIGN", {}, 2026, 11, 202611, "0", false},
        {"J", QDate(1980, 1, 1), "PR", QDate(2020, 1, 1), 2026, 11, 202611, "0", true},     // no PR3 row
    };
    ui::ScriptedPrompt prompt;
    for (const Case& c : cases) {
        d.execScript(QStringLiteral("DELETE FROM EMPX"));
        Query::run(d, QStringLiteral("INSERT INTO EMPX VALUES (:E, :D, :F, :P)"),
                   {{QStringLiteral("E"), QLatin1String(c.emp)},
                    {QStringLiteral("D"), c.dob},
                    {QStringLiteral("F"), QLatin1String(c.fund)},
                    {QStringLiteral("P"), c.pr.isValid() ? db::Value(c.pr) : db::Value()}});
        Query emp(d, QStringLiteral("SELECT * FROM EMPX"));
        emp.open();
        prompt.clear();
        EXPECT_EQ(LibraryData::EmployerCpfRate(d, prompt, emp, c.year, c.month, c.period), m(c.rate)) << c.emp;
        EXPECT_EQ(!prompt.texts().isEmpty(), c.message) << c.emp;
    }
    EXPECT_TRUE(prompt.last().startsWith(QStringLiteral("Error 1000. Unable to locate CPF table!  Employee# J CLASS PR3 Age ")))
        << prompt.last().toStdString();
    EXPECT_TRUE(prompt.last().endsWith(QStringLiteral(" CPFYEAR 2026")));
}

TEST_P(LibraryDataTest, MenuRightsAndViewOnly)
{
    int item = 0;
    auto right = [&](const char* user, const char* menu, const char* write) {
        Query::run(db(), QStringLiteral("INSERT INTO PASSTBL (ID, ITEMNO, MENU, WRITE_MODE, DELETE_MODE) "
                                        "VALUES (:U, :I, :M, :W, 'N')"),
                   {{QStringLiteral("U"), QLatin1String(user)},
                    {QStringLiteral("I"), ++item},
                    {QStringLiteral("M"), QLatin1String(menu)},
                    {QStringLiteral("W"), QLatin1String(write)}});
    };
    right("U1", "CPF1", "N");
    right("U1", "Panel1", "");
    right("U1", "FreeField1", "Y");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    ModuleContext ctx(db(), prompt, progress, requestFor(QStringLiteral("CPF")));
    EXPECT_FALSE(ctx.hasMenuRight(QStringLiteral("CPF1")));
    EXPECT_TRUE(ctx.hasMenuRight(QStringLiteral("Panel1")));       // blank mode
    EXPECT_TRUE(ctx.hasMenuRight(QStringLiteral("FreeField1")));
    EXPECT_TRUE(ctx.hasMenuRight(QStringLiteral("GeneralLedger1"))); // no row
    EXPECT_FALSE(ctx.hasMenuRight(QStringLiteral("Panel1"), QStringLiteral("D")));
    EXPECT_TRUE(ctx.mayWrite(QStringLiteral("Panel1")));
    ctx.request.viewOnly = true;
    EXPECT_FALSE(ctx.mayWrite(QStringLiteral("Panel1")));
    EXPECT_EQ(ctx.periodText(), QStringLiteral("202611"));
    ctx.request.month = 1;
    EXPECT_EQ(ctx.previousPeriodText(), QStringLiteral("202512"));
}

TEST_P(LibraryDataTest, ChangeAuditWritesOneRowPerChangedColumn)
{
    common::EditedRecord rec;
    rec.state = common::EditedRecord::State::Edit;
    rec.fields = {{"SDF", "", '$', db::Value(m("0.25")), db::Value(m("0.25"))},
                  {"SDF_MAX", "", '$', db::Value(m("2000")), db::Value(m("4500"))},
                  {"SDF_MIN", "", '$', db::Value(m("2")), db::Value(m("2.5"))},
                  {"CALC", "", 'C', db::Value(QStringLiteral("a")), db::Value(QStringLiteral("b")), true}};
    AuditLabels fund{QStringLiteral("U1"), QStringLiteral("APPEND"), QStringLiteral("[SDL]"), QString(),
                     QStringLiteral("FUND")};
    LogFieldChanges(db(), rec, fund);
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")).asInt(), 0);

    fund.operation = QStringLiteral("EDIT");
    LogFieldChanges(db(), rec, fund);
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT SALARY_FIELD, USERID, OPERATION, TABLE_NAME, FIELD_NAME, "
                                                       "OLD_VALUE, NEW_VALUE, EMP_NAME FROM USERAUDIT ORDER BY FIELD_NAME")),
              (QStringList{
                  QStringLiteral("SALARY_FIELD=C;USERID=U1;OPERATION=EDIT;TABLE_NAME=C;FIELD_NAME=[SDL] SDF_MAX;OLD_VALUE=2000;NEW_VALUE=4500;EMP_NAME="),
                  QStringLiteral("SALARY_FIELD=C;USERID=U1;OPERATION=EDIT;TABLE_NAME=C;FIELD_NAME=[SDL] SDF_MIN;OLD_VALUE=2;NEW_VALUE=2.5;EMP_NAME=")}));

    db().execScript(QStringLiteral("DELETE FROM USERAUDIT"));
    LogFieldChanges(db(), rec, {QStringLiteral("U1"), QStringLiteral("CHANGE"), QStringLiteral("CPF"),
                                QStringLiteral("202611"), QStringLiteral("E")});
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT TABLE_NAME, FIELD_NAME, EMP_NAME, EMP_NO FROM USERAUDIT "
                                                       "ORDER BY FIELD_NAME")),
              (QStringList{QStringLiteral("TABLE_NAME=E;FIELD_NAME=SDF_MAX;EMP_NAME=CPF;EMP_NO=202611"),
                           QStringLiteral("TABLE_NAME=E;FIELD_NAME=SDF_MIN;EMP_NAME=CPF;EMP_NO=202611")}));
}

TEST_P(LibraryDataTest, LeaveTakenAndSchemePeriodOfAMonth)
{
    leave::registerTables();
    createTables({"EMP_LVTX", "CODE"});
    auto ledger = [&](const char* month, const char* taken) {
        Query::run(db(), QStringLiteral("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, YEAR, MONTH, TXTAKE) "
                                        "VALUES ('2026', 'E1', 'AL', '2026', :M, :T)"),
                   {{QStringLiteral("M"), QLatin1String(month)}, {QStringLiteral("T"), m(taken)}});
    };
    ledger("01", "1.5");
    ledger("02", "4");
    ledger("03", "6.5");
    const QString y = QStringLiteral("2026"), al = QStringLiteral("AL"), e1 = QStringLiteral("E1");
    EXPECT_EQ(LeaveTakenOfMonth(db(), y, QStringLiteral("3"), al, e1, QString()), m("6.5"));
    EXPECT_EQ(LeaveTakenOfMonth(db(), y, QStringLiteral("3"), al, e1, QStringLiteral("C")), m("2.5"));
    EXPECT_EQ(LeaveTakenOfMonth(db(), y, QStringLiteral("01"), al, e1, QStringLiteral("C")), m("1.5"));
    EXPECT_EQ(LeaveTakenOfMonth(db(), y, QStringLiteral("4"), al, e1, QStringLiteral("C")), m("0"));
    EXPECT_EQ(LeaveTakenOfMonth(db(), y, QStringLiteral("2"), QStringLiteral("SL"), e1, QStringLiteral("C")), m("0"));

    Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, N1CLAIM) VALUES ('LSC', 'S2', 'B')"));
    const QList<LeavePeriodRow> rows{{QDate(2026, 1, 1), QDate(2026, 6, 30), QStringLiteral("P1"), QStringLiteral("A")},
                                     {QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("P2"), QStringLiteral("B")},
                                     {QDate(2026, 3, 1), QDate(2026, 12, 31), QStringLiteral("P3"), QStringLiteral("C")}};
    QString out = QStringLiteral("as set");
    SchemePeriodOfMonth(db(), rows, QStringLiteral("202604"), QStringLiteral("S2"), out);
    EXPECT_EQ(out, QStringLiteral("P2"));
    SchemePeriodOfMonth(db(), rows, QStringLiteral("202604"), QStringLiteral("NONE"), out);
    EXPECT_EQ(out, QStringLiteral("P1"));   // no scheme: the topmost row that holds the day
    out = QStringLiteral("as set");
    SchemePeriodOfMonth(db(), rows, QStringLiteral("202701"), QStringLiteral("S2"), out);
    EXPECT_EQ(out, QStringLiteral("as set"));
    LeavePeriodOfMonth(rows, QStringLiteral("202604"), out);
    EXPECT_EQ(out, QStringLiteral("P1"));
}

TEST_P(LibraryDataTest, EmployeeQueryOfOneUser)
{
    employee::registerTables();
    createTables({"EMPLOYEE", "EMPSERV"});
    for (const char* emp : {"E1", "E2"})
        Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES (:E, :N)"),
                   {{QStringLiteral("E"), QLatin1String(emp)}, {QStringLiteral("N"), QStringLiteral("Name ") + QLatin1String(emp)}});
    Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1'), ('E2', 'U2')"));
    Query q(db());
    BuildEmployeeQuery(q, QStringLiteral("U2"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text(QStringLiteral("EMP_NO")), QStringLiteral("E2"));
    EXPECT_EQ(q.text(QStringLiteral("EMP_NAME")), QStringLiteral("Name E2"));
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_P(LibraryDataTest, AnOlderCompanyGetsTheLibrarysTablesAndColumnsAtLogon)
{
    // A company made before the library kept its tables: no GLPARA, no
    // FREEFIELD, and TRNNO without the footer message.
    registerProgramTables();
    db().dropTable(QStringLiteral("GLPARA"));
    db().execScript(QStringLiteral("CREATE TABLE TRNNO (TRNNO INTEGER, AUTO2 INTEGER)"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    dbupgrade::UpgradeContext ctx{db(), prompt, progress};
    EXPECT_TRUE(dbupgrade::ModuleLibraryTables(ctx));
    EXPECT_TRUE(db().tableExists(QStringLiteral("GLPARA")));
    EXPECT_TRUE(db().tableExists(QStringLiteral("FREEFIELD")));
    EXPECT_TRUE(db().columnExists(QStringLiteral("TRNNO"), QStringLiteral("MEMO_CAREER")));
    EXPECT_TRUE(db().columnExists(QStringLiteral("TRNNO"), QStringLiteral("BANK_PATH")));
    // The rows a form then keeps.
    Query::run(db(), QStringLiteral("INSERT INTO TRNNO (TRNNO, MEMO_CAREER) VALUES (1, 'Private and confidential')"));
    EXPECT_EQ(Query::scalar(db(), QStringLiteral("SELECT MEMO_CAREER FROM TRNNO")).asString(),
              QStringLiteral("Private and confidential"));
    // A company that has them all is left as it is.
    EXPECT_FALSE(dbupgrade::ModuleLibraryTables(ctx));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

VELTO_DB_TEST_SUITE(LibraryDataTest);

// ---- helpers ------------------------------------------------------------------

TEST(LibraryHelpers, Rounding)
{
    const std::pair<const char*, const char*> twoDecimals[] = {
        {"2.345", "2.35"}, {"-2.345", "-2.35"}, {"1.005", "1.01"}, {"0.0049", "0"}, {"-0.005", "-0.01"}};
    for (const auto& [in, out] : twoDecimals)
        EXPECT_EQ(RoundDecimals(2, m(in)), m(out)) << in;
    EXPECT_DOUBLE_EQ(RoundDecimals(2, 1.005), 1.01);
    EXPECT_DOUBLE_EQ(RoundDecimals(2, 0.004999), 0.0);
    EXPECT_DOUBLE_EQ(RoundDecimals(0, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(RoundDecimals(9, 0.000000005), 0.0);

    const std::pair<const char*, const char*> upToHalf[] = {{"3", "3"}, {"3.2", "3.5"}, {"3.5", "3.5"}, {"3.7", "4"}, {"0", "0.5"}};
    for (const auto& [in, out] : upToHalf)
        EXPECT_EQ(LibRoundUpToHalf(m(in)), m(out)) << in;
    EXPECT_EQ(LibRoundHalfUpMinOne(m("0.3")), m("1"));
    EXPECT_EQ(LibRoundToHalf(m("2.8")), m("3"));
    EXPECT_EQ(LibRoundToHalf(m("2.2")), m("2"));
    EXPECT_EQ(LibRoundToHalf(m("2.5")), m("2.5"));

    const std::pair<const char*, const char*> fiveCents[] = {
        {"12.37", "0.02"}, {"12.35", "0.05"}, {"12.30", "0"}, {"12.31", "0.01"}, {"12.39", "0.04"}, {"0.06", "0.01"}};
    for (const auto& [in, out] : fiveCents)
        EXPECT_EQ(FiveCentRemainder(m(in)), m(out)) << in;
}

TEST(LibraryHelpers, PeriodsServiceAndTexts)
{
    EXPECT_EQ(PeriodText(2024, 3), QStringLiteral("202403"));
    EXPECT_EQ(PrevPeriodText(2024, 1), QStringLiteral("202312"));
    EXPECT_EQ(PeriodStartDate(QStringLiteral("202402")), QDate(2024, 2, 1));
    EXPECT_EQ(YearsOfServiceAt(QStringLiteral("202412"), QDate(2024, 1, 15)), m("1"));

    EXPECT_EQ(ProRatedYearPercent(2026, QDate(2026, 3, 20), {}), m("75"));
    EXPECT_EQ(ProRatedYearPercent(2026, QDate(2026, 3, 10), {}), m("83"));
    EXPECT_EQ(ProRatedYearPercent(2026, QDate(2020, 3, 10), {}), m("100"));
    EXPECT_EQ(ProRatedYearPercent(2026, QDate(2026, 3, 10), QDate(2026, 6, 30)), m("33"));
    EXPECT_EQ(ProRatedYearPercent(2004, QDate(2004, 3, 20), {}), m("38"));

    EXPECT_EQ(JulianDateText(QStringLiteral("31/12/2023")), QStringLiteral("123365"));
    EXPECT_EQ(JulianDateText(QStringLiteral(" 01/01/2000 ")), QStringLiteral("100001"));
    EXPECT_EQ(JulianDateText(QStringLiteral("02/05/2024"), QStringLiteral("MM/DD/CCYY")), QStringLiteral("124036"));
    EXPECT_EQ(JulianDateText(QStringLiteral("not a date")), QString());

    EXPECT_EQ(KeepPrintableChars(QString::fromUtf8("A\t'b\"[1]_é-:/.,!@#$%^&*() z")),
              QStringLiteral("Ab[1]_-:/.,!@#$%^&*() z"));
    EXPECT_EQ(KeepPrintableChars(QStringLiteral("C:\\JN\\GL\tVC1.XLS")), QStringLiteral("C:\\JN\\GLVC1.XLS"));
    EXPECT_EQ(RightText(QStringLiteral("202411"), 2), QStringLiteral("11"));
    EXPECT_EQ(RightText(QStringLiteral("202411"), 0), QString());
    EXPECT_EQ(DateRangeText(QStringLiteral("01-05 Jan 2026"), QStringLiteral("DD-DD MMM YYYY")), QStringLiteral("01-05 Jan 2026"));
    EXPECT_EQ(DateRangeText(QStringLiteral("01-05 Jan 2026"), QStringLiteral("DD/MM/YYYY")), QString());
    EXPECT_EQ(HideWageClause(QStringLiteral("t"), QStringLiteral("x")), QString());
    EXPECT_EQ(HideWageClause(QStringLiteral("Q"), QStringLiteral("and X = 1")), QStringLiteral("and X = 1"));
    EXPECT_FALSE(HideWageClause(QStringLiteral("T"), QString()).isEmpty());
}

TEST(LibraryHelpers, LeaveYearByAnniversary)
{
    const QDate today(2026, 12, 27);
    // No change date: the year in which the hire anniversary year began.
    AnniversaryYear y = LeaveYearByAnniversary(0, QDate(2019, 7, 10), {}, QStringLiteral("202605"), today);
    EXPECT_EQ(y.year, 2025);
    EXPECT_EQ(y.month, 7);
    EXPECT_EQ(y.yearText, QStringLiteral("2025"));
    y = LeaveYearByAnniversary(0, QDate(2019, 7, 10), {}, QStringLiteral("202608"), today);
    EXPECT_EQ(y.yearText, QStringLiteral("2026"));
    // Cut-off code 50: a change after the 15th counts from the next month,
    // and the first anniversary year after it is marked.
    y = LeaveYearByAnniversary(50, QDate(2019, 7, 10), QDate(2026, 2, 20), QStringLiteral("202605"), today);
    EXPECT_EQ(y.month, 3);
    EXPECT_EQ(y.year, 2026);
    EXPECT_EQ(y.yearText, QStringLiteral("3027"));
    y = LeaveYearByAnniversary(0, QDate(2019, 7, 10), QDate(2026, 2, 20), QStringLiteral("202605"), today);
    EXPECT_EQ(y.month, 2);
    // A change not yet reached keeps the hire basis.
    y = LeaveYearByAnniversary(0, QDate(2019, 7, 10), QDate(2026, 9, 1), QStringLiteral("202605"), today);
    EXPECT_EQ(y.month, 7);
}

TEST(LibraryHelpers, WorkingYearOfEachRateTable)
{
    struct Case {
        RateTable table;
        qint64 period;
        int year;
        int expected;
    } cases[] = {
        {RateTable::EmployerRateLookup, 201105, 2011, 2012}, {RateTable::EmployerRateLookup, 201109, 2011, 2013},
        {RateTable::EmployerRateLookup, 201311, 2013, 2014}, {RateTable::EmployerRateLookup, 201612, 2016, 2017},
        {RateTable::EmployerRateLookup, 202611, 2026, 2026}, {RateTable::CpfFrom2016, 201601, 2016, 2017},
        {RateTable::CpfFrom2016, 201612, 2016, 2017},       {RateTable::CpfFrom2016, 201701, 2017, 2017},
        {RateTable::CpfFrom2016, 202611, 2026, 2026},       {RateTable::Cpf2007, 201105, 2011, 2012},
        {RateTable::Cpf2007, 201102, 2011, 2011},           {RateTable::Cpf2007, 201110, 2011, 2013},
        {RateTable::Cpf2007, 201201, 2012, 2013},           {RateTable::Cpf2007, 201306, 2013, 2014},
        {RateTable::Cpf2007, 201512, 2015, 2016},           {RateTable::ProvidentSeed, 201105, 2011, 2011},
        {RateTable::ProvidentShown, 201105, 2011, 2012},    {RateTable::ProvidentSeed, 201312, 2013, 2014},
        {RateTable::ProvidentShown, 201312, 2013, 2014},    {RateTable::ProvidentShown, 201310, 2013, 2013},
        {RateTable::ForeignWorkerLevy, 200805, 2008, 2009}, {RateTable::ForeignWorkerLevy, 200510, 2005, 2006},
        {RateTable::ForeignWorkerLevy, 201307, 2013, 2013}, {RateTable::ForeignWorkerLevy, 202611, 2026, 2026},
        {RateTable::SkillsLevy, 200510, 2005, 2006},        {RateTable::SkillsLevy, 200508, 2005, 2005},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingYear(c.table, c.period, c.year), c.expected) << int(c.table) << " " << c.period;
}

// ---- the progress window ----------------------------------------------------------

TEST(LibraryProgress, EscAsksAndOnlyYesStopsTheRun)
{
    ui::ScriptedPrompt prompt;
    TFormMsg form(prompt);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Status"));
    form.ShowProgressForm(3, QStringLiteral("Opening File in progress, please wait !"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.StepProgressForm());

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    prompt.answerNo(QStringLiteral("Terminate process ?"));
    QCoreApplication::sendEvent(&form, &esc);
    EXPECT_TRUE(form.StepProgressForm());
    prompt.answerYes(QStringLiteral("Terminate process ?"));
    QCoreApplication::sendEvent(&form, &esc);
    EXPECT_FALSE(form.StepProgressForm());
    form.CloseProgressForm();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.StepProgressForm());   // the answer stays until the next start

    form.ShowProgressForm(2, QStringLiteral("again"));
    EXPECT_TRUE(form.StepProgressForm());
    EXPECT_EQ(prompt.pendingAnswers(), 0);
}

// ---- one call as the host makes it ------------------------------------------------

TEST(ModuleCall, ACompanyThatCannotBeOpenedIsNamedAndNothingOpens)
{
    QTemporaryDir dir;
    ui::ScriptedPrompt prompt;
    ModuleRequest r = requestFor(QStringLiteral("CPF"));
    r.connectPath = dir.filePath(QStringLiteral("COMPANY/NONE/NONE.db"));
    int shown = 0;
    RunModuleCall(r, dir.path(), prompt, [&](QDialog&) { ++shown; });
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.last().endsWith(QStringLiteral(" Connection strings : ") + r.connectPath))
        << prompt.last().toStdString();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(QFile::exists(r.connectPath));
}
