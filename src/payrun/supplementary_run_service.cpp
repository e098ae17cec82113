/*
 * Runs the supplementary payroll kinds (ENC, ADV, SVS, VIZ, LEA, MED) and builds the reports for
 * three of them. The parameters live in one PAYPARA row: they are read, given opening defaults,
 * and later turned together with the form's choices into the options of a payroll run.
 * RunSupplementary ties this together: it picks the employees, locks the prior period, stores and
 * checks the parameters and then hands over to runPayroll. The service award rules are kept apart
 * from the parameters, in AUTOSET rows of type SVS, and reach the run as milestones. The reports
 * take no data from the run's result; they read the P_HIST1 rows that stand under the user's ID
 * when they are built.
 */
#include "payrun/supplementary_run_service.h"

#include "common/values/format.h"
#include "payengine/customer_variants.h"
#include "payrun/pay_run_start.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include <QHash>
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"

namespace velto::payrun {

namespace {

// True only for a single character from 1 to 5, so an empty code, "S" or "12" is no week cycle.
// SupplementaryRunCode uses it to decide whether a medical claim stays in the login cycle.
bool supplementaryWeekCycle(const QString& c)
{
    return c.size() == 1 && c.at(0) >= QLatin1Char('1') && c.at(0) <= QLatin1Char('5');
}

// Any text other than the two month choices, an empty one included, falls to the separate cycle
// "S".
QString supplementaryPeriodCode(const QString& payPeriod)
{
    if (payPeriod == QLatin1String("Mid Month"))
        return QStringLiteral("M");
    if (payPeriod == QLatin1String("End Month"))
        return QStringLiteral("E");
    return QStringLiteral("S");
}

// The last day of the login month as a date.
QDate supplementaryMonthEnd(const QString& period)
{
    // The period is text of the form yyyymm: four digits of year, then two of month.
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    // Going to the first of the next month and one day back gives the right month length without a
    // table: "202402" gives 1 February, then 1 March, then 29 February 2024. December rolls into
    // the next year the same way.
    return first.addMonths(1).addDays(-1);
}

} // namespace

// Takes the row with the lowest RID, the same one SaveSupplementaryParameters updates, so the two
// must keep choosing alike. An empty PAYPARA gives the struct's own defaults and is no error.
SupplementaryParameters ReadSupplementaryParameters(db::Database& db)
{
    SupplementaryParameters p;
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA ORDER BY RID"));
    q.open();
    if (q.eof())
        return p;
    // Codes and letters are trimmed because they are later compared as whole texts, for example
    // against "6" or "7" for the VIZ month; padding from the column would make such a comparison
    // fail.
    const auto text = [&](const char* c) { return q.text(QLatin1String(c)).trimmed(); };
    p.annualCode = text("ANNUALCODE");
    p.dayEncash = text("DAYENCASH");
    p.encashMethod = text("ENCASH_MTD");
    p.cycle = text("CYCLE");
    p.advanceCode = text("ALWCODE1");
    p.deductionCode = text("ALWCODE2");
    p.festival = text("FESTIVAL");
    p.payMode = text("PAYMODE");
    p.payAmount = q.money(QStringLiteral("PAYAMT"));
    p.repayMonths = text("REPAYMTH");
    p.baseType = text("STYPE");
    p.vizCode = text("CVPCODE");
    p.vizMonth = text("VIZ_MONTH");
    p.serviceAwardCode = text("SVSCODE");
    p.cfCode = text("CFCODE");
    p.cfAmount = q.money(QStringLiteral("CFAMOUNT"));
    return p;
}

// Writes all sixteen values at once, whatever kind is being run. A caller must therefore pass a
// complete set, normally the one read before with the form's changes in it; a set filled for one
// kind only would blank the parameters of the others.
void SaveSupplementaryParameters(db::Database& db, const SupplementaryParameters& p)
{
    // The statement below only updates, so an empty table first gets a row for it to find.
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PAYPARA")).asInt() == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO PAYPARA (ANNUALCODE) VALUES ('')"));
    db::Query u(db, QStringLiteral(
        "UPDATE PAYPARA SET ANNUALCODE=:ANNUALCODE, DAYENCASH=:DAYENCASH, ENCASH_MTD=:ENCASH_MTD, CYCLE=:CYCLE, "
        "ALWCODE1=:ALWCODE1, ALWCODE2=:ALWCODE2, FESTIVAL=:FESTIVAL, PAYMODE=:PAYMODE, PAYAMT=:PAYAMT, "
        "REPAYMTH=:REPAYMTH, STYPE=:STYPE, CVPCODE=:CVPCODE, VIZ_MONTH=:VIZ_MONTH, SVSCODE=:SVSCODE, "
        "CFCODE=:CFCODE, CFAMOUNT=:CFAMOUNT WHERE RID=(SELECT MIN(RID) FROM PAYPARA)"));
    // Texts are cut to fixed lengths before they are bound: 8 characters for codes, 3 for the
    // days, 1 for the single-letter choices. The struct itself is not changed, so the run goes on
    // with the uncut values.
    u.bind(QStringLiteral("ANNUALCODE"), p.annualCode.left(8))
        .bind(QStringLiteral("DAYENCASH"), p.dayEncash.left(3))
        .bind(QStringLiteral("ENCASH_MTD"), p.encashMethod.left(1))
        .bind(QStringLiteral("CYCLE"), p.cycle.left(1))
        .bind(QStringLiteral("ALWCODE1"), p.advanceCode.left(8))
        .bind(QStringLiteral("ALWCODE2"), p.deductionCode.left(8))
        .bind(QStringLiteral("FESTIVAL"), p.festival.left(1))
        .bind(QStringLiteral("PAYMODE"), p.payMode.left(1))
        .bind(QStringLiteral("PAYAMT"), p.payAmount)
        .bind(QStringLiteral("REPAYMTH"), p.repayMonths.left(1))
        .bind(QStringLiteral("STYPE"), p.baseType.left(1))
        .bind(QStringLiteral("CVPCODE"), p.vizCode.left(8))
        .bind(QStringLiteral("VIZ_MONTH"), p.vizMonth.left(1))
        .bind(QStringLiteral("SVSCODE"), p.serviceAwardCode.left(8))
        .bind(QStringLiteral("CFCODE"), p.cfCode.left(8))
        .bind(QStringLiteral("CFAMOUNT"), p.cfAmount);
    u.exec();
}

// Works on a copy and writes nothing; the defaults reach PAYPARA only when a later run saves them.
SupplementaryParameters WithOpeningDefaults(SupplementaryParameters p, const QString& kind)
{
    // Set for every kind and over whatever was read, unlike the encashment defaults below, which
    // fill only empty values.
    p.baseType = QStringLiteral("B");
    if (kind == QLatin1String("ENC")) {
        if (p.dayEncash.isEmpty())
            p.dayEncash = QStringLiteral("0");
        if (p.encashMethod.isEmpty())
            p.encashMethod = QStringLiteral("C");
        if (p.cycle.isEmpty())
            p.cycle = QStringLiteral("S");
        if (p.annualCode.isEmpty())
            p.annualCode = QStringLiteral("&ANL");
    }
    return p;
}

// Translates the form's kind into the one the payroll run knows. Two cases differ: LEA becomes LV,
// and an encashment with payment mode "D" becomes DEDLV, a deduction of leave. The other kinds
// pass through unchanged.
QString SupplementaryRunKind(const SupplementaryChoices& c)
{
    if (c.kind == QLatin1String("LEA"))
        return QStringLiteral("LV");
    if (c.kind == QLatin1String("ENC") && c.paymentMode == QLatin1String("D"))
        return QStringLiteral("DEDLV");
    return c.kind;
}

// Chooses the cycle the run writes to. For a medical claim the login cycle wins when it is a week:
// with login cycle "3" the code is "3" whatever pay period was chosen, while with "E" and "Mid
// Month" it is "M". A festival advance follows its own pay period even in a week cycle; the
// remaining kinds stay in the login cycle.
QString SupplementaryRunCode(const SupplementaryChoices& c, const QString& loginCycle)
{
    if (c.kind == QLatin1String("MED") && !supplementaryWeekCycle(loginCycle))
        return supplementaryPeriodCode(c.claimPayPeriod);
    if (c.kind == QLatin1String("ADV"))
        return supplementaryPeriodCode(c.festivalPayPeriod);
    return loginCycle;
}

// An unknown kind still gets a caption, but one without the period.
QString SupplementaryCaption(const QString& kind, const QString& period)
{
    if (kind == QLatin1String("VIZ"))
        return QStringLiteral("VIZ Processing for period ") + period;
    if (kind == QLatin1String("LEA"))
        return QStringLiteral("Leave Transfer for period ") + period;
    if (kind == QLatin1String("ENC"))
        return QStringLiteral("Leave Encashment for period ") + period;
    if (kind == QLatin1String("MED"))
        return QStringLiteral("Medical Claim Transfer for period ") + period;
    if (kind == QLatin1String("ADV"))
        return QStringLiteral("Festival advance for period ") + period;
    if (kind == QLatin1String("SVS"))
        return QStringLiteral("Service Award for period ") + period;
    return QStringLiteral("Leave Transfer");
}

// Returns the text of the first problem found, or an empty string when there is none. Only SVS,
// VIZ and ADV have checks; ENC, LEA and MED always come back empty. Allowance and deduction codes
// must exist in the given year, so a code that passed last year can be refused in this one.
QString SupplementaryParametersProblem(db::Database& db, const QString& year, const QString& kind,
                                       const SupplementaryParameters& p)
{
    const auto code = [&](const QString& c) { return IsAllowanceCodeOfYear(db, year, c); };
    // The length test matters: it refuses an empty value and a text of several letters such as
    // "CX", though both letters are in the list. Upper and lower case count as different.
    const auto oneOf = [](const QString& v, const char* letters) {
        return v.size() == 1 && QString::fromLatin1(letters).contains(v.at(0));
    };
    if (kind == QLatin1String("SVS")) {
        if (!code(p.serviceAwardCode))
            return QStringLiteral("Invalid Allowance code !");
    } else if (kind == QLatin1String("VIZ")) {
        if (!code(p.vizCode))
            return QStringLiteral("Invalid Allowance code !");
        if (p.vizMonth != QLatin1String("6") && p.vizMonth != QLatin1String("7"))
            return QStringLiteral("Invalid VIZ month !");
    } else if (kind == QLatin1String("ADV")) {
        if (!code(p.advanceCode))
            return QStringLiteral("Invalid Allowance code !");
        if (!code(p.deductionCode))
            return QStringLiteral("Invalid Deduction code !");
        if (!oneOf(p.festival, "CXDH"))
            return QStringLiteral("Invalid Festival Advance code !");
        if (!oneOf(p.cycle, "ES"))
            return QStringLiteral("Invalid deduction cycle !");
        // Compared as text, as stored: "1" to "5".
        if (p.repayMonths < QLatin1String("1") || p.repayMonths > QLatin1String("5"))
            return QStringLiteral("Invalid repayment frequency !");
        if (!oneOf(p.baseType, "BGM"))
            return QStringLiteral("Invalid Advance Calculation By Indicator!");
    }
    return QString();
}

// Builds the options without touching the database tables itself. The advance block is filled for
// every kind, the encashment block only for ENC. Number texts that cannot be read become 0, so the
// values should have passed SupplementaryParametersProblem before the options are used in a run.
PayRunOptions SupplementaryRunOptionsFor(const RunLogon& s, const SupplementaryChoices& c,
                                         const SupplementaryParameters& p)
{
    // The process text carries the form's kind, not the translated one: a leave deduction runs as
    // DEDLV but is labelled "ENC".
    PayRunOptions o = BaseRunOptions(s, SupplementaryRunCode(c, s.period.editCycle), SupplementaryRunKind(c),
                                     QStringLiteral(" - [Process : ") + c.kind + QStringLiteral(" ]"));
    o.recomputeRecurringRows = c.prorate;
    AdvanceRunOptions& a = o.advance;
    // The form counts its rounding choices from 1, the run from 0.
    a.rounding = c.rounding - 1;
    a.vizMonths = p.vizMonth.toInt();
    a.vizCode = p.vizCode;
    a.serviceAwardCode = p.serviceAwardCode;
    a.cfCode = p.cfCode;
    a.cfAmount = p.cfAmount;
    a.baseType = p.baseType;
    a.payMode = p.payMode;
    a.payAmount = p.payAmount;
    a.advanceCode = p.advanceCode;
    a.repaymentCode = p.deductionCode;
    a.deductionCycle = p.cycle;
    a.repaymentMonths = p.repayMonths.toInt();
    if (c.kind == QLatin1String("ENC")) {
        EncashmentOptions& e = o.encashment;
        e.period = c.cutOffPeriod;
        // A flag carried as money: 1 when encashing by percentage, otherwise 0.
        e.byPercentage = c.encashBy == QLatin1String("P") ? Money::fromUnits(1) : Money();
        // The sign typed by the user is dropped first and then set from the payment mode. "-3" and
        // "3" both give 3 days for an encashment and -3 for a deduction; text that is no number
        // gives 0.
        Money days = Money::parse(p.dayEncash).value_or(Money());
        if (days.isNegative())
            days = -days;
        // A deduction takes the days away, however they were typed.
        e.days = c.paymentMode == QLatin1String("D") ? -days : days;
        // One field serves two meanings: for a deduction it carries the service point choice of
        // the form, for an encashment the method letter from the parameters.
        e.terminationMarker = c.paymentMode == QLatin1String("D") ? c.servicePointChoice : p.encashMethod;
        e.itemCode = p.annualCode;
    }
    return o;
}

// The order of the steps counts. Employees are selected and the prior period is locked before
// anything is stored here; the parameter check comes before the cycle is marked and the payroll
// runs, so a refused festival advance leaves both its stored parameters and the cycle mark
// untouched. A failed check raises InputError.
PayRunResult RunSupplementary(RunStart& r, const SupplementaryChoices& c, const SupplementaryParameters& p)
{
    const RunLogon& s = r.logon;
    db::Database& db = s.db;
    // Only a notice: the run goes on after it.
    if (!HasYearParameters(s.yearParameters(), s.period.periodYear))
        r.prompt.info(QStringLiteral("Database Year not defined ! "));
    // Extra conditions for the employee selection. Values go in through addParam, whose returned
    // text is placed in the SQL, so the festival letter and the date are never pasted into the
    // statement as text.
    common::SqlFilter extra;
    // An advance reaches only employees whose employment row carries the chosen festival letter.
    // With process option "E" they must also be confirmed by the last day of the login month: for
    // period 202402 a confirmation on 29 February counts, one on 1 March does not, and an employee
    // without a confirmation date is left out.
    if (c.kind == QLatin1String("ADV")) {
        extra.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO IN (SELECT EMPLOYMT.EMP_NO FROM EMPLOYMT WHERE "
                                        "EMPLOYMT.FESTIVAL_ADVANCE = "));
        extra.appendText(extra.addParam(p.festival) + QStringLiteral(")"));
        if (c.processOption == QLatin1String("E")) {
            extra.appendText(QStringLiteral(" AND (EMPLOYEE.CONFIRM_ON_DATE IS NOT NULL AND EMPLOYEE.CONFIRM_ON_DATE <= "));
            extra.appendText(extra.addParam(supplementaryMonthEnd(s.period.editPeriod)) + QStringLiteral(")"));
        }
    }
    // For such customers the condition applies to every supplementary kind, not just to VIZ.
    if (Variants::of(s.run.customer).supplementaryVizSchemeOnly)
        extra.appendText(QStringLiteral(" AND EMPLOYEE.VIZ_SCHEME='T'"));
    PayRunOptions o = SupplementaryRunOptionsFor(s, c, p);
    o.employeeCodes = SelectFormEmployees(s, extra);
    shell::LockPriorPeriod(s.db, s.yearParameters(), s.audit, s.user, s.period);
    // These two kinds store their parameters ahead of the check below; ADV stores them only after
    // it has passed, and the other kinds do not store them at all.
    if (c.kind == QLatin1String("SVS") || c.kind == QLatin1String("ENC"))
        SaveSupplementaryParameters(db, p);
    const QString problem = SupplementaryParametersProblem(db, s.period.periodYear, c.kind, p);
    if (!problem.isEmpty())
        throw InputError(problem);
    if (c.kind == QLatin1String("ADV")) {
        SaveSupplementaryParameters(db, p);
        // Uses the run code from the options, which for an advance comes from the festival pay
        // period, so the mark and the run always concern the same cycle.
        MarkRunCycle(db, s.period.editPeriod, o.runCode, c.contributeFunds, QStringLiteral("C"));
        if (c.processOption == QLatin1String("E")) {
            // The confirmation test of the run reads the login month.
            o.runYear = s.period.periodYear.toInt();
        }
    }
    // The milestones are read from the table at run time, so changes to the award rules count only
    // once SaveServiceAwardRules has stored them. Disabled rules are passed on too, with their
    // flag, in the order of their codes. Without the table the run simply gets no milestones.
    if (c.kind == QLatin1String("SVS") && db.tableExists(QStringLiteral("AUTOSET"))) {
        db::Query m(db, QStringLiteral("SELECT ENABLED, [VALUE] FROM AUTOSET WHERE RPTTYPE='SVS' ORDER BY REPCODE"));
        for (m.open(); !m.eof(); m.next())
            o.advance.milestones.push_back({m.value(QStringLiteral("ENABLED")).asBool(),
                                            int(m.integer(QStringLiteral("VALUE")))});
    }
    return runPayroll(db, s.run, o, r.steps, r.prompt, r.progress, r.window);
}

// A database without the AUTOSET table gives an empty list, not an error.
QList<ServiceAwardRule> ReadServiceAwardRules(db::Database& db)
{
    QList<ServiceAwardRule> rules;
    if (!db.tableExists(QStringLiteral("AUTOSET")))
        return rules;
    db::Query q(db, QStringLiteral("SELECT REPCODE, REPDESC, ENABLED, [VALUE] FROM AUTOSET WHERE RPTTYPE='SVS' ORDER BY REPCODE"));
    for (q.open(); !q.eof(); q.next())
        rules.append({q.text(QStringLiteral("REPCODE")).trimmed(), q.text(QStringLiteral("REPDESC")).trimmed(),
                      q.value(QStringLiteral("ENABLED")).asBool(), q.value(QStringLiteral("VALUE")).asDouble()});
    return rules;
}

// Makes the stored SVS rules equal to the given list: known codes are updated, new ones inserted
// and rows missing from the list deleted. An empty list therefore removes every SVS rule. All of
// it is one transaction, so a run does not find a half-replaced set.
void SaveServiceAwardRules(db::Database& db, const QList<ServiceAwardRule>& rules)
{
    db::Transaction tx(db);
    QStringList kept;
    // The highest numeric code in the list is found before any rule is written, so that a new rule
    // placed ahead of an existing one cannot take its code.
    int next = 0;
    for (const ServiceAwardRule& r : rules)
        next = qMax(next, r.code.toInt());
    db::Query exists(db, QStringLiteral("SELECT COUNT(*) AS N FROM AUTOSET WHERE RPTTYPE='SVS' AND REPCODE=:C"));
    db::Query update(db, QStringLiteral("UPDATE AUTOSET SET REPDESC=:D, ENABLED=:E, [VALUE]=:V WHERE RPTTYPE='SVS' AND REPCODE=:C"));
    db::Query insert(db, QStringLiteral("INSERT INTO AUTOSET (RPTTYPE, REPCODE, REPDESC, ENABLED, [VALUE]) VALUES ('SVS', :C, :D, :E, :V)"));
    for (const ServiceAwardRule& r : rules) {
        // A rule without a code gets the next number as two digits: with "01" and "04" in the list
        // the first new rule becomes "05". Only the list is counted, so the number may be that of
        // a stored rule the user has just removed; the lookup below then finds the row and
        // overwrites it.
        const QString code = r.code.isEmpty() ? QStringLiteral("%1").arg(++next, 2, 10, QLatin1Char('0')) : r.code;
        kept << code;
        exists.bind(QStringLiteral("C"), code);
        exists.open();
        const bool there = exists.integer(QStringLiteral("N")) > 0;
        // The same statement is bound again for the next rule, so its result is closed first.
        exists.close();
        db::Query& q = there ? update : insert;
        q.bind(QStringLiteral("C"), code).bind(QStringLiteral("D"), r.description).bind(QStringLiteral("E"), r.enabled)
            .bind(QStringLiteral("V"), r.years);
        q.exec();
    }
    // The codes to delete are collected first and the query is closed before the deletes change
    // the table it reads. Codes are compared trimmed, but the delete uses the text as stored.
    db::Query codes(db, QStringLiteral("SELECT REPCODE FROM AUTOSET WHERE RPTTYPE='SVS'"));
    QStringList gone;
    for (codes.open(); !codes.eof(); codes.next())
        if (!kept.contains(codes.text(QStringLiteral("REPCODE")).trimmed()))
            gone << codes.text(QStringLiteral("REPCODE"));
    codes.close();
    for (const QString& code : gone)
        db::Query::run(db, QStringLiteral("DELETE FROM AUTOSET WHERE RPTTYPE='SVS' AND REPCODE=:C"), {{QStringLiteral("C"), code}});
    tx.commit();
}

// The three kinds named here are the ones with a report function below; a new report needs its
// kind added here.
bool SupplementaryKindHasReport(const QString& kind)
{
    return kind == QLatin1String("ENC") || kind == QLatin1String("ADV") || kind == QLatin1String("SVS");
}

namespace {

// The common frame of the three reports: company name, print date and page number in the page
// header, with 30 mm of height. The callers add their title and column headings to the same band,
// the headings at 25 mm, so they must stay within that height.
report::Report supplementaryReportFrame(const RunLogon& s, const QString& name, const QString& caption)
{
    report::Report rep;
    rep.name = name;
    rep.caption = caption;
    rep.previewZoom = 0.85;
    rep.formatter = RunReportValue;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    report::Band& head = rep.pageHeader;
    head.height = 30;
    head.text(s.period.companyName, QRectF(0, 0, width, 5), report::Align::Centre).name = QStringLiteral("company");
    head.add(report::ElementKind::PrintDate, QRectF(width - 50, 6, 50, 4)).align = report::Align::Right;
    report::Element& page = head.add(report::ElementKind::PageNumber, QRectF(width - 50, 10, 50, 4));
    page.align = report::Align::Right;
    return rep;
}

// The printable width in mm. The reports place their amount columns backwards from it, so these
// keep to the right margin if the page size changes.
double supplementaryWidth(const report::Report& rep)
{
    return rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
}

// The scope decides which rows are added up: the report summaries pass -1 for all rows, the group
// footers kOwnGroup for the rows of their group. The name must be unique enough to tell the totals
// apart, hence the prefixes the callers use.
report::Element& supplementarySum(report::Band& band, const QString& field, QRectF rect, int scope, const QString& name)
{
    report::Element& e = band.add(report::ElementKind::Sum, rect);
    e.field = field;
    e.format = QStringLiteral("0.00");
    e.align = report::Align::Right;
    e.scope = scope;
    e.name = name;
    return e;
}

} // namespace

// One layout for two reports: with payment mode "D" it becomes the leave deduction report, which
// drops the method, the maximum days and the actual balance column. The month columns of P_HIST1
// are not months here: JAN holds the actual balance, FEB the days paid or deducted and MAR the
// amount.
report::PreparedReport LeaveEncashmentReport(const RunLogon& s, const SupplementaryChoices& c,
                                             const SupplementaryParameters& p)
{
    using report::Align;
    const bool deduction = c.paymentMode == QLatin1String("D");
    report::Report rep = supplementaryReportFrame(s, QStringLiteral("Leave Encashment Report"),
                                                  QStringLiteral("Leave Encashment Report"));
    const double width = supplementaryWidth(rep);
    report::Band& head = rep.pageHeader;
    report::Element& title = head.text(deduction ? QStringLiteral("Leave Deduction Report")
                                                 : QStringLiteral("Leave Encashment Report "),
                                       QRectF(0, 6, 100, 6));
    title.font.bold = true;
    title.name = QStringLiteral("title");
    if (!deduction) {
        // A method letter outside these three prints as an empty text.
        static const QHash<QString, QString> methods = {{QStringLiteral("C"), QStringLiteral("Current Year BF")},
                                                        {QStringLiteral("L"), QStringLiteral("Current Year BF With Last Year Basic")},
                                                        {QStringLiteral("B"), QStringLiteral("Current Year Balance")}};
        head.text(QStringLiteral("Encashment Method : ") + methods.value(p.encashMethod), QRectF(0, 13, 120, 4)).name =
            QStringLiteral("method");
        head.text(QStringLiteral("Max Day Encashment :")
                      + common::formatMoney(QStringLiteral("0.00"), Money::parse(p.dayEncash).value_or(Money())),
                  QRectF(0, 17, 120, 4))
            .name = QStringLiteral("days");
    }
    head.text(QStringLiteral("Employee#"), QRectF(0, 25, 25, 4));
    head.text(QStringLiteral("Name"), QRectF(26, 25, 70, 4));
    if (!deduction)
        head.text(QStringLiteral("Actual Balance"), QRectF(width - 105, 25, 35, 4), Align::Right);
    head.text(deduction ? QStringLiteral("Days") : QStringLiteral("Paid Leave Balance"), QRectF(width - 70, 25, 35, 4),
              Align::Right);
    head.text(QStringLiteral("Paid Leave Amount$"), QRectF(width - 35, 25, 35, 4), Align::Right);
    rep.detail.height = 4.5;
    rep.detail.field(QStringLiteral("EMPCODE"), QRectF(0, 0, 25, 4.5)).name = QStringLiteral("EMPCODE");
    rep.detail.field(QStringLiteral("ALW_DESC"), QRectF(26, 0, 70, 4.5)).name = QStringLiteral("ALW_DESC");
    if (!deduction)
        rep.detail.field(QStringLiteral("JAN"), QRectF(width - 105, 0, 35, 4.5), Align::Right, QStringLiteral("0.00")).name =
            QStringLiteral("JAN");
    rep.detail.field(QStringLiteral("FEB"), QRectF(width - 70, 0, 35, 4.5), Align::Right, QStringLiteral("0.00")).name =
        QStringLiteral("FEB");
    rep.detail.field(QStringLiteral("MAR"), QRectF(width - 35, 0, 35, 4.5), Align::Right, QStringLiteral("0.00")).name =
        QStringLiteral("MAR");
    rep.summary.height = 6;
    rep.summary.text(QStringLiteral("Total Employee : "), QRectF(0, 1, 35, 4.5));
    report::Element& n = rep.summary.add(report::ElementKind::Count, QRectF(36, 1, 15, 4.5));
    n.scope = -1;
    n.name = QStringLiteral("count");
    rep.summary.text(QStringLiteral("total"), QRectF(width - 110, 1, 30, 4.5));
    supplementarySum(rep.summary, QStringLiteral("FEB"), QRectF(width - 70, 1, 35, 4.5), -1, QStringLiteral("total_FEB"));
    supplementarySum(rep.summary, QStringLiteral("MAR"), QRectF(width - 35, 1, 35, 4.5), -1, QStringLiteral("total_MAR"));
    // The user ID is the only filter, with no period or kind, so the report shows whatever rows
    // stand under that user. The ID is cut to 8 characters, and the other two reports do the same.
    db::Query q(s.db, QStringLiteral("SELECT EMPCODE, ALW_DESC, JAN, FEB, MAR FROM P_HIST1 WHERE USERID=:U "
                                             "ORDER BY EMPCODE, ID, ALW_CODE, RID"));
    q.bind(QStringLiteral("U"), s.user.userId.left(8));
    report::PreparedReport prepared(rep, {});
    prepared.addRows(q);
    return prepared;
}

// Repayment starts in the month after the advance. For period 202411 and "3" months the text reads
// "From Period 202412 to 202502".
QString FestivalRepaymentPeriodText(const QString& period, const QString& repayMonths)
{
    const QDate first = QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1).addMonths(1);
    // The first month is already counted, so the last lies one less than the number of months
    // further on. The bounds keep an empty or unreadable value at one month and anything larger at
    // five.
    const int position = qBound(0, repayMonths.toInt() - 1, 4);
    const QDate last = first.addMonths(position);
    const auto text = [](QDate d) { return QStringLiteral("%1%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')); };
    return QStringLiteral("From Period ") + text(first) + QStringLiteral(" to ") + text(last);
}

// Lists the advances with the net pay and the repayments by month, taken from JAN to MAY of
// P_HIST1, which again are plain columns and not calendar months. Report orders 1 and 2 sort by
// company and add a heading and totals per company; orders 3 and 4 give one continuous list by
// number or name.
report::PreparedReport FestivalAdvanceListing(const RunLogon& s, const SupplementaryChoices& c,
                                              const SupplementaryParameters& p)
{
    using report::Align;
    report::Report rep = supplementaryReportFrame(s, QStringLiteral("Festival Advance Listing"),
                                                  QStringLiteral("Advance Festival Report"));
    const double width = supplementaryWidth(rep);
    report::Band& head = rep.pageHeader;
    report::Element& title = head.text(QStringLiteral("Festival Advance Listing"), QRectF(0, 6, 100, 6));
    title.font.bold = true;
    title.name = QStringLiteral("title");
    head.text(QStringLiteral("Repayment Period:") + FestivalRepaymentPeriodText(s.period.editPeriod, p.repayMonths),
              QRectF(0, 13, 140, 4))
        .name = QStringLiteral("repayment");
    head.text(QStringLiteral("Period :") + s.period.editPeriod, QRectF(0, 17, 60, 4)).name = QStringLiteral("period");
    const QStringList amounts = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
                                 QStringLiteral("MAY")};
    const QStringList titles = {QStringLiteral("NETT PAY"), QStringLiteral("1ST MONTH"), QStringLiteral("2ND MONTH"),
                                QStringLiteral("3RD MONTH"), QStringLiteral("4TH MONTH")};
    head.text(QStringLiteral("Employee#"), QRectF(0, 25, 22, 4));
    head.text(QStringLiteral("Name"), QRectF(23, 25, 55, 4));
    rep.detail.height = 4.5;
    rep.detail.field(QStringLiteral("EMP_NO"), QRectF(0, 0, 22, 4.5)).name = QStringLiteral("EMP_NO");
    rep.detail.field(QStringLiteral("EMP_NAME"), QRectF(23, 0, 55, 4.5)).name = QStringLiteral("EMP_NAME");
    // The first 80 mm belong to number and name; the five amounts share the rest equally. A
    // printable width of 180 mm gives columns of 20 mm.
    const double col = (width - 80) / 5;
    for (int i = 0; i < 5; ++i) {
        const QRectF r(80 + i * col, 0, col, 4.5);
        head.text(titles.at(i), QRectF(r.x(), 25, col, 4), Align::Right);
        rep.detail.field(amounts.at(i), r, Align::Right, QStringLiteral("0.00")).name = amounts.at(i);
    }
    const bool byCompany = c.reportOrder == 1 || c.reportOrder == 2;
    if (byCompany) {
        QHash<QString, QString> names;
        db::Query d(s.db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY='COM'"));
        for (d.open(); !d.eof(); d.next())
            names.insert(d.text(QStringLiteral("CODE")).trimmed(), d.text(QStringLiteral("DESC")).trimmed());
        report::Group g;
        g.field = QStringLiteral("COMPANY_CODE");
        g.header.height = 5;
        report::Element& h = g.header.add(report::ElementKind::Computed, QRectF(0, 0.5, 120, 4.5));
        // The names are captured by value because the function is called when the report is
        // prepared, after this block and its table of names are gone. A company code without a
        // CODE row prints with an empty name.
        h.compute = [names](const report::Row& row) {
            const QString code = row.value(QStringLiteral("COMPANY_CODE")).asString().trimmed();
            return code + QStringLiteral(" ") + names.value(code);
        };
        h.name = QStringLiteral("company_header");
        g.footer.height = 6;
        g.footer.text(QStringLiteral("Total"), QRectF(23, 0.5, 20, 4.5));
        g.footer.text(QStringLiteral("Total Employee : "), QRectF(45, 0.5, 25, 4.5));
        report::Element& n = g.footer.add(report::ElementKind::Count, QRectF(70, 0.5, 10, 4.5));
        n.name = QStringLiteral("company_count");
        for (int i = 0; i < 5; ++i)
            supplementarySum(g.footer, amounts.at(i), QRectF(80 + i * col, 0.5, col, 4.5), report::Element::kOwnGroup,
                             QStringLiteral("company_") + amounts.at(i));
        rep.groups.append(g);
    }
    rep.summary.height = 6;
    rep.summary.text(QStringLiteral("Grand Total "), QRectF(23, 1, 20, 4.5));
    report::Element& n = rep.summary.add(report::ElementKind::Count, QRectF(70, 1, 10, 4.5));
    n.scope = -1;
    n.name = QStringLiteral("count");
    for (int i = 0; i < 5; ++i)
        supplementarySum(rep.summary, amounts.at(i), QRectF(80 + i * col, 1, col, 4.5), -1,
                         QStringLiteral("total_") + amounts.at(i));
    // The entries stand in the order of the form's choices 1 to 4, and the bounds keep other
    // numbers inside the array. Company grouping relies on the first two sorting by COMPANY_CODE
    // first; otherwise one company would be split into several groups.
    static const char* const orders[] = {"EMPLOYEE.COMPANY_CODE, EMPLOYEE.EMP_NO", "EMPLOYEE.COMPANY_CODE, EMPLOYEE.EMP_NAME",
                                         "EMPLOYEE.EMP_NO", "EMPLOYEE.EMP_NAME"};
    const QString order = QLatin1String(orders[qBound(1, c.reportOrder, 4) - 1]);
    // The sort columns come from the fixed list above, as an ORDER BY cannot take them as a bound
    // value. The join leaves out history rows whose employee number has no EMPLOYEE row.
    db::Query q(s.db, QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.COMPANY_CODE, P_HIST1.JAN, "
                                             "P_HIST1.FEB, P_HIST1.MAR, P_HIST1.APR, P_HIST1.MAY FROM EMPLOYEE, P_HIST1 "
                                             "WHERE EMPLOYEE.EMP_NO = P_HIST1.EMPCODE AND P_HIST1.USERID=:U ORDER BY ")
                                  + order + QStringLiteral(", P_HIST1.RID"));
    q.bind(QStringLiteral("U"), s.user.userId.left(8));
    report::PreparedReport prepared(rep, {});
    prepared.addRows(q);
    return prepared;
}

// Prints two awards in one report, told apart by the ID column: "0" is the long service award, "1"
// the craftsmen incentive. JAN holds the amount here and FEB the years of service. There is no
// grand total, only one per award.
report::PreparedReport LongServiceAwardReport(const RunLogon& s)
{
    using report::Align;
    report::Report rep = supplementaryReportFrame(s, QStringLiteral("Long Service Award Report"),
                                                  QStringLiteral("Long Service Award Report"));
    const double width = supplementaryWidth(rep);
    report::Band& head = rep.pageHeader;
    head.height = 30;
    report::Element& title = head.add(report::ElementKind::Computed, QRectF(0, 6, 120, 6));
    // The page's first row tells which award the page lists.
    title.compute = [](const report::Row& row) {
        // An empty row, as on a report without data, also gets the long service title.
        return row.value(QStringLiteral("ID")).asString().trimmed() == QLatin1String("0") || row.isEmpty()
                   ? QStringLiteral("Long Service Award Report")
                   : QStringLiteral("Craftsmen Incentives Report");
    };
    title.font.bold = true;
    title.name = QStringLiteral("title");
    head.text(QStringLiteral("Employee#"), QRectF(0, 25, 25, 4));
    head.text(QStringLiteral("Name"), QRectF(26, 25, 70, 4));
    head.text(QStringLiteral("Date"), QRectF(97, 25, 25, 4));
    head.text(QStringLiteral("Service Year"), QRectF(width - 70, 25, 35, 4), Align::Right);
    head.text(QStringLiteral("Amount$"), QRectF(width - 35, 25, 35, 4), Align::Right);
    rep.detail.height = 4.5;
    rep.detail.field(QStringLiteral("EMP_NO"), QRectF(0, 0, 25, 4.5)).name = QStringLiteral("EMP_NO");
    rep.detail.field(QStringLiteral("EMP_NAME"), QRectF(26, 0, 70, 4.5)).name = QStringLiteral("EMP_NAME");
    report::Element& date = rep.detail.add(report::ElementKind::Computed, QRectF(97, 0, 25, 4.5));
    date.compute = [](const report::Row& row) {
        // The incentive shows the employee's DATE10 from EMPMISC, the long service award the
        // hiring date. A missing date prints as blank.
        const bool incentive = row.value(QStringLiteral("ID")).asString().trimmed() == QLatin1String("1");
        const QDate d = row.value(incentive ? QStringLiteral("DATE10") : QStringLiteral("HIRED_DATE")).asDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    date.name = QStringLiteral("date");
    rep.detail.field(QStringLiteral("FEB"), QRectF(width - 70, 0, 35, 4.5), Align::Right, QStringLiteral("0.00")).name =
        QStringLiteral("FEB");
    rep.detail.field(QStringLiteral("JAN"), QRectF(width - 35, 0, 35, 4.5), Align::Right, QStringLiteral("0.00")).name =
        QStringLiteral("JAN");
    report::Group g;
    g.field = QStringLiteral("ID");
    // Each award starts on a new page; the title depends on this, since it is worked out from one
    // row for the whole page.
    g.newPage = true;
    g.footer.height = 6;
    g.footer.text(QStringLiteral("Total Employee : "), QRectF(0, 1, 30, 4.5));
    report::Element& n = g.footer.add(report::ElementKind::Count, QRectF(31, 1, 15, 4.5));
    n.name = QStringLiteral("count");
    g.footer.text(QStringLiteral("total"), QRectF(width - 70, 1, 30, 4.5));
    supplementarySum(g.footer, QStringLiteral("JAN"), QRectF(width - 35, 1, 35, 4.5), report::Element::kOwnGroup,
                     QStringLiteral("total_JAN"));
    rep.groups.append(g);
    // Sorting by ID first keeps each award in one group. The LEFT JOIN keeps employees without an
    // EMPMISC row in the list; an inner join would drop their awards from the report and its
    // totals.
    db::Query q(s.db, QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.HIRED_DATE, P_HIST1.ID, "
                                             "P_HIST1.ALW_DESC, P_HIST1.JAN, P_HIST1.FEB, EMPMISC.DATE10 FROM EMPLOYEE "
                                             "JOIN P_HIST1 ON EMPLOYEE.EMP_NO = P_HIST1.EMPCODE LEFT JOIN EMPMISC ON "
                                             "EMPMISC.EMP_NO = EMPLOYEE.EMP_NO WHERE P_HIST1.USERID=:U "
                                             "ORDER BY P_HIST1.ID, EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO"));
    q.bind(QStringLiteral("U"), s.user.userId.left(8));
    report::PreparedReport prepared(rep, {});
    prepared.addRows(q);
    return prepared;
}

} // namespace velto::payrun
