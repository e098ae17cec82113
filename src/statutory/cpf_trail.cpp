/*
 * Keeps a trail of CPF calculations in the table CPFTRX, one row per run period, employee and wage
 * period, with the wages, rates, shares and a readable formula. Write stores a row, Clear removes
 * an employee's rows for a run period, and Refresh later brings the wage columns in line with the
 * sums in YTDEMPL. All three share one set of queries, built on first use, and their database
 * errors are passed on with the table name added.
 */
#include "statutory/cpf_trail.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::statutory {

QString CpfTrailFundLevy(const QString& category)
{
    return category == QLatin1String("S") ? QStringLiteral("CLASS1") : category;
}

// Relies on Money counting in ten-thousandths: a rate of 0.20 is 200,000 micro-units, which read
// as a raw amount is 20.0000.
Money CpfRatePercent(CpfRate rate)
{
    // micro-units of a fraction are ten-thousandths of a percent
    return Money::fromRaw(rate.micro());
}

// Prints the contributions as stored in the entry instead of multiplying again, so rounding, caps
// or a negative employee share show up as they were charged.
QString CpfTrailFormula(const CpfTrailEntry& e)
{
    const QString wage = e.cpfWage.toString(2);
    return QStringLiteral("[CPF Wages$] :") + wage + QStringLiteral(" x [EE Rate%]") + CpfRatePercent(e.employeeRate).toString(2)
           + QStringLiteral(" = [Employee Contribution$] ") + e.employeeCpf.toString(2) + QLatin1Char('\n')
           + QStringLiteral("[CPF Wages$] :") + wage + QStringLiteral(" x [ER Rate%]") + CpfRatePercent(e.employerRate).toString(2)
           + QStringLiteral(" = [Employer Contribution$] ") + e.employerCpf.toString(2);
}

// update and insert use the same parameter names, which lets Write bind both in one loop; a column
// added to one needs its parameter in the other too. refreshWages differs from refreshAll only in
// leaving ACTUAL_AW_PAID alone.
struct CpfTrailStore::Statements {
    explicit Statements(db::Database& db)
        : clear(db, QStringLiteral("DELETE FROM CPFTRX WHERE PPERIOD=:PP AND EMPCODE=:E"))
        , update(db, QStringLiteral(
              "UPDATE CPFTRX SET ACTUAL_AW_PAID=:AAW, CPFOWWAGE=:OW, CPFAWWAGE=:AW, CPFWAGE=:W, CPFGROUP=:G, FUND_LEVY=:FL, "
              "AGE=:AGE, CPF_RATE_EE=:REE, CPF_RATE_ER=:RER, FORMULA=:F, CPFEE=:EE, CPFER=:ER "
              "WHERE PPERIOD=:PP AND EMPCODE=:E AND PERIOD=:P"))
        , insert(db, QStringLiteral(
              "INSERT INTO CPFTRX (PPERIOD, EMPCODE, PERIOD, ACTUAL_AW_PAID, CPFOWWAGE, CPFAWWAGE, CPFWAGE, CPFGROUP, FUND_LEVY, "
              "AGE, CPF_RATE_EE, CPF_RATE_ER, FORMULA, CPFEE, CPFER) VALUES (:PP, :E, :P, :AAW, :OW, :AW, :W, :G, :FL, :AGE, "
              ":REE, :RER, :F, :EE, :ER)"))
        , rows(db, QStringLiteral("SELECT PERIOD FROM CPFTRX WHERE PPERIOD=:PP AND EMPCODE=:E ORDER BY PERIOD"))
        , sums(db, QStringLiteral("SELECT SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(CPFAWWAGE) AS CPFAWWAGE, "
                                  "SUM(ACTUAL_AW_PAID) AS ACTUAL_AW_PAID FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD=:P"))
        , refreshWages(db, QStringLiteral("UPDATE CPFTRX SET CPFOWWAGE=:OW, CPFAWWAGE=:AW "
                                          "WHERE PPERIOD=:PP AND EMPCODE=:E AND PERIOD=:P"))
        , refreshAll(db, QStringLiteral("UPDATE CPFTRX SET CPFOWWAGE=:OW, CPFAWWAGE=:AW, ACTUAL_AW_PAID=:AAW "
                                        "WHERE PPERIOD=:PP AND EMPCODE=:E AND PERIOD=:P"))
    {
    }
    db::Query clear, update, insert, rows, sums, refreshWages, refreshAll;
};

CpfTrailStore::CpfTrailStore(db::Database& db)
    : db_(db)
{
}

CpfTrailStore::~CpfTrailStore()
{
    // The store owns the queries. The pointer is null when no trail was ever touched, and deleting
    // null does nothing.
    delete s_;
}

namespace {

// A trail that cannot be reached names the table, so the employee's log
// line says which one.
template <typename F>
void onTrail(F f)
{
    try {
        f();
    } catch (const Error& e) {
        throw Error(e.message() + QStringLiteral(" Tablename CPFTRX"));
    }
}

} // namespace

CpfTrailStore::Statements& CpfTrailStore::statements()
{
    // If building the queries throws, s_ stays null and the next call tries again. This call has
    // its own onTrail, so the methods below fetch the statements outside theirs; inside, the table
    // name would be added to the message twice.
    if (!s_) onTrail([&] { s_ = new Statements(db_); });
    return *s_;
}

void CpfTrailStore::Clear(const QString& runPeriod, const QString& empCode)
{
    Statements& s = statements();
    onTrail([&] {
        s.clear.bind(QStringLiteral("PP"), runPeriod).bind(QStringLiteral("E"), empCode);
        s.clear.exec();
    });
}

// Both wages are Money and awWage comes before owWage, so swapped arguments would compile
// unnoticed.
void CpfTrailStore::Write(const QString& runPeriod, const QString& empCode, const CpfTrailEntry& e, Money awWage, Money owWage)
{
    Statements& s = statements();
    onTrail([&] {
        for (db::Query* q : {&s.update, &s.insert}) {
            q->bind(QStringLiteral("PP"), runPeriod).bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), e.period);
            q->bind(QStringLiteral("AAW"), e.actualAwPaid).bind(QStringLiteral("OW"), owWage).bind(QStringLiteral("AW"), awWage);
            q->bind(QStringLiteral("W"), e.cpfWage).bind(QStringLiteral("G"), QString::number(e.band));
            q->bind(QStringLiteral("FL"), CpfTrailFundLevy(e.category)).bind(QStringLiteral("AGE"), e.age.toDouble());
            q->bind(QStringLiteral("REE"), CpfRatePercent(e.employeeRate).toDouble());
            q->bind(QStringLiteral("RER"), CpfRatePercent(e.employerRate).toDouble());
            q->bind(QStringLiteral("F"), CpfTrailFormula(e));
            q->bind(QStringLiteral("EE"), e.employeeCpf).bind(QStringLiteral("ER"), e.employerCpf);
            q->exec();
            // The insert runs only when the update matched no row, so writing the same period
            // again replaces its row instead of adding a second.
            if (q->rowsAffected() > 0) break;
        }
    });
}

// Touches only rows that already exist and changes only their wage columns; rates, shares and
// formula stay as Write left them.
void CpfTrailStore::Refresh(const QString& runPeriod, const QString& empCode)
{
    Statements& s = statements();
    onTrail([&] {
        QStringList periods;
        s.rows.bind(QStringLiteral("PP"), runPeriod).bind(QStringLiteral("E"), empCode);
        for (s.rows.open(); !s.rows.eof(); s.rows.next()) periods << s.rows.text(QStringLiteral("PERIOD"));
        // The periods are collected and the cursor closed before the first update, so the loop
        // never changes CPFTRX while still reading from it.
        s.rows.close();
        for (const QString& p : periods) {
            s.sums.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), p);
            s.sums.open();
            const Money ow = s.sums.money(QStringLiteral("CPFOWWAGE"));
            const Money aw = s.sums.money(QStringLiteral("CPFAWWAGE"));
            const Money paid = s.sums.money(QStringLiteral("ACTUAL_AW_PAID"));
            s.sums.close();
            // The run's own period keeps the ACTUAL_AW_PAID that Write stored; earlier or later
            // periods take the sum from YTDEMPL. In a run for 201105, the row for 201104 gets all
            // three columns and the row for 201105 only two. AAW is bound under the same condition
            // because refreshWages has no such parameter.
            db::Query& q = p == runPeriod ? s.refreshWages : s.refreshAll;
            q.bind(QStringLiteral("PP"), runPeriod).bind(QStringLiteral("E"), empCode).bind(QStringLiteral("P"), p);
            q.bind(QStringLiteral("OW"), ow).bind(QStringLiteral("AW"), aw);
            if (p != runPeriod) q.bind(QStringLiteral("AAW"), paid);
            q.exec();
        }
    });
}

} // namespace velto::statutory
