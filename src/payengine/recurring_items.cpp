/*
 * Decides which of an employee's recurring items are due in a run and writes them as pay item rows
 * in P_DTRXAW. The rows of EMP_ALW are read for a window of employees and filtered by run code,
 * period and dates. Each due item then either updates the row already stored for its key or joins
 * a list of new rows. That list and a copy of the stored rows are shared through one employee's
 * pass. New rows are written together at the end, or earlier when a lookup has to see them or an
 * exchange rate is missing.
 */
#include "payengine/recurring_items.h"

#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::payrun {

namespace {

// Numbers months without a gap across years: December 2024 gives 24300 and January 2025 gives
// 24301, so plain comparison orders them.
int monthIndex(int year, int month) { return year * 12 + month; }

// An open-ended item runs until December 2999.
constexpr int kOpenEnd = 2999 * 12 + 12;

bool isWeeklyRunCode(const QString& code)
{
    // The length test comes first because at(0) needs a non-empty string.
    return code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('5');
}

// Maps an item's IS_PAY_MONTHLY flag to the run codes that take it. The flag "0" matches each of
// the weekly runs "1" to "5", while a flag "1" to "5" matches that one run alone.
bool runCodeMatches(const QString& isPayMonthly, const QString& runCode)
{
    // Run "F" takes an item whatever its flag, so this test must stay ahead of the others.
    if (runCode == QLatin1String("F"))
        return true;
    if (isPayMonthly == QLatin1String("T"))
        return runCode == QLatin1String("E");
    if (isPayMonthly == QLatin1String("F"))
        return runCode == QLatin1String("M");
    if (isPayMonthly == QLatin1String("B") || isPayMonthly == QLatin1String("S"))
        return runCode == isPayMonthly;
    if (isPayMonthly == QLatin1String("0"))
        return isWeeklyRunCode(runCode);
    if (isWeeklyRunCode(isPayMonthly))
        return runCode == isPayMonthly;
    // An empty or unlisted flag ends here, so such an item is due only in run "F".
    return false;
}

} // namespace

// Compares whole months with both bounds included; the day of a date plays no part. One valid date
// is enough to make the start and end month fields count for nothing.
bool RecurringItemInPeriod(const RecurringItem& item, const QString& period)
{
    // The period is read as year and month digits: "202503" gives 2025 * 12 + 3 = 24303.
    const int p = monthIndex(period.left(4).toInt(), period.mid(4, 2).toInt());
    if (!item.effDate.isValid() && !item.endDate.isValid()) {
        // An item with neither dates nor months has no limit and is in every period.
        if (item.startMonth == 0 && item.endMonth == 0)
            return true;
        return monthIndex(item.startYear, item.startMonth) <= p && p <= monthIndex(item.endYear, item.endMonth);
    }
    // An end date without a start date is in period up to its month.
    const int start = item.effDate.isValid() ? monthIndex(item.effDate.year(), item.effDate.month()) : 0;
    const int end = item.endDate.isValid() ? monthIndex(item.endDate.year(), item.endDate.month()) : kOpenEnd;
    return start <= p && p <= end;
}

bool RecurringAllowanceDueInRun(const RecurringItem& item, const QString& runCode, const QString& period)
{
    return runCodeMatches(item.isPayMonthly, runCode) && RecurringItemInPeriod(item, period);
}

// Adds to the due test a day check for the mid-month run. With a mid date of 15 March, an "F" item
// effective 20 March passes the month comparison but is held back from run "M" here.
bool RecurringAllowanceDueForPosting(const RecurringItem& item, const QString& runCode, const QString& period,
                                     QDate runMidDate)
{
    if (!runCodeMatches(item.isPayMonthly, runCode))
        return false;
    if (runCode == QLatin1String("M") && item.isPayMonthly == QLatin1String("F") && item.effDate.isValid()
        && item.effDate > runMidDate)
        return false;
    return RecurringItemInPeriod(item, period);
}

// Only codes starting with "@$" can be blank. The value is compared as text after trimming, so " 0
// " is blank but "0.00" is not.
bool IsBlankAdjustmentCode(const QString& code, const QString& value)
{
    if (!code.startsWith(QLatin1String("@$")))
        return false;
    const QString v = value.trimmed();
    return v.isEmpty() || v == QLatin1String("0");
}

// The caller's item store is used only when it works on the same database; otherwise the poster
// creates and owns one. items_ refers to whichever was chosen, so ownItems_ has to be initialised
// before it, and a passed store must outlive the poster.
RecurringItemPoster::RecurringItemPoster(db::Database& db, ExchangeRateSource* rates, payengine::PayItemStore* items)
    : db_(db)
    , rates_(rates)
    , read_(std::make_unique<WindowedReader<RecurringItem>>(db,
          QStringLiteral("SELECT EMP_NO, ALLOW_CODE, ID, AMT, IS_RECURRING, IS_PCB, IS_NSP, IS_PAY_MONTHLY, START_MTH, "
                         "START_YEAR, END_MTH, END_YEAR, EFFDATE, ENDDATE, CURR_CODE FROM EMP_ALW "
                         "WHERE EMP_NO IN (:WINDOW) ORDER BY EMP_NO, RID"),
          QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMP_ALW")},
          // Typed once as read, by the statement's column order.
          [](const db::Query& q) {
              // The indexes follow the SELECT list above, so a column added or moved there must be
              // changed here too. Column 0, EMP_NO, is not kept in the item.
              RecurringItem it;
              it.allowCode = q.value(1).asString();
              it.id = q.value(2).asInt();
              it.amount = q.value(3).asMoney();
              it.isRecurring = q.value(4).asString();
              it.isPcb = q.value(5).asString();
              it.isNsp = q.value(6).asString();
              it.isPayMonthly = q.value(7).asString();
              it.startMonth = int(q.value(8).asInt());
              it.startYear = int(q.value(9).asInt());
              it.endMonth = int(q.value(10).asInt());
              it.endYear = int(q.value(11).asInt());
              it.effDate = q.value(12).asDate();
              it.endDate = q.value(13).asDate();
              it.currCode = q.value(14).asString();
              return it;
          }))
    // The loop's next employees at once: the run writes their items only
    // for the employee it computes. The codes drive the join (a CROSS JOIN
    // keeps SQLite's table order), so that each employee is looked up by
    // his key rather than the period's rows, which grow as the run goes;
    // the window's range of codes bounds a plan that hashes the codes
    // instead to the window's employees' rows.
    , readRun_(std::make_unique<WindowedReader<ExistingItem>>(db,
          QStringLiteral("SELECT A.EMPCODE, A.RID, A.ALLW_DED_CODE, A.[NO], A.RATE FROM :WINDOW_ROWS W "
                         "CROSS JOIN P_DTRXAW A WHERE ")
              + WindowCodeRange(db, QStringLiteral("A.EMPCODE"))
              + QStringLiteral("A.EMPCODE = W.column1 AND A.PERIOD=:PERIOD AND A.CYCLE=:CYCLE "
                               "ORDER BY A.EMPCODE, A.ALLW_DED_CODE NULLS FIRST, A.[NO] NULLS FIRST, A.RID"),
          QStringLiteral("EMPCODE"), QStringList{QStringLiteral("P_DTRXAW")},
          [](const db::Query& q) {
              // The fields are code, NO, RID and rate, while the statement selects RID before the
              // code, hence the order 2, 3, 1, 4.
              return ExistingItem{q.value(2).asString(), q.value(3).asInt(), q.value(1).asInt(), q.value(4).asMoney()};
          },
          WindowOptions{48, false, true}))
    , findByNo_(std::make_unique<db::Query>(db,
          QStringLiteral("SELECT RID, RATE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                         "AND ALLW_DED_CODE=:CODE AND [NO]=:NO ORDER BY RID")))
    , findByCode_(std::make_unique<db::Query>(db,
          QStringLiteral("SELECT RID, RATE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                         "AND ALLW_DED_CODE=:CODE ORDER BY [NO] NULLS FIRST, RID")))
    , ownItems_(items && &items->database() == &db ? nullptr : std::make_unique<payengine::PayItemStore>(db))
    , items_(ownItems_ ? *ownItems_ : *items)
{
}

RecurringItemPoster::~RecurringItemPoster() = default;

std::vector<RecurringItem> RecurringItemPoster::EmployeeItems(const QString& empNo, const EmployeeWindow& window)
{
    const QList<RecurringItem>& rows = read_->rowsOf(window, empNo);
    return std::vector<RecurringItem>(rows.cbegin(), rows.cend());
}

bool RecurringItemPoster::PostRecurringAllowances(const RecurringRun& run, const RecurringEmployee& employee,
                                                  bool checkOnly)
{
    return PostRecurringAllowances(run, employee, EmployeeItems(employee.empNo, run.employees), checkOnly);
}

// Items are handled in the order given, which matters when two share a key: the later one meets
// the row the earlier one left. checkOnly goes through the same filters as posting, so both agree
// on what is due.
bool RecurringItemPoster::PostRecurringAllowances(const RecurringRun& run, const RecurringEmployee& employee,
                                                  const std::vector<RecurringItem>& items, bool checkOnly)
{
    std::vector<ExistingItem> existing;
    std::vector<NewRow> pending;
    bool existingRead = false;
    // The comparison is strict: someone leaving on the run's start date is still paid in full
    // here, and an invalid date means no leaver.
    const bool leftBeforeRun = employee.terminationDate.isValid() && employee.terminationDate < run.runStartDate;
    const bool skipZero = run.skipsZeroItems;
    for (const RecurringItem& item : items) {
        // A leaver's national-service pay still comes through.
        if (leftBeforeRun && item.isNsp != QLatin1String("T"))
            continue;
        // Skipped before the checkOnly return, so an employee whose only item is "@$OTADJU" counts
        // as having nothing due.
        if (item.allowCode.isEmpty() || item.allowCode == QLatin1String("@$OTADJU"))
            continue;
        if (skipZero && item.amount.isZero())
            continue;
        if (!RecurringAllowanceDueForPosting(item, run.runCode, run.period, run.runMidDate))
            continue;
        if (checkOnly)
            return true;
        // The stored items are read at the first due item and once only; an employee with nothing
        // due needs no such read. After that postItem keeps the list up to date.
        if (!existingRead) {
            existing = existingItems({run.period, run.runCode, employee.empNo}, run.employees);
            existingRead = true;
        }
        postItem(run, employee, item, item.amount, &existing, &pending);
    }
    writeNewRows({run.period, run.runCode, employee.empNo}, pending);
    // Also reached with checkOnly when no item was due; the list of new rows is then empty and
    // nothing is written.
    return false;
}

void RecurringItemPoster::writeNewRows(const PayItemScope& scope, std::vector<NewRow>& rows)
{
    if (rows.empty())
        return;
    // The run's store reads the employee's items next; a store of the
    // poster's own never reads them.
    items_.appendRows({scope.period, scope.runCode, scope.empCode}, rows, !ownItems_);
    // Rows may be written in the middle of a pass and again at its end; without the clearing the
    // earlier ones would be appended twice.
    rows.clear();
}

std::vector<RecurringItemPoster::ExistingItem> RecurringItemPoster::existingItems(const PayItemScope& scope,
                                                                                const EmployeeWindow& window)
{
    // The period and cycle are bound before the rows are asked for, as the statement selects by
    // both.
    readRun_->bind(QStringLiteral("PERIOD"), scope.period).bind(QStringLiteral("CYCLE"), scope.runCode);
    const QList<ExistingItem>& rows = readRun_->rowsOf(window, scope.empCode);
    // A copy, because postItem adds rows and changes rates and RIDs in it during the pass.
    return std::vector<ExistingItem>(rows.cbegin(), rows.cend());
}

// Posts one item without testing whether it is due; that is left to the caller. With no list of
// stored rows given, postItem looks the row up by query.
void RecurringItemPoster::PostRecurringItem(const RecurringRun& run, const RecurringEmployee& employee,
                                            const RecurringItem& item, Money amount)
{
    postItem(run, employee, item, amount, nullptr);
}

// Finds the stored row of the item's key, works out which columns change, then inserts or updates.
// An empty rid after the lookup means a new row.
void RecurringItemPoster::postItem(const RecurringRun& run, const RecurringEmployee& employee, const RecurringItem& item,
                                   Money amount, std::vector<ExistingItem>* existing, std::vector<NewRow>* pending)
{
    const PayItemScope scope{run.period, run.runCode, employee.empNo};
    // An "X" item is keyed by its code alone and a new row for it gets NO 0; other items are keyed
    // by code and ID.
    const bool oneRowPerCode = item.isRecurring == QLatin1String("X");
    std::optional<qint64> rid;
    Money storedRate;
    ExistingItem* cached = nullptr;
    if (existing) {
        // The first row of the key in key order, as the find below.
        for (ExistingItem& e : *existing)
            if (e.code == item.allowCode && (oneRowPerCode || e.no == item.id)) {
                cached = &e;
                break;
            }
        if (cached) {
            rid = cached->rid;
            storedRate = cached->rate;
        }
    }
    // Example: two "X" items share a code with no stored row. The first is listed without a RID;
    // the second matches it, has it written, reads its RID here and updates that row.
    if (!existing || (cached && !cached->rid)) {
        // No read of the run's items, or a row this pass appended: the
        // rows waiting go first, so that the find sees them.
        if (pending)
            writeNewRows(scope, *pending);
        db::Query& find = oneRowPerCode ? *findByCode_ : *findByNo_;
        find.bind(QStringLiteral("PERIOD"), scope.period).bind(QStringLiteral("CYCLE"), scope.runCode);
        find.bind(QStringLiteral("EMPCODE"), scope.empCode).bind(QStringLiteral("CODE"), item.allowCode);
        if (!oneRowPerCode)
            find.bind(QStringLiteral("NO"), item.id);
        find.open();
        if (!find.eof()) {
            rid = find.integer(QStringLiteral("RID"));
            storedRate = find.money(QStringLiteral("RATE"));
        }
        find.close();
        // Keeps the RID found, so a further item of the same key needs no query.
        if (cached)
            cached->rid = rid;
    }

    // What changes on the row; the rest keeps its stored value.
    std::optional<Money> newAmount;
    std::optional<Money> newRate;
    // An "R" item gives its amount to RATE instead of AMOUNT, and only while the stored rate is
    // zero. A new row has no stored rate, so it takes the amount.
    if (item.isPcb == QLatin1String("R")) {
        // A rate entered on the pay item stays.
        if (storedRate.isZero())
            newRate = amount;
    } else {
        newAmount = amount;
    }

    std::optional<double> exRate;
    // An item in SGD or without a currency code is posted unconverted.
    const bool foreign = run.paysInForeignCurrency && employee.localCurrCode == QLatin1String("T")
        && !item.currCode.isEmpty() && item.currCode != QLatin1String("SGD");
    if (foreign) {
        if (rates_)
            exRate = rates_->LocateExchangeRate(item.currCode, QStringLiteral("SGD"), scope, run.log);
        // A missing rate source ends here just like a rate not found. The exception skips the
        // write at the end of the pass, so the gathered rows would otherwise be lost.
        if (!exRate) {
            // The rows before it are written as they would be one by one.
            if (pending)
                writeNewRows(scope, *pending);
            throw Error(QStringLiteral("Employee# ") + employee.empNo + QStringLiteral(" Curr Code ") + item.currCode
                        + QStringLiteral(" Unable to Locate Exchange Rate !"));
        }
        // An amount of 100 at a rate of 1.35 is stored as 135.00. This sets AMOUNT for a foreign
        // "R" item as well, while its RATE keeps the unconverted figure.
        newAmount = Money::fromDouble(common::RoundDec(2, *exRate * amount.toDouble()));
    }

    if (!rid) {
        // Written with the employee's other new rows, or alone when the
        // caller does not gather them.
        std::vector<NewRow> alone;
        std::vector<NewRow>& rows = pending ? *pending : alone;
        // Columns without a new value are stored as zero, and the currency as an empty string.
        // FAMOUNT takes the item's own amount, not the amount passed in.
        rows.push_back({item.allowCode, oneRowPerCode ? 0 : item.id, newAmount.value_or(Money()), newRate.value_or(Money()),
                        exRate ? Money::fromDouble(*exRate) : Money(), foreign ? item.currCode : QString(),
                        foreign ? item.amount : Money()});
        if (!pending)
            writeNewRows(scope, alone);
        // The RID is not known until the row is written, so it is left empty for a later item of
        // the same key to look up. Adding to the vector can move its elements, so cached must not
        // be used after this.
        if (existing)
            existing->push_back({item.allowCode, oneRowPerCode ? 0 : item.id, std::nullopt, newRate.value_or(Money())});
        return;
    }

    QStringList sets;
    if (newAmount)
        sets << QStringLiteral("AMOUNT=:AMOUNT");
    if (newRate)
        sets << QStringLiteral("RATE=:RATE");
    if (foreign)
        sets << QStringLiteral("EX_RATE=:EXRATE, CURR_CODE=:CURR, FAMOUNT=:FAMOUNT");
    // A later item of the same key must see this rate: if the first "R" item sets 50, a second one
    // of 80 leaves it at 50.
    if (cached && newRate)
        cached->rate = *newRate;
    // Happens for an "R" item in local currency whose row already has a rate.
    if (sets.isEmpty())
        return;
    const QString sql = QStringLiteral("UPDATE P_DTRXAW SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE RID=:RID");
    // One prepared statement is kept for each combination of columns, four at most, and reused
    // across items and employees.
    auto& slot = updates_[sql];
    if (!slot)
        slot = std::make_unique<db::Query>(db_, sql);
    db::Query* update_ = slot.get();
    // The conditions here must mirror those that built the SET list, so that each parameter in the
    // text gets a value and no other is bound.
    if (newAmount)
        update_->bind(QStringLiteral("AMOUNT"), *newAmount);
    if (newRate)
        update_->bind(QStringLiteral("RATE"), *newRate);
    if (foreign) {
        update_->bind(QStringLiteral("EXRATE"), Money::fromDouble(*exRate));
        update_->bind(QStringLiteral("CURR"), item.currCode);
        update_->bind(QStringLiteral("FAMOUNT"), item.amount);
    }
    update_->bind(QStringLiteral("RID"), *rid);
    update_->exec();
}

} // namespace velto::payrun
