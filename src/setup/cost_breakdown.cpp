/*
 * Spreads the pay of a period range over cost centres or departments and stores the result under
 * the user's id. build reads one employee at a time into a slot per period, turns his allocation
 * or his days per department into share targets, and lets shareOver split the amounts over them.
 * Pay fields gather in employeeRows_ and are written after each employee; item totals gather in
 * itemRows_ over the run and are written per batch. Positions in costBreakdownPayFields tie
 * reading, sharing and writing together. buildTransferCostDays works apart from build and derives
 * COSTCTR rows, the allocation build reads, from transfers.
 */
#include "setup/cost_breakdown.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "setup/cost_split.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velto::setup {

namespace {

// One past the last position of costBreakdownPayFields (0 to 20). It is an index into a row's
// amounts and also bit 21 of the insert mask, so a pay field added to the list moves it, and
// PeriodPay::sums has to grow as well.
constexpr int kNonCpfWageField = 21;

const QStringList& breakdownFundFields()
{
    static const QStringList funds = {QStringLiteral("NSP"), QStringLiteral("CDAC"), QStringLiteral("SINDA"),
                                      QStringLiteral("MOSQ"), QStringLiteral("EUCF")};
    return funds;
}

// The fund deductions whose sum comes from the pay items of that code.
bool breakdownFieldFromItems(const QString& field)
{
    return breakdownFundFields().contains(field);
}

// The pay field an item of a fund code adds to, or -1.
int breakdownFundField(const QString& code)
{
    // The positions are looked up by name on the first call and kept: NSP gives 14 and EUCF 18. A
    // fund must also stand in the pay field list; otherwise its position is -1 and its items add
    // to no sum.
    static const QList<int> index = [] {
        QList<int> out;
        for (const QString& f : breakdownFundFields())
            out.append(int(costBreakdownPayFields().indexOf(f)));
        return out;
    }();
    const QStringList& funds = breakdownFundFields();
    for (int i = 0; i < funds.size(); ++i)
        if (code == funds[i])
            return index[i];
    return -1;
}

// A stored amount that is not money (ANLV_BAL) to money; 0 is by far the
// most common and needs no conversion.
Money breakdownAmountOf(double value)
{
    return value == 0 ? Money() : Money::fromDouble(value);
}

QString breakdownBlankNotice(const QString& empNo, const char* what)
{
    // The text passed in brings its own leading blank.
    return QStringLiteral("Employee#") + empNo + QLatin1String(what);
}

QString breakdownAllocationError(const QString& empNo)
{
    return QStringLiteral("Cost Centre Allocation must be allocated 100% for Employee : ") + empNo;
}

// The pay record's fields the breakdown reads from the record itself.
QString breakdownHeaderSql(const QStringList& fields)
{
    // PERIOD and CYCLE take columns 0 and 1, then come the fields in list order without the funds
    // and BONUS, which build sums from the pay items. build reads this result by position and
    // repeats the same test in headerField, so the two must change together.
    QString headerSql = QStringLiteral("SELECT PERIOD, CYCLE");
    for (const QString& f : fields)
        if (!breakdownFieldFromItems(f) && f != QLatin1String("BONUS"))
            headerSql += QStringLiteral(", ") + f;
    return headerSql + QStringLiteral(" FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2");
}

// The range's periods by position; rows come mostly in period order, so
// the last one found is tried first.
class BreakdownPeriodIndex {
public:
    explicit BreakdownPeriodIndex(const QStringList& periods)
    {
        // The position in the list is also the slot in build's pay list.
        for (int i = 0; i < periods.size(); ++i)
            index_.insert(periods[i], i);
    }

    int operator()(const QString& period)
    {
        if (period != lastPeriod_) {
            lastPeriod_ = period;
            // A period that is not in the list gives -1. The range test in SQL can let such a
            // period through, and build skips it.
            lastIndex_ = index_.value(period, -1);
        }
        return lastIndex_;
    }

private:
    QHash<QString, int> index_;
    QString lastPeriod_;
    int lastIndex_ = -1;
};

} // namespace

const QStringList& costBreakdownPayFields()
{
    // The order is relied on: positions serve as array indexes, as mask bits and as the order of
    // the header columns. A name here is also a column of PHTRXCST, and apart from the funds and
    // BONUS a column of P_HTRX.
    static const QStringList fields = {
        QStringLiteral("BASIC"),     QStringLiteral("TOTAL_NPL"),       QStringLiteral("GROSS_WAGE"),
        QStringLiteral("CPFEMPER"),  QStringLiteral("CPFEMPEE"),        QStringLiteral("CPF_WAGE"),
        QStringLiteral("NETT_WAGE"), QStringLiteral("OTAMT"),           QStringLiteral("SHIFTAMT"),
        QStringLiteral("RESTAMT"),   QStringLiteral("TOTAL_ALLOWANCE"), QStringLiteral("TOTAL_DEDUCTION"),
        QStringLiteral("SDF"),       QStringLiteral("FWL"),             QStringLiteral("NSP"),
        QStringLiteral("CDAC"),      QStringLiteral("SINDA"),           QStringLiteral("MOSQ"),
        QStringLiteral("EUCF"),      QStringLiteral("BONUS"),           QStringLiteral("ANLV_BAL")};
    return fields;
}

// The result rows' inserts by the amounts they name: a zero amount is the
// column's default, so a row names only the amounts it has (most rows of a
// run have the same few).
struct CostBreakdownRun::RowInserts {
    // A std::map keeps its entries in place, so a query handed out by reference stays valid while
    // others are added.
    std::map<quint32, db::Query> byAmounts;

    // Bit i of amounts stands for pay field i: a row with just BASIC (0) and NETT_WAGE (6) has the
    // mask 1 + 64 = 65, and its insert names those two columns after the five fixed ones.
    db::Query& forAmounts(db::Database& db, quint32 amounts)
    {
        auto it = byAmounts.find(amounts);
        if (it != byAmounts.end())
            return it->second;
        const QStringList& fields = costBreakdownPayFields();
        QString cols = QStringLiteral("USERID, COST_CENTRE, SECTION_CODE, EMPCODE, PERCENT");
        QString vals = QStringLiteral(":USERID, :KEY, :SUB, :EMP, :PERCENT");
        for (int i = 0; i <= kNonCpfWageField; ++i) {
            if (!(amounts & (1u << i)))
                continue;
            const QString& f = i == kNonCpfWageField ? nonCpfWageColumn() : fields[i];
            // Column and parameter share the name, which lets writeEmployeeRows bind an amount by
            // its field name.
            cols += QStringLiteral(", ") + f;
            vals += QStringLiteral(", :") + f;
        }
        return byAmounts.try_emplace(amounts, db, QStringLiteral("INSERT INTO PHTRXCST (%1) VALUES (%2)").arg(cols, vals))
            .first->second;
    }
    static const QString& nonCpfWageColumn()
    {
        static const QString name = QStringLiteral("NONCPFWAGE");
        return name;
    }
};

CostBreakdownRun::CostBreakdownRun(db::Database& db, QString userId, QString loginYear, common::CustomerProfile customer)
    : db_(db), userId_(std::move(userId)), loginYear_(std::move(loginYear)), variants_(Variants::of(customer))
{
}

CostBreakdownRun::Mode CostBreakdownRun::modeOf(const QString& reportKey)
{
    // The key has to match exactly; other report keys, unknown ones too, give the cost centre
    // mode.
    static const QStringList departmentKeys = {
        QStringLiteral("MTH-DeptBrk-Detail"), QStringLiteral("YTD-DeptBrk-Detail"),
        QStringLiteral("MTH-DeptBrk-Summary"), QStringLiteral("YTD-DeptBrk-Summary")};
    return departmentKeys.contains(reportKey) ? Mode::Department : Mode::CostCentre;
}

QList<CostBreakdownEmployee> CostBreakdownRun::employees(const CostReportParams& p)
{
    // Must hold at least one period, as its first and last are taken as the range.
    const QStringList periods = p.periods();
    // EXISTS keeps pay records from multiplying the rows: an employee paid in several periods of
    // the range is not repeated for them. The join takes only EMPSERV rows under this user's id,
    // so an employee without one is left out.
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.EMP_NAME, EMPSERV.CATEGORY, EMPSERV.DEPARTMENT "
        "FROM EMPLOYEE INNER JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
        "WHERE EXISTS (SELECT 1 FROM P_HTRX H WHERE H.EMPCODE = EMPLOYEE.EMP_NO AND H.PERIOD >= :P1 AND H.PERIOD <= :P2)"));
    f.params.append({QStringLiteral("USERID"), userId_});
    f.params.append({QStringLiteral("P1"), periods.first()});
    f.params.append({QStringLiteral("P2"), periods.last()});
    // An empty bound leaves that end of the number range open. Text and parameter are added
    // together, so the statement has no placeholder without a value.
    if (!p.firstEmpNo.isEmpty()) {
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO >= :E1"));
        f.params.append({QStringLiteral("E1"), p.firstEmpNo});
    }
    if (!p.lastEmpNo.isEmpty()) {
        f.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO <= :E2"));
        f.params.append({QStringLiteral("E2"), p.lastEmpNo});
    }
    // The blank keeps the caller's filter from running into the condition before it. The filter
    // continues the WHERE clause and so has to come before ORDER BY.
    f.appendText(QStringLiteral(" "));
    f.append(p.employeeFilter);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
    db::Query q(db_);
    f.applyTo(q);
    q.open();
    QList<CostBreakdownEmployee> out;
    for (; !q.eof(); q.next())
        out.append({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("PAY_GROUP")), q.text(QStringLiteral("EMP_NAME")),
                    q.text(QStringLiteral("CATEGORY")), q.text(QStringLiteral("DEPARTMENT"))});
    return out;
}

QStringList CostBreakdownRun::build(const CostReportParams& p, ui::Progress& progress)
{
    return build(p, employees(p), progress);
}

void CostBreakdownRun::loadAllowanceCodes()
{
    allowanceCodes_.clear();
    db::Query q(db_, QStringLiteral("SELECT ALLOW_CODE, [DESC], IS_FUND FROM ALLOWNCE WHERE YEAR = :Y"));
    q.bind(QStringLiteral("Y"), loginYear_);
    // The description is column 1 of the select and is cut to 25 characters. The first letter of
    // IS_FUND becomes the type, and build later takes "N" as the mark of a non-CPF wage.
    for (q.open(); !q.eof(); q.next())
        allowanceCodes_.insert(q.text(QStringLiteral("ALLOW_CODE")),
                               {q.value(1).asString().left(25), q.text(QStringLiteral("IS_FUND")).left(1)});
}

QStringList CostBreakdownRun::build(const CostReportParams& p, const QList<CostBreakdownEmployee>& employees,
                                    ui::Progress& progress)
{
    const QStringList periods = p.periods();
    mode_ = modeOf(p.reportKey);
    loadAllowanceCodes();
    // These three belong together: itemKeys_ gives the number that indexes itemKeyNames_ and both
    // lists of itemRows_. A total left from an earlier run would also still be marked as stored,
    // and would be updated although its row is deleted below.
    itemKeys_.clear();
    itemKeyNames_.clear();
    for (auto& rows : itemRows_)
        rows.clear();
    // Just this user's rows go, so the results of other users stay. writeItemRows inserts without
    // looking for existing rows and depends on this.
    for (const char* t : {"PHTRXCST", "PAWCST", "PAWCST2"})
        db::Query::run(db_, QStringLiteral("DELETE FROM %1 WHERE USERID = :U").arg(QLatin1String(t)), {{"U", userId_}});

    const QStringList& fields = costBreakdownPayFields();
    // The same test as in breakdownHeaderSql; it tells the reading loop which fields have a
    // column.
    QList<bool> headerField;
    for (const QString& f : fields)
        headerField.append(!breakdownFieldFromItems(f) && f != QLatin1String("BONUS"));
    const int anlvBal = int(fields.indexOf(QStringLiteral("ANLV_BAL")));
    const int bonus = int(fields.indexOf(QStringLiteral("BONUS")));
    db::Query headers(db_, breakdownHeaderSql(fields));
    db::Query items(db_, QStringLiteral("SELECT PERIOD, CYCLE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW "
                                        "WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2 "
                                        "ORDER BY PERIOD, ALLW_DED_CODE, RID"));
    // The order matters beyond looks: allocationTargets lets the last row take the rounding rest,
    // and the comparison with the allocation of the month before goes row by row.
    db::Query allocation(db_, QStringLiteral("SELECT PERIOD, COST_CENTRE, DEPARTMENT, PERCENT FROM COSTCTR "
                                             "WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2 "
                                             "ORDER BY PERIOD, COST_CENTRE, RID"));
    // The period range stays bound; the employee changes.
    for (db::Query* q : {&headers, &items, &allocation}) {
        q->bind(QStringLiteral("P1"), periods.first());
        q->bind(QStringLiteral("P2"), periods.last());
    }
    auto bindEmployee = [&](db::Query& q, const QString& empNo) { q.bind(QStringLiteral("E"), empNo); };
    // The full month takes every cycle: the cycle need not be read.
    const bool everyCycle = p.takesEveryCycle();

    BreakdownPeriodIndex indexOf(periods);
    // Per period of the employee: the header sums (by field), the items,
    // the allocation; kept from one employee to the next.
    struct PeriodPay {
        // One sum per pay field, 21 as in costBreakdownPayFields. The non-CPF wage is worked out
        // while sharing and has no place here.
        Money sums[21];
        bool paid = false;
        QList<QPair<QString, Money>> items;      // code, amount (taken cycles)
        QList<QPair<QString, Money>> allItems;   // every cycle
        QList<Allocation> alloc;
    };
    // Keeps its size for the whole run; lastAlloc below points into its slots.
    QList<PeriodPay> pay(periods.size());

    RowInserts inserts;
    QStringList notices;
    progress.start(int(employees.size()), QStringLiteral("Process Records : "));
    // Rows go in per batch of employees: a stopped run keeps what it did.
    constexpr int kBatch = 200;
    int inBatch = 0;
    db_.begin();
    try {
        for (const CostBreakdownEmployee& e : employees) {
            progress.setText(QStringLiteral("Process Records : ") + e.empNo);
            // A stop comes before the employee is read, so nobody is left half done; the rows so
            // far are still written and committed after the loop.
            if (!progress.step())
                break;
            // The slots are reused and the sums are added to, so amounts of the employee before
            // would otherwise end up with this one.
            for (PeriodPay& pp : pay) {
                std::fill(std::begin(pp.sums), std::end(pp.sums), Money());
                pp.paid = false;
                pp.items.clear();
                pp.allItems.clear();
                pp.alloc.clear();
            }
            bindEmployee(headers, e.empNo);
            for (headers.open(); !headers.eof(); headers.next()) {
                // By position: PERIOD, CYCLE, then the fields.
                const int at = indexOf(headers.value(0).asString());
                if (at < 0)
                    continue;
                PeriodPay& pp = pay[at];
                // Set before the cycle is tested: a period counts as paid even if the cycle of its
                // record is not taken, and its items still reach allItems.
                pp.paid = true;
                if (!everyCycle && !p.takesCycle(headers.value(1).asString()))
                    continue;
                // The header's columns follow PERIOD and CYCLE in field order.
                for (int i = 0, column = 2; i < fields.size(); ++i) {
                    if (!headerField[i])
                        continue;
                    const db::Value v = headers.value(column++);
                    pp.sums[i] += i == anlvBal ? breakdownAmountOf(v.asDouble()) : v.asMoney();
                }
            }
            headers.close();
            bindEmployee(items, e.empNo);
            for (items.open(); !items.eof(); items.next()) {
                // By position: PERIOD, CYCLE, ALLW_DED_CODE, AMOUNT.
                const int at = indexOf(items.value(0).asString());
                // Items of a period without a pay record are left out, which is why the headers
                // are read first.
                if (at < 0 || !pay[at].paid)
                    continue;
                PeriodPay& pp = pay[at];
                const QString code = items.value(2).asString();
                const Money amount = items.value(3).asMoney();
                const bool taken = everyCycle || p.takesCycle(items.value(1).asString());
                if (taken) {
                    // A fund item adds to its pay field and also stays in the item list, so it
                    // counts in PHTRXCST as well as in the item totals. The same goes for codes
                    // that begin with BONU.
                    const int field = breakdownFundField(code);
                    if (field >= 0)
                        pp.sums[field] += amount;
                    if (code.startsWith(QLatin1String("BONU")))
                        pp.sums[bonus] += amount;
                    pp.items.append({code, amount});
                }
                pp.allItems.append({code, amount});
            }
            items.close();
            // The department mode takes its shares from the career and needs no COSTCTR rows.
            if (mode_ == Mode::CostCentre) {
                bindEmployee(allocation, e.empNo);
                for (allocation.open(); !allocation.eof(); allocation.next()) {
                    // By position: PERIOD, COST_CENTRE, DEPARTMENT, PERCENT.
                    const int at = indexOf(allocation.value(0).asString());
                    if (at >= 0)
                        pay[at].alloc.append(
                            {allocation.value(1).asString(), allocation.value(2).asString(), allocation.value(3).asDouble()});
                }
                allocation.close();
            }

            employeeRows_.clear();
            // Most employees keep one allocation over the months: the
            // shares of the month before are taken again.
            const QList<Allocation>* lastAlloc = nullptr;
            QList<ShareTarget> targets;
            bool complete = true;
            try {
                for (int at = 0; at < pay.size(); ++at) {
                    const PeriodPay& pp = std::as_const(pay)[at];
                    if (!pp.paid)
                        continue;
                    // Where the period's amounts go is the same for every
                    // amount: worked out once.
                    if (mode_ == Mode::Department) {
                        // Worked out anew for each paid period, as the days differ. complete stays
                        // true in this mode, so the 100% test concerns cost centres alone.
                        targets = rangeTargets(e, departmentDays(e.empNo, e.payGroup, periods[at]),
                                               p.byDeptAndCostCentre);
                    } else if (!lastAlloc || *lastAlloc != pp.alloc) {
                        targets = allocationTargets(e, pp.alloc, p.byDeptAndCostCentre, notices);
                        QList<double> percents;
                        for (const Allocation& a : pp.alloc)
                            percents.append(a.percent);
                        complete = costPercentsComplete(percents);
                        lastAlloc = &pp.alloc;
                    }
                    // An incomplete allocation stops the run with the
                    // period's first amount shared.
                    auto share = [&](Money amount, int field, const QString& code) {
                        shareOver(targets, amount, field, code);
                        if (!complete)
                            throw InputError(breakdownAllocationError(e.empNo));
                    };
                    for (int i = 0; i < fields.size(); ++i)
                        if (pp.sums[i].raw() != 0)
                            share(pp.sums[i], i, QString());
                    // The allowance rows: every cycle for a weekly choice.
                    const auto& shared = p.cycle == CostCycleChoice::Week ? pp.allItems : pp.items;
                    Money nonCpfWage;
                    for (const auto& [code, amount] : shared) {
                        share(amount, -1, code);
                        // Only positive items of type "N" count as non-CPF wage: 100.00 and -30.00
                        // on such codes give 100.00. A code missing from the year's allowance
                        // table adds nothing.
                        if (amount.raw() > 0) {
                            const auto c = allowanceCodes_.constFind(code);
                            if (c != allowanceCodes_.constEnd() && c->type == QLatin1String("N"))
                                nonCpfWage += amount;
                        }
                    }
                    // Shared even when it is zero, so an incomplete allocation also raises its
                    // error in a paid period without amounts or items.
                    share(nonCpfWage, kNonCpfWageField, QString());
                }
            } catch (...) {
                // What was shared of this employee, including the amount that met the incomplete
                // allocation, is written before the error goes on to the outer catch.
                writeEmployeeRows(e.empNo, inserts);
                throw;
            }
            writeEmployeeRows(e.empNo, inserts);
            // The item totals are written ahead of the commit so that they cover the same
            // employees as the PHTRXCST rows. With 450 employees the commits fall after 200, after
            // 400 and at the end.
            if (++inBatch == kBatch) {
                writeItemRows();
                db_.commit();
                db_.begin();
                inBatch = 0;
            }
        }
        // Covers the last, partly filled batch and also what a stopped run has gathered since the
        // last commit.
        writeItemRows();
        db_.commit();
    } catch (...) {
        KeepRowsSharedBeforeFailure(db_, [this] { writeItemRows(); });
        // The progress is closed on this way out too, before the caller gets the error.
        progress.end();
        throw;
    }
    progress.end();
    return notices;
}

// Returns an index and not a reference, because a later append may move the rows. The index holds
// until writeEmployeeRows sorts and empties the list.
int CostBreakdownRun::employeeRow(const QString& key, const QString& subKey, double percent)
{
    // An employee has a few rows: a look along them is the quickest.
    for (int i = 0; i < employeeRows_.size(); ++i)
        if (employeeRows_[i].key == key && employeeRows_[i].subKey == subKey)
            return i;
    // PERCENT is that of the period that made the row.
    employeeRows_.append(BreakdownRow{key, subKey, {}, percentMoney(percent)});
    return int(employeeRows_.size() - 1);
}

Money CostBreakdownRun::percentMoney(double percent)
{
    // The same few percentages come again and again.
    auto it = percentMoney_.constFind(percent);
    if (it == percentMoney_.constEnd())
        it = percentMoney_.insert(percent, Money::fromDouble(percent));
    return *it;
}

int CostBreakdownRun::itemKey(const QString& key)
{
    auto it = itemKeys_.constFind(key);
    if (it != itemKeys_.constEnd())
        return *it;
    // The number of a new key is the size before it is added. The names and both row lists grow by
    // one entry together, so one number fits them all.
    const int at = int(itemKeys_.size());
    itemKeys_.insert(key, at);
    itemKeyNames_.append(key);
    for (auto& rows : itemRows_)
        rows.append(QMap<QString, ItemRow>());
    return at;
}

// By default the key is the cost centre and the sub key the employee's category. By department and
// cost centre, the key is the department and the sub key the cost centre; the department is the
// allocated one, or the employee's own where breakdownByEmployeeDepartment is set.
QList<CostBreakdownRun::ShareTarget> CostBreakdownRun::allocationTargets(const CostBreakdownEmployee& e,
                                                                          const QList<Allocation>& alloc,
                                                                          bool byDeptAndCostCentre, QStringList& notices)
{
    auto addNotice = [&](const QString& text) {
        if (!notices.contains(text))
            notices.append(text);
    };
    const bool dravine = variants_.breakdownByEmployeeDepartment;
    QList<ShareTarget> targets;
    targets.reserve(alloc.size());
    for (int i = 0; i < alloc.size(); ++i) {
        const Allocation& a = alloc[i];
        QString key = a.costCentre, subKey = e.category;
        if (byDeptAndCostCentre) {
            key = dravine ? e.department : a.department;
            subKey = a.costCentre;
        }
        // A row of 0% raises no notice about blanks but still becomes a target, as it may be the
        // last one and take the rest.
        if (a.percent != 0) {
            if (byDeptAndCostCentre && !dravine && a.department.trimmed().isEmpty())
                addNotice(breakdownBlankNotice(e.empNo, " Allocated department is blank!"));
            if (a.costCentre.trimmed().isEmpty())
                addNotice(breakdownBlankNotice(e.empNo, " Cost Centre is blank!"));
        }
        // Allocation rows with the same key and sub key meet in one result row, while each keeps
        // its own percentage for sharing.
        targets.append({employeeRow(key, subKey, a.percent), itemKey(key), costPercentRaw(a.percent), i == alloc.size() - 1});
    }
    return targets;
}

QList<CostBreakdownRun::ShareTarget> CostBreakdownRun::rangeTargets(const CostBreakdownEmployee& e,
                                                                     const QList<CostDayRange>& ranges,
                                                                     bool byDeptAndCostCentre)
{
    // Departments by working days: no share for a range without days.
    QList<ShareTarget> targets;
    for (int i = 0; i < ranges.size(); ++i) {
        const CostDayRange& r = ranges[i];
        if (!(r.percent > 0))
            continue;
        // With both asked for, the category is the key and the department the sub key; otherwise
        // it is the other way round.
        const QString& key = byDeptAndCostCentre ? e.category : r.code;
        const QString& subKey = byDeptAndCostCentre ? r.code : e.category;
        targets.append({employeeRow(key, subKey, r.percent), itemKey(key), costPercentRaw(r.percent), i == ranges.size() - 1});
    }
    return targets;
}

// The target marked takesRest gets the amount less what was given before it: if two of three
// shares of 100.00 come to 33.33 each, the last is 33.34 and no cent is lost. Without an item code
// a share adds to a pay field of the employee's row, with one to the item total of the key.
void CostBreakdownRun::shareOver(const QList<ShareTarget>& targets, Money amount, int field, const QString& itemCode)
{
    // The sign of the whole amount picks the list: negative amounts go to list 1 (PAWCST2), zero
    // and positive ones to list 0 (PAWCST). A key can thus have the same code in both tables.
    auto& items = itemRows_[amount.raw() < 0 ? 1 : 0];
    Money given;
    for (const ShareTarget& t : targets) {
        const Money share = t.takesRest ? amount - given : costShareOf(amount, t.percentRaw);
        given += share;
        if (itemCode.isEmpty()) {
            employeeRows_[t.row].fields[field] += share;
            continue;
        }
        QMap<QString, ItemRow>& rows = items[t.itemKey];
        auto it = rows.find(itemCode);
        if (it == rows.end()) {
            // A code that is not in the year's allowance table gets an empty description and type.
            const AllowanceCode code = allowanceCodes_.value(itemCode);
            it = rows.insert(itemCode, ItemRow{itemKeyNames_[t.itemKey], itemCode, code.desc, code.type, {}});
        }
        it->amount += share;
        // Marks the total for the next writeItemRows, which skips totals that have not been
        // touched since the last one.
        it->pending = true;
    }
}

// Called when the employee's periods are shared or sharing has failed, not in between: the sort
// moves the rows, and the indexes held in the targets no longer fit.
void CostBreakdownRun::writeEmployeeRows(const QString& empNo, RowInserts& inserts)
{
    if (employeeRows_.isEmpty())
        return;
    const QStringList& fields = costBreakdownPayFields();
    // A row that keeps none of the tested amounts is left out.
    static const QList<int> tested = [] {
        QList<int> out;
        for (const char* f : {"NETT_WAGE", "GROSS_WAGE", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "TOTAL_NPL", "FWL", "SDF",
                              "CPFEMPEE", "CPFEMPER"})
            out.append(int(costBreakdownPayFields().indexOf(QLatin1String(f))));
        return out;
    }();
    // In key order, as the reports first met them.
    std::sort(employeeRows_.begin(), employeeRows_.end(), [](const BreakdownRow& a, const BreakdownRow& b) {
        return std::pair(a.key, a.subKey) < std::pair(b.key, b.subKey);
    });
    for (const BreakdownRow& r : std::as_const(employeeRows_)) {
        // A row with nothing but BASIC or a non-CPF wage, for example, is dropped here.
        if (std::none_of(tested.begin(), tested.end(), [&](int i) { return r.fields[i].raw() != 0; }))
            continue;
        // The mask decides which columns the insert has, and the same bits decide below which
        // amounts are bound, so the two match.
        quint32 amounts = 0;
        for (int i = 0; i <= kNonCpfWageField; ++i)
            if (r.fields[i].raw() != 0)
                amounts |= 1u << i;
        db::Query& ins = inserts.forAmounts(db_, amounts);
        ins.bind(QStringLiteral("USERID"), userId_);
        ins.bind(QStringLiteral("KEY"), r.key);
        ins.bind(QStringLiteral("SUB"), r.subKey);
        ins.bind(QStringLiteral("EMP"), empNo);
        ins.bind(QStringLiteral("PERCENT"), r.percent);
        for (int i = 0; i <= kNonCpfWageField; ++i)
            if (amounts & (1u << i))
                ins.bind(i == kNonCpfWageField ? RowInserts::nonCpfWageColumn() : fields[i], r.fields[i]);
        ins.exec();
    }
    // The next employee's rows start at index 0 again.
    employeeRows_.clear();
}

void CostBreakdownRun::writeItemRows()
{
    // The run emptied the user's rows and alone writes them: what a row
    // holds is the total it was last written with, so a changed total is
    // written over it without reading it back. By key and code.
    QList<std::pair<QString, int>> keys;
    // The key numbers follow the order in which the keys were met. Sorting name and number as a
    // pair gives name order and still leads to the right entry of itemRows_.
    for (int i = 0; i < itemKeyNames_.size(); ++i)
        keys.append({itemKeyNames_[i], i});
    std::sort(keys.begin(), keys.end());
    const char* tables[] = {"PAWCST", "PAWCST2"};
    // The table's index is also that of itemRows_, so the order of the two names must follow the
    // choice by sign in shareOver.
    for (int t = 0; t < 2; ++t) {
        db::Query update(db_, QStringLiteral("UPDATE %1 SET AMOUNT = :A WHERE USERID = :U AND COST_CENTRE = :K AND ALLW_DED_CODE = :C")
                                  .arg(QLatin1String(tables[t])));
        db::Query insert(db_, QStringLiteral("INSERT INTO %1 (USERID, COST_CENTRE, ALLW_DED_CODE, ALLW_DESC, AMOUNT, TYPE) "
                                             "VALUES (:U, :K, :C, :D, :A, :T)")
                                  .arg(QLatin1String(tables[t])));
        for (const auto& key : std::as_const(keys)) {
            for (ItemRow& r : itemRows_[t][key.second]) {
                if (!r.pending)
                    continue;
                // AMOUNT takes the running total and not an increment: a total inserted as 100.00
                // in one batch and raised by 50.00 in the next is updated to 150.00.
                db::Query& q = r.stored ? update : insert;
                q.bind(QStringLiteral("U"), userId_);
                q.bind(QStringLiteral("K"), r.key);
                q.bind(QStringLiteral("C"), r.code);
                q.bind(QStringLiteral("A"), r.amount);
                // Description and type are parameters of the insert alone; the update has no place
                // for them.
                if (!r.stored) {
                    q.bind(QStringLiteral("D"), r.desc);
                    q.bind(QStringLiteral("T"), r.type);
                }
                q.exec();
                // stored stays set for the rest of the run, so the next change becomes an update;
                // shareOver raises pending again.
                r.stored = true;
                r.pending = false;
            }
        }
    }
}

bool CostBreakdownRun::periodDates(const QString& payGroup, const QString& period, QDate& start, QDate& end)
{
    // Pay periods do not change during a run: each is read once.
    const QString key = payGroup + QLatin1Char('\t') + period;
    auto known = periodDates_.constFind(key);
    if (known == periodDates_.constEnd()) {
        db::Query q(db_, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P "
                                        "ORDER BY YEAR, TOTAL, RID"));
        q.bind(QStringLiteral("G"), payGroup);
        q.bind(QStringLiteral("P"), period);
        q.open();
        std::pair<QDate, QDate> dates;
        // Where several rows match, the first in the order of YEAR, TOTAL and RID counts. A period
        // without a row is kept as two invalid dates, so it is not looked up again.
        if (!q.eof())
            dates = {q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE"))};
        known = periodDates_.insert(key, dates);
    }
    // With neither date valid the caller's variables are left alone; with just one valid they are
    // set, but the result is still false.
    if (!known->first.isValid() && !known->second.isValid())
        return false;
    start = known->first;
    end = known->second;
    return start.isValid() && end.isValid();
}

// Adds 1 for "F" and 0.5 for "H": 20 full and 2 half days make 21. A calendar that has the first
// day but no such code in the range counts as 15 days, while one that lacks the first day gives
// the value of missing.
double CostBreakdownRun::workDays(const QString& empNo, QDate from, QDate to, QDate periodStart, double missing)
{
    const auto count = [](db::Query& q) {
        double days = 0;
        for (; !q.eof(); q.next()) {
            const QString code = q.text(QStringLiteral("WORKCODE")).trimmed().toUpper();
            if (code == QLatin1String("F"))
                days += 1;
            else if (code == QLatin1String("H"))
                days += 0.5;
        }
        return days == 0 ? 15 : days;
    };
    if (from >= periodStart && from <= to) {
        // The counted days start at `from`: one read tells both whether his
        // calendar has that day and what the days are.
        db::Query q(db_, QStringLiteral("SELECT DATE, WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND DATE >= :F AND DATE <= :T "
                                        "ORDER BY DATE"));
        q.bind(QStringLiteral("E"), empNo);
        q.bind(QStringLiteral("F"), from);
        q.bind(QStringLiteral("T"), to);
        q.open();
        // The rows come in date order, so a first row with another date means that the calendar
        // lacks the first day.
        if (q.eof() || q.date(QStringLiteral("DATE")) != from)
            return missing;
        return count(q);
    }
    // Reached when the first day lies before the period or after the last one. It is looked up by
    // itself, as the count below starts no earlier than the period. Two ranges that begin on the
    // same day leave the first of them without days; its count is then 15 if the calendar has that
    // day.
    db::Query first(db_, QStringLiteral("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E AND DATE = :D"));
    first.bind(QStringLiteral("E"), empNo);
    first.bind(QStringLiteral("D"), from);
    first.open();
    const bool hasFirst = !first.eof() && first.value(0).asInt() > 0;
    first.close();
    if (!hasFirst)
        return missing;
    db::Query q(db_, QStringLiteral("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND DATE >= :F AND DATE <= :T"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("F"), std::max(from, periodStart));
    q.bind(QStringLiteral("T"), to);
    q.open();
    return count(q);
}

namespace {

// Shares of the ranges by their working days over the period's W: every
// range but the last its days / W at 2 decimals (0 when W is 0), the last
// what is left of 100.
void costRangeShares(QList<CostDayRange>& ranges, const QList<double>& days, double periodDays)
{
    // For 8 of 22 days the first range gets 36.36 and the last 63.64. Giving the last one the rest
    // keeps the total at 100 whatever the rounding; when the period has no days, the last gets the
    // full 100.
    qint64 givenCents = 0;
    for (int i = 0; i < ranges.size(); ++i) {
        if (i == ranges.size() - 1) {
            ranges[i].percent = double(10000 - givenCents) / 100.0;
            break;
        }
        qint64 cents = 0;
        // Rounded first at 8 decimals and then to whole hundredths, so that binary noise just
        // below a half does not pull the result down: 8 / 22 becomes 3636363636 and then 3636.
        if (periodDays > 0)
            cents = qint64(std::llround(std::llround(days[i] / periodDays * 100.0 * 1e8) / 1e6));
        givenCents += cents;
        ranges[i].percent = double(cents) / 100.0;
    }
}

} // namespace

void CostBreakdownRun::storeRanges(const QList<CostDayRange>& ranges)
{
    // Also runs for an empty list, so ranges of an earlier employee or period do not stay behind
    // under this user.
    db::Query::run(db_, QStringLiteral("DELETE FROM WKWORK WHERE USERID = :U"), {{"U", userId_}});
    db::Query ins(db_, QStringLiteral("INSERT INTO WKWORK (USERID, DATE, CODE, PERCENT) VALUES (:U, :D, :C, :P)"));
    for (const CostDayRange& r : ranges) {
        ins.bind(QStringLiteral("U"), userId_);
        ins.bind(QStringLiteral("D"), r.date);
        ins.bind(QStringLiteral("C"), r.code);
        ins.bind(QStringLiteral("P"), r.percent);
        ins.exec();
    }
}

QList<CostDayRange> CostBreakdownRun::departmentDays(const QString& empNo, const QString& payGroup, const QString& period)
{
    QDate start, end;
    const bool known = periodDates(payGroup, period, start, end);
    QList<CostDayRange> ranges;
    if (!known) {
        storeRanges(ranges);
        return ranges;
    }
    // The result is 0 when the calendar lacks the period's first day, and costRangeShares then
    // gives everything to the last range. The single ranges below fall back to 15 days instead.
    const double w = workDays(empNo, start, end, start, 0);
    db::Query q(db_, QStringLiteral("SELECT PAY_EFFECTIVE_DATE, DEPARTMENT FROM EMP_PROS WHERE EMP_CODE = :E "
                                    "ORDER BY PAY_EFFECTIVE_DATE, RID"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    QList<std::pair<QDate, QString>> career;
    for (; !q.eof(); q.next())
        career.append({q.date(QStringLiteral("PAY_EFFECTIVE_DATE")), q.text(QStringLiteral("DEPARTMENT"))});
    if (career.isEmpty()) {
        storeRanges(ranges);
        return ranges;
    }
    // The records come by date, so the last one dated on or before the start is in effect; of two
    // with the same date, it is the one with the higher RID. Records without a valid date are
    // passed over.
    int inEffect = -1;
    for (int i = 0; i < career.size(); ++i)
        if (career[i].first.isValid() && career[i].first <= start)
            inEffect = i;
    if (inEffect < 0) {
        // No record is in effect yet: the department of the first one stands for the whole period,
        // as a single range that ends up with 100%.
        ranges.append({start, career.first().second, 0});
    } else {
        ranges.append({start, career[inEffect].second, 0});
        for (int i = inEffect + 1; i < career.size(); ++i) {
            // The date order allows the loop to stop at the first change after the period.
            if (career[i].first > end)
                break;
            const bool same = std::any_of(ranges.begin(), ranges.end(), [&](const CostDayRange& r) {
                return r.date == career[i].first && r.code == career[i].second;
            });
            if (!same)
                ranges.append({career[i].first, career[i].second, 0});
        }
    }
    // Stable, so ranges of the same date keep the order in which they were added.
    std::stable_sort(ranges.begin(), ranges.end(), [](const CostDayRange& a, const CostDayRange& b) { return a.date < b.date; });
    QList<double> days;
    for (int i = 0; i < ranges.size(); ++i) {
        // A range ends on the day before the next one starts, the last at the period's end. The
        // last one's days are left at 0 and not read, as costRangeShares gives it the rest.
        const QDate to = i + 1 < ranges.size() ? ranges[i + 1].date.addDays(-1) : end;
        days.append(i + 1 < ranges.size() ? workDays(empNo, ranges[i].date, to, start, 15) : 0);
    }
    costRangeShares(ranges, days, w);
    storeRanges(ranges);
    return ranges;
}

// Does for transfers between cost centres much of what departmentDays does for the career, and
// then replaces the COSTCTR rows of the employee and period with the result.
QList<CostDayRange> CostBreakdownRun::buildTransferCostDays(const QString& empNo, const QString& payGroup,
                                                            const QString& period)
{
    QDate start, end;
    QList<CostDayRange> ranges;
    if (!periodDates(payGroup, period, start, end)) {
        storeRanges(ranges);
        return ranges;
    }
    const double w = workDays(empNo, start, end, start, 0);
    db::Query q(db_, QStringLiteral("SELECT EFFECTIVE_DATE, COST_CENTRE FROM TRANSFER WHERE EMP_NO = :E "
                                    "ORDER BY EFFECTIVE_DATE, RID"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    QList<std::pair<QDate, QString>> moves;
    for (; !q.eof(); q.next())
        moves.append({q.date(QStringLiteral("EFFECTIVE_DATE")), q.text(QStringLiteral("COST_CENTRE"))});
    q.close();
    int inEffect = -1;
    for (int i = 0; i < moves.size(); ++i)
        if (moves[i].first.isValid() && moves[i].first <= start)
            inEffect = i;
    // Without a transfer up to the start, the first later one lends its cost centre from the start
    // on. The loop below then begins with that same transfer and, if it falls in the period, moves
    // the range to its date.
    if (inEffect >= 0)
        ranges.append({start, moves[inEffect].second, 0});
    else if (!moves.isEmpty())
        ranges.append({start, moves.first().second, 0});
    for (int i = inEffect + 1; i < moves.size(); ++i) {
        if (moves[i].first > end)
            break;
        // A cost centre keeps one range: when it comes again, the range moves to the later date,
        // so COSTCTR gets a single row for it.
        auto same = std::find_if(ranges.begin(), ranges.end(), [&](const CostDayRange& r) { return r.code == moves[i].second; });
        if (same != ranges.end())
            same->date = moves[i].first;
        else
            ranges.append({moves[i].first, moves[i].second, 0});
    }
    // Needed because a moved date can leave a range standing before an earlier one.
    std::stable_sort(ranges.begin(), ranges.end(), [](const CostDayRange& a, const CostDayRange& b) { return a.date < b.date; });
    QList<double> days;
    for (int i = 0; i < ranges.size(); ++i) {
        // The first range counts from the first of its month, as its own date may be that of a
        // transfer within the period. workDays leaves out days before the period but still looks
        // for that first day in the calendar.
        const QDate from = i == 0 ? QDate(ranges[i].date.year(), ranges[i].date.month(), 1) : ranges[i].date;
        const QDate to = i + 1 < ranges.size() ? ranges[i + 1].date.addDays(-1) : end;
        days.append(i + 1 < ranges.size() ? workDays(empNo, from, to, start, 15) : 0);
    }
    costRangeShares(ranges, days, w);
    storeRanges(ranges);
    if (ranges.isEmpty())
        return ranges;   // nothing to go by: the allocation he has stays
    // Delete and inserts stand in one transaction, so a failure between them does not cost the
    // employee the allocation he had. WKWORK is written before it and is not part of it.
    db::Transaction tx(db_);
    db::Query::run(db_, QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E AND PERIOD = :P"), {{"E", empNo}, {"P", period}});
    db::Query ins(db_, QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES (:E, :P, :C, :PCT)"));
    for (const CostDayRange& r : ranges) {
        ins.bind(QStringLiteral("E"), empNo);
        ins.bind(QStringLiteral("P"), period);
        ins.bind(QStringLiteral("C"), r.code);
        ins.bind(QStringLiteral("PCT"), r.percent);
        ins.exec();
    }
    tx.commit();
    return ranges;
}

} // namespace velto::setup
