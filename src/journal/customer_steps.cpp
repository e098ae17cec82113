#include "journal/customer_steps.h"

#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/prompt.h"

#include <QDate>

#include <QLocale>

#include <cmath>

namespace velto::journal {

Money PublicHolidayAccrual(Money monthlySalary, int daysPerWeek, int holidays)
{
    if (daysPerWeek <= 0 || holidays == 0)
        return Money();
    // The daily rate in millionths, then the accrual to the cent, each
    // rounded once half away from zero.
    const qint64 rate = roundedDivide(monthlySalary.raw() * 100 * 12, qint64(daysPerWeek) * 52, Rounding::HalfAwayFromZero);
    return Money::fromCents(roundedDivide(rate * holidays, 10000, Rounding::HalfAwayFromZero));
}

void PostPublicHolidayAccrual(const GlSetup& setup, const HolidayAccrualEmployee& e, int holidays, LineStore& store)
{
    if (holidays == 0 || e.payType.startsWith(QLatin1Char('H')))
        return;
    struct Side {
        QString side, glLine, account, desc, costCentre;
        bool found = false;
    };
    Side sides[2] = {{QStringLiteral("C"), QStringLiteral("A1")}, {QStringLiteral("D"), QStringLiteral("A2")}};
    for (Side& s : sides) {
        const GlLineRow* line = setup.line(s.side, QStringLiteral("PH"));
        if (!line) {
            store.log(QStringLiteral("Unable to locate GL Line : PH DR/CR : ") + s.side);
            continue;
        }
        s.desc = line->desc;
        if (line->control == QLatin1String("X")) {
            s.account = e.costCentreCode;
            s.costCentre = e.departmentCode;
            s.found = true;
        } else if (const GlHeaderRow* h = setup.header(s.side, e.category, QStringLiteral("PH"))
                                              ? setup.header(s.side, e.category, QStringLiteral("PH"))
                                              : setup.header(s.side, QStringLiteral("NONE"), QStringLiteral("PH"))) {
            s.account = h->glCode;
            s.found = true;
        } else {
            store.log(QStringLiteral("Unable to locate Category : PH DR/CR : ") + s.side + QStringLiteral(" Employee# ") + e.empCode);
        }
    }
    // Without both accounts the accrual is not booked at all: one side
    // alone would leave the journal out of balance.
    if (!sides[0].found || !sides[1].found)
        return;
    const Money accrual = PublicHolidayAccrual(e.monthlySalary, e.daysPerWeek, holidays);
    std::vector<Money> percents;
    Money total;
    for (const CostCentreRow& r : e.costCentres) {
        percents.push_back(r.percent);
        total += r.percent;
    }
    for (const Money share : SplitByPercent(accrual, percents))
        for (const Side& s : sides) {
            JournalLine posting;
            posting.key.side = s.side;
            posting.key.costCentre = s.costCentre;
            posting.key.account = s.account;
            posting.key.glLine = s.glLine;
            posting.description = s.desc;
            store.postMerged(MergeRules{}, posting, share);
        }
    if (total != Money::fromUnits(100))
        store.log(QStringLiteral("Empcode ") + e.empCode + QStringLiteral(" CostCtr must be 100% !"));
}

int PublicHolidaysOfMonth(db::Database& db, int year, int month)
{
    const QDate first(year, month, 1);
    return int(db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PUBLIC WHERE [DATE] >= :DATE1 AND [DATE] <= :DATE2"),
                                 {{QStringLiteral("DATE1"), first}, {QStringLiteral("DATE2"), first.addDays(first.daysInMonth() - 1)}})
                   .asInt());
}

QHash<QString, SalaryAndWeek> ReadSalariesAndWeeks(db::Database& db, const QString& userId)
{
    QHash<QString, SalaryAndWeek> rows;
    db::Query q(db, QStringLiteral("SELECT EMPSERV.EMP_NO, EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK FROM EMPSERV, EMPLOYEE "
                                   "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID"));
    q.bind(QStringLiteral("USERID"), userId);
    for (q.open(); !q.eof(); q.next())
        rows.insert(q.value(0).asString(), {q.value(1).asMoney(), int(q.value(2).asDouble())});
    return rows;
}

QHash<QString, double> ReadOvertimeHours(db::Database& db, const QString& period, const QStringList& cycles)
{
    QHash<QString, double> hours;
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    db::Query q(db, QStringLiteral("SELECT EMPCODE, SUM(OTHRS) FROM P_DTRXOT WHERE PERIOD = :PERIOD") + cyc.sql
                        + QStringLiteral(" GROUP BY EMPCODE"));
    q.bind(QStringLiteral("PERIOD"), period);
    cyc.bindTo(q);
    for (q.open(); !q.eof(); q.next())
        hours.insert(q.value(0).asString(), q.value(1).asDouble());
    return hours;
}

double WorkedHours(Money payDays, double overtimeHours)
{
    return std::round((payDays.toDouble() * 8.8 + overtimeHours) * 1e6) / 1e6;
}

void PostWorkedHoursStatistic(const GlSetup& setup, const QString& costCentre, double hours, LineStore& store)
{
    const QString category = costCentre.trimmed();
    const GlHeaderRow* h = setup.header(QStringLiteral("D"), category, QStringLiteral("1000"));
    if (!h)
        return;
    JournalLine posting;
    posting.key.side = QStringLiteral("D");
    posting.key.costCentre = category.isEmpty() ? category : setup.mapCostCentre(category);
    posting.key.account = h->glCode.trimmed();
    posting.key.glLine = QStringLiteral("1000");
    const GlLineRow* line = setup.line(QStringLiteral("D"), QStringLiteral("1000"));
    posting.description = line ? line->desc : QString();
    // The hours ride on the line's FAMOUNT, its amount untouched.
    int at = store.findMergeLine(MergeRules{}, posting);
    if (at < 0)
        at = store.append(posting);
    store.lines()[size_t(at)].foreignAmount += Money::fromDouble(hours);
}

QString PayDetailKey(const QString& empCode, const QString& item)
{
    return empCode.trimmed().toUpper() + QChar(0x1f) + item.trimmed().toUpper();
}

QHash<QString, PayDetailTexts> ReadPayDetailTexts(db::Database& db, const QString& period, const QStringList& cycles)
{
    QHash<QString, PayDetailTexts> texts;
    const common::SqlFilter cyc = CycleFilter(QStringLiteral("CYCLE"), cycles);
    db::Query q(db, QStringLiteral("SELECT EMPCODE, ALLW_DED_CODE, GL_DESC, PROJECT_CODE, COUNTRY_CODE, BIZ_DIVISION FROM P_DTRXAW "
                                   "WHERE PERIOD = :PERIOD")
                        + cyc.sql
                        + QStringLiteral(" ORDER BY EMPCODE, ALLW_DED_CODE, GL_DESC, PROJECT_CODE, COUNTRY_CODE, BIZ_DIVISION"));
    q.bind(QStringLiteral("PERIOD"), period);
    cyc.bindTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const QString key = PayDetailKey(q.value(0).asString(), q.value(1).asString());
        if (!texts.contains(key))
            texts.insert(key, {q.value(2).asString().trimmed(), q.value(3).asString().trimmed(), q.value(4).asString().trimmed(),
                               q.value(5).asString().trimmed()});
    }
    return texts;
}

VacationAccrualSetup VacationAccrualSetupOf(const QHash<QString, QString>& glOptions)
{
    auto row = [&](const char* key) -> std::optional<int> {
        const auto it = glOptions.constFind(QLatin1String(key));
        if (it == glOptions.cend())
            return std::nullopt;
        return it.value().trimmed().toInt();
    };
    return {glOptions.value(QStringLiteral("PARA1")), glOptions.value(QStringLiteral("PARA2")),
            glOptions.value(QStringLiteral("PARA3")), row("PARA4"), row("PARA5"), row("PARA6"), row("PARA7")};
}

namespace {

// The vacation lines of one accrual, kept by side, cost centre and account.
class VacationLines {
public:
    void post(const QString& description, const QString& account, const QString& side, const QString& costCentre, Money amount)
    {
        for (JournalLine& l : lines_)
            if (l.side() == side && l.costCentre() == costCentre && l.account() == account) {
                l.description = description;
                l.amount += amount;
                return;
            }
        JournalLine l;
        l.key.side = side;
        l.key.costCentre = costCentre;
        l.key.account = account;
        l.description = description;
        l.journalLineNo = 1;
        l.amount = amount;
        lines_.push_back(l);
    }
    // A negative line of the side is a line of its size on the other.
    void turnNegative(const QString& side, const QString& other)
    {
        for (JournalLine& l : lines_)
            if (l.side() == side && l.amount < Money()) {
                l.key.side = other;
                l.amount = -l.amount;
            }
    }
    const std::vector<JournalLine>& lines() const { return lines_; }

private:
    std::vector<JournalLine> lines_;
};

Money vacationAmount(const sheet::CellValue& v)
{
    if (v.type == sheet::CellValue::Type::Number || v.type == sheet::CellValue::Type::Formula)
        return Money::fromDouble(v.number);
    const QString text = v.toText().trimmed();
    return text.isEmpty() ? Money() : Money::parseOrThrow(text);
}

} // namespace

void PostVacationAccrual(const sheet::Sheet& sheet, const VacationAccrualSetup& setup, QDate period, ui::Prompt& prompt,
                         LineStore& store)
{
    const QString month = QLocale::c().toString(period, QStringLiteral("MMMyy"));
    const QString d1 = month + QStringLiteral(" Vacation and PTO Accrued");
    const QString d2 = month + QStringLiteral(" Accrued VAC & PTO");
    constexpr int kColumnA = 0, kColumnL = 11;
    VacationLines lines;
    int read = 0;   // the last row read
    // One block of rows: the accrual (reversed: its reversal).
    auto block = [&](int first, int last, bool reversed) {
        int blanks = 0;
        for (int row = first; row <= last; ++row) {
            read = row;
            const QString costCentre = sheet.value(row - 1, kColumnA).toText().trimmed();
            if (costCentre.isEmpty()) {
                if (++blanks > 10)
                    break;
            } else {
                blanks = 0;
            }
            const Money amount = vacationAmount(sheet.value(row - 1, kColumnL));
            if (amount.isZero())
                continue;
            const QString side = reversed ? QStringLiteral("D") : QStringLiteral("C");
            const QString other = reversed ? QStringLiteral("C") : QStringLiteral("D");
            lines.post(d1, setup.accrualAccount, side, costCentre, amount);
            lines.post(d2, setup.offsetAccount, other, QString(), amount);
            lines.turnNegative(side, other);
        }
    };
    int first = 2, last = 999;
    if (setup.accrualFirst)
        first = *setup.accrualFirst;
    else
        prompt.info(QStringLiteral("Unable to locate Row1!"));
    if (setup.accrualLast)
        last = *setup.accrualLast;
    else
        prompt.info(QStringLiteral("Unable to locate Row2!"));
    block(first, last, false);
    if (setup.reversalFirst) {
        first = *setup.reversalFirst;
    } else {
        prompt.info(QStringLiteral("Unable to locate Row3!"));
        first = read + 1;
    }
    if (setup.reversalLast)
        last = *setup.reversalLast;
    else
        prompt.info(QStringLiteral("Unable to locate Row4!"));
    block(first, last, true);
    for (const JournalLine& l : lines.lines())
        store.append(l);
}

void PostVacationAccrualOfWorkbook(const VacationAccrualSetup& setup, QDate period, ui::Prompt& prompt, LineStore& store)
{
    // A workbook that cannot be read is an error line, as missing set-up
    // is: the journal shows, but is not exported without its accrual.
    sheet::Workbook book;
    try {
        book = sheet::read(setup.workbook);
    } catch (const Error& e) {
        store.log(QStringLiteral("Unable to read workbook ") + setup.workbook + QStringLiteral(" : ") + e.message());
        return;
    }
    if (book.sheets().size() < 4) {
        store.log(QStringLiteral("Workbook ") + setup.workbook + QStringLiteral(" has no fourth worksheet"));
        return;
    }
    PostVacationAccrual(book.sheets().at(3), setup, period, prompt, store);
}

} // namespace velto::journal
