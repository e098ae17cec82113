/*
 * Classes the employees of one period into parts, sums their contributions, community funds and
 * levies, and gathers the results in one content object. BuildCpfReturn settles the kind first,
 * because the kind picks the employer account, the contribution formula, the part rule and the
 * levy filter. It then reads the heading, the employee rows, the fund rows and last the pay
 * records. The rules for part, leaver code and hash touch no database and depend on their
 * arguments alone. The amounts due are worked out from the stored totals when asked for, so they
 * count only after the build.
 */
#include "cpf/cpf_return.h"

#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/main/cpf_return_command.h"

namespace velto::cpf {

namespace {

QString retText(const char* s) { return QString::fromLatin1(s); }

// An invalid date becomes 189912, which sorts before any payroll month, so the comparisons below
// need no separate case for it. Months in this fixed-width form compare as text in calendar order.
QString retMonthOf(const QDate& d) { return d.isValid() ? d.toString(retText("yyyyMM")) : retText("189912"); }

// Any text other than VOL and MSO, the empty one included, counts as ordinary.
CpfReturnKind retKindOf(const QString& variantText)
{
    if (variantText == QLatin1String("VOL")) return CpfReturnKind::Voluntary;
    if (variantText == QLatin1String("MSO")) return CpfReturnKind::Mso;
    return CpfReturnKind::Ordinary;
}

} // namespace

// Cents are cut off, not rounded, and only once on the sum of all employees: 57.90 is due as 57.
Money CpfReturnContent::sdfWholeDollars() const { return sdfTotal.rounded(0, Rounding::Truncate); }

Money CpfReturnContent::totalDue() const
{
    Money due = fwlInterest + totalContribution() + fwlTotal + cpfInterest + fund(retText("COMC")).total + sdfWholeDollars();
    // fund() gives a zero total for a fund without rows, so an absent fund adds nothing.
    for (const char* f : {"MOSQ", "CDAC", "EUCF", "SINDA"})
        due += fund(retText(f)).total.abs();
    return due;
}

qint64 CpfAccountHash(const QString& fundAccount)
{
    // Without a "." the whole text is the head. Characters that are not digits are skipped and do
    // not end the number, so "12A34.5" gives 1234.
    const QString head = fundAccount.section(QLatin1Char('.'), 0, 0);
    qint64 n = 0;
    bool any = false;
    for (QChar c : head) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        any = true;
        // The limit is tested after the digit is added, so n stops at 16 digits at most, well
        // inside qint64, and later digits are ignored.
        n = n * 10 + (c.unicode() - '0');
        if (n > 999999999999999LL)   // an account is never this long; keep the sum in range
            break;
    }
    return any ? n : 0;
}

CpfReturnPart CpfReturnPartOf(const QString& levyCategory, CpfReturnKind kind, Money owWage, Money awWage,
                              const QString& status)
{
    // Comes before the status tests, so a person of these categories without CPF wages is in no
    // part whatever his status. With status "L", category "NON" and both wages zero the result is
    // None; the same row under the MSO kind goes to part B.
    if ((levyCategory == QLatin1String("NON") || levyCategory == QLatin1String("FWL")) && kind != CpfReturnKind::Mso
        && (owWage + awWage).isZero())
        return CpfReturnPart::None;
    if (status == QLatin1String("E"))
        return CpfReturnPart::A;
    if (status == QLatin1String("N") || status == QLatin1String("O"))
        return CpfReturnPart::C;
    if (status == QLatin1String("L") || status == QLatin1String("S") || status == QLatin1String("Z"))
        return CpfReturnPart::B;
    return CpfReturnPart::None;
}

QString CpfReturnLeaverCode(const QDate& hired, const QDate& terminated, const QDate& lastPayment,
                            const QString& status, const QString& loginPeriod)
{
    const QString hireMonth = retMonthOf(hired), endMonth = retMonthOf(terminated), paidMonth = retMonthOf(lastPayment);
    // Joined, left and last paid within the period: hired 2 May, left 20 May, paid 31 May gives no
    // code in 202405. These two exits must stay ahead of the status loop, which would mark such a
    // leaver by his "L".
    if (terminated.isValid() && hireMonth == loginPeriod && paidMonth == endMonth)
        return QString();
    // A leaver of this very period gets no code once a payment of that month or later is recorded.
    // Without a payment date the month is 189912, the test fails and the status decides.
    if (endMonth == loginPeriod && paidMonth >= endMonth)
        return QString();
    // Left in an earlier month and last paid in another one: left 202403, paid 202405, period
    // 202405 gives "LSP" whatever the status. A missing payment date also differs from the leaving
    // month and ends here.
    if (terminated.isValid() && endMonth < loginPeriod && paidMonth != endMonth)
        return retText("LSP");
    // Reached by those no date rule settled, for example a person who left 202403 and was last
    // paid 202403: status "L" gives "LSP", status "E" gives nothing.
    for (const char* s : {"L", "Z", "S", "O", "F"})
        if (status == QLatin1String(s))
            return retText("LSP");
    return QString();
}

CpfReturnContent BuildCpfReturn(db::Database& db, const CpfSubmissionContext& context, const shell::CpfReturnData& data)
{
    CpfReturnContent c;
    c.kind = retKindOf(data.variantText);
    c.monthTitle = data.monthTitle;
    c.loginPeriod = context.period.editPeriod;
    c.duplex = data.duplex;
    c.print = data.outputLetter == QLatin1String("P");
    c.cpfInterest = data.cpfInterest.abs();
    c.fwlInterest = data.fwlInterest.abs();

    // The company's parameters of the login year; in multi-company mode the
    // selected sub-company's row names the employer. The wording follows
    // the main company's year row either way.
    {
        db::Query year(db, retText("SELECT OEA_IRA FROM PAYPARA1 WHERE YEAR = :YEAR"));
        year.bind(retText("YEAR"), context.period.editPeriod.left(4));
        year.open();
        // The eof test comes first, so a missing year row leaves the wording off and no field of
        // an empty result is read.
        c.pmbsWording = !year.eof() && year.text(retText("OEA_IRA")) == QLatin1String("3");
    }
    // Multi-company mode with no company chosen falls back to the year's row.
    const bool bySubCompany = context.company.multiCompanyMode && !context.period.selectedCompanyCode.isEmpty();
    db::Query co(db, retText("SELECT COMPANY, CTEL_NO, CFUND_NO, CSOCSO_NO, OTH_ACCT_NO2 FROM ")
                         + (bySubCompany ? retText("PAYPARA2 WHERE CODE = :KEY") : retText("PAYPARA1 WHERE YEAR = :KEY")));
    co.bind(retText("KEY"), bySubCompany ? context.period.selectedCompanyCode : context.period.editPeriod.left(4));
    co.open();
    QString account;
    if (co.eof()) {
        // Nothing is shown to the user here: the text travels in the content, and the build goes
        // on with an empty account and name, which makes the reference " ( )".
        c.missingYearMessage = retText("DATABASE YEAR NOT DEFINED !");
    } else {
        c.companyName = co.text(retText("COMPANY"));
        c.companyPhone = co.text(retText("CTEL_NO"));
        account = co.text(c.kind == CpfReturnKind::Voluntary ? retText("OTH_ACCT_NO2")
                          : c.kind == CpfReturnKind::Mso     ? retText("CSOCSO_NO")
                                                             : retText("CFUND_NO"));
    }
    c.employerRef = account + retText(" (") + c.companyName + retText(" )");

    // Fund-levy classes of the year and their categories.
    QHash<QString, QString> levyCategory;
    // Without the table the map stays empty; every category then reads as empty text and the parts
    // follow the status alone.
    if (db.tableExists(retText("FW_LEVY"))) {
        db::Query levy(db, retText("SELECT CLASS, CATEGORY FROM FW_LEVY WHERE YEAR = :YEAR ORDER BY CLASS, CATEGORY"));
        levy.bind(retText("YEAR"), context.period.editPeriod.left(4));
        // The first category of a class wins, and the ORDER BY makes that the lowest in sort
        // order, so the result does not depend on how the rows are stored.
        for (levy.open(); !levy.eof(); levy.next())
            if (!levyCategory.contains(levy.text(retText("CLASS"))))
                levyCategory.insert(levy.text(retText("CLASS")), levy.text(retText("CATEGORY")));
    }

    if (data.employees) {
        // The query is read on from its current row and is neither opened nor rewound here, so the
        // caller must hand it over open and cannot expect rows left in it afterwards.
        db::Query& q = *data.employees;
        for (; !q.eof(); q.next()) {
            CpfReturnEmployee e;
            e.empCode = q.text(retText("EMPCODE"));
            e.name = q.text(retText("EMP_NAME"));
            e.fundAccount = q.text(retText("FUND_AC_NO"));
            e.fundLevy = q.text(retText("FUND_LEVY"));
            e.status = q.text(retText("EMP_STATUS"));
            e.hired = q.date(retText("HIRED_DATE"));
            e.terminated = q.date(retText("TERMINATION_DATE"));
            e.lastPayment = q.date(retText("LAST_PAYMENT_DATE"));
            e.cpfWage = q.money(retText("CPF_WAGE"));
            e.owWage = q.money(retText("CPFOWWAGE"));
            e.awWage = q.money(retText("CPFAWWAGE"));
            e.totalCpf = q.money(retText("TOTAL_CPF"));
            e.volCpf = q.money(retText("VOLCPF"));
            // The ordinary return leaves the voluntary part out: a total of 1,000 with 150
            // voluntary lists 850. The other kinds list the full total.
            e.contribution = c.kind == CpfReturnKind::Ordinary ? e.totalCpf - e.volCpf : e.totalCpf;
            e.part = CpfReturnPartOf(levyCategory.value(e.fundLevy), c.kind, e.owWage, e.awWage, e.status);
            e.code = CpfReturnLeaverCode(e.hired, e.terminated, e.lastPayment, e.status, c.loginPeriod);
            CpfReturnPartTotals* t = e.part == CpfReturnPart::B ? &c.partB
                                   : e.part == CpfReturnPart::C ? &c.partC
                                   : e.part == CpfReturnPart::A ? &c.partA
                                                                : nullptr;
            // A row of part None adds to no count, hash or contribution but still joins the list
            // below, so employees may hold more rows than employeeCount() tells.
            if (t) {
                ++t->count;
                t->hash += CpfAccountHash(e.fundAccount);
                t->contribution += e.contribution;
            }
            c.employees.append(e);
        }
    }

    if (data.allowances) {
        db::Query& q = *data.allowances;
        for (; !q.eof(); q.next()) {
            const QString code = q.text(retText("ALLW_DED_CODE"));
            bool fund = false;
            for (const char* f : kCpfReturnFunds)
                fund = fund || code == QLatin1String(f);
            if (!fund)
                continue;
            // The sign is dropped per row, before summing, so rows of -3 and -2 give a fund total
            // of 5.
            CpfReturnFundRow r{q.text(retText("EMPCODE")), code, q.text(retText("EMP_NAME")),
                               q.text(retText("FUND_AC_NO")), q.money(retText("AMOUNT")).abs()};
            CpfReturnFundTotals& t = c.funds[code];
            ++t.count;
            t.total += r.amount;
            c.fundRows.append(r);
        }
    }

    // SDF and FWL of the visible employees' pay records of the period.
    common::SqlFilter f = common::SqlFilter::constant(retText(
        "SELECT P_HTRX.EMPCODE, Sum(P_HTRX.FWL) as FWL, Sum(P_HTRX.SDF) as SDF "
        "FROM P_HTRX P_HTRX, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV "
        "WHERE P_HTRX.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
        "AND EMPSERV.USERID = :USERID AND P_HTRX.PERIOD = :PERIOD"));
    // Has to precede the GROUP BY, as do the filters below: each is a further condition of the
    // same WHERE.
    if (c.kind == CpfReturnKind::Mso)
        f.appendText(retText(" AND EMPLOYEE.FUND_CLASS = 'T'"));
    f.appendText(retText(" "));
    f.append(context.filters.queryProfileFilter);
    f.appendText(retText(" "));
    f.append(context.filters.employeeFilter);
    f.appendText(retText(" "));
    f.append(context.filters.cpfRefFilter);
    f.appendText(retText(" "));
    f.append(common::HideWageFilter(context.user.hideWage, context.filters.hideWageCondition));
    f.appendText(retText(" GROUP BY P_HTRX.EMPCODE"));
    db::Query levies(db);
    f.applyTo(levies);
    levies.bind(retText("USERID"), context.user.userId).bind(retText("PERIOD"), context.period.editPeriod);
    // The caller's levy amount is the starting value and stays in the total even when excludeFwl
    // is set. With 100 passed in and employees at 300, 0 and 450 the total is 850 and the count 2.
    c.fwlTotal = data.fwl;
    for (levies.open(); !levies.eof(); levies.next()) {
        const Money sdf = levies.money(retText("SDF"));
        // The query gives one row per employee, so several pay records in the period count as one
        // person, and a zero sum does not count.
        if (!sdf.isZero()) {
            c.sdfTotal += sdf;
            ++c.sdfCount;
        }
        const Money fwl = levies.money(retText("FWL"));
        if (!data.excludeFwl && !fwl.isZero()) {
            c.fwlTotal += fwl;
            ++c.fwlCount;
        }
    }
    return c;
}

} // namespace velto::cpf
