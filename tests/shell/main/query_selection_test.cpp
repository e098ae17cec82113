// "Query Selection": the choice of a stored or ad-hoc query and what it
// makes of the session's query fields, through the service and through the
// main window's lookup.
#include "main_fixture.h"

#include "shell/main/forms/TFormMain.h"
#include "shell/modules/module_host.h"
#include "shell/main/query_selection.h"
#include "shell/company/tables.h"
#include "employee/tables.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace velto;

namespace {

class QuerySelectionDb : public test::MainDbTest {
protected:
    void SetUp() override
    {
        MainDbTest::SetUp();
        shell::registerTables();
        employee::registerTables();
        createTables({"QUERYHD", "QUERY"});
        for (const char* t : {"EMPLOYEE", "EMPSERV"})
            if (!db().tableExists(QLatin1String(t)))
                createTables({t});
        db().createTable(db::TableDef(QStringLiteral("ADHOC"), {{"USERID", 'C', 8}, {"MEMO", 'M'}}, {}));
        db::Query::run(db(), QStringLiteral("INSERT INTO QUERYHD (CODE, DESCRIPTION, USERID) VALUES "
                                            "('AD-HOC', 'AD-HOC QUERY', ''), ('DEPT1', 'Staff of D1', 'U2'), ('BAD', 'Bad line', 'U2')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO QUERY (CODE, FIELD, OP, VALUE, TYPE, RELATION) VALUES "
                                            "('DEPT1', 'DEPARTMENT_CODE', '=', 'D1', 'C', ''), "
                                            "('BAD', 'DEPARTMENT_CODE', '=', 'D1;', 'C', '')"));
        company_ = common::SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.COMPANY_CODE = "));
        company_.sql += company_.addParam(QStringLiteral("C1"));
    }
    shell::QueryChoiceContext context(bool multiCompany = false, bool profile = false)
    {
        shell::QueryChoiceContext c;
        c.userId = QStringLiteral("U1");
        c.multiCompanyMode = multiCompany;
        c.companySelectionFilter = company_;
        c.hasQueryProfile = profile;
        c.condition.period = QStringLiteral("202405");
        return c;
    }
    static shell::StoredQuery stored(const char* code, const char* description)
    {
        return {QLatin1String(code), QLatin1String(description), QString()};
    }
    common::SqlFilter company_;
};

} // namespace

TEST_P(QuerySelectionDb, StoredQueryChoiceSetsFiltersTitlesAndStatus)
{
    const QList<shell::StoredQuery> rows = shell::StoredQueries(db());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].code, QStringLiteral("AD-HOC"));
    EXPECT_EQ(rows[2].code, QStringLiteral("DEPT1"));
    EXPECT_EQ(rows[2].userId, QStringLiteral("U2"));

    struct Case {
        const char* name;
        bool multiCompany, profile;
        const char* status;
        bool companyFollows;
    };
    const Case cases[] = {
        {"plain", false, false, "Query : DEPT1", false},
        {"with a query profile", false, true, "Query : DEPT1 (AR)", false},
        {"multi-company", true, false, "Query : DEPT1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::QueryState st = shell::ChooseQuery(db(), context(c.multiCompany, c.profile), stored("DEPT1", "Staff of D1"), prompt_);
        ASSERT_TRUE(st.querySelectionFilter.has_value());
        EXPECT_TRUE(st.querySelectionFilter->sql.contains(QStringLiteral("EMPLOYEE.DEPARTMENT_CODE")));
        ASSERT_EQ(st.querySelectionFilter->params.size(), 1);
        EXPECT_EQ(st.querySelectionFilter->params[0].second.asString(), QStringLiteral("D1"));
        common::SqlFilter expected = *st.querySelectionFilter;
        if (c.companyFollows)
            expected.append(company_);
        EXPECT_EQ(st.employeeFilter, expected);
        EXPECT_EQ(st.queryCode, QStringLiteral("DEPT1"));
        EXPECT_EQ(st.queryDescription, QStringLiteral("DEPT1"));
        EXPECT_EQ(st.queryTitle, QStringLiteral("Staff of D1"));
        EXPECT_EQ(st.statusText, QLatin1String(c.status));
    }
    EXPECT_EQ(prompt_.texts(), QStringList());

    // Closing the lookup goes back to all employees, also in multi-company mode.
    const shell::QueryState none = shell::ChooseQuery(db(), context(true, true), std::nullopt, prompt_);
    EXPECT_TRUE(none.employeeFilter.isEmpty());
    EXPECT_FALSE(none.querySelectionFilter.has_value());
    EXPECT_EQ(none.queryCode + none.queryDescription + none.queryTitle, QStringLiteral("ALLALLALL"));
    EXPECT_EQ(none.statusText, QStringLiteral("Query : ALL"));

    // A stored line that cannot be a condition is refused, not pasted.
    EXPECT_THROW(shell::ChooseQuery(db(), context(), stored("BAD", "Bad line"), prompt_), common::QueryConditionError);
}

TEST_P(QuerySelectionDb, AdhocChoiceTakesTheUsersCheckedCondition)
{
    // No stored row: an empty condition and empty brackets.
    shell::QueryState st = shell::ChooseQuery(db(), context(), stored("AD-HOC", "AD-HOC QUERY"), prompt_);
    EXPECT_TRUE(st.employeeFilter.isEmpty());
    EXPECT_EQ(st.queryCode, QStringLiteral("AD-HOC"));
    EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("AD-HOC Query is selected.\n\r []")});

    db::Query::run(db(), QStringLiteral("INSERT INTO ADHOC (USERID, MEMO) VALUES ('U1', 'PAY_GROUP = ''M1'''), ('U2', 'EMP_NO = ''X''')"));
    ui::ScriptedPrompt prompt;
    st = shell::ChooseQuery(db(), context(), stored("AD-HOC", "AD-HOC QUERY"), prompt);
    EXPECT_EQ(st.employeeFilter.sql, QStringLiteral(" and (EMPLOYEE.PAY_GROUP = :SF_1)"));
    ASSERT_EQ(st.employeeFilter.params.size(), 1);
    EXPECT_EQ(st.employeeFilter.params[0].second.asString(), QStringLiteral("M1"));
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("AD-HOC Query is selected.\n\r [PAY_GROUP = 'M1']")});

    // A stored condition that reaches beyond a checked filter is refused.
    db::Query::run(db(), QStringLiteral("UPDATE ADHOC SET MEMO = 'PAY_GROUP = ''M1'' OR 1=1' WHERE USERID = 'U1'"));
    EXPECT_THROW(shell::ChooseQuery(db(), context(), stored("AD-HOC", "AD-HOC QUERY"), prompt), common::QueryConditionError);
}

TEST_P(QuerySelectionDb, MainWindowLookupAppliesTheChoice)
{
    shell::CommandTable commands;
    QTemporaryDir folder;
    shell::MainWindowContext ctx{session(), db(), prompt_, common::settings(), commands};
    ctx.programFolder = folder.path();
    shell::TFormMain w(ctx);
    w.showSequence();

    // Picks the row of code (or cancels with an empty code) when the lookup opens.
    const auto choose = [&](const QString& code) {
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen << d->objectName() + QLatin1Char('|') + d->windowTitle();
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("grid"));
            for (int r = 0; grid && r < grid->rowCount(); ++r)
                if (grid->item(r, 0)->text() == code)
                    grid->setCurrentCell(r, 0);
            if (code.isEmpty())
                d->reject();
            else
                d->accept();
        });
        poll.start(10);
        w.runCommand(QStringLiteral("QuerySelection1"));
        return seen;
    };
    EXPECT_EQ(choose(QStringLiteral("DEPT1")), QStringList{QStringLiteral("wwLookupDialog1|Query Selection Lookup")});
    EXPECT_EQ(session().QueryCode, QStringLiteral("DEPT1"));
    EXPECT_EQ(session().QueryTitle, QStringLiteral("Staff of D1"));
    EXPECT_TRUE(session().EmployeeFilter.sql.contains(QStringLiteral("DEPARTMENT_CODE")));
    EXPECT_EQ(session().QuerySelectionFilter, session().EmployeeFilter);
    EXPECT_EQ(w.statusText(4), QStringLiteral("Query : DEPT1"));

    choose(QString());
    EXPECT_EQ(session().QueryCode, QStringLiteral("ALL"));
    EXPECT_EQ(session().QueryTitle, QStringLiteral("ALL"));
    EXPECT_TRUE(session().EmployeeFilter.isEmpty());
    EXPECT_EQ(w.statusText(4), QStringLiteral("Query : ALL"));

    // A refused stored query is shown and leaves the filter as the lookup left it.
    choose(QStringLiteral("BAD"));
    EXPECT_TRUE(prompt_.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Invalid delimiter [;] found!")))
        << prompt_.texts().join(QLatin1Char('\n')).toStdString();
}


TEST(AdhocQueryApplied, CompanySelectionOrderAndOverride)
{
    const auto filter = [](const char* column, const char* value) {
        common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.%1 = ").arg(QLatin1String(column)));
        f.sql += f.addParam(QLatin1String(value));
        return f;
    };
    const common::SqlFilter selection = filter("PAY_GROUP", "M1");
    const common::SqlFilter company = filter("COMPANY_CODE", "C1");
    struct Case {
        const char* name;
        bool multi, override;
        const char* employee;
        bool companyKept;
    };
    const Case cases[] = {
        {"single company", false, false, " AND EMPLOYEE.PAY_GROUP = 'M1'", true},
        {"multi-company: company first", true, false, " AND EMPLOYEE.COMPANY_CODE = 'C1' AND EMPLOYEE.PAY_GROUP = 'M1'", true},
        {"override clears the company", true, true, " AND EMPLOYEE.PAY_GROUP = 'M1'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::AdhocOutcome o = shell::AdhocQueryApplied(selection, company, c.multi, c.override);
        EXPECT_EQ(o.querySelectionFilter, selection);
        EXPECT_EQ(shell::FilterAsLiteralSql(o.employeeFilter), QLatin1String(c.employee));
        EXPECT_EQ(o.queryDescription, QLatin1String(c.employee));
        EXPECT_EQ(o.companySelectionFilter.isEmpty(), !c.companyKept);
        EXPECT_EQ(o.statusText, QStringLiteral("Query : ADHOC"));
    }
}

TEST_P(QuerySelectionDb, AdhocAndReportWriterItemsRunTheRegisteredForms)
{
    shell::CommandTable commands;
    QTemporaryDir folder;
    shell::MainWindowContext ctx{session(), db(), prompt_, common::settings(), commands};
    ctx.programFolder = folder.path();
    {
        shell::TFormMain w(ctx);
        w.showSequence();
        // Nothing registered: the items wait for their forms.
        for (const char* item : {"mniAdhocQuery1", "QueryExpert1", "ReportGenerator1", "CustomReport1"})
            EXPECT_FALSE(w.action(QLatin1String(item))->isEnabled()) << item;
    }

    bool apply = false;
    QStringList opened;
    commands.registerCommand(QStringLiteral("TFormACQuery"), [&](shell::CommandContext& cc) {
        opened << cc.commandName;
        if (!apply)
            return;
        cc.session.EmployeeFilter = common::SqlFilter::constant(QStringLiteral(" AND EMPLOYEE.PAY_GROUP = 'M1'"));
        cc.args.insert(QStringLiteral("tag"), 99);
    });
    for (const char* form : {"TFormQuery", "Treportform", "TFormPrnRpt"})
        commands.registerCommand(QLatin1String(form), [&, form](shell::CommandContext& cc) {
            opened << QLatin1String(form) + QLatin1Char(':') + cc.args.value(QStringLiteral("period")).toString();
        });
    shell::TFormMain w(ctx);
    w.showSequence();
    session().MultiCompanyMode = true;
    session().CompanySelectionFilter = company_;
    const common::SqlFilter before = session().EmployeeFilter;

    // Closed without applying: nothing changes.
    w.runCommand(QStringLiteral("mniAdhocQuery1"));
    EXPECT_EQ(session().EmployeeFilter, before);
    EXPECT_NE(w.statusText(4), QStringLiteral("Query : ADHOC"));

    apply = true;
    w.runCommand(QStringLiteral("mniAdhocQuery1"));
    EXPECT_EQ(session().QuerySelectionFilter.sql, QStringLiteral(" AND EMPLOYEE.PAY_GROUP = 'M1'"));
    EXPECT_TRUE(session().EmployeeFilter.sql.startsWith(company_.sql));
    EXPECT_TRUE(session().EmployeeFilter.sql.endsWith(QStringLiteral(" AND EMPLOYEE.PAY_GROUP = 'M1'")));
    EXPECT_EQ(w.statusText(4), QStringLiteral("Query : ADHOC"));

    for (const char* item : {"QueryExpert1", "ReportGenerator1", "CustomReport1"}) {
        EXPECT_TRUE(w.action(QLatin1String(item))->isEnabled()) << item;
        w.runCommand(QLatin1String(item));
    }
    EXPECT_EQ(opened, (QStringList{"mniAdhocQuery1", "mniAdhocQuery1", "TFormQuery:202405", "Treportform:202405", "TFormPrnRpt:202405"}));
    const QStringList audit = auditOperations();
    for (const char* line : {"Query Log in", "Custom Report Log in", "CUSTOM REPORT Log in"})
        EXPECT_TRUE(audit.contains(QLatin1String(line))) << line;
}

VELTO_DB_TEST_SUITE(QuerySelectionDb);
