#include "journal/manual_gl_lines.h"

#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDate>
#include <QHash>

namespace velto::journal {

ManualGlLines::ManualGlLines(db::Database& db, const QString& userId)
{
    QHash<QString, QString> char10;
    {
        db::Query m(db, QStringLiteral("SELECT EMP_NO, CHAR10 FROM EMPMISC"));
        for (m.open(); !m.eof(); m.next())
            char10.insert(m.value(0).asString(), m.value(1).asString());
    }
    // Only the employees the user sees: another's hand-kept lines would show
    // pay he may not see.
    db::Query q(db, QStringLiteral("SELECT MANUAL_GL.EMP_NO, MANUAL_GL.PAYCODE, MANUAL_GL.D_GL_CODE, MANUAL_GL.C_GL_CODE, "
                                   "MANUAL_GL.AMOUNT, EMPLOYEE.COMPANY_CODE FROM MANUAL_GL, EMPLOYEE, EMPSERV "
                                   "WHERE EMPLOYEE.EMP_NO = MANUAL_GL.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                                   "AND EMPSERV.USERID = :USERID ORDER BY MANUAL_GL.RID"));
    q.bind(QStringLiteral("USERID"), userId);
    std::vector<Row> rows;
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.value(0).asString();
        rows.push_back({emp, q.value(1).asString(), q.value(2).asString(), q.value(3).asString(), q.value(4).asMoney(),
                        q.value(5).asString(), char10.value(emp)});
    }
    *this = ManualGlLines(std::move(rows));
}

ManualGlLines::ManualGlLines(std::vector<Row> rows) : rows_(std::move(rows))
{
    for (const Row& r : rows_)
        employees_.insert(r.empCode);
}

void ManualGlLines::post(const GlSetup& setup, int year, int month, LineStore& store) const
{
    const QDate first(year, month, 1);
    const QString stamp = QStringLiteral("yyyy-MM-dd 00:00:00.0");
    for (const Row& r : rows_) {
        JournalLine l;
        const bool debit = !r.debitAccount.trimmed().isEmpty();
        l.key.side = debit ? QStringLiteral("D") : QStringLiteral("C");
        l.key.account = debit ? r.debitAccount : r.creditAccount;
        l.key.char2 = r.char10;
        l.empCode = r.empCode;
        if (setup.account(l.key.account))
            l.description = r.payCode;
        l.company = r.company;
        l.header = first.toString(stamp);
        l.costCentreDesc = QDate(year, month, first.daysInMonth()).toString(stamp);
        l.payCode = r.payCode;
        l.amount = r.amount;
        store.append(l);
    }
}

} // namespace velto::journal
