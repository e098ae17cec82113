#include "journal/payment_lines.h"

#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::journal {

void PostNettWagePaymentLines(const JournalRunContext& ctx, const GlSetup& setup, const QString& category,
                              const common::SqlFilter& employeeConditions, LineStore& store)
{
    const common::SqlFilter cond = CycleFilter(QStringLiteral("P_HTRX.CYCLE"), ctx.cycles, employeeConditions);
    db::Query q(*ctx.db,
                QStringLiteral("SELECT P_HTRX.EMPCODE, P_HTRX.CYCLE, SUM(P_HTRX.NETT_WAGE), SUM(P_HTRX.BANKAMT), "
                               "SUM(P_HTRX.CASHAMT), SUM(P_HTRX.CHEQAMT) FROM P_HTRX, EMPLOYEE, EMPSERV "
                               "WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                               "AND EMPSERV.USERID = :USERID AND P_HTRX.PERIOD = :PERIOD")
                    + cond.sql
                    + QStringLiteral(" GROUP BY EMPSERV.COST_CENTRE, EMPSERV.CATEGORY, P_HTRX.EMPCODE, P_HTRX.CYCLE "
                                     "ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE, EMPSERV.COST_CENTRE, EMPSERV.CATEGORY"));
    q.bind(QStringLiteral("USERID"), ctx.userId()).bind(QStringLiteral("PERIOD"), ctx.period);
    cond.bindTo(q);
    const QString means[] = {QStringLiteral("BANK"), QStringLiteral("CASH"), QStringLiteral("CHEQ")};
    const GlHeaderRow* headers[3];
    QString descriptions[3];
    for (int i = 0; i < 3; ++i) {
        headers[i] = setup.header(QStringLiteral("C"), category, means[i]);
        if (const GlLineRow* line = setup.line(QStringLiteral("C"), means[i]))
            descriptions[i] = line->desc;
    }
    for (q.open(); !q.eof(); q.next()) {
        const QString side = q.value(2).asMoney() > Money() ? QStringLiteral("C") : QStringLiteral("D");
        const QString glLine = q.value(1).asString() == QLatin1String("M") ? QStringLiteral("MGIRO") : QStringLiteral("EGIRO");
        const Money amounts[] = {q.value(3).asMoney(), q.value(4).asMoney(), q.value(5).asMoney()};
        for (int i = 0; i < 3; ++i) {
            if (!headers[i] || amounts[i].isZero())
                continue;
            JournalLine l;
            l.key.side = side;
            l.key.account = headers[i]->glCode;
            l.key.glLine = glLine;
            l.description = descriptions[i];
            if (ctx.trialBalance())
                l.empCode = q.value(0).asString();
            store.postMerged(MergeRules{ctx.trialBalance(), QString(), QString()}, l, amounts[i].abs().rounded(2));
        }
    }
}

namespace {

void AddCount(db::Database& db, const QString& userId, const QString& row, const QString& column)
{
    const int changed = db::Query::run(
        db, QStringLiteral("UPDATE P_HIST3 SET COL_VAL1 = COL_VAL1 + 1 WHERE USERID = :U AND DEPT_CODE = :D AND CAT_CODE = :C"),
        {{QStringLiteral("U"), userId}, {QStringLiteral("D"), row}, {QStringLiteral("C"), column}});
    if (changed == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CAT_CODE, COL_VAL1) VALUES (:U, :D, :C, 1)"),
                       {{QStringLiteral("U"), userId}, {QStringLiteral("D"), row}, {QStringLiteral("C"), column}});
}

} // namespace

void BuildClassificationHeadcount(const JournalRunContext& ctx, const GlSetup& setup,
                                  const std::vector<HeadcountEmployee>& employees)
{
    db::Database& db = *ctx.db;
    const QString total = QStringLiteral("#01");
    const QString master = QStringLiteral("@MASTER");
    db::Query::run(db, QStringLiteral("DELETE FROM P_HIST3 WHERE USERID = :U OR USERID = :M"),
                   {{QStringLiteral("U"), ctx.userId()}, {QStringLiteral("M"), master}});
    for (const HeadcountEmployee& e : employees) {
        if (e.grossWage.isZero())
            continue;
        if (e.costCentres.isEmpty())
            throw velto::Error(QStringLiteral("Employee# ") + e.empCode + QStringLiteral(" Unable to locate cost centre! "));
        const QString costCentre = *std::min_element(e.costCentres.begin(), e.costCentres.end());
        const QString classification = setup.codeField(QStringLiteral("OCU"), e.occupation, QStringLiteral("N3CLAIM"));
        if (classification.trimmed().isEmpty())
            throw velto::Error(QStringLiteral("OCCUPATION : ") + e.occupation
                               + QStringLiteral("\r\nMapping Field [N3CLAIM] Invalid blank Classification code!.\n\r"
                                                "Custom Program : Kedril.dll"));
        AddCount(db, ctx.userId(), classification, costCentre);
        AddCount(db, ctx.userId(), classification, total);
        AddCount(db, ctx.userId(), total, costCentre);
        db::Query::run(db, QStringLiteral("INSERT INTO P_HIST3 (USERID, DEPT_CODE, CST_CODE, CAT_CODE, EMP_CODE, EMP_NAME) "
                                          "VALUES (:U, :D, :S, :C, :E, :N)"),
                       {{QStringLiteral("U"), master}, {QStringLiteral("D"), classification}, {QStringLiteral("S"), costCentre},
                        {QStringLiteral("C"), e.occupation}, {QStringLiteral("E"), e.empCode}, {QStringLiteral("N"), e.name}});
    }
}

} // namespace velto::journal
