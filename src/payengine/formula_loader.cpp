/*
 * Gathers the values an employee's pay formulas refer to, then evaluates an item's formula over
 * them and caps the result where a limit over a span of periods applies. LoadFormulaVariables
 * follows the FORMULA table, which maps variables to a source table and field, and leaves the
 * resulting row either in memory or in FORTRX. RunFormulaEvaluator picks that row up in
 * beginEmployee and works on it in evaluate, so the order for an employee is load, beginEmployee,
 * then evaluate for his items. The two sides meet through the same user id and run id.
 */
#include "payengine/formula_loader.h"

#include "payrules/formula_caps.h"
#include "payrules/formula_sources.h"
#include "payrules/formula_variables.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <optional>

namespace velto::payengine {

namespace {

const QString loaderRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

// The cycle is passed apart from the key because the loader also reads the employee's rows of
// cycles other than the run's own.
void bindLoaderRun(db::Query& q, const RunKey& k, const QString& cycle)
{
    q.bind(QStringLiteral("PERIOD"), k.period).bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("EMPCODE"), k.empCode);
}

// Columns and placeholders come from the same loop, so they cannot get out of step. Each name goes
// into the SQL as it stands and must be a column of FORTRX.
QString insertSql()
{
    QString cols = QStringLiteral("USERID, RUNID");
    QString params = QStringLiteral(":USERID, :RUNID");
    for (const QString& name : payrules::formulaVariableNames()) {
        cols += QStringLiteral(", ") + name;
        params += QStringLiteral(", :") + name;
    }
    return QStringLiteral("INSERT INTO FORTRX (") + cols + QStringLiteral(") VALUES (") + params + QStringLiteral(")");
}

bool isTextVariable(const QString& name) { return name == QLatin1String("B01") || name == QLatin1String("B02"); }
// These two stay doubles when stored; as Money they would be cut to four decimals.
bool isRealVariable(const QString& name)
{
    return name == QLatin1String("DAILY_RATE") || name == QLatin1String("HOURLY_RATE");
}

// A row of a query read whole into a case-blind map, so that source columns
// named by data are looked up, never put into SQL.
using RowValues = QHash<QString, db::Value>;

// Takes the first row only. An empty optional means there was no row, which callers must tell
// apart from a row that lacks a column. The query is closed again, so the same statement can be
// bound anew for another cycle.
std::optional<RowValues> readRow(db::Query& q)
{
    std::optional<RowValues> row;
    q.open();
    if (!q.eof()) {
        row.emplace();
        const QStringList names = q.columnNames();
        for (int i = 0; i < names.size(); ++i)
            row->insert(names.at(i).toUpper(), q.value(i));
    }
    q.close();
    return row;
}

// Returns the first column of the first row, or 0 without a row. The summing is left to the SQL,
// which is why it also serves the day-rate query, where it yields the rate of the first row in
// day-type order.
double sumOf(db::Query& q)
{
    q.open();
    const double total = q.eof() ? 0 : q.value(0).asDouble();
    q.close();
    return total;
}

} // namespace

QList<FormulaVariableSource> ReadFormulaVariableSources(db::Database& db)
{
    QList<FormulaVariableSource> sources;
    // The variable's name is the three characters after the first one of FIELD: "[a70]" gives
    // "A70". The order matters where a FIELD repeats, since the loader stores values in this order
    // and the last row that yields one wins.
    db::Query q(db, QStringLiteral("SELECT FIELD, FIELDTABLE, [TABLE] FROM FORMULA ORDER BY FIELD, RID"));
    for (q.open(); !q.eof(); q.next())
        sources.append({q.text(QStringLiteral("FIELD")).mid(1, 3).trimmed().toUpper(),
                        q.text(QStringLiteral("FIELDTABLE")).trimmed(), q.text(QStringLiteral("TABLE")).trimmed().toUpper()});
    return sources;
}

// The formulas are those of one year, while the advance memos have no year and are read whole.
// Codes are kept as stored, untrimmed, and evaluate looks them up by the item's code exactly.
FormulaItemTexts ReadFormulaItemTexts(db::Database& db, const QString& year)
{
    FormulaItemTexts t;
    db::Query q(db, QStringLiteral("SELECT ALLOW_CODE, ACTUAL_FORMULA FROM ALLOWNCE WHERE YEAR=:YEAR"));
    q.bind(QStringLiteral("YEAR"), year);
    for (q.open(); !q.eof(); q.next())
        t.formulas.insert(q.text(QStringLiteral("ALLOW_CODE")), q.text(QStringLiteral("ACTUAL_FORMULA")));
    t.advanceMemos = ReadAdvanceMemos(db);
    return t;
}

QHash<QString, QString> ReadAdvanceMemos(db::Database& db)
{
    QHash<QString, QString> memos;
    db::Query a(db, QStringLiteral("SELECT ALLW_DED_CODE, MEMO FROM ADVANCE"));
    for (a.open(); !a.eof(); a.next())
        memos.insert(a.text(QStringLiteral("ALLW_DED_CODE")), a.text(QStringLiteral("MEMO")));
    return memos;
}

// A run header is used only when it reads from this same database object; otherwise the loader
// falls back to its own P_HTRX query. Without given sources the FORMULA table is read here, once
// for the loader's lifetime.
FormulaVariableLoader::FormulaVariableLoader(db::Database& db, RunHeaderRow* header,
                                             const QList<FormulaVariableSource>* sources)
    : db_(db)
    , runHeader_(header && &header->database() == &db ? header : nullptr)
    , sources_(sources ? *sources : ReadFormulaVariableSources(db))
    , employee_(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO=:EMPCODE"))
    , header_(db, QStringLiteral("SELECT * FROM P_HTRX") + loaderRunWhere)
    , misc_(db, QStringLiteral("SELECT * FROM EMPMISC WHERE EMP_NO=:EMPCODE"))
    , absentDays_(db, QStringLiteral("SELECT SUM(FREQUENCY) FROM P_DTRXAS") + loaderRunWhere)
    , nplDays_(db, QStringLiteral("SELECT SUM(FREQUENCY) FROM P_DTRXND") + loaderRunWhere)
    , nplDayRate_(db, QStringLiteral("SELECT RATE FROM P_DTRXND") + loaderRunWhere + QStringLiteral(" ORDER BY NPL_DAY_TYPE, RID"))
    , nplHours_(db, QStringLiteral("SELECT SUM(FREQUENCY) FROM P_DTRXNH") + loaderRunWhere)
    , shift_(db, QStringLiteral("SELECT SHIFT_NO FROM P_DTRXSF") + loaderRunWhere + QStringLiteral(" AND SHIFT_STATUS=:CODE"))
    , overtime_(db, QStringLiteral("SELECT OTHRS, OTAMT, OTRATE FROM P_DTRXOT") + loaderRunWhere + QStringLiteral(" AND OTTYPE=:CODE"))
    , holidays_(db, QStringLiteral("SELECT [DATE] FROM PUBLIC WHERE [DATE]>=:FROM AND [DATE]<=:TO ORDER BY [DATE]"))
    , leaveYear_(db, QStringLiteral("SELECT PERIOD, START_DATE FROM LEAVESET WHERE START_DATE<=:DAY AND END_DATE>=:DAY "
                                    "ORDER BY PERIOD, RID"))
    , deleteRow_(db, QStringLiteral("DELETE FROM FORTRX WHERE USERID=:USERID AND RUNID=:RUNID"))
    , insertRow_(db, insertSql())
{
}

FormulaVariableLoader::~FormulaVariableLoader() = default;

// Walks the sources in order, and the pair of table and field decides where a value comes from. A
// source that matches no branch, or whose row or column is missing, sets nothing, so an earlier
// value for the same variable stays. Only after the walk is the whole row stored, replacing the
// one of the previous employee with the same user and run id.
void FormulaVariableLoader::LoadFormulaVariables(const FormulaLoadContext& ctx)
{
    const RunKey& k = ctx.run;
    const QStringList& names = payrules::formulaVariableNames();
    QHash<QString, db::Value> values;

    // Rows read at most once per employee, on first use.
    std::optional<std::optional<RowValues>> employee, header, midHeader, misc;
    // The outer optional says whether the row was read, the inner one whether it exists. An
    // employee without a row is therefore not queried again for the next source. A row supplied by
    // the context takes precedence over the query.
    const auto employeeRow = [&]() -> const std::optional<RowValues>& {
        if (!employee) {
            if (ctx.employeeRow) {
                employee = ctx.employeeRow();
            } else {
                employee_.bind(QStringLiteral("EMPCODE"), k.empCode);
                employee = readRow(employee_);
            }
        }
        return *employee;
    };
    const auto headerRow = [&]() -> const std::optional<RowValues>& {
        if (!header) {
            if (runHeader_) {
                header = runHeader_->row(k.period, k.cycle, k.empCode);
            } else {
                bindLoaderRun(header_, k, k.cycle);
                header = readRow(header_);
            }
        }
        return *header;
    };
    // Shares header_ with the other header readers. That works because readRow copies the row out
    // and closes the query before the next bind.
    const auto midMonthRow = [&]() -> const std::optional<RowValues>& {
        if (!midHeader) {
            bindLoaderRun(header_, k, QStringLiteral("M"));
            midHeader = readRow(header_);
        }
        return *midHeader;
    };
    // Not cached: each source that asks for another cycle's row runs the query again.
    const auto cycleRow = [&](const QString& cycle) {
        bindLoaderRun(header_, k, cycle);
        return readRow(header_);
    };
    // A missing row and a missing column give the same empty result, which leaves the variable
    // unset.
    const auto column = [](const std::optional<RowValues>& row, const QString& c) -> std::optional<db::Value> {
        if (!row)
            return std::nullopt;
        const auto it = row->constFind(c.toUpper());
        if (it == row->constEnd())
            return std::nullopt;
        return *it;
    };
    // A missing row or column counts as 0 days, so the sums below need no test of their own.
    const auto payDay = [&](const std::optional<RowValues>& row) {
        return column(row, QStringLiteral("PAYDAY")).value_or(db::Value(0.0)).asDouble();
    };
    const auto divisorDays = [&](const QString& code) {
        return payrules::FormulaDivisorDays(code, ctx.firstHalfWorkDays, ctx.secondHalfWorkDays, ctx.periodYear,
                                            ctx.periodMonth);
    };

    for (const FormulaVariableSource& s : sources_) {
        QString target = s.column;
        std::optional<db::Value> v;
        const QString& f = s.fieldTable;
        const QString F = f.toUpper();
        if (s.table == QLatin1String("EMPLOYEE")) {
            // These fields hold a code, not a number: the variable gets the days the code stands
            // for in this period. An employee without a row passes an empty code.
            if (F == QLatin1String("DAYRATE_FMLR_CODE") || F == QLatin1String("NPLRATE_FMLR_CODE")) {
                const auto code = column(employeeRow(), F);
                v = divisorDays(code ? code->asString() : QString());
            } else {
                v = column(employeeRow(), F);
            }
        } else if (s.table == QLatin1String("EMP_CLD")) {
            if (F == QLatin1String("NPLRATE_FMLR_CODE")) {
                // The value goes to A70 whatever variable the FORMULA row names, so it can replace
                // a value that a row for A70 itself set earlier in the walk.
                target = QStringLiteral("A70");
                // Here the employee's code is ignored and both halves are added: 11 and 12 working
                // days give 23.
                if (ctx.payDaysAreMonthWorkingDays)
                    v = ctx.firstHalfWorkDays + ctx.secondHalfWorkDays;
                else {
                    const auto code = column(employeeRow(), F);
                    v = divisorDays(code ? code->asString() : QString());
                }
            } else if (F == QLatin1String("PUBLIC")) {
                v = double(PublicHolidaysInRun(ctx));
            } else if (F == QLatin1String("1STHALF")) {
                v = midMonthRow() ? payDay(headerRow()) : 0.0;
            } else if (F == QLatin1String("2NDHALF")) {
                v = payDay(headerRow());
            } else if (F == QLatin1String("TOTALDAY")) {
                v = payDay(midMonthRow()) + payDay(headerRow());
            }
        } else if (s.table == QLatin1String("P_DTRXAS")) {
            bindLoaderRun(absentDays_, k, k.cycle);
            v = sumOf(absentDays_);
        } else if (s.table == QLatin1String("P_DTRXND")) {
            // The field RATE picks the day rate; any other field gets the summed days.
            db::Query& q = F == QLatin1String("RATE") ? nplDayRate_ : nplDays_;
            bindLoaderRun(q, k, k.cycle);
            v = sumOf(q);
        } else if (s.table == QLatin1String("P_DTRXNH")) {
            bindLoaderRun(nplHours_, k, k.cycle);
            v = sumOf(nplHours_);
        } else if (s.table == QLatin1String("P_DTRXSH")) {
            bindLoaderRun(shift_, k, k.cycle);
            // The field is a numeric code here: "3" binds 3, and text that is no number binds 0.
            shift_.bind(QStringLiteral("CODE"), qint64(f.toInt()));
            shift_.open();
            if (!shift_.eof())
                v = shift_.value(0);
            shift_.close();
        } else if (s.table == QLatin1String("P_DTRXOT") || s.table == QLatin1String("P_DTRXOT$")
                   || s.table == QLatin1String("P_DTRXOTRT")) {
            // The three table names are one query on P_DTRXOT. The name only selects the column
            // taken from the row: hours, amount or rate.
            bindLoaderRun(overtime_, k, k.cycle);
            overtime_.bind(QStringLiteral("CODE"), qint64(f.toInt()));
            overtime_.open();
            if (!overtime_.eof())
                v = overtime_.value(s.table == QLatin1String("P_DTRXOT") ? QStringLiteral("OTHRS")
                                    : s.table == QLatin1String("P_DTRXOT$") ? QStringLiteral("OTAMT")
                                                                              : QStringLiteral("OTRATE"));
            overtime_.close();
        } else if (s.table == QLatin1String("P_HTRX")) {
            // The rates are stored under their own names, not under the variable the FORMULA row
            // gives. Other header fields keep that variable.
            if (F == QLatin1String("HOURLY_RATE") || F == QLatin1String("DAILY_RATE"))
                target = F;
            v = column(headerRow(), F);
        } else if (s.table == QLatin1String("EMPMISC")) {
            if (!misc) {
                if (ctx.miscRow) {
                    misc = ctx.miscRow();
                } else {
                    misc_.bind(QStringLiteral("EMPCODE"), k.empCode);
                    misc = readRow(misc_);
                }
            }
            v = column(*misc, F);
        } else if (s.table == QLatin1String("EMPENT")) {
            // Passes the field as written, not its upper-case form, because it is a leave code. A
            // callback in the context replaces the ledger lookup entirely.
            v = ctx.monthEntitlementOfLeave ? ctx.monthEntitlementOfLeave(f) : MonthEntitlementOfLeave(k.empCode, k.period, f);
        } else if (s.table == QLatin1String("OTH")) {
            if (F == QLatin1String("BKDY")) {
                // As with A70 above, the target is fixed. Without the callback the value is 0, not
                // unset.
                target = QStringLiteral("B09");
                v = ctx.backPayWorkDays ? ctx.backPayWorkDays() : 0.0;
            } else if (F == QLatin1String("PERIOD")) {
                v = k.period;
            } else if (F == QLatin1String("CYCLE")) {
                v = k.cycle;
            } else if (F == QLatin1String("BCFFEMPER") || F == QLatin1String("BCFFEMPEE") || F == QLatin1String("BTOTAL_CPF")) {
                // The leading letter names the cycle and the map gives the column: BCFFEMPER reads
                // CPFEMPER from the employee's row of cycle "B". SCFFEMPER reads the same column
                // from cycle "S".
                static const QHash<QString, QString> col = {{"BCFFEMPER", "CPFEMPER"}, {"BCFFEMPEE", "CPFEMPEE"},
                                                            {"BTOTAL_CPF", "TOTAL_CPF"}};
                v = column(cycleRow(QStringLiteral("B")), col.value(F));
            } else if (F == QLatin1String("SCFFEMPER") || F == QLatin1String("STOTAL_CPF")) {
                static const QHash<QString, QString> col = {{"SCFFEMPER", "CPFEMPER"}, {"STOTAL_CPF", "TOTAL_CPF"}};
                v = column(cycleRow(QStringLiteral("S")), col.value(F));
            }
        }
        // Only the variable columns are ever written; a FIELD naming
        // anything else is passed over.
        if (v && names.contains(target))
            values.insert(target, *v);
    }

    // Each column's value as the row's statement binds it.
    const auto stored = [&values](const QString& name) -> db::Value {
        // A variable that no source set arrives here as a default value and ends as empty text, 0
        // or zero money, according to its column.
        const db::Value v = values.value(name);
        if (isTextVariable(name))
            return v.asString();
        if (isRealVariable(name))
            return v.asDouble();
        // Text in an amount column is parsed: "12.5" becomes 12.5, and text that does not parse
        // becomes zero instead of failing the load.
        if (v.kind() == db::Value::Kind::Text)
            return Money::parse(v.asString()).value_or(Money());
        if (v.kind() == db::Value::Kind::Int || v.kind() == db::Value::Kind::Double || v.kind() == db::Value::Kind::Money)
            return v.asMoney();
        return Money(); // dates and flags are no amounts
    };
    // With a run id the row is kept in memory and FORTRX is not touched. The key is user and run,
    // not employee, so the next load overwrites this row; beginEmployee has to take it up before
    // then.
    if (!ctx.runId.isEmpty()) {
        // The values the table would give back: amounts to its four
        // decimals (as Money holds them), the rates and texts as bound. A
        // column left out reads back as 0 / "", as a variable not given.
        payrules::FormulaVariableRow& row = held_[{ctx.userId, ctx.runId}];
        row.clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row.insert(it.key(), stored(it.key()));
        return;
    }
    // The old row goes first, so that one row at most remains for the user and run. If the insert
    // fails after this, the deletion is undone only if the caller holds a transaction around both.
    deleteRow_.bind(QStringLiteral("USERID"), ctx.userId).bind(QStringLiteral("RUNID"), ctx.runId);
    deleteRow_.exec();
    insertRow_.bind(QStringLiteral("USERID"), ctx.userId).bind(QStringLiteral("RUNID"), ctx.runId);
    // Binds every variable, found or not. The statement names all of them, and a value left bound
    // from the previous employee would otherwise carry over.
    for (const QString& name : names)
        insertRow_.bind(name, stored(name));
    insertRow_.exec();
}

// The pointer leads into the loader's own map. The next LoadFormulaVariables may change or move
// the row, so use it at once and do not keep it. Null means nothing was loaded for this pair.
const payrules::FormulaVariableRow* FormulaVariableLoader::heldRow(const QString& userId, const QString& runId) const
{
    const auto it = held_.constFind({userId, runId});
    return it == held_.constEnd() ? nullptr : &*it;
}

int FormulaVariableLoader::PublicHolidaysInRun(const FormulaLoadContext& ctx)
{
    // Without both run dates there is no range to search, and the count is 0.
    if (!ctx.runStartDate.isValid() || !ctx.runEndDate.isValid())
        return 0;
    QList<QDate> dates;
    holidays_.bind(QStringLiteral("FROM"), ctx.runStartDate).bind(QStringLiteral("TO"), ctx.runEndDate);
    for (holidays_.open(); !holidays_.eof(); holidays_.next())
        dates.append(holidays_.date(QStringLiteral("DATE")));
    holidays_.close();
    // The query only narrows the dates to the run; the hire and termination dates are applied by
    // the shared rule.
    return payrules::PublicHolidaysInRun(dates, ctx.runStartDate, ctx.runEndDate, ctx.hiredDate, ctx.terminationDate);
}

double FormulaVariableLoader::MonthEntitlementOfLeave(const QString& empCode, const QString& period, const QString& leaveCode)
{
    // The period starts with yyyyMM: "202402" gives 1 February 2024. Text that makes no valid date
    // ends in an entitlement of 0.
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    if (!first.isValid())
        return 0;
    // Finds the leave year that contains the first of the month. Where leave years overlap, the
    // lowest PERIOD is taken.
    leaveYear_.bind(QStringLiteral("DAY"), first);
    leaveYear_.open();
    if (leaveYear_.eof()) {
        leaveYear_.close();
        return 0;
    }
    const QString leaveYear = leaveYear_.text(QStringLiteral("PERIOD"));
    const QDate start = leaveYear_.date(QStringLiteral("START_DATE"));
    leaveYear_.close();
    if (!start.isValid())
        return 0;
    // The ledger query is built on first need. While the table is absent the pointer stays null,
    // so the check is repeated on each call.
    if (!ledger_) {
        if (!db_.tableExists(QStringLiteral("EMP_LVTX")))
            return 0;
        ledger_ = std::make_unique<db::Query>(db_, QStringLiteral("SELECT TXENTITLE FROM EMP_LVTX WHERE FIN_PERIOD=:LEAVEYEAR "
                                                                  "AND EMPCODE=:EMPCODE AND LEAVE_CODE=:CODE AND [YEAR]=:LEAVEYEAR "
                                                                  "AND [MONTH]=:MONTH ORDER BY RID"));
    }
    // The ledger month of the period inside its leave year.
    const int n = (first.year() * 12 + first.month()) - (start.year() * 12 + start.month()) + 1;
    // LEAVEYEAR fills two conditions of the statement, FIN_PERIOD and YEAR.
    ledger_->bind(QStringLiteral("LEAVEYEAR"), leaveYear).bind(QStringLiteral("EMPCODE"), empCode);
    ledger_->bind(QStringLiteral("CODE"), leaveCode.trimmed());
    // The month is text padded to two digits. With a leave year from April 2023, period 202402 is
    // month 11: 24290 - 24280 + 1. A period in the starting month gives "01".
    ledger_->bind(QStringLiteral("MONTH"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    ledger_->open();
    const double entitled = ledger_->eof() ? 0 : ledger_->value(0).asDouble();
    ledger_->close();
    return entitled;
}

Money GetYTDAllowance(db::Database& db, const QString& empCode, const QString& code, const QString& toPeriod,
                      const QString& fromPeriod)
{
    // Amounts under ESPPW are added to those of the given code, whatever that code is. Both period
    // bounds are inclusive. A SUM without grouping always returns one row, so no end-of-data test
    // is needed before reading it.
    db::Query q(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM P_DTRXAW WHERE EMPCODE=:EMPCODE "
                                   "AND (ALLW_DED_CODE=:CODE OR ALLW_DED_CODE='ESPPW') "
                                   "AND PERIOD>=:FROMPERIOD AND PERIOD<=:TOPERIOD"));
    q.bind(QStringLiteral("EMPCODE"), empCode).bind(QStringLiteral("CODE"), code);
    q.bind(QStringLiteral("FROMPERIOD"), fromPeriod).bind(QStringLiteral("TOPERIOD"), toPeriod);
    q.open();
    return q.money(QStringLiteral("TOTAL"));
}

// Texts handed in spare the reading of the item and advance tables; otherwise they are read here
// for the given year. That year is fixed for the evaluator's lifetime.
RunFormulaEvaluator::RunFormulaEvaluator(db::Database& db, PayItemStore& items, payrules::FormulaScriptRunner& runner,
                                         const QString& year, Settings settings, ui::Prompt& prompt,
                                         const FormulaItemTexts* texts)
    : db_(db)
    , items_(items)
    , runner_(runner)
    , settings_(std::move(settings))
    , prompt_(prompt)
    , texts_(texts ? *texts : ReadFormulaItemTexts(db, year))
    , yearToDate_(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE "
                                     "AND PERIOD>=:FROMPERIOD AND PERIOD<=:TOPERIOD"))
    , esppStart_(db, QStringLiteral("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP='ESPP' AND PERIOD=:PERIOD ORDER BY RID"))
{
}

// Has to run before evaluate for each employee: it sets the run key that the amount lookups use
// and replaces the runner's variables. The held row is used under the same condition as in the
// loader, a run id being given, provided the settings name a loader; otherwise the row is read
// from the database.
void RunFormulaEvaluator::beginEmployee(const RunKey& k)
{
    run_ = k;
    if (settings_.variables && !settings_.runId.isEmpty())
        runner_.variables().load(settings_.variables->heldRow(settings_.userId, settings_.runId));
    else
        runner_.variables().load(db_, settings_.userId, settings_.runId);
}

// Runs the formula of one item and returns its result as text, capped where the item is subject to
// a limit. It also changes the shared variables, as B10 is overwritten for each item.
QString RunFormulaEvaluator::evaluate(const QString& kind, const PayItem& row)
{
    payrules::FormulaSources sources;
    sources.itemCode = row.code;
    if (const auto it = texts_.advanceMemos.constFind(row.code); it != texts_.advanceMemos.constEnd())
        sources.advanceMemo = *it;
    if (const auto it = texts_.formulas.constFind(row.code); it != texts_.formulas.constEnd())
        sources.actualFormula = *it;
    // The frequency of the item being computed is the formula's B10.
    runner_.variables().set(QStringLiteral("B10"), script::Value::fromReal(row.frequency.toDouble()));
    // Lets a formula refer to other items: their amounts are read from the item store when the
    // script asks, so items it depends on must be there already.
    const payrules::ItemAmountLookup amountOf = [this](const QString& code) { return items_.amountOf(run_, code); };
    QString result = runner_.EvaluateFormulaScript(kind, sources, amountOf, settings_.context, prompt_);

    // This branch returns on its own, so the insurance limit further down is not applied for such
    // a customer.
    if (settings_.esppCustomer) {
        if (!items_.amountOf(run_, QStringLiteral("ESPP")))
            prompt_.info(QStringLiteral("Employee# ") + run_.empCode + QStringLiteral("System unable to locate ESPP record!"));
        if (row.code.trimmed() == QLatin1String("ESPP")) {
            // The share-purchase year starts with the ESPP pay group's first
            // period; from October the next year's, once it is set up.
            const auto startOf = [this](const QString& period) -> QString {
                esppStart_.bind(QStringLiteral("PERIOD"), period);
                esppStart_.open();
                const QDate start = esppStart_.eof() ? QDate() : esppStart_.date(QStringLiteral("START_DATE"));
                esppStart_.close();
                return start.isValid() ? start.toString(QStringLiteral("yyyyMM")) : QString();
            };
            const QString year = run_.period.left(4);
            QString fromPeriod = startOf(year + QStringLiteral("01"));
            // Two-digit months compare correctly as text. For run period 202411 the start is first
            // read from 202401, then replaced by that of 202501; if that row starts on 1 October
            // 2024, fromPeriod becomes "202410".
            if (run_.period.mid(4, 2) >= QLatin1String("10")) {
                const QString next = startOf(QString::number(year.toInt() + 1) + QStringLiteral("01"));
                if (!next.isEmpty())
                    fromPeriod = next;
            }
            const QString toPeriod = payrules::BenefitToPeriod(run_.period);
            const Money ytd = GetYTDAllowance(db_, run_.empCode, QStringLiteral("ESPP"), toPeriod, fromPeriod);
            const payrules::EsppCap cap = payrules::DOESPP(result, settings_.esppMaximum, ytd, fromPeriod, toPeriod);
            // The trace is shown to a maintenance user only; the capped text replaces the result
            // for everyone.
            if (settings_.context.maintenanceUser)
                prompt_.info(cap.trace);
            result = cap.text;
        }
        return result;
    }
    // An empty plan code switches the limit off. Without that first test, an item with an empty
    // code would match it.
    if (!settings_.insurancePlanCode.isEmpty() && settings_.insurancePlanCode == row.code) {
        yearToDate_.bind(QStringLiteral("EMPCODE"), run_.empCode).bind(QStringLiteral("CODE"), row.code);
        // Unlike GetYTDAllowance, this sum counts the plan's own code alone. The span of periods
        // is derived from the run's period.
        yearToDate_.bind(QStringLiteral("FROMPERIOD"), payrules::BenefitFromPeriod(run_.period));
        yearToDate_.bind(QStringLiteral("TOPERIOD"), payrules::BenefitToPeriod(run_.period));
        yearToDate_.open();
        const Money ytd = yearToDate_.money(QStringLiteral("TOTAL"));
        yearToDate_.close();
        result = payrules::InsurancePlan(result, settings_.insuranceCapLimit, ytd);
    }
    return result;
}

} // namespace velto::payengine
