/*
 * Turns the choices made before a pay run into the values and texts the run takes, and refuses a
 * run whose setup does not hold. The functions keep no state of their own; each works from its
 * arguments and the database passed in. A refusal leaves as an exception (InputError or
 * PayRunRefused), while a version mismatch comes back as text for the caller to show.
 * CheckFormCpfRates decides from the period whether and how strictly to check, then leaves the
 * comparison to CheckYearCpfRates.
 */
#include "payrun/pay_run_start.h"

#include "newyear/cpf_rate_table.h"
#include "payrun/pay_run.h"
#include "payrun/run_form_support.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::payrun {

bool HasYearParameters(db::Table& t, const QString& year)
{
    // Another window may have added the year's row since the cursor read it.
    t.findKey({db::Value(year)});
    // A row of another year under the cursor counts as no row, so the year is compared even when
    // the search ends on a row.
    return !t.eof() && t.text(QStringLiteral("YEAR")) == year;
}

QString VersionWarning(Money databaseVersion, Money programVersion)
{
    if (programVersion > databaseVersion)
        return QStringLiteral("The application version is ") + programVersion.toString(2)
            + QStringLiteral(".Please update the database version.");
    if (databaseVersion > programVersion)
        return QStringLiteral("The database version is [") + databaseVersion.toString(2)
            + QStringLiteral("]. Please use the latest application version.");
    return QString();
}

Money StoredDatabaseVersion(db::Database& db)
{
    // With several PAYPARA rows the one with the lowest RID decides.
    return db::Query::scalar(db, QStringLiteral("SELECT VERSION FROM PAYPARA ORDER BY RID")).asMoney();
}

QString ExistingRecordMode(ExistingRecords choice)
{
    switch (choice) {
    case ExistingRecords::LeaveAlone:
        return QStringLiteral("3");
    case ExistingRecords::ClearEntries:
        return QStringLiteral("2");
    case ExistingRecords::KeepEntries:
        // Leaves the switch for the "0" below, which is also the answer for a value outside the
        // enum.
        break;
    }
    return QStringLiteral("0");
}

QString InitAuditText(ExistingRecords choice, const QString& queryCode)
{
    QString text;
    switch (choice) {
    case ExistingRecords::KeepEntries:
        text = QStringLiteral("Initilize W/O clearing Pay Record Log [");
        break;
    case ExistingRecords::ClearEntries:
        text = QStringLiteral("Initilize with clearing Pay Record Log [");
        break;
    case ExistingRecords::LeaveAlone:
        text = QStringLiteral("Initilize with do not process earlier selected staff Log [");
        break;
    }
    // The bracket opened in each text is closed here; an empty query code gives "Log []".
    return text + queryCode + QStringLiteral("]");
}

QStringList SelectRunEmployees(const RunLogon& s, const QString& kind)
{
    return SelectFormEmployees(s, {}, !IsTimeClockKind(kind));
}

QString RunKindFor(const QString& kind, const QString& runCode)
{
    // The size test comes first: it keeps at(0) off an empty code and keeps "12" from passing as
    // week 1. With an empty kind, "3" gives "WEEKLY"; "YJZ" with "3" stays "YJZ".
    const bool week = runCode.size() == 1 && runCode.at(0) >= QLatin1Char('1') && runCode.at(0) <= QLatin1Char('5');
    if (kind.isEmpty() && week)
        return QStringLiteral("WEEKLY");
    return kind;
}

void CheckWeekFive(db::Database& db, const QString& period, const QString& runCode)
{
    if (runCode != QLatin1String("5"))
        return;
    const qint64 weeks = db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP='WEEKLY' "
                                                              "AND PERIOD=:P AND TOTAL=5"),
                                           {{QStringLiteral("P"), period}})
                             .asInt();
    // One matching row is enough, whatever the number of weekly rows in the period.
    if (weeks == 0)
        throw InputError(QStringLiteral("Week 5 not defined!"));
}

void CheckYearCpfRates(db::Database& db, const QString& period, bool employeeRateChecked)
{
    // The period starts with its four-digit year: "202501" gives "2025".
    const QString year = period.left(4);
    const QString outdated = QStringLiteral("The CPF Rates for Year ") + year
        + QStringLiteral(" is outdated. Please perform Initialize New Year to update the CPF Table.");
    db::Query q(db, QStringLiteral("SELECT * FROM CPFNEW2 WHERE YEAR=:YEAR AND CPF_CAT='S' AND CPF_AGE_TYPE='5' ORDER BY RID"));
    q.bind(QStringLiteral("YEAR"), year);
    q.open();
    // A missing row is refused before the built-in set is looked for, so this holds for a year
    // without a set too.
    if (q.eof())
        throw PayRunRefused(outdated);

    // The rates change every year: the row must carry the values the
    // roll-over writes for the year (a year without a built-in set is not
    // compared).
    const QStringList& cols = newyear::CpfRateColumns();
    // The built-in rows are read by position, in the order of CpfRateColumns(). All four names
    // must stay in that list: indexOf gives -1 for an absent one, and the result is used as an
    // index unchecked.
    const qsizetype cat = cols.indexOf(QStringLiteral("CPF_CAT"));
    const qsizetype band = cols.indexOf(QStringLiteral("CPF_AGE_TYPE"));
    const qsizetype aw = cols.indexOf(QStringLiteral("S5_AW_ER"));
    const qsizetype ee2 = cols.indexOf(QStringLiteral("S2_EE%"));
    const int setYear = newyear::CpfRateSetYearFor(year.toInt());
    if (setYear == 0)
        return;
    for (const newyear::CpfRateValues& row : newyear::BuiltInCpfRateRows(setYear)) {
        if (row[cat].asString() != QLatin1String("S") || row[band].asString() != QLatin1String("5"))
            continue;
        if (q.money(QStringLiteral("S5_AW_ER")) != row[aw].asMoney())
            throw PayRunRefused(QStringLiteral("Error Code CPF001.") + outdated);
        // Tested after S5_AW_ER, so a row that differs in both values is reported as CPF001.
        if (employeeRateChecked && q.money(QStringLiteral("S2_EE%")) != row[ee2].asMoney())
            throw PayRunRefused(QStringLiteral("Error Code CPF002. ") + outdated);
        // The first "S", "5" row of the set settles the check; the rows after it are not looked
        // at.
        return;
    }
}

void CheckFormCpfRates(db::Database& db, const QString& period)
{
    const bool january2024 = period == QLatin1String("202401");
    // Comparing text orders periods correctly because year and month have fixed width. "202306" is
    // checked without the employee rate, "202401" and "202502" with it, and "202403" falls between
    // the ranges and is not checked.
    const bool checked = (period >= QLatin1String("202201") && period <= QLatin1String("202312")) || january2024
        || period >= QLatin1String("202501");
    if (checked)
        CheckYearCpfRates(db, period, january2024 || period >= QLatin1String("202501"));
}

bool IsTimeClockKind(const QString& kind)
{
    // The match is exact, case included; SelectRunEmployees relies on it for its last argument.
    return kind == QLatin1String("TIMECLK") || kind == QLatin1String("YJZ") || kind == QLatin1String("QUARVE");
}

} // namespace velto::payrun
