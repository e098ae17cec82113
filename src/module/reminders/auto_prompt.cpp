#include "module/reminders/auto_prompt.h"

#include "common/values/date_routines.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <cmath>

namespace velto::module {

namespace {

QString apText(const char* s) { return QString::fromLatin1(s); }

struct SeedRule {
    const char* code;
    const char* desc;
    const char* field;
    const char* table;
    double value;
};

const SeedRule kSeeded[] = {
    {"15", "ENHANCED CHILDCARE SUBMISSION DATE", "ECHILD_DATE", "LEAV_TRX", 0},
    {"17", "CHANGES IN CPF RATE", "FUND_LEVY", "EMPLOYEE", 1},
    {"18", "RESIGNATION IN THE PERIOD", "TERMINATION_DATE", "EMPLOYEE", 1},
};

AutoPromptRule ruleOf(const db::Record& q)
{
    AutoPromptRule r;
    r.rid = q.integer(apText("RID"));
    r.rptType = q.text(apText("RPTTYPE")).trimmed();
    r.repCode = q.text(apText("REPCODE")).trimmed();
    r.repDesc = q.text(apText("REPDESC"));
    r.enabled = q.boolean(apText("ENABLED"));
    r.option = q.text(apText("OPTION"));
    r.prdMth = int(q.integer(apText("PRDMTH")));
    r.value = q.dbl(apText("VALUE"));
    r.fieldName = q.text(apText("FIELDNAME")).trimmed().toUpper();
    r.databaseName = q.text(apText("DATABASENAME")).trimmed().toUpper();
    return r;
}

const char* const kRuleColumns = "RID, RPTTYPE, REPCODE, REPDESC, ENABLED, [OPTION], PRDMTH, [VALUE], FIELDNAME, DATABASENAME";

QList<AutoPromptRule> readRules(db::Database& db, const QString& where, std::initializer_list<std::pair<QString, db::Value>> params)
{
    db::Query q(db, QStringLiteral("SELECT ") + apText(kRuleColumns) + QStringLiteral(" FROM AUTOSET ") + where +
                        QStringLiteral(" ORDER BY RPTTYPE, REPCODE, RID"));
    for (const auto& [name, value] : params)
        q.bind(name, value);
    QList<AutoPromptRule> out;
    for (q.open(); !q.eof(); q.next())
        out.append(ruleOf(q));
    return out;
}

QHash<QString, QString> codeDescriptions(db::Database& db, const QString& category)
{
    QHash<QString, QString> out;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(apText("CODE")).trimmed(), q.text(apText("DESC")));
    return out;
}

bool inWindow(QDate d, QDate from, QDate to) { return d.isValid() && from <= d && d <= to; }

// Ages and years as the rules compare them: a count of months over 12, to
// two decimals.
double yearsOfMonths(int months) { return RoundDecimals(2, months / 12.0); }
qint64 hundredths(double v) { return std::llround(v * 100.0); }

QDate yearStart(int year) { return QDate(year, 1, 1); }
QDate yearEnd(int year) { return QDate(year, 12, 31); }

// ---- the rules --------------------------------------------------------
//
// Each takes the rule row and the employee and gives his reminders; the
// table at the end picks the rule by the row's field name.

using RuleFn = QList<Reminder> (*)(const ReminderRules&, const AutoPromptRule&, const ReminderEmployee&);

QList<Reminder> one(const AutoPromptRule& rule, QDate date1, QDate date2 = QDate())
{
    Reminder r;
    r.descr1 = rule.repDesc;
    r.date1 = date1;
    r.date2 = date2;
    return {r};
}

// A service-year award: the anniversary of the service start, in the
// cut-off month or up to PRDMTH months after it.
QList<Reminder> serviceAward(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    QDate start;
    if (e.text(apText("NS_SERVICE")) == QLatin1String("T"))
        start = e.date(apText("CHANGE_DATE"));
    else if (e.has(apText("ORIGINAL_HIRED_DATE")) && e.date(apText("ORIGINAL_HIRED_DATE")).isValid())
        start = e.date(apText("ORIGINAL_HIRED_DATE"));
    else
        start = e.date(apText("HIRED_DATE"));
    if (!start.isValid())
        return {};
    const int m = MonthsBetween(start, rules.periodStart());
    const QString wanted = QString::number(rule.value * 12, 'f', 2);
    for (int k = 0; k <= rule.prdMth; ++k)
        if (QString::number(double(m + k), 'f', 2) == wanted)
            return one(rule, start);
    return {};
}

// Any date column of the employee query, from the period start to the end
// of the month VALUE months after the cut-off month.
QList<Reminder> dateWindow(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (!e.has(rule.fieldName))
        throw Error(QStringLiteral("Field '%1' not found").arg(rule.fieldName));
    const QDate d = e.date(rule.fieldName);
    const QDate to = common::MonthEndDate(common::AddMonthsClamped(int(rule.value), rules.periodEnd()));
    if (!inWindow(d, rules.periodStart(), to))
        return {};
    return one(rule, d, rule.fieldName == QLatin1String("CONFIRM_DUE_DATE") ? e.date(apText("HIRED_DATE")) : QDate());
}

// A birthday in the cut-off month or up to VALUE (at most 12) months after.
QList<Reminder> birthday(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    const QDate dob = e.date(apText("DOB"));
    if (!dob.isValid())
        return {};
    const int n = std::min(int(rule.value), 12);
    for (int k = 0; k <= n; ++k)
        if (dob.month() == (rules.params().month - 1 + k) % 12 + 1)
            return one(rule, dob);
    return {};
}

// The age of the service row reaches VALUE.
QList<Reminder> ageReached(const ReminderRules&, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (std::floor(e.value(apText("AGE")).asDouble()) != rule.value)
        return {};
    return one(rule, e.date(apText("DOB")));
}

struct ClassHeading {
    const char* fundLevy;
    double fromExclusive, toInclusive;   // PR years; both 0: any
    const char* heading;
};

const ClassHeading kClassHeadings[] = {
    {"PR", -1e9, 1.00, "LIST OF PR 1ST YEAR EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"PR_ER", -1e9, 1.00, "LIST OF PR 1ST YEAR FULL EMPLOYER WITH CHANGES IN CPF RATE"},
    {"PR", 1.00, 2.00, "LIST OF PR 2ND YEAR EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"PR_ER", 1.00, 2.00, "LIST OF PR 2ND YEAR FULL EMPLOYER WITH CHANGES IN CPF RATE"},
    {"PR", 2.00, 1e9, "LIST OF PR 3RD YEAR EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"PR_ER", 2.00, 1e9, "LIST OF PR 3RD YEAR EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"CLASS1", 0, 0, "LIST OF SINGAPOREAN EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"VOL1", 0, 0, "LIST OF VOLUNTARY SCHEME 1 EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"VOL2", 0, 0, "LIST OF VOLUNTARY SCHEME 2 EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"VOL3", 0, 0, "LIST OF VOLUNTARY SCHEME 3 EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"VOL4", 0, 0, "LIST OF VOLUNTARY SCHEME 4 EMPLOYEE WITH CHANGES IN CPF RATE"},
    {"VOL5", 0, 0, "LIST OF VOLUNTARY SCHEME 5 EMPLOYEE WITH CHANGES IN CPF RATE"},
};

// A CPF age-band change: the month after the birthday month of a band's
// age, in the cut-off month or up to VALUE months after it. A rule row
// with a band age in PRDMTH reminds of that band only (a company's own
// band, such as the allocation bands 35 and 50); without, of the
// contribution-rate bands.
QList<Reminder> cpfAgeBand(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    const QDate dob = e.date(apText("DOB"));
    const QString levy = e.text(apText("FUND_LEVY")).toUpper();
    if (!dob.isValid() || rule.value < 0)
        return {};
    bool known = false;
    for (const ClassHeading& h : kClassHeadings)
        known = known || levy == QLatin1String(h.fundLevy);
    if (!known)
        return {};
    const QList<int> bands = rule.prdMth > 0 ? QList<int>{rule.prdMth} : CpfAgeBands();
    const QDate pr = e.date(apText("PR_APPROVE_DATE"));
    for (int k = 0; k <= int(rule.value); ++k) {
        const double age = yearsOfMonths(MonthsBetween(dob, rules.periodStart()) + k);
        bool due = false;
        for (int band : bands)
            due = due || hundredths(age) == qint64(band) * 100 + 8;
        if (!due)
            continue;
        // Without an approval date a PR counts from long ago: the third year.
        const double prYears = pr.isValid() ? yearsOfMonths(MonthsBetween(pr, rules.periodStart()) + k) : 1e6;
        QString heading;
        for (const ClassHeading& h : kClassHeadings)
            if (levy == QLatin1String(h.fundLevy) &&
                ((h.fromExclusive == 0 && h.toInclusive == 0) || (prYears > h.fromExclusive && prYears <= h.toInclusive))) {
                heading = QString::fromLatin1(h.heading);
                break;
            }
        Reminder r;
        r.date1 = dob;
        r.descr1 = heading + QStringLiteral(" [ age ] : ") + QString::number(RoundDecimals(1, age), 'f', 2);
        return {r};
    }
    return {};
}

// The change from the first to the second PR year (the 13th month after
// the approval month) or from the second to the third (the 25th).
QList<Reminder> prYearChange(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    const QDate approved = e.date(apText("PR_APPROVE_DATE"));
    if (!approved.isValid())
        return {};
    const int a = MonthsBetween(approved, rules.periodStart());
    for (int k = 0; k <= int(rule.value); ++k) {
        Reminder r;
        r.date1 = approved;
        if (a + k >= 13 && a <= 13) {
            r.descr1 = QStringLiteral("PR 1ST YEAR TO PR 2ND YEAR ");
            return {r};
        }
        if (a + k >= 25 && a <= 25) {
            r.descr1 = QStringLiteral("PR 2ND YEAR TO PR 3RD YEAR");
            return {r};
        }
    }
    return {};
}

// Enhanced child-care leave taken in the year: each day of it, once six
// days are taken, or four by an employee who leaves in the cut-off month.
QList<Reminder> childCare(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    const int year = rules.params().year;
    db::Query q(rules.db(), QStringLiteral("SELECT LEAVE_CODE, [DATE], [DAY], [HOUR] FROM LEAV_TRX "
                                           "WHERE EMPCODE = :E AND APPROVED = 'Y' AND LEAVE_CODE IN ('ECHILD', 'CHILDLVE', '450') "
                                           "AND [DATE] >= :F AND [DATE] <= :T ORDER BY [DATE], LEAVE_CODE, RID"));
    q.bind(QStringLiteral("E"), e.text(apText("EMP_NO")))
        .bind(QStringLiteral("F"), yearStart(year))
        .bind(QStringLiteral("T"), yearEnd(year));
    struct Day {
        QString code;
        QDate date;
        double units;
    };
    QList<Day> days;
    double total = 0;
    for (q.open(); !q.eof(); q.next()) {
        const double units = rules.childCareInHours() ? q.dbl(apText("HOUR")) : q.dbl(apText("DAY"));
        total += rules.childCareInHours() ? units / 8.0 : units;
        days.append({q.text(apText("LEAVE_CODE")).trimmed(), q.date(apText("DATE")), units});
    }
    const QDate left = e.date(apText("TERMINATION_DATE"));
    const bool leaving = left.isValid() && left.year() == year && left.month() == rules.params().month;
    if (!(total >= 6 || (total >= 4 && leaving)))
        return {};
    QList<Reminder> out;
    for (const Day& d : days) {
        Reminder r;
        r.descr1 = rule.repDesc;
        r.date1 = d.date;
        r.description = d.code + QStringLiteral(" - ") + d.date.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(" -  ") + QString::number(d.units, 'f', 2);
        out.append(r);
    }
    return out;
}

QList<Reminder> benefitReturn(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (!rules.hasTable(apText("BENEFIT")))
        return {};
    const int year = rules.params().year;
    db::Query q(rules.db(), QStringLiteral("SELECT RETURN_DATE FROM BENEFIT WHERE EMP_CODE = :E AND RETURN_DATE >= :F "
                                           "AND RETURN_DATE <= :T ORDER BY RETURN_DATE"));
    q.bind(QStringLiteral("E"), e.text(apText("EMP_NO"))).bind(QStringLiteral("F"), yearStart(year)).bind(QStringLiteral("T"), yearEnd(year));
    q.open();
    if (q.eof())
        return {};
    QList<Reminder> out = one(rule, q.date(apText("RETURN_DATE")));
    out.first().withCodes = false;
    return out;
}

QList<Reminder> trainingExpiry(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (!rules.hasTable(apText("TRAINING")))
        return {};
    db::Query q(rules.db(), QStringLiteral("SELECT T.EXPIRY_DATE, T.COURSE_CODE, C.[DESC] AS COURSE FROM TRAINING T "
                                           "LEFT JOIN CODE C ON C.CATEGORY = 'ED' AND C.CODE = T.COURSE_CODE "
                                           "WHERE T.EMP_CODE = :E AND T.EXPIRY_DATE >= :F AND T.EXPIRY_DATE <= :T "
                                           "ORDER BY T.EXPIRY_DATE"));
    q.bind(QStringLiteral("E"), e.text(apText("EMP_NO")))
        .bind(QStringLiteral("F"), rules.periodStart())
        .bind(QStringLiteral("T"), rules.windowEnd(rule.value));
    QList<Reminder> out;
    for (q.open(); !q.eof(); q.next()) {
        Reminder r;
        const QString course = q.isNull(apText("COURSE")) ? q.text(apText("COURSE_CODE")).trimmed() : q.text(apText("COURSE"));
        r.descr1 = rule.repDesc + QStringLiteral(" - ") + course;
        r.date1 = q.date(apText("EXPIRY_DATE"));
        r.withCodes = false;
        out.append(r);
    }
    return out;
}

// Dated rows of another table in a window, one reminder each.
QList<Reminder> datedRows(const ReminderRules& rules, const AutoPromptRule& rule, const QString& sql, const QString& empNo,
                          QDate to, const QString& dateColumn, const QString& extra = QString())
{
    db::Query q(rules.db(), sql);
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("F"), rules.periodStart()).bind(QStringLiteral("T"), to);
    if (!extra.isEmpty())
        q.bind(QStringLiteral("X"), extra);
    QList<Reminder> out;
    for (q.open(); !q.eof(); q.next())
        if (q.date(dateColumn).isValid())
            out.append(one(rule, q.date(dateColumn)));
    return out;
}

QList<Reminder> leaveTaken(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    return datedRows(rules, rule,
                     QStringLiteral("SELECT START_DATE FROM EMPLEAVE WHERE EMPCODE = :E AND LEAVE_CODE = :X AND APRROVED = 'Y' "
                                    "AND START_DATE >= :F AND START_DATE <= :T ORDER BY START_DATE, RID"),
                     e.text(apText("EMP_NO")), rules.windowEnd(rule.value), apText("START_DATE"), rule.fieldName);
}

// The demerit total (the share of the year served plus the year's points)
// below the threshold.
QList<Reminder> demerit(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (e.text(apText("DEMERIT_INDICATOR")) != QLatin1String("T"))
        return {};
    const int year = rules.params().year;
    const QDate left = e.date(apText("TERMINATION_DATE"));
    Money total = ProRatedYearPercent(year, e.date(apText("HIRED_DATE")), left.isValid() && left.year() == year ? left : QDate());
    if (rules.hasTable(apText("DISC"))) {
        db::Query q(rules.db(), QStringLiteral("SELECT DEMERIT_POINT FROM DISC WHERE EMP_CODE = :E AND OFFENCE_DATE >= :F "
                                               "AND OFFENCE_DATE <= :T"));
        q.bind(QStringLiteral("E"), e.text(apText("EMP_NO"))).bind(QStringLiteral("F"), yearStart(year)).bind(QStringLiteral("T"), yearEnd(year));
        for (q.open(); !q.eof(); q.next())
            total = total + Money::fromDouble(q.dbl(apText("DEMERIT_POINT")));
    }
    if (!(total < Money::fromDouble(rule.value)))
        return {};
    Reminder r;
    r.descr1 = rule.repDesc;
    r.description = total.toString(2);
    r.withCodes = false;
    return {r};
}

QList<Reminder> careerDate(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    // The field name is one of the two career dates the rule table routes
    // here, never another text.
    const QString column = rule.fieldName == QLatin1String("NEXT_INCR_DATE") ? apText("NEXT_INCR_DATE") : apText("INCRE_REVIEW_DATE");
    return datedRows(rules, rule,
                     QStringLiteral("SELECT %1 FROM EMP_PROS WHERE EMP_CODE = :E AND %1 >= :F AND %1 <= :T ORDER BY %1, RID").arg(column),
                     e.text(apText("EMP_NO")), rules.windowEnd(rule.value), column);
}

QList<Reminder> appraisal(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (!rules.appraisalOn() || !rules.hasTable(apText("APPR")))
        return {};
    return datedRows(rules, rule,
                     QStringLiteral("SELECT NEXT_APPR_DATE FROM APPR WHERE EMP_CODE = :E AND NEXT_APPR_DATE >= :F "
                                    "AND NEXT_APPR_DATE <= :T ORDER BY NEXT_APPR_DATE"),
                     e.text(apText("EMP_NO")), rules.appraisalEnd(), apText("NEXT_APPR_DATE"));
}

QList<Reminder> vaccination(const ReminderRules& rules, const AutoPromptRule& rule, const ReminderEmployee& e)
{
    if (!rules.vaccinationOn() || !rules.hasTable(apText("VACCINATION")))
        return {};
    return datedRows(rules, rule,
                     QStringLiteral("SELECT VAC_DATE_EXP FROM VACCINATION WHERE EMP_NO = :E AND VAC_DATE_EXP >= :F "
                                    "AND VAC_DATE_EXP <= :T ORDER BY VAC_DATE_EXP"),
                     e.text(apText("EMP_NO")), rules.vaccinationEnd(), apText("VAC_DATE_EXP"));
}

struct RuleRow {
    const char* fieldName;       // nullptr: any other
    const char* databaseName;    // nullptr: any
    RuleFn fn;
};

const RuleRow kRules[] = {
    {"RETURN_DATE", nullptr, benefitReturn},
    {"ECHILD_DATE", nullptr, childCare},
    {"EXPIRY_DATE", "TRAINING", trainingExpiry},
    {"NPL", nullptr, leaveTaken},
    {"MATE", nullptr, leaveTaken},
    {"DEMERIT_POINT", nullptr, demerit},
    {"NEXT_APPR_DATE", nullptr, appraisal},
    {"INCRE_REVIEW_DATE", nullptr, careerDate},
    {"NEXT_INCR_DATE", nullptr, careerDate},
    {"VAC_DATE_EXP", nullptr, vaccination},
    {"FUND_LEVY", nullptr, cpfAgeBand},
    {"AGE", nullptr, ageReached},
    {"PR_APPROVE_DATE", nullptr, prYearChange},
    {"DOB", nullptr, birthday},
    {nullptr, nullptr, dateWindow},
};

RuleFn ruleFor(const AutoPromptRule& rule)
{
    for (const RuleRow& r : kRules) {
        if (!r.fieldName)
            return r.fn;
        if (rule.fieldName == QLatin1String(r.fieldName) && (!r.databaseName || rule.databaseName == QLatin1String(r.databaseName)))
            return r.fn;
    }
    return dateWindow;
}

// Whether a free or other rule is passed over for the employee.
bool skipped(const AutoPromptRule& rule, const ReminderEmployee& e)
{
    const QString& f = rule.fieldName;
    if (f.startsWith(QLatin1String("DATE"))) {
        const QString number = f.length() == 5 ? f.mid(4, 1) : f.mid(4, 2);
        const QString flag = QStringLiteral("CHECKFLAG") + number;
        return e.has(flag) && e.flag(flag);
    }
    if (f == QLatin1String("EMP_PASS_EXPIRY"))
        return e.date(apText("EMP_PASS_EXPIRY")).isValid() && e.date(apText("PR_APPROVE_DATE")).isValid();
    if (f == QLatin1String("CONFIRM_DUE_DATE"))
        return e.flag(apText("CONFIRM")) || e.date(apText("TERMINATION_DATE")).isValid();
    return false;
}

} // namespace

// ---- rules table -----------------------------------------------------

void SeedAutoPromptRules(db::Database& db)
{
    db::Query exists(db, QStringLiteral("SELECT COUNT(*) FROM AUTOSET WHERE RPTTYPE = 'OTH' AND REPCODE = :C"));
    db::Query insert(db, QStringLiteral("INSERT INTO AUTOSET (RPTTYPE, REPCODE, REPDESC, FIELDNAME, DATABASENAME, ENABLED, [VALUE]) "
                                        "VALUES ('OTH', :C, :D, :F, :T, :E, :V)"));
    for (const SeedRule& s : kSeeded) {
        exists.bind(QStringLiteral("C"), apText(s.code));
        exists.open();
        const bool found = exists.value(0).asInt() > 0;
        exists.close();
        if (found)
            continue;
        insert.bind(QStringLiteral("C"), apText(s.code))
            .bind(QStringLiteral("D"), apText(s.desc))
            .bind(QStringLiteral("F"), apText(s.field))
            .bind(QStringLiteral("T"), apText(s.table))
            .bind(QStringLiteral("E"), true)
            .bind(QStringLiteral("V"), s.value);
        insert.exec();
    }
}

QList<AutoPromptRule> AutoPromptRules(db::Database& db, const QString& rptType)
{
    return readRules(db, QStringLiteral("WHERE RPTTYPE = :T"), {{QStringLiteral("T"), rptType}});
}

AutoPromptRule NewAutoPromptRule(const QString& rptType)
{
    AutoPromptRule r;
    r.rptType = rptType;
    if (rptType == QLatin1String("SVS")) {
        r.databaseName = QStringLiteral("EMPLOYEE");
        r.fieldName = QStringLiteral("HIRED_DATE");
    }
    return r;
}

qint64 SaveAutoPromptRule(db::Database& db, AutoPromptRule rule)
{
    if (rule.rptType.trimmed().isEmpty())
        throw InputError(QStringLiteral("Invalid report type!"));
    auto bindAll = [&](db::Query& q) {
        q.bind(QStringLiteral("T"), rule.rptType.trimmed())
            .bind(QStringLiteral("C"), rule.repCode.trimmed())
            .bind(QStringLiteral("D"), rule.repDesc)
            .bind(QStringLiteral("E"), rule.enabled)
            .bind(QStringLiteral("O"), rule.option)
            .bind(QStringLiteral("P"), rule.prdMth)
            .bind(QStringLiteral("V"), rule.value)
            .bind(QStringLiteral("F"), rule.fieldName.trimmed().toUpper())
            .bind(QStringLiteral("B"), rule.databaseName.trimmed().toUpper());
    };
    if (rule.rid == 0) {
        db::Query q(db, QStringLiteral("INSERT INTO AUTOSET (RPTTYPE, REPCODE, REPDESC, ENABLED, [OPTION], PRDMTH, [VALUE], FIELDNAME, "
                                       "DATABASENAME) VALUES (:T, :C, :D, :E, :O, :P, :V, :F, :B)") +
                            db::Query::returningRid(db));
        bindAll(q);
        return q.execInsert()->value();
    }
    db::Query q(db, QStringLiteral("UPDATE AUTOSET SET RPTTYPE = :T, REPCODE = :C, REPDESC = :D, ENABLED = :E, [OPTION] = :O, "
                                   "PRDMTH = :P, [VALUE] = :V, FIELDNAME = :F, DATABASENAME = :B WHERE RID = :R"));
    bindAll(q);
    q.bind(QStringLiteral("R"), rule.rid);
    q.exec();
    return rule.rid;
}

void RemoveAutoPromptRule(db::Database& db, qint64 rid)
{
    db::Query::run(db, QStringLiteral("DELETE FROM AUTOSET WHERE RID = :R"), {{QStringLiteral("R"), rid}});
}

const QList<int>& CpfAgeBands()
{
    static const QList<int> bands{55, 60, 65, 70};
    return bands;
}

int MonthsBetween(QDate from, QDate to) { return (to.year() * 12 + to.month()) - (from.year() * 12 + from.month()); }

// ---- employee --------------------------------------------------------

db::Value ReminderEmployee::value(const QString& column) const { return values_.value(column.toUpper()); }

bool ReminderEmployee::flag(const QString& c) const
{
    const db::Value v = value(c);
    return v.isT() || v.asBool();
}

// ---- evaluation ------------------------------------------------------

ReminderRules::ReminderRules(db::Database& db, const AutoPromptParams& params) : db_(db), params_(params)
{
    start_ = QDate(params.year, params.month, 1);
    if (!start_.isValid())
        throw InputError(QStringLiteral("Invalid cut off period!"));
    end_ = common::MonthEndDate(start_);
    for (const AutoPromptRule& r : readRules(db, QStringLiteral("WHERE RPTTYPE = 'OTH' AND REPCODE IN ('07', '09')"), {})) {
        if (r.repCode == QLatin1String("07")) {
            vaccinationOn_ = r.enabled;
            vaccinationEnd_ = windowEnd(r.value);
        } else {
            appraisalOn_ = r.enabled;
            appraisalEnd_ = windowEnd(r.value);
        }
    }
    childCareHours_ = db::Query::scalar(db, QStringLiteral("SELECT METHOD FROM CODE WHERE CATEGORY = 'LEA' AND CODE = 'CHILDLVE'"))
                          .asString()
                          .trimmed() == QLatin1String("H");
}

// To the end of that month, as the employee dates' window runs: a window
// that stopped at the same day number would lose the last days of longer
// months (31 May one month after 30 April).
QDate ReminderRules::windowEnd(double months) const
{
    return common::MonthEndDate(common::AddMonthsClamped(int(months), common::MonthEndDate(start_)));
}

bool ReminderRules::hasTable(const QString& table) const
{
    auto it = tables_.find(table);
    if (it == tables_.end())
        it = tables_.insert(table, db_.tableExists(table));
    return *it;
}

QList<Reminder> ReminderRules::evaluate(const AutoPromptRule& rule, const ReminderEmployee& e) const
{
    const QDate left = e.date(apText("TERMINATION_DATE"));
    if (rule.fieldName == QLatin1String("ECHILD_DATE") && inWindow(left, start_, end_))
        return childCare(*this, rule, e);
    if (rule.rptType == QLatin1String("SVS"))
        return serviceAward(*this, rule, e);
    if (rule.rptType != QLatin1String("FREE") && rule.rptType != QLatin1String("OTH"))
        return {};
    if (skipped(rule, e))
        return {};
    if (rule.fieldName == QLatin1String("AGE")) {
        // The age column may hold anything a company typed; the rule then
        // gives nothing.
        try {
            return ageReached(*this, rule, e);
        } catch (const Error&) {
            return {};
        }
    }
    return ruleFor(rule)(*this, rule, e);
}

// ---- build -----------------------------------------------------------

AutoPromptResult BuildPromptList(db::Database& db, const AutoPromptParams& params, ui::Progress& progress)
{
    const ReminderRules rules(db, params);
    const QList<AutoPromptRule> enabled = readRules(db, QStringLiteral("WHERE ENABLED = :E"), {{QStringLiteral("E"), true}});
    const QHash<QString, QString> departments = codeDescriptions(db, QStringLiteral("DEP"));
    const QHash<QString, QString> companies = codeDescriptions(db, QStringLiteral("COM"));

    // Pay groups whose cut-off period starts after a leaver's last day.
    QHash<QString, QDate> periodStarts;
    {
        db::Query q(db, QStringLiteral("SELECT PAY_GROUP, START_DATE FROM PGRP_TRX WHERE PERIOD = :P"));
        q.bind(QStringLiteral("P"), PeriodText(params.year, params.month));
        for (q.open(); !q.eof(); q.next())
            periodStarts.insert(q.text(apText("PAY_GROUP")).trimmed(), q.date(apText("START_DATE")));
    }

    QString columns = QStringLiteral(
        "S.COMPANY, S.AGE, S.DEPARTMENT, E.EMP_NO, E.EMP_NAME, E.PAY_GROUP, E.DOB, E.RETIRE_AGE_DATE, E.HIRED_DATE, "
        "E.TERMINATION_DATE, E.EMP_PASS_EXPIRY, E.CHANGE_DATE, E.NS_SERVICE, E.PASSPORT_EXPIRE_DATE, E.FUND_LEVY, "
        "E.CONFIRM_DUE_DATE, E.PR_APPROVE_DATE");
    if (db.columnExists(apText("EMPLOYEE"), apText("ORIGINAL_HIRED_DATE")))
        columns += QStringLiteral(", E.ORIGINAL_HIRED_DATE");
    for (int i = 1; i <= 10; ++i)
        columns += QStringLiteral(", M.DATE%1, M.CHECKFLAG%1").arg(i);
    columns += QStringLiteral(", M.CONFIRM, M.DEMERIT_INDICATOR, T.EXPIRY_DATE");
    // An employee without a misc or employment row is still reminded of
    // what his employee row holds.
    db::Query emp(db, QStringLiteral("SELECT ") + columns +
                          QStringLiteral(" FROM EMPLOYEE E INNER JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = :USERID "
                                         "LEFT JOIN EMPMISC M ON M.EMP_NO = E.EMP_NO "
                                         "LEFT JOIN EMPLOYMT T ON T.EMP_NO = E.EMP_NO "
                                         "WHERE E.TERMINATION_DATE IS NULL OR E.TERMINATION_DATE >= :DATE "
                                         "ORDER BY E.EMP_NO"));
    emp.bind(QStringLiteral("USERID"), params.userId).bind(QStringLiteral("DATE"), rules.periodStart());
    QList<ReminderEmployee> employees;
    emp.open();
    const QStringList names = emp.columnNames();
    for (; !emp.eof(); emp.next()) {
        ReminderEmployee e;
        for (int i = 0; i < names.size(); ++i)
            e.set(names.at(i).section(QLatin1Char('.'), -1), emp.value(i));
        const QDate left = e.date(apText("TERMINATION_DATE"));
        const auto start = periodStarts.constFind(e.text(apText("PAY_GROUP")));
        if (left.isValid() && start != periodStarts.cend() && start->isValid() && *start > left)
            continue;
        employees.append(e);
    }
    emp.close();

    AutoPromptResult result;
    db::Transaction tx(db);
    db::Query::run(db, QStringLiteral("DELETE FROM PROMPT WHERE USERID = :U"), {{QStringLiteral("U"), params.userId}});
    db::Query insert(db, QStringLiteral("INSERT INTO PROMPT (USERID, REPCODE, RPTTYPE, EMP_NO, EMP_NAME, DESCR1, DESCR2, DESCR3, "
                                        "DATE1, DATE2, DESCRIPTION) VALUES (:U, :C, :T, :E, :N, :D1, :D2, :D3, :A, :B, :X)"));
    const ui::ProgressScope scope(progress, int(employees.size()), QStringLiteral("Function in progress!"));
    for (const ReminderEmployee& e : employees) {
        if (!progress.step()) {
            result.cancelled = true;
            return result;   // rolled back: the user's rows of the build before stay
        }
        for (const AutoPromptRule& rule : enabled) {
            for (const Reminder& r : rules.evaluate(rule, e)) {
                insert.bind(QStringLiteral("U"), params.userId)
                    .bind(QStringLiteral("C"), rule.repCode)
                    .bind(QStringLiteral("T"), rule.rptType)
                    .bind(QStringLiteral("E"), e.text(apText("EMP_NO")))
                    .bind(QStringLiteral("N"), e.value(apText("EMP_NAME")).asString())
                    .bind(QStringLiteral("D1"), r.descr1.left(100))
                    .bind(QStringLiteral("D2"), r.withCodes ? companies.value(e.text(apText("COMPANY"))).left(40) : QString())
                    .bind(QStringLiteral("D3"), r.withCodes ? departments.value(e.text(apText("DEPARTMENT"))).left(40) : QString())
                    .bind(QStringLiteral("A"), r.date1)
                    .bind(QStringLiteral("B"), r.date2)
                    .bind(QStringLiteral("X"), r.description.left(40));
                insert.exec();
                if (rule.repCode == QLatin1String(kChildCareSubmissionCode))
                    ++result.childCare;
                else
                    ++result.reminders;
            }
        }
    }
    tx.commit();
    return result;
}

int MainReminderCount(db::Database& db, const QString& userId)
{
    return int(db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PROMPT WHERE USERID = :U AND REPCODE <> :C"),
                                 {{QStringLiteral("U"), userId}, {QStringLiteral("C"), apText(kChildCareSubmissionCode)}})
                   .asInt());
}

} // namespace velto::module
