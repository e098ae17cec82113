/*
 * Totals an employee's year-to-date rows of one period, zeroes their four split columns and writes
 * a fresh split between ordinary and additional wages onto a single row. Fund class and PR years
 * choose a CPF category, category and age choose a rate row, and the rate row with the month's
 * total wage gives the band that SplitCpfOwAw works from. The prepared queries are shared by the
 * whole employee loop, so those that read rows are closed before they are bound again.
 */
#include "payrun/cpf_redistribution_run.h"

#include "payrules/day_rates.h"
#include "payrun/run_form_support.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "statutory/cpf_contribution.h"
#include "statutory/cpf_limits.h"
#include "statutory/cpf_redistribution.h"

#include <QDate>
#include <algorithm>

namespace velto::payrun {

using namespace velto::statutory;

namespace {

// Takes the place of a missing birth date or PR approval date in the year counts. It lies some 124
// years before a period of 2024, so a missing date counts as a very early one.
const QDate kEmptyDate(1899, 12, 30);

QString q(const char* s) { return QString::fromLatin1(s); }

} // namespace

int RedistributeCpfOwAw(db::Database& db, const CpfRedistributionOptions& o, ui::Progress& progress)
{
    const QString year = o.period.left(4);
    // Within one cycle the lowest RID comes first, and that is the row the search at the end of
    // the loop picks for the split.
    db::Query ytd(db, q("SELECT RID, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, EMPLOYERCPF FROM YTDEMPL "
                        "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD ORDER BY CYCLE, RID"));
    db::Query clear(db, q("UPDATE YTDEMPL SET OWCPFEMPEE=0, OWCPFEMPER=0, AWCPFEMPEE=0, AWCPFEMPER=0 "
                          "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    db::Query write(db, q("UPDATE YTDEMPL SET OWCPFEMPEE=:OWEE, OWCPFEMPER=:OWER, AWCPFEMPEE=:AWEE, AWCPFEMPER=:AWER "
                          "WHERE RID=:RID"));
    db::Query employee(db, q("SELECT * FROM EMPLOYEE WHERE EMP_NO=:E"));
    db::Query window(db, q("SELECT START_DATE, MID_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:G AND PERIOD=:P ORDER BY RID"));
    db::Query para(db, q("SELECT ISINCPREFIXS FROM PAYPARA1 WHERE [YEAR]=:Y"));
    para.bind(q("Y"), year);
    para.open();
    // A year without a PAYPARA1 row counts as not doubling.
    const bool doubledLowWage = !para.eof() && para.text(q("ISINCPREFIXS")) == QLatin1String("2");
    para.close();
    const Money owLimit = GetCpfLimit(o.period, q("OWLIMIT"));

    int written = 0;
    for (const QString& code : o.employeeCodes) {
        // Asked before the employee's rows are read or cleared, so a cancel leaves the earlier
        // employees with their new split and the later ones with their old one.
        if (!progress.step()) break;
        struct Row {
            qint64 rid;
            QString cycle;
        };
        QList<Row> rows;
        Money ow, aw, actualAw, ee, er;
        ytd.bind(q("EMPCODE"), code).bind(q("PERIOD"), o.period);
        for (ytd.open(); !ytd.eof(); ytd.next()) {
            rows.append({ytd.integer(q("RID")), ytd.text(q("CYCLE"))});
            // The sums run over all cycles: an "E" row with 5000 ordinary and a "B" row with 2000
            // additional give a total of 7000 below.
            ow += ytd.money(q("CPFOWWAGE"));
            aw += ytd.money(q("CPFAWWAGE"));
            actualAw += ytd.money(q("ACTUAL_AW_PAID"));
            ee += ytd.money(q("EMPLOYEECPF"));
            er += ytd.money(q("EMPLOYERCPF"));
        }
        ytd.close();
        if (rows.isEmpty()) continue;
        if (o.windowLine) o.windowLine(q("Employee Code [") + code + q(" ] ok!"));
        clear.bind(q("EMPCODE"), code).bind(q("PERIOD"), o.period);
        // Zeroes all of the month's rows, since the new split lands on one of them only; amounts
        // left on another row would count a second time.
        clear.exec();
        Money total = ow + aw;

        employee.bind(q("E"), code);
        employee.open();
        const bool known = !employee.eof();
        const QString fundLevy = known ? employee.text(q("FUND_LEVY")) : QString();
        const QDate dob = known ? employee.date(q("DOB")) : QDate();
        const QDate prApproval = known ? employee.date(q("PR_APPROVE_DATE")) : QDate();
        const QDate terminated = known ? employee.date(q("TERMINATION_DATE")) : QDate();
        const QString payGroup = known ? employee.text(q("PAY_GROUP")) : QString();
        employee.close();

        // Every employee starts from no rates: one without a rate row must
        // not be split at the previous employee's.
        SplitBand band;
        const Money age = payrules::YearsToPeriod(o.period, dob.isValid() ? dob : kEmptyDate);
        const bool prClass = fundLevy == QLatin1String("PR") || fundLevy == QLatin1String("PR_ER");
        const Money prYears = prClass ? payrules::YearsToPeriod(o.period, prApproval.isValid() ? prApproval : kEmptyDate) : Money();
        const CpfCategoryChoice c = CpfCategoryForFundClass(fundLevy, false, prYears, code);
        if (!c.log.isEmpty() && o.logLine) o.logLine(c.log);
        // With a total of zero the split sees no wage, though the ordinary wage and the
        // contributions keep their sums. "NONE" with another fund class keeps its total but gets
        // no band either.
        if (c.category.isEmpty() || (c.category == QLatin1String("NONE") && fundLevy == QLatin1String("PR_ER")))
            total = Money();
        if (!c.category.isEmpty() && c.category != QLatin1String("NONE")) {
            if (const std::optional<CpfRateRow> row = FindCpfRateRowFor(db, q("CPFNEW2"), year.toInt(), c.category, age.toDouble())) {
                // A low wage of a company that doubles it outside the
                // mid-month run is banded as doubled.
                QDate start, mid, end;
                window.bind(q("G"), payGroup).bind(q("P"), o.period);
                window.open();
                if (!window.eof()) {
                    start = window.date(q("START_DATE"));
                    mid = window.date(q("MID_DATE"));
                    end = window.date(q("END_DATE"));
                }
                window.close();
                const bool leftFirstHalf = terminated.isValid() && start.isValid() && terminated >= start && terminated <= mid;
                // The limit is strict: 1200 becomes 2400, while 1500 stays. An employee with a
                // termination date is doubled only when it falls after the window's end; without a
                // window row the end is invalid and he is not doubled.
                if (doubledLowWage && o.runCode != QLatin1String("M") && !leftFirstHalf && total < Money::fromUnits(1500)
                    && (!terminated.isValid() || (end.isValid() && terminated > end)))
                    total = total + total;
                band = SplitBandForWage(*row, total);
            }
        }

        CpfSplitInput in;
        in.owLimit = owLimit;
        // The ordinary wage goes in as summed, even where the total was doubled: 1200 beside a
        // total of 2400.
        in.owWage = ow;
        in.totalWage = total;
        in.actualAwPaid = actualAw;
        in.employeeCpf = ee;
        in.employerCpf = er;
        in.band = band;
        const CpfSplit s = SplitCpfOwAw(in);

        // The split goes on the month's end-of-month row, else mid-month,
        // bonus or special; an employee with none of these keeps zeros.
        for (const char* cycle : {"E", "M", "B", "S"}) {
            // The first cycle found ends the search, so with rows "B" and "M" the split goes to
            // "M".
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.cycle == QLatin1String(cycle); });
            if (it == rows.end()) continue;
            write.bind(q("OWEE"), s.owEmployee).bind(q("OWER"), s.owEmployer);
            write.bind(q("AWEE"), s.awEmployee).bind(q("AWER"), s.awEmployer).bind(q("RID"), it->rid);
            write.exec();
            break;
        }
        ++written;
    }
    return written;
}

QStringList CpfRedistributionEmployees(const RunLogon& s)
{
    return SelectFormEmployees(s, {}, false);
}

} // namespace velto::payrun
