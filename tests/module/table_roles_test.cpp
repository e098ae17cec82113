// The program's tables by their roles in the catalogue: one query of the
// catalogue gives each kind's tables, and the code that must reach all
// tables of a kind (the pay record's, an employee's, a user's work rows)
// takes them from there.

#include "common/records/owned_tables.h"
#include "common/records/pay_record_tables.h"
#include "employee/employee_deletion.h"
#include "employee/employee_store.h"
#include "module/tables.h"
#include "platform/ui/scripted_prompt.h"
#include "payeditor/pay_record_editor.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace velto::test {
namespace {

// "TABLE:KEY" of each table of the kind, in the kind's order.
QStringList tablesOfKind(const QString& kind)
{
    QStringList out;
    for (const db::TableDef* d : db::Catalogue::instance().withRole(kind))
        out << d->name() + QLatin1Char(':') + d->role(kind)->keyColumn;
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST(TableRoles, OneCatalogueQueryGivesEachKindsTables)
{
    module::registerProgramTables();
    struct Case {
        const QString& kind;
        QStringList tables;   // TABLE:KEY, in any order
    };
    const Case cases[] = {
        {common::kRecordHeaderKind, {"P_HTRX:"}},
        {common::kRecordCompanionKind, {"YTDEMPL:"}},
        {common::kRecordDetailKind,
         {"P_DTRXAW:", "P_DTRXNH:NPL_HOUR_TYPE", "P_DTRXND:NPL_DAY_TYPE", "P_DTRXAS:ABSENT_TYPE", "P_DTRXSF:SHIFT_STATUS",
          "P_DTRXOT:OTTYPE", "P_DTRXRD:RESTDAY_TYPE"}},
        {common::kRecordPartKind, {"P_DTRXLV:", "BANKTRX:"}},
        {common::kEmployeeOwnedKind,
         {// pay-related history: year-to-date, leave, claims, loans, costing,
          // calendar, allowances, transfers, e-payslips, bank split rows
          "YTDAW:EMPCODE", "YTDDTL:EMPCODE", "YTDPHTX:EMPCODE", "EMPENT:EMPCODE", "EMPLEAVE:EMPCODE", "EMP_LVTX:EMPCODE",
          "LEAV_TRX:EMPCODE", "EMPLIEU:EMP_NO", "MEDICAL:EMPCODE", "EMP_MAXC:EMPCODE", "LOANS:EMP_NO", "COSTCTR:EMPCODE",
          "EMP_CLD:EMP_NO", "EMP_ALW:EMP_NO", "TRANSFER:EMP_NO", "TPAYSLIP:EMPCODE", "EMP_BKDS:EMPCODE",
          // HR records
          "ACTIVITY:EMP_CODE", "ACCIDENT:EMP_CODE", "APPRDTL:EMPCODE", "ASSETS:EMP_CODE", "ACHIEVE:EMP_CODE",
          "BENEFIT:EMP_CODE", "DISC:EMP_CODE", "EDUCATE:EMP_CODE", "EDUDETL:EMP_CODE", "INSURAN:EMP_CODE",
          "JOB_EVAL:EMP_CODE", "JOB_HIS:EMP_CODE", "MEMBER:EMP_NO", "NSMAN:EMP_CODE", "PROJECT:EMP_CODE", "SHARE:EMP_CODE",
          "SKILLS:EMP_CODE", "TRAINING:EMP_CODE", "ILLNESS:EMP_NO", "MEDINFO:EMP_NO", "VACCINATION:EMP_NO",
          "APPR:EMP_CODE", "FAMILY:EMP_CODE",
          // the companions of the employee's record
          "EMP_PROS:EMP_CODE", "EMPMISC:EMP_NO", "EMPMISC3:EMP_NO", "EMPLOYMT:EMP_NO", "EMP_BNK:EMP_CODE",
          "OTH_EMP_BNK:EMP_CODE", "EMPSERV:EMP_NO", "EMP_OTH:EMP_NO", "INTPASS:ID", "PASSSAVE:ID", "EMAIL_PASS:EMP_NO"}},
        {common::kUserWorkTableKind,
         {"P_HIST1:USERID", "P_HIST2:USERID", "P_HIST2A:USERID", "P_HIST3:USERID", "P_HIST4:USERID", "P_HIST7:USERID",
          "PAYSLIP:USERID", "ERRORLOG:USERID", "BONUS:USERID", "FORTRX:USERID", "MEMO:USERID", "WK_YTDEMPL:USERID",
          "LEAVESET_FIN:USERID", "WKEMPL:USERID", "WKCOST:USER", "GDTL:USERID", "CHGALW:USERID", "WKCSTREC:USERID",
          "WKWORK:USERID", "PHTRXCST:USERID", "PAWCST:USERID", "PAWCST2:USERID", "WKTFR:USERID", "WKLEAVE:USERID",
          "BANKLIST:USERID", "BANKDBSGRP:USERID", "EMPLST:USERID", "MAXRP1:USERID", "MAXRP02:USERID", "PROMPT:USERID",
          "MEDRPTSEL:USERID", "EMP_BKDS:USERID", "WKEMPTX:USERID", "AUDIT1:USERID", "USERAUDIT_RPT:GENERATE_BY",
          "REPCOL:USERID"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sorted(tablesOfKind(c.kind)), sorted(c.tables)) << c.kind.toStdString();
        // The key column a kind finds its rows by is a column of the table.
        for (const db::TableDef* d : db::Catalogue::instance().withRole(c.kind)) {
            const QString& key = d->role(c.kind)->keyColumn;
            EXPECT_TRUE(key.isEmpty() || d->column(key)) << d->name().toStdString() << " " << key.toStdString();
        }
    }

    // A work table added later is found too: the history and work tables of
    // the runs and reports, named so, hold each user's rows by USERID.
    for (const db::TableDef* d : db::Catalogue::instance().all())
        if ((d->name().startsWith(QLatin1String("P_HIST")) || d->name().startsWith(QLatin1String("WK")))
            && d->column(QStringLiteral("USERID")))
            EXPECT_TRUE(d->role(common::kUserWorkTableKind)) << d->name().toStdString();

    // An employee's tables: the pay record's first, then his history, then
    // the companions of his record.
    const QList<common::KeyedTable> owned = common::EmployeeOwnedTables();
    ASSERT_GE(owned.size(), 11);
    QStringList firstNames;
    for (qsizetype i = 0; i < 11; ++i)
        firstNames << owned[i].table + QLatin1Char(':') + owned[i].column;
    EXPECT_EQ(firstNames, QStringList({"P_HTRX:EMPCODE", "P_DTRXAW:EMPCODE", "P_DTRXNH:EMPCODE", "P_DTRXND:EMPCODE",
                                       "P_DTRXAS:EMPCODE", "P_DTRXSF:EMPCODE", "P_DTRXOT:EMPCODE", "P_DTRXRD:EMPCODE",
                                       "YTDEMPL:EMPCODE", "P_DTRXLV:EMPCODE", "BANKTRX:EMPCODE"}));
    EXPECT_TRUE(std::is_sorted(owned.cbegin(), owned.cend(),
                               [](const common::KeyedTable& a, const common::KeyedTable& b) { return a.order < b.order; }));

    // A user's work table made for one run under another name (a session's
    // copy) is not one of them.
    EXPECT_FALSE(db::Catalogue::instance().get(QStringLiteral("P_HIST1")).renamed(QStringLiteral("#P_HIST1")).role());
}

// The pay-record editor works on copies of exactly the tables the run
// writes for a record: a table of the record that the editor did not copy
// would keep its stored rows when the editor saves or deletes the record.
TEST(TableRoles, TheEditorsTablesAreTheRunsRecordTables)
{
    module::registerProgramTables();
    const std::unique_ptr<db::Database> d = db::Database::openSqlite(QStringLiteral(":memory:"));
    db::createMissingTables(*d);
    payrun::PayRecordEditor::CreateSessionTempTables(*d);
    QStringList copied;
    for (const db::TableDef* t : db::Catalogue::instance().all())
        if (d->tableExists(QLatin1Char('#') + t->name()))
            copied << t->name();
    EXPECT_EQ(sorted(copied), sorted(common::PayRecordTableNames()));
    EXPECT_EQ(copied.size(), 11);
}

// On a company holding every table the program declares, an employee's
// removal (the employee form's and the purge's) leaves none of his rows in
// any of his tables, and his renumbering moves them all. Before, the e-payslip
// rows, the e-payslip password row and the HR membership and vaccination
// records stayed behind on removal, and the purge also left the second
// miscellaneous row, the SRS accounts and the self-service passwords: a new
// employee given the number later inherited them.
class EmployeeTablesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        module::registerProgramTables();
        db_ = db::Database::openSqlite(QStringLiteral(":memory:"));
        db::createMissingTables(*db_);
        for (const char* no : {"E1", "E2"}) {
            db::Query::run(*db_, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES (:E, :E)"),
                           {{QStringLiteral("E"), QLatin1String(no)}});
            for (const common::KeyedTable& t : common::EmployeeOwnedTables())
                db::Query::run(*db_, QStringLiteral("INSERT INTO %1 ([%2]) VALUES (:E)").arg(t.table, t.column),
                               {{QStringLiteral("E"), QLatin1String(no)}});
        }
    }

    // "TABLE" of each of the employee's tables that holds a row of his.
    QStringList holding(const char* no)
    {
        QStringList out;
        for (const common::KeyedTable& t : common::EmployeeOwnedTables())
            if (db::Query::scalar(*db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2] = :E").arg(t.table, t.column),
                                  {{QStringLiteral("E"), QLatin1String(no)}})
                    .asInt())
                out << t.table;
        return out;
    }

    std::unique_ptr<db::Database> db_;
};

TEST_P(EmployeeTablesTest, NoneOfHisRowsStayBehind)
{
    const QStringList all = holding("E1");
    ASSERT_EQ(all.size(), common::EmployeeOwnedTables().size());
    for (const char* t : {"TPAYSLIP", "EMAIL_PASS", "MEMBER", "VACCINATION", "EMPMISC3", "OTH_EMP_BNK", "INTPASS", "PASSSAVE"})
        EXPECT_TRUE(all.contains(QLatin1String(t))) << t;

    const QString how = QLatin1String(GetParam());
    if (how == QLatin1String("purge")) {
        common::AuditContext audit{*db_, {}, {}, {}};
        audit.user.userId = QStringLiteral("ADMIN");
        employee::EmployeeDeletion(audit).remove(QStringLiteral("E1"));
    } else {
        employee::EmployeeSession session;
        session.userId = QStringLiteral("ADMIN");
        session.loginPeriod = QStringLiteral("202406");
        employee::EmployeeStore store(*db_, session, nullptr);
        if (how == QLatin1String("renumber")) {
            store.renumber(QStringLiteral("E1"), QStringLiteral("N1"));
            EXPECT_EQ(holding("N1"), all);
        } else {
            ui::ScriptedPrompt prompt;
            prompt.answerYes("Transaction already existed");
            ASSERT_TRUE(store.remove(QStringLiteral("E1"), prompt));
        }
    }
    EXPECT_EQ(holding("E1"), QStringList());
    EXPECT_EQ(holding("E2"), all);
}

INSTANTIATE_TEST_SUITE_P(Ways, EmployeeTablesTest, ::testing::Values("remove", "purge", "renumber"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace velto::test
