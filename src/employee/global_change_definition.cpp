/*
 * Stores what a user is preparing for a global change: the definition itself in GDTL, its
 * allowance lines in CHGALW and the chosen employees in WKEMPL. All three are keyed by user id, so
 * users work side by side without seeing each other's rows. The free functions at the top
 * normalise and check one allowance line in place, and posting a line runs them before it writes.
 * Opening makes sure the user's definition row exists, saving updates it, and closing removes it
 * along with the allowance lines. The work list has its own life and goes only when it is cleared.
 */
#include "employee/global_change_work.h"

#include "employee/employee_rules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::employee {

// ---------------------------------------------------------------------------
// Allowance lines

int NormaliseLineYear(int year)
{
    // Widens a two-digit year: 24 becomes 2024. Zero stays zero because it means no year was
    // given, and years from 100 up are left as they are.
    return year >= 1 && year <= 99 ? year + 2000 : year;
}

// Zero passes, since the period code reads it as no month given; 13 is refused.
void CheckLineMonth(int month)
{
    if (month > 12)
        throw EmployeeError(QString::number(month) + QStringLiteral(" is not valid Month "));
}

// Derives the end period and the total from the start period and the number of payments, the
// opposite direction to ApplyEndPeriod. The line is changed in place.
void ApplyRepaymentTimes(GlobalAllowanceLine& line)
{
    if (line.repaymentTimes < 0)
        throw EmployeeError(QStringLiteral("End Period Must be greater than Start Period ! "));
    // No payments means no period: both ends and the total are cleared, while the amount per
    // payment and the dates stay.
    if (line.repaymentTimes == 0) {
        line.startMonth = line.startYear = line.endMonth = line.endYear = 0;
        line.totalAmt = Money();
        return;
    }
    // Without a start month there is nothing to count from, so the end period and total keep their
    // earlier values.
    if (line.startMonth == 0)
        return;
    // The start month counts as the first payment, hence the minus one. Four payments of 50 from
    // 11/2024 give month 14, which the loop turns into 2/2025, and a total of 200.
    int month = line.startMonth + line.repaymentTimes - 1;
    int year = line.startYear;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    line.endMonth = month;
    line.endYear = year;
    line.totalAmt = line.amt.mul(qint64(line.repaymentTimes));
}

// Derives the number of payments and the total from both ends of the period. It does nothing until
// a start month and an end year are present.
void ApplyEndPeriod(GlobalAllowanceLine& line)
{
    if (line.startMonth == 0 || line.endYear == 0)
        return;
    // Turns each period into a running month count and includes both ends. From 11/2024 to 2/2025
    // this is 24302 - 24299 + 1 = 4. Both years must already have four digits, or the difference
    // is meaningless.
    line.repaymentTimes = (line.endYear * 12 + line.endMonth) - (line.startYear * 12 + line.startMonth) + 1;
    if (line.repaymentTimes < 0)
        throw EmployeeError(QStringLiteral("End Period Must be greater than Start Period ! "));
    line.totalAmt = line.amt.mul(qint64(line.repaymentTimes));
}

// Normalises the line and then checks it, so on success the caller holds the values to be stored.
// The first failed check throws, and by then earlier steps may already have changed the line.
void CheckLineBeforePost(GlobalAllowanceLine& line)
{
    line.allowCode = line.allowCode.trimmed().toUpper();
    // Years are widened before ApplyEndPeriod subtracts them; an end year of 25 against a start
    // year of 2024 would otherwise look like an end long before the start.
    line.startYear = NormaliseLineYear(line.startYear);
    line.endYear = NormaliseLineYear(line.endYear);
    CheckLineMonth(line.startMonth);
    CheckLineMonth(line.endMonth);
    // When both ends are given, they override whatever payment count and total the line came with.
    // Otherwise the given count and total are kept.
    if (line.startMonth != 0 && line.endYear != 0)
        ApplyEndPeriod(line);
    // The effective date may equal the start or the end date. Each comparison is made only when
    // both of its dates are filled in.
    if (line.startDate.isValid() && line.effDate.isValid() && line.startDate > line.effDate)
        throw EmployeeError(QStringLiteral("Start Date must be smaller than or equal to effective date!"));
    if (line.endDate.isValid() && line.effDate.isValid() && line.endDate < line.effDate)
        throw EmployeeError(QStringLiteral("End Date must be greater than or equal to effective date!"));
    if (line.allowCode.isEmpty())
        throw EmployeeError(QStringLiteral("Invalid Blank Allowance Code!"));
    // A line is defined by period or by date, not both: a start month or year rules out a start
    // date and an effective date.
    if ((line.startMonth != 0 || line.startYear != 0) && (line.startDate.isValid() || line.effDate.isValid()))
        throw EmployeeError(QStringLiteral("System does not support both options,select either Date Option or Period option"));
}

// Ensures that the user has a row in GDTL, because saveDefinition only updates and would otherwise
// change nothing. An existing row is kept with its contents, so the call can be repeated.
void GlobalChangeRun::openDefinition()
{
    db::Database& db = ctx_.db;
    RewriteDivisionCatalogueRow(db);
    if (db::Query::scalar(db, QStringLiteral("SELECT USERID FROM GDTL WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.user.userId}}).isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO GDTL (USERID) VALUES (:U)"), {{QStringLiteral("U"), ctx_.user.userId}});
}

// Drops the user's definition and allowance lines in one transaction, so neither is left without
// the other. Work list rows in WKEMPL are not touched.
void GlobalChangeRun::closeDefinition()
{
    db::Database& db = ctx_.db;
    db::Transaction t(db);
    db::Query::run(db, QStringLiteral("DELETE FROM GDTL WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.user.userId}});
    db::Query::run(db, QStringLiteral("DELETE FROM CHGALW WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.user.userId}});
    t.commit();
}

// Field number 0 means no field has been chosen yet and is accepted; any other number must be in
// the catalogue, and this is checked before anything is written. The query code and the
// includeResigned setting are not stored.
void GlobalChangeRun::saveDefinition(const GlobalChangeDefinition& def)
{
    db::Database& db = ctx_.db;
    if (def.fieldNo != 0 && !FindGlobalChangeField(db, def.fieldNo))
        throw EmployeeError(QStringLiteral("Invalid Field No ! "));
    const auto e = FindGlobalChangeField(db, def.fieldNo);
    openDefinition();
    // The description is taken from the catalogue entry, not from the caller, and is blank when no
    // entry was found.
    db::Query::run(db,
                   QStringLiteral("UPDATE GDTL SET OPERATION = :O, FIELD = :F, [DESC] = :D, [VALUE] = :V, MVC = :M, QUANTUM = :Q "
                                  "WHERE USERID = :U"),
                   {{QStringLiteral("O"), def.operation}, {QStringLiteral("F"), def.fieldNo}, {QStringLiteral("D"), e ? e->desc : QString()},
                    {QStringLiteral("V"), def.value}, {QStringLiteral("M"), def.mvc}, {QStringLiteral("Q"), def.quantum},
                    {QStringLiteral("U"), ctx_.user.userId}});
}

// Returns a default definition when the user has no row. The operation is trimmed, but the value
// is returned with its blanks as stored.
GlobalChangeDefinition GlobalChangeRun::loadDefinition()
{
    GlobalChangeDefinition def;
    auto r = gcFetch(ctx_.db, QStringLiteral("SELECT * FROM GDTL WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.user.userId}});
    if (r) {
        def.operation = r->value(QStringLiteral("OPERATION")).asString().trimmed();
        def.fieldNo = int(r->value(QStringLiteral("FIELD")).asInt());
        def.value = r->value(QStringLiteral("VALUE")).asString();
        def.mvc = r->value(QStringLiteral("MVC")).asMoney();
        def.quantum = r->value(QStringLiteral("QUANTUM")).asMoney();
    }
    return def;
}

// Returns the current user's lines in code order. Payment counts and totals are the stored figures
// and are not recalculated here.
QList<GlobalAllowanceLine> GlobalChangeRun::allowanceLines()
{
    QList<GlobalAllowanceLine> out;
    db::Query q(ctx_.db, QStringLiteral("SELECT * FROM CHGALW WHERE USERID = :U ORDER BY ALLOW_CODE"));
    q.bind(QStringLiteral("U"), ctx_.user.userId);
    for (q.open(); !q.eof(); q.next()) {
        GlobalAllowanceLine l;
        l.allowCode = q.text(QStringLiteral("ALLOW_CODE")).trimmed();
        l.amt = q.money(QStringLiteral("AMT"));
        l.isPcb = q.text(QStringLiteral("IS_PCB"));
        l.startDate = q.date(QStringLiteral("STARTDATE"));
        l.effDate = q.date(QStringLiteral("EFFDATE"));
        l.endDate = q.date(QStringLiteral("ENDDATE"));
        l.startMonth = int(q.integer(QStringLiteral("START_MTH")));
        l.startYear = int(q.integer(QStringLiteral("START_YEAR")));
        l.endMonth = int(q.integer(QStringLiteral("END_MTH")));
        l.endYear = int(q.integer(QStringLiteral("END_YEAR")));
        l.repaymentTimes = int(q.integer(QStringLiteral("REPAYMENT_TIMES")));
        l.isPayMonthly = q.text(QStringLiteral("IS_PAY_MONTHLY"));
        l.totalAmt = q.money(QStringLiteral("TAMT"));
        out << l;
    }
    return out;
}

// Adds a line or replaces the one with the same code. The line is passed by value, so the caller
// does not see the normalised code, years or totals and has to read them back through
// allowanceLines.
void GlobalChangeRun::postAllowanceLine(GlobalAllowanceLine line, bool isNew)
{
    db::Database& db = ctx_.db;
    line.allowCode = line.allowCode.trimmed().toUpper();
    // A blank code skips the lookup so that CheckLineBeforePost can report it with its own
    // message. Other codes must exist in ALLOWNCE for the current payroll year.
    if (!line.allowCode.isEmpty()
        && db::Query::scalar(db, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), ctx_.period.periodYear}, {QStringLiteral("C"), line.allowCode}})
               .isNull())
        throw EmployeeError(QStringLiteral("Invalid Allowance code !"));
    const bool exists = !db::Query::scalar(db, QStringLiteral("SELECT ALLOW_CODE FROM CHGALW WHERE USERID = :U AND ALLOW_CODE = :C"),
                                           {{QStringLiteral("U"), ctx_.user.userId}, {QStringLiteral("C"), line.allowCode}})
                             .isNull();
    // Only a new line is refused as a duplicate; for an edited one the existing row is what gets
    // replaced.
    if (isNew && exists)
        throw EmployeeError(QStringLiteral("Duplicated Allowance Code ! "));
    CheckLineBeforePost(line);
    db::Transaction t(db);
    // Deleting first lets one insert serve both new and edited lines. The shared transaction
    // commits the removal and the replacement together.
    db::Query::run(db, QStringLiteral("DELETE FROM CHGALW WHERE USERID = :U AND ALLOW_CODE = :C"),
                   {{QStringLiteral("U"), ctx_.user.userId}, {QStringLiteral("C"), line.allowCode}});
    db::Query::run(db,
                   QStringLiteral("INSERT INTO CHGALW (USERID, ALLOW_CODE, AMT, IS_PCB, STARTDATE, EFFDATE, ENDDATE, START_MTH, START_YEAR, "
                                  "END_MTH, END_YEAR, REPAYMENT_TIMES, IS_PAY_MONTHLY, TAMT) VALUES (:U, :C, :A, :P, :SD, :ED, :ND, :SM, :SY, "
                                  ":EM, :EY, :R, :M, :T)"),
                   {{QStringLiteral("U"), ctx_.user.userId}, {QStringLiteral("C"), line.allowCode}, {QStringLiteral("A"), line.amt},
                    {QStringLiteral("P"), line.isPcb}, {QStringLiteral("SD"), line.startDate}, {QStringLiteral("ED"), line.effDate},
                    {QStringLiteral("ND"), line.endDate}, {QStringLiteral("SM"), line.startMonth}, {QStringLiteral("SY"), line.startYear},
                    {QStringLiteral("EM"), line.endMonth}, {QStringLiteral("EY"), line.endYear}, {QStringLiteral("R"), line.repaymentTimes},
                    {QStringLiteral("M"), line.isPayMonthly}, {QStringLiteral("T"), line.totalAmt}});
    t.commit();
}

// Normalises the code the same way as posting does, so it matches the stored form. An unknown code
// deletes nothing.
void GlobalChangeRun::deleteAllowanceLine(const QString& allowCode)
{
    db::Query::run(ctx_.db, QStringLiteral("DELETE FROM CHGALW WHERE USERID = :U AND ALLOW_CODE = :C"),
                   {{QStringLiteral("U"), ctx_.user.userId}, {QStringLiteral("C"), allowCode.trimmed().toUpper()}});
}

// Adds the selected employees to the user's work list with the default amounts and returns how
// many were added. If 10 are selected and 4 are already listed, the result is 6.
int GlobalChangeRun::createWorkList(const IncrementDefaults& defaults, bool includeResigned)
{
    GlobalChangeDefinition def;
    // An empty filter code selects as ALL. Any code other than ALL or AD-HOC is passed on to the
    // selection as AD-HOC.
    def.queryCode = ctx_.filters.queryCode.isEmpty() ? QStringLiteral("ALL") : ctx_.filters.queryCode;
    def.includeResigned = includeResigned;
    if (def.queryCode != QLatin1String("ALL") && def.queryCode != QLatin1String("AD-HOC"))
        def.queryCode = QStringLiteral("AD-HOC");
    const QStringList employees = selectEmployees(def);
    db::Database& db = ctx_.db;
    db::Transaction t(db);
    db::Query has(db, QStringLiteral("SELECT EMP_NO FROM WKEMPL WHERE USERID = :U AND EMP_NO = :E"));
    // Takes number and name from EMPLOYEE within the insert itself. The default percentage goes
    // into AMT1.
    db::Query add(db, QStringLiteral("INSERT INTO WKEMPL (USERID, EMP_NO, EMP_NAME, INCREMENT_AMT, AMT1, QUANTUM) "
                                     "SELECT :U, EMP_NO, EMP_NAME, :A, :P, :Q FROM EMPLOYEE WHERE EMP_NO = :E"));
    int added = 0;
    for (const QString& e : employees) {
        has.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("E"), e);
        has.open();
        const bool present = !has.eof();
        has.close();
        // Employees already listed keep their row, including amounts that differ from the new
        // defaults.
        if (present)
            continue;
        add.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("A"), defaults.increment);
        add.bind(QStringLiteral("P"), defaults.percent).bind(QStringLiteral("Q"), defaults.quantum).bind(QStringLiteral("E"), e);
        add.exec();
        ++added;
    }
    t.commit();
    return added;
}

// Returns the user's list by employee number. The values are given in the member order of
// WorkListLine, with the percentage from AMT1 last.
QList<GlobalChangeRun::WorkListLine> GlobalChangeRun::workList()
{
    QList<WorkListLine> out;
    db::Query q(ctx_.db,
                QStringLiteral("SELECT EMP_NO, EMP_NAME, INCREMENT_AMT, QUANTUM, AMT1 FROM WKEMPL WHERE USERID = :U ORDER BY EMP_NO"));
    q.bind(QStringLiteral("U"), ctx_.user.userId);
    for (q.open(); !q.eof(); q.next())
        out << WorkListLine{q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed(),
                            q.money(QStringLiteral("INCREMENT_AMT")), q.money(QStringLiteral("QUANTUM")), q.money(QStringLiteral("AMT1"))};
    return out;
}

// Removes only the current user's rows. Clearing first is what lets createWorkList give new
// defaults to employees who were already listed.
void GlobalChangeRun::clearWorkList()
{
    db::Query::run(ctx_.db, QStringLiteral("DELETE FROM WKEMPL WHERE USERID = :U"), {{QStringLiteral("U"), ctx_.user.userId}});
}

} // namespace velto::employee
