/*
 * Works out the yearly CPF maximum of an employee and guards the CPFMAX rows that hold it. Two
 * free functions turn wages into a category and a maximum. The same local checks and recompute run
 * when a value is typed (fieldChanged) and again before a row is posted (beforePost), so a row set
 * without field events is still checked. The year and the write right are fixed when the entry
 * object is built, and opening, editing and the employee list follow them.
 */
#include "module/statutory/cpf_max_entry.h"

#include "module/module_context.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::module {

namespace {

QString maxText(const char* s) { return QString::fromLatin1(s); }

const Money kHighTotal = Money::fromUnits(100000);
const Money kBasicLimit = Money::fromUnits(72000);

void checkBasic(Money basic)
{
    if (basic > kBasicLimit)
        throw InputError(maxText("Exceed Ordinary wages 72,000 not allowed!"));
}

// The row's own RID is left out of the count, so saving an existing row again does not find
// itself. A blank code passes here, because beforePost refuses it first.
void checkDuplicate(db::Database& db, const db::Table& row)
{
    const QString emp = row.text(maxText("EMPCODE")).trimmed();
    if (emp.isEmpty())
        return;
    const qint64 others = db::Query::scalar(db, maxText("SELECT COUNT(*) FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y AND RID <> :R"),
                                            {{maxText("E"), emp}, {maxText("Y"), row.text(maxText("YEAR"))},
                                             {maxText("R"), row.rid()}})
                              .asInt();
    if (others > 0)
        throw InputError(maxText("Duplicated employee code !"));
}

void recompute(db::Table& row)
{
    row.setValue(maxText("CPFMAX"), CpfMaxAmount(row.money(maxText("OWWAGE")), row.money(maxText("AWWAGE")),
                                                 row.money(maxText("BASIC"))));
}

} // namespace

// OW 60,000 and AW 30,000 total 90,000: Category 1. OW 72,000 and AW 30,000 is Category 3, as
// 72,000 is not below the limit.
QString CpfMaxCategory(Money ow, Money aw)
{
    // A total of exactly 100,000.00 is already the high category, while its
    // maximum is still 0 (CpfMaxAmount): the two limits differ on purpose.
    if (ow + aw < kHighTotal)
        return maxText("Category 1");
    return ow < kBasicLimit ? maxText("Category 2") : maxText("Category 3");
}

// OW 80,000, AW 30,000, basic 5,000: 80,000 * 4 / 10 = 32,000, plus 5,000 gives 37,000. With OW
// 60,000 and AW 50,000 it is 40,000 + 5,000 = 45,000. An OW of exactly 72,000 still takes the
// remainder, 28,000.
Money CpfMaxAmount(Money ow, Money aw, Money basic)
{
    if (ow + aw <= kHighTotal)
        return Money();
    // 40 % exactly: four decimals hold the product of a two-decimal amount.
    return (ow > kBasicLimit ? ow.mul(qint64(4)).div(qint64(10)) : kHighTotal - ow) + basic;
}

CpfMaxRowRules::CpfMaxRowRules(db::Database& db, QString currentYear) : db_(db), currentYear_(std::move(currentYear)) {}

void CpfMaxRowRules::newRecord(db::Table& row)
{
    row.setValue(maxText("YEAR"), QString::number(currentYear_.toInt() - 1));
    for (const char* c : {"OWWAGE", "AWWAGE", "BASIC", "CPFMAX"})
        row.setValue(maxText(c), Money());
}

void CpfMaxRowRules::beforePost(db::Table& row)
{
    if (row.text(maxText("EMPCODE")).trimmed().isEmpty())
        throw InputError(maxText("Empcode is required."));
    // The maximum is computed last, from values the checks have let through.
    checkDuplicate(db_, row);
    checkBasic(row.money(maxText("BASIC")));
    recompute(row);
}

// rules_ is built from year_, so year_ must stay declared before it in the class.
CpfMaxEntry::CpfMaxEntry(ModuleContext& ctx, QString currentYear)
    : ctx_(ctx)
    , year_(std::move(currentYear))
    , writable_(ctx.mayWrite(menuRight()))
    , rules_(ctx.db, year_)
{
}

int CpfMaxEntry::open()
{
    if (!writable_)
        return 0;
    db::Transaction t(ctx_.db);
    // Without the EXISTS test, a row whose employee is gone would have its name set to NULL and be
    // counted as filled.
    const int n = db::Query::run(ctx_.db, maxText("UPDATE CPFMAX SET EMP_NAME = (SELECT EMPLOYEE.EMP_NAME FROM EMPLOYEE "
                                                  "WHERE EMPLOYEE.EMP_NO = CPFMAX.EMPCODE) WHERE (EMP_NAME IS NULL OR EMP_NAME = '') "
                                                  "AND EXISTS (SELECT 1 FROM EMPLOYEE WHERE EMPLOYEE.EMP_NO = CPFMAX.EMPCODE)"));
    t.commit();
    return n;
}

QList<QPair<QString, QString>> CpfMaxEntry::employees() const
{
    // Left before the year began, or hired after it ended: not offered.
    db::Query q(ctx_.db, maxText(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE "
        "LEFT JOIN PGRP_TRX F ON F.PAY_GROUP = EMPLOYEE.PAY_GROUP AND F.PERIOD = :FIRST "
        "LEFT JOIN PGRP_TRX L ON L.PAY_GROUP = EMPLOYEE.PAY_GROUP AND L.PERIOD = :LAST "
        "WHERE NOT (F.START_DATE IS NOT NULL AND EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL AND EMPLOYEE.LAST_PAYMENT_DATE < F.START_DATE) "
        "AND NOT (L.END_DATE IS NOT NULL AND EMPLOYEE.HIRED_DATE IS NOT NULL AND EMPLOYEE.HIRED_DATE > L.END_DATE) "
        "ORDER BY EMPLOYEE.EMP_NO"));
    // Year "2024" gives periods "202401" and "202412". A pay group without such a period has no
    // date to compare, and its employees stay in the list.
    q.bind(maxText("FIRST"), year_ + maxText("01")).bind(maxText("LAST"), year_ + maxText("12"));
    QList<QPair<QString, QString>> out;
    // The joins can return an employee more than once; the order by number puts repeats side by
    // side, so comparing with the last entry is enough.
    for (q.open(); !q.eof(); q.next())
        if (out.isEmpty() || out.last().first != q.text(maxText("EMP_NO")))
            out.append({q.text(maxText("EMP_NO")), q.text(maxText("EMP_NAME"))});
    return out;
}

bool CpfMaxEntry::mayEdit(const QString& field, const QString& rowYear, bool inserting) const
{
    if (!writable_)
        return false;
    const QString f = field.toUpper();
    if (f == QLatin1String("CPFMAX") || f == QLatin1String("YEAR"))
        return false;
    if (f == QLatin1String("EMPCODE") || f == QLatin1String("EMP_NAME"))
        return inserting;
    // With "2024" current, a "2023" row, the year newRecord gives, takes typed wages.
    if (f == QLatin1String("OWWAGE") || f == QLatin1String("AWWAGE"))
        return rowYear.trimmed() != year_;
    return true;
}

void CpfMaxEntry::fieldChanged(db::Table& row, const QString& field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("EMPCODE")) {
        checkDuplicate(ctx_.db, row);
        const db::Value name = db::Query::scalar(ctx_.db, maxText("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"),
                                                 {{maxText("E"), row.text(maxText("EMPCODE")).trimmed()}});
        if (!name.isNull())
            row.setValue(maxText("EMP_NAME"), name);
    } else if (f == QLatin1String("BASIC")) {
        // A refused basic wage throws before recompute, so CPFMAX keeps its former value.
        checkBasic(row.money(maxText("BASIC")));
        recompute(row);
    } else if (f == QLatin1String("OWWAGE") || f == QLatin1String("AWWAGE")) {
        recompute(row);
    }
}

} // namespace velto::module
