#include "journal_company.h"

#include "journal/tables.h"
#include "module/tables.h"
#include "payrun/tables.h"
#include "reports/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/ui/progress.h"

namespace velto::test {

namespace {
void run(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
{
    db::Query::run(db, sql, params);
}
} // namespace

void createJournalTables(db::Database& db)
{
    registerPayRunTables();
    payrun::registerTables();
    module::registerTables();
    reports::registerTables();
    journal::registerTables();
    for (const char* name : {"GLPARA", "GLCODE", "GLLINE", "GLHEADER", "GLBODY", "GLTYPE", "GLFILE", "GLSUPP",
                             "GL_BANKSOURCE", "CTRSETUP", "EXCELMAP", "GLCOST", "GLCOST2", "ERRORLOG", "EXRATE", "CODE",
                             "COSTCTR", "EMPSERV", "EMP_BNK", "TRANSFER", "EMP_PROS", "EMP_CLD", "PGRP_TRX", "ALLOWNCE",
                             "EMPLOYEE", "P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "YTDEMPL", "MEDICAL", "CASUAL", "P_HIST3", "CUSTOM", "GLBONUCPFER", "INVOICE_TYPE_NEW"})
        if (!db.tableExists(QString::fromLatin1(name)))
            db.createTable(db::Catalogue::instance().get(QString::fromLatin1(name)));
}

journal::JournalResult runJournalAs(db::Database& db, const QString& glId, const QString& userId, ui::Prompt& prompt)
{
    run(db, QStringLiteral("UPDATE GLPARA SET CODE = :G WHERE CODE = 'GL1'"), {{"G", glId}});
    setGlOption(db, glId, QStringLiteral("NSDF"), QStringLiteral("YES"));
    journal::JournalDialogChoices c;
    c.glId = glId;
    c.period = QStringLiteral("202604");
    common::UserContext u;
    u.userId = userId;
    ui::CountingProgress progress(-1);
    return journal::RunPayPeriodJournal(journal::MakeJournalRunContext(db, c, u), prompt, progress);
}

void payAprilByThePayRun(db::Database& db, ui::Prompt& prompt)
{
    payrun::PayRunOptions o;
    o.period = QStringLiteral("202604");
    o.runCode = QStringLiteral("E");
    o.runYear = 2026;
    o.processDescription = QStringLiteral(" - [Process :  ]");
    o.askBeforeRerun = false;
    db::Query q(db, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE ORDER BY EMP_NO"));
    for (q.open(); !q.eof(); q.next())
        o.employeeCodes << q.value(0).asString();
    payrun::PayRunSession s;
    s.userId = QStringLiteral("PAYROLL");
    s.sessionYear = s.leaveYear = QStringLiteral("2026");
    ui::CountingProgress progress;
    payrun::ProgramPayRunSteps steps(db, prompt);
    payrun::runPayroll(db, s, o, steps.steps(), prompt, progress);
}

Money accountNet(const journal::JournalResult& r, const char* account, const char* costCentre)
{
    Money t;
    for (const journal::JournalLine& l : r.lines)
        if (l.account() == QLatin1String(account) && (!costCentre || l.costCentre() == QLatin1String(costCentre)))
            t += l.debit - l.credit;
    return t;
}

void setGlOption(db::Database& db, const QString& glId, const QString& key, const QString& value)
{
    run(db, QStringLiteral("DELETE FROM GLPARA WHERE CODE = :C AND [KEY] = :K"), {{"C", glId}, {"K", key}});
    run(db, QStringLiteral("INSERT INTO GLPARA (CODE, [KEY], PARAMETER) VALUES (:C, :K, :V)"),
        {{"C", glId}, {"K", key}, {"V", value}});
}

void addStandardGlSetup(db::Database& db, const QStringList& payItems)
{
    setGlOption(db, QStringLiteral("GL1"), QStringLiteral("ID"), QStringLiteral("STD"));
    struct Account { const char* code; const char* desc; const char* type; };
    for (const Account& a : {Account{"6000", "Salaries", "P"}, Account{"6100", "Employer CPF", "P"},
                             Account{"6200", "SDF", "P"}, Account{"2000", "Nett wages payable", "B"},
                             Account{"2100", "CPF payable", "B"}, Account{"2200", "SDF payable", "B"}})
        run(db, QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", QString::fromLatin1(a.code)}, {"D", QString::fromLatin1(a.desc)}, {"T", QString::fromLatin1(a.type)}});
    struct Line { const char* side; const char* line; const char* desc; const char* account; QStringList items; };
    QStringList earnings{"BASIC", "OTAMT", "SHIFTAMT", "RESTAMT", "TOTAL_NPL"};
    earnings << payItems;
    const std::vector<Line> lines{{"D", "SAL", "Salaries", "6000", earnings},
                                  {"D", "CPFER", "Employer CPF", "6100", {"CPFEMPER"}},
                                  {"D", "SDF", "SDF", "6200", {"SDF"}},
                                  {"C", "NETT", "Nett wages", "2000", {"NETT_WAGE", "NETT_CASH", "NETT_CHEQ"}},
                                  {"C", "CPF", "CPF payable", "2100", {"TOTAL_CPF"}},
                                  {"C", "SDF", "SDF payable", "2200", {"SDF"}}};
    for (const Line& l : lines) {
        const QString side = QString::fromLatin1(l.side), line = QString::fromLatin1(l.line);
        run(db, QStringLiteral("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, :L, :D)"),
            {{"S", side}, {"L", line}, {"D", QString::fromLatin1(l.desc)}});
        run(db, QStringLiteral("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, 'NONE', :L, :G)"),
            {{"S", side}, {"L", line}, {"G", QString::fromLatin1(l.account)}});
        for (const QString& item : l.items)
            run(db, QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES (:S, :L, :I)"),
                {{"S", side}, {"L", line}, {"I", item}});
    }
}

void showEmployeesTo(db::Database& db, const QString& userId, const QString& costCentre)
{
    run(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE, DEPARTMENT) "
                           "SELECT EMP_NO, :U, :CC, 'D1' FROM EMPLOYEE"),
        {{"U", userId}, {"CC", costCentre}});
}

void addJournalEmployee(db::Database& db, const QString& emp, const QString& userId, const QString& costCentre,
                        const QString& company, const QString& department)
{
    run(db, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, COMPANY_CODE) VALUES (:E, :N, :C)"),
        {{"E", emp}, {"N", QStringLiteral("Name of ") + emp}, {"C", company}});
    run(db, QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE, DEPARTMENT) VALUES (:E, :U, :CC, :D)"),
        {{"E", emp}, {"U", userId}, {"CC", costCentre}, {"D", department}});
    run(db, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES (:E, '202604', :CC, 100)"),
        {{"E", emp}, {"CC", costCentre}});
}

void addPayRecord(db::Database& db, const QString& emp, const QList<std::pair<QString, Money>>& fields, const QString& cycle)
{
    QStringList cols{QStringLiteral("PERIOD"), QStringLiteral("CYCLE"), QStringLiteral("EMPCODE")};
    QStringList vals{QStringLiteral("'202604'"), QStringLiteral(":CY"), QStringLiteral(":E")};
    for (int i = 0; i < fields.size(); ++i) {
        cols << fields[i].first;
        vals << QStringLiteral(":V%1").arg(i);
    }
    db::Query q(db, QStringLiteral("INSERT INTO P_HTRX (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                        + vals.join(QLatin1Char(',')) + QLatin1Char(')'));
    q.bind(QStringLiteral("CY"), cycle).bind(QStringLiteral("E"), emp);
    for (int i = 0; i < fields.size(); ++i)
        q.bind(QStringLiteral("V%1").arg(i), fields[i].second);
    q.exec();
}

void addPayItem(db::Database& db, const QString& emp, const QString& item, Money amount, const QString& cycle)
{
    run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                           "VALUES ('202604', :CY, :E, :I, 1, :A)"),
        {{"CY", cycle}, {"E", emp}, {"I", item}, {"A", amount}});
}

} // namespace velto::test
