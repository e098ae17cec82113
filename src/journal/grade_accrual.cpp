#include "journal/grade_accrual.h"
#include "journal/poster_rules.h"

#include "common/files/excel_writer.h"
#include "journal/employer_cpf.h"
#include "journal/gl_setup.h"
#include "journal/line_store.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace velto::journal {

Money LeaveValue(Money days, Money salary)
{
    if (days == Money())
        return Money();
    // days x salary x 12 / 260 from the exact product, rounded once.
    const __int128 product = __int128(days.raw()) * salary.raw() * 12;
    const __int128 divisor = __int128(260) * Money::Scale * 100;   // to cents
    __int128 q = product / divisor, r = product % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += product < 0 ? -1 : 1;
    return Money::fromCents(qint64(q));
}

Money EmployerCpfOn(Money ratePercent, Money amount)
{
    const __int128 product = __int128(ratePercent.raw()) * amount.raw();
    const __int128 divisor = __int128(100) * Money::Scale * Money::Scale;   // to whole dollars
    __int128 q = product / divisor, r = product % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += product < 0 ? -1 : 1;
    return Money::fromUnits(qint64(q));
}

std::vector<CostCentreDays> SplitDaysByCostCentre(std::vector<CareerMove> career, int year, int month, int& total)
{
    std::stable_sort(career.begin(), career.end(), [](const CareerMove& a, const CareerMove& b) { return a.date < b.date; });
    const QDate yearStart(year, 1, 1), monthStart(year, month, 1);
    const QDate rangeEnd = monthStart.addDays(monthStart.daysInMonth() - 1);
    std::map<QString, int> days;
    total = 0;
    auto add = [&](const QString& cc, const QDate& end, const QDate& start) {
        if (cc.trimmed().isEmpty() || start > end)
            return;
        const int n = int(start.daysTo(end)) + 1;
        days[cc] += n;
        total += n;
    };
    // The latest row dated within [from, to].
    auto latest = [&](const QDate& from, const QDate& to) -> const CareerMove* {
        const CareerMove* found = nullptr;
        for (const CareerMove& c : career)
            if (c.date >= from && c.date <= to)
                found = &c;
        return found;
    };
    const bool movedThisYear = std::any_of(career.begin(), career.end(), [&](const CareerMove& c) { return c.date.year() == year; });
    if (!movedThisYear) {
        if (const CareerMove* c = latest(monthStart.addYears(-99), rangeEnd))
            add(c->costCentre, rangeEnd, yearStart);
    } else {
        const CareerMove* before = latest(monthStart.addYears(-12), QDate(year - 1, 12, 31));
        const QString beforeCc = before ? before->costCentre : QString();
        std::vector<const CareerMove*> moves;
        for (const CareerMove& c : career)
            if (c.date >= yearStart && c.date <= rangeEnd)
                moves.push_back(&c);
        if (moves.empty()) {
            add(beforeCc, rangeEnd, yearStart);
        } else {
            add(beforeCc, moves.front()->date.addDays(-1), yearStart);
            for (size_t i = 0; i < moves.size(); ++i)
                add(moves[i]->costCentre, i + 1 < moves.size() ? moves[i + 1]->date.addDays(-1) : rangeEnd, moves[i]->date);
        }
    }
    std::vector<CostCentreDays> out;
    for (const auto& [cc, n] : days)
        out.push_back({cc, n});
    return out;
}

namespace {

struct AccrualEmployee {
    QString empCode, name, fundLevy, payType, costCentre, section, jobGrade;
    Money salary;
    QDate hired, terminated, dob, prApproved;
};

class GradeAccrualRun {
public:
    GradeAccrualRun(const JournalRunContext& ctx, AccrualKind kind, AccrualMode mode, ui::Prompt& prompt, ui::Progress& progress)
        : ctx_(ctx), db_(*ctx.db), kind_(kind), mode_(mode), prompt_(prompt), progress_(progress), setup_(*ctx.db, ctx.year),
          rates_(*ctx.db, ctx.period, ctx.year, ctx.month)
    {
    }
    AccrualResult run();

private:
    QString option(const char* key) const { return options_.value(QLatin1String(key)); }
    std::vector<AccrualEmployee> readEmployees();
    Money salaryOf(const AccrualEmployee& e);
    Money leaveBalance(const QString& empCode);
    std::vector<CareerMove> careerOf(const QString& empCode);
    bool onOrBeforePeriod(const QDate& d) const { return !d.isValid() || d.toString(QStringLiteral("yyyyMM")) <= ctx_.period; }
    QString jobMap(const QString& grade) const { return setup_.codeField(QStringLiteral("JOB"), grade, QStringLiteral("MAPCODE")); }
    QString costCentreText(const QString& cc) const
    {
        return cc + QLatin1Char('-') + setup_.codeField(QStringLiteral("CST"), cc, QStringLiteral("DESC"));
    }
    void postPair(const QString& lineCode, const QString& caption, const QString& costCentre, Money total);

    const JournalRunContext& ctx_;
    db::Database& db_;
    AccrualKind kind_;
    AccrualMode mode_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    GlSetup setup_;
    EmployerCpfRates rates_;
    LineStore store_;
    QHash<QString, QString> options_;
    QString category_;
};

std::vector<AccrualEmployee> GradeAccrualRun::readEmployees()
{
    common::SqlFilter f = ctx_.hideWageFilter;
    f.append(ctx_.choices.employeeFilter);
    db::Query q(db_, QStringLiteral(
        "SELECT DISTINCT P_HTRX.EMPCODE, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_LEVY, EMPLOYEE.PAY_TYPE, EMPSERV.NEW_SALARY, "
        "EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, EMPSERV.COST_CENTRE, EMPSERV.SECTION, EMPSERV.JOB_GRADE, "
        "EMPLOYEE.DOB, EMPLOYEE.PR_APPROVE_DATE FROM P_HTRX, EMPLOYEE, EMPSERV "
        "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID AND EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
        "AND P_HTRX.PERIOD = :PERIOD") + f.sql + QStringLiteral(" ORDER BY P_HTRX.EMPCODE"));
    q.bind(QStringLiteral("USERID"), ctx_.userId()).bind(QStringLiteral("PERIOD"), ctx_.period);
    f.bindTo(q);
    std::vector<AccrualEmployee> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                        q.value(7).asString(), q.value(8).asString(), q.value(9).asString(), q.value(4).asMoney(),
                        q.value(5).asDate(), q.value(6).asDate(), q.value(10).asDate(), q.value(11).asDate()});
    return rows;
}

Money GradeAccrualRun::salaryOf(const AccrualEmployee& e)
{
    db::Query q(db_, QStringLiteral("SELECT AMT FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = 'IT' ORDER BY ID"));
    q.bind(QStringLiteral("E"), e.empCode);
    q.open();
    return q.eof() ? e.salary : q.value(0).asMoney();
}

Money GradeAccrualRun::leaveBalance(const QString& empCode)
{
    db::Query q(db_, QStringLiteral("SELECT TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD = :Y AND EMPCODE = :E AND LEAVE_CODE = 'ANNU' "
                                    "AND [YEAR] = :Y AND [MONTH] = :M"));
    q.bind(QStringLiteral("Y"), ctx_.period.left(4)).bind(QStringLiteral("E"), empCode).bind(QStringLiteral("M"), ctx_.period.mid(4, 2));
    q.open();
    if (q.eof()) {
        store_.log(QStringLiteral("Unable to locate Leave Balance record!. Employee No : ") + empCode);
        return Money();
    }
    return q.value(0).asMoney();
}

std::vector<CareerMove> GradeAccrualRun::careerOf(const QString& empCode)
{
    std::vector<CareerMove> rows;
    db::Query q(db_, QStringLiteral("SELECT PROGRESSION_DATE, COST_CENTRE FROM EMP_PROS WHERE EMP_CODE = :E "
                                    "AND PROGRESSION_DATE IS NOT NULL ORDER BY PROGRESSION_DATE, ID"));
    q.bind(QStringLiteral("E"), empCode);
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.value(0).asDate(), q.value(1).asString()});
    return rows;
}

// Credit then debit line of the kind's GL line; the reversing journal books
// each on the other side, and a negative total swaps them back.
void GradeAccrualRun::postPair(const QString& lineCode, const QString& caption, const QString& costCentre, Money total)
{
    const bool reversing = mode_ == AccrualMode::Reversing;
    const bool negative = total < Money();
    for (const char* sideCode : {"C", "D"}) {
        const QString side = QLatin1String(sideCode);
        const GlLineRow* line = setup_.line(side, lineCode);
        if (!line) {
            store_.log(QStringLiteral("Unable to locate GL Line : ") + lineCode + QStringLiteral(" DR/CR : ") + side);
            continue;
        }
        const GlHeaderRow* header = setup_.header(side, category_, lineCode);
        if (!header)
            header = setup_.header(side, QStringLiteral("NONE"), lineCode);
        if (!header) {
            store_.log(QStringLiteral("Unable to locate Category : ") + lineCode + QStringLiteral(" DR/CR : ") + side);
            continue;
        }
        // The cost centre as the balance-sheet assignment has it.
        const AssignedCentre assigned =
            BalanceSheetAssignment(setup_, line->desc, header->glCode, header->assignment, QString(), costCentre);
        const QString& cc = assigned.costCentre;
        const QString& char1 = assigned.char1;
        const QString& cstDesc = assigned.cstDesc;
        QString postSide = (side == QLatin1String("C")) != reversing ? QStringLiteral("C") : QStringLiteral("D");
        if (negative)
            postSide = FlipSide(postSide);
        JournalLine posting;
        posting.key = {postSide, cc, header->glCode, char1, QString(), lineCode, QString()};
        posting.description = line->desc.isEmpty() ? caption : line->desc;
        posting.costCentreDesc = cstDesc;
        if (ctx_.trialBalance())
            posting.empCode = category_;
        const Money amount = total.abs().rounded(2);
        store_.postMerged(MergeRules{ctx_.trialBalance(), {}, {}}, posting, amount);
    }
}

AccrualResult GradeAccrualRun::run()
{
    {
        db::Query g(db_, QStringLiteral("SELECT [KEY], PARAMETER FROM GLPARA WHERE CODE = :CODE"));
        g.bind(QStringLiteral("CODE"), ctx_.glId);
        for (g.open(); !g.eof(); g.next())
            options_.insert(g.value(0).asString(), g.value(1).asString());
    }
    const bool annual = kind_ == AccrualKind::AnnualLeave;
    AccrualResult result;
    result.listing.captions = annual ? QStringList{"EmpNo", "Name", "Cost Centre", "Section", "Job Grade", "Basic", "Days", "Amount",
                                                   "Er CPF", "Total Amount"}
                                     : QStringList{"EmpNo", "Name", "Hired Date", "Cost Centre", "Section", "Job Grade", "FundLevy",
                                                   "Total Days", "Basic", "Prorated Basic", "Er CPF", "AWS_Amt", "AWS_ER_Amt",
                                                   "AWS_Total", "BONUS_Amt", "BONUS_ER_Amt", "BONUS_Total"};
    const QDate yearStart(ctx_.year, 1, 1);
    const int daysInYear = yearStart.daysInYear();
    const Money bonusRatio = Money::parse(option("BONUSRATIO")).value_or(Money());
    const Money awsRatio = Money::parse(option("AWSRATIO")).value_or(Money());

    const std::vector<AccrualEmployee> employees = readEmployees();
    progress_.start(int(employees.size()), annual ? QStringLiteral("Process Provisional Annual leave data...")
                                                  : QStringLiteral("Process Provisional BONUS data..."));
    for (const AccrualEmployee& e : employees) {
        progress_.setText((annual ? QStringLiteral("Process Provisional Annual leave data...")
                                  : QStringLiteral("Process Provisional BONUS data..."))
                          + e.empCode);
        progress_.step();
        category_ = e.jobGrade;
        if (!onOrBeforePeriod(e.hired) || jobMap(e.jobGrade) == QLatin1String("TRAINEE"))
            continue;
        if (annual ? (e.terminated.isValid() && onOrBeforePeriod(e.terminated)) : e.terminated.isValid())
            continue;
        const EmployerCpfRate rate = rates_.rateOf({e.empCode, e.dob, e.fundLevy, e.prApproved});
        if (!rate.error.isEmpty())
            store_.log(rate.error);
        const Money percent = rate.percent.value_or(Money());
        const Money salary = salaryOf(e);
        const QString grade = jobMap(e.jobGrade).isEmpty() ? e.jobGrade : jobMap(e.jobGrade);
        const QString section = setup_.codeField(QStringLiteral("SEC"), e.section, QStringLiteral("DESC"));
        if (annual) {
            const Money balance = leaveBalance(e.empCode);
            const Money amount = LeaveValue(balance, salary);
            const Money cpf = EmployerCpfOn(percent, amount);
            const Money total = amount + cpf;
            if (total == Money())
                continue;
            result.listing.rows.push_back({e.empCode, e.name, costCentreText(e.costCentre), section, grade, salary, balance, amount,
                                           cpf, total});
            postPair(QStringLiteral("ANNU"), QStringLiteral("Provisional Annual leave"), e.costCentre, total);
            continue;
        }
        int totalDays = 0;
        const std::vector<CostCentreDays> split = SplitDaysByCostCentre(careerOf(e.empCode), ctx_.year, ctx_.month, totalDays);
        if (totalDays > 366)
            store_.log(QStringLiteral("Employee#") + e.empCode + QStringLiteral("Invalid Calendar days : ")
                       + QString::number(totalDays) + QStringLiteral(".00"));
        for (const CostCentreDays& d : split) {
            const Money prorated = salary.mul(qint64(d.days)).div(qint64(daysInYear), 2);
            const Money cpf = EmployerCpfOn(percent, prorated);
            Money kindValues[2][3];   // BONU, AWS: amount, employer CPF, total
            const std::pair<const char*, Money> kinds[2] = {{"BONU", bonusRatio}, {"AWS", awsRatio}};
            for (int k = 0; k < 2; ++k) {
                const Money amount = prorated.mul(kinds[k].second.toDouble(), 2);
                if (amount == Money())
                    continue;
                kindValues[k][0] = amount;
                kindValues[k][1] = cpf;
                kindValues[k][2] = amount + cpf;
                postPair(QLatin1String(kinds[k].first), QString(), d.costCentre, kindValues[k][2]);
            }
            result.listing.rows.push_back({e.empCode, e.name, e.hired, costCentreText(d.costCentre), section, grade, e.fundLevy,
                                           d.days, salary, prorated, cpf, kindValues[1][0], kindValues[1][1], kindValues[1][2],
                                           kindValues[0][0], kindValues[0][1], kindValues[0][2]});
        }
    }
    progress_.end();

    // The preview's totals and the export writers read the lines' DEBIT and
    // CREDIT columns, not their sides.
    for (JournalLine& l : store_.lines()) {
        const bool debit = l.side() == QLatin1String("D");
        l.debit = debit ? l.amount : Money();
        l.credit = debit ? Money() : l.amount;
    }
    db_.begin();
    try {
        store_.write(db_, ctx_.userId());
        db_.commit();
    } catch (...) {
        db_.rollback();
        throw;
    }

    const QString path = option(annual ? "ANNUFILE" : "BONUFILE");
    if (!path.isEmpty()) {
        const QString templ = option(annual ? "ANNUFILE_TEMPLATE" : "BONUFILE_TEMPLATE");
        common::ExcelWriter xls(prompt_);
        xls.XlsCreateWorkbook(QStringLiteral("xlsx"));
        if (!templ.isEmpty() && QFile::exists(templ)) {
            QFile::remove(path);
            QFile::copy(templ, path);
            xls.XlsOpenOrSave(path, 0);
        }
        const QString sheet = QStringLiteral("Sheet1");
        xls.XlsEnsureSheets({sheet}, true);
        QList<db::Value> captions;
        for (const QString& c : result.listing.captions)
            captions << db::Value(c);
        const QString lastCaption = xls.XlsWriteRow(sheet, QStringLiteral("A1"), captions, 0);
        xls.XlsSetBordersByCode(sheet, QStringLiteral("A1"), lastCaption, QStringLiteral("0002"), 0, 0, 0, 0, 0, false);
        int row = 2;
        for (const QList<db::Value>& r : result.listing.rows)
            xls.XlsWriteRow(sheet, QStringLiteral("A%1").arg(row++), r, 0);
        xls.XlsAutoFit(sheet, QStringLiteral("A1"), (annual ? QStringLiteral("K") : QStringLiteral("O")) + QString::number(row - 1), 0);
        xls.XlsSaveAs(path, true);
        result.workbookPath = path;
    }
    return result;
}

} // namespace

AccrualResult RunGradeAccrual(const JournalRunContext& ctx, AccrualKind kind, AccrualMode mode, ui::Prompt& prompt,
                              ui::Progress& progress)
{
    if (!ctx.db)
        throw velto::Error(QStringLiteral("The journal has no company database."));
    GradeAccrualRun run(ctx, kind, mode, prompt, progress);
    return run.run();
}

} // namespace velto::journal
