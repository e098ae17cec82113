/*
 * Moves an employee's approved claims from MEDICAL and INSTALLMENT into the pay tables of one run,
 * identified by period, cycle and employee. TransferMedicalClaims is the entry: it either pays
 * claims directly by date, or first stamps them with the run, then posts their amounts, then their
 * overtime hours and day allowances, and last the overtime items or instalments. The steps hand
 * over through the database: PERIOD_TO_TRANSFER, CYCLE and ALLW_DED_CODE written by one step are
 * what the next one selects on, so their order matters. Pay items are added to or overwritten
 * through two shared helpers, which the direct and staged paths use differently so that a repeated
 * transfer rebuilds its amounts.
 */
#include "payengine/claims_passes.h"
#include "payengine/run_columns.h"

#include "payengine/claim_overtime_passes.h"

#include "common/values/rounding.h"
#include "payrules/claim_rules.h"
#include "payengine/ot_passes.h"
#include "payengine/employee_pay.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDateTime>
#include <QMap>
#include <QSet>

#include <vector>

namespace velto::payrun {

namespace {

// Item number AddToAllowanceRow gives the P_DTRXAW rows it inserts. The transfers delete by this
// number before rebuilding, which leaves rows of the same pay code with another number alone.
constexpr int kClaimItemNo = -88;
// Item number of the P_DTRXAW rows inserted for day allowances. It is also how a later transfer
// finds the P_DTRXLV day rows to delete, since the delete there goes by the pay codes of the items
// with this number.
constexpr int kDayAllowanceItemNo = -200;

// Either the switch or the customer variant is enough. The result decides both whether claims are
// assigned to the run by this code and whether the overtime hours are rounded in
// transferClaimHoursAndDays.
bool eClaimMode(const RunSwitches& switches, const Variants& variants) { return switches.eClaim || variants.eClaimCustomer; }

struct PayGroupDates {
    QDate mid;
    QDate end;
};

// Reads the dates of one pay group for the period of the run. With several rows the one with the
// lowest RID wins; without a row the result is empty and both callers turn that into an error.
std::optional<PayGroupDates> claimPeriod(db::Database& db, const RecordKey& key, const char* payGroup)
{
    db::Query q(db, QStringLiteral("SELECT MID_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:GROUP AND PERIOD=:PERIOD "
                                              "ORDER BY RID"));
    q.bind(QStringLiteral("GROUP"), QString::fromLatin1(payGroup)).bind(kPeriod, key.Period);
    q.open();
    if (q.eof())
        return std::nullopt;
    return PayGroupDates{q.date(QStringLiteral("MID_DATE")), q.date(QStringLiteral("END_DATE"))};
}

QDate terminationDate(const SetupRow& employeeRow) { return employeeRow.date(QStringLiteral("TERMINATION_DATE")); }

// The claim-date (Q) and approval-date (R) limits of the claims a run takes.
struct ClaimLimits {
    // Latest MEDICAL_DATE taken, the day itself included.
    QDate medicalDate;
    // Latest APPROVED_DATE taken, the day itself included.
    QDate approvedDate;
};

// Works out both limits from the ECLAIM and EAPP pay groups, and throws when either has no row for
// the period. With ECLAIM mid 10 June and end 25 June, an M run with midPeriodClaims takes claims
// dated up to 10 June and other runs up to 25 June. An employee terminated on 20 June gets today's
// date instead, whatever the run.
ClaimLimits eClaimLimits(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, const Variants& variants)
{
    const std::optional<PayGroupDates> eclaim = claimPeriod(db, key, "ECLAIM");
    if (!eclaim)
        throw Error(QStringLiteral("Unable to locate ECLAIM Period!"));
    const std::optional<PayGroupDates> eapp = claimPeriod(db, key, "EAPP");
    if (!eapp)
        throw Error(QStringLiteral("Unable to locate Approval Period! Paygroup : EAPP"));
    const QDate today = QDate::currentDate();
    const QDate terminated = terminationDate(employeeRow);
    const bool mid = key.RunCode == QLatin1String("M") && variants.midPeriodClaims;
    ClaimLimits l;
    // Termination is compared with the end date even in a mid-period run. An employee who leaves
    // after the end of the period is still held to the normal limit.
    if (terminated.isValid() && eclaim->end.isValid() && eclaim->end >= terminated)
        l.medicalDate = today;
    else
        l.medicalDate = mid ? eclaim->mid : eclaim->end;
    l.approvedDate = mid ? eapp->mid : eapp->end;
    // The approval limit is tested against the end of EAPP, not of ECLAIM, so one limit can be
    // today while the other stays at its period date.
    if (terminated.isValid() && eapp->end.isValid() && terminated <= eapp->end)
        l.approvedDate = today;
    return l;
}

// Assigns the employee's approved claims within the limits to the run.
ClaimLimits assignClaims(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, const Variants& variants, const QString& defaultCycle)
{
    // The limits are worked out even when the select below does not use dates, because the caller
    // needs them for the instalments. The errors for absent pay groups therefore apply to undated
    // variants too.
    const ClaimLimits limits = eClaimLimits(db, key, employeeRow, variants);
    const Variants& v = variants;
    QString sql = QStringLiteral("SELECT RID, MEDICAL_CODE, ALLW_DED_CODE, CYCLE FROM MEDICAL WHERE EMPCODE=:EMPCODE "
                                 "AND CLAIM_APPROVED=:APPROVED AND (PERIOD_TO_TRANSFER=:PERIOD OR PERIOD_TO_TRANSFER='' "
                                 "OR PERIOD_TO_TRANSFER IS NULL)");
    // These two variants take every approved claim that is not tied to another period, whatever
    // its dates.
    const bool dated = !v.claimsWithoutDates && !v.claimsToSpecialRun;
    if (dated)
        sql += QStringLiteral(" AND APPROVED_DATE IS NOT NULL AND APPROVED_DATE<=:APPROVEDBY AND MEDICAL_DATE<=:CLAIMEDBY");
    sql += QStringLiteral(" ORDER BY RID");
    db::Query q(db, sql);
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("APPROVED"), true).bind(kPeriod, key.Period);
    // The two date parameters exist in the SQL only when the date condition was appended, so they
    // are bound under the same test.
    if (dated)
        q.bind(QStringLiteral("APPROVEDBY"), limits.approvedDate).bind(QStringLiteral("CLAIMEDBY"), limits.medicalDate);
    struct Claim {
        qint64 rid;
        QString medicalCode, payCode, cycle;
    };
    // The claims are read completely and the query closed before the updates start, because those
    // change PERIOD_TO_TRANSFER, which the select filters on.
    std::vector<Claim> claims;
    for (q.open(); !q.eof(); q.next())
        claims.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("MEDICAL_CODE")),
                          q.text(QStringLiteral("ALLW_DED_CODE")), q.text(kCycle)});
    q.close();

    db::Query assign(db, QStringLiteral("UPDATE MEDICAL SET PERIOD_TO_TRANSFER=:PERIOD, CYCLE=:CYCLE, "
                                                   "ALLW_DED_CODE=:CODE WHERE RID=:RID"));
    for (Claim& claim : claims) {
        // Such a claim is not stamped here and keeps the period and cycle it has.
        if (claim.payCode == QLatin1String("$DUMMY"))
            continue;
        QString cycle = claim.cycle;
        // A claim without a pay code is still assigned, with its code left empty, since it may
        // carry overtime hours or a day allowance. Its cycle is S or the default cycle, replacing
        // one the claim already had; with neither available the claim is left unassigned.
        if (claim.payCode.isEmpty() && !v.payCodeFromClaimCode) {
            if (v.claimsToSpecialRun)
                cycle = QStringLiteral("S");
            else if (!defaultCycle.isEmpty())
                cycle = defaultCycle;
            else
                continue;
            assign.bind(kPeriod, key.Period).bind(kCycle, cycle).bind(kCode, claim.payCode).bind(QStringLiteral("RID"), claim.rid);
            assign.exec();
            continue;
        }
        // The pay code is looked up from the claim code in the MED category. Without a mapping it
        // stays empty, and transferClaimAmounts then posts no amount for the claim.
        if (claim.payCode.isEmpty()) {
            const db::Value mapped = db::Query::scalar(db,
                QStringLiteral("SELECT MAPFIELD FROM CODE WHERE CATEGORY='MED' AND CODE=:CODE"), {{kCode, claim.medicalCode}});
            if (!mapped.isNull())
                claim.payCode = mapped.asString();
        }
        // A cycle already on the claim is kept. A claim marked E that is picked up in an M run
        // gets the period but stays out of the M run's transfer, which selects by cycle as well.
        if (cycle.isEmpty())
            cycle = key.RunCode;
        assign.bind(kPeriod, key.Period).bind(kCycle, cycle).bind(kCode, claim.payCode).bind(QStringLiteral("RID"), claim.rid);
        assign.exec();
    }
    return limits;
}

// The approved instalments within the claim limits, of the run or of none
// yet: each is taken into the run and its employer amount (taken off when
// it is not an allowance) added to its pay item.
void payClaimInstalments(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const ClaimLimits& limits)
{
    // Instalments already stamped with this period and cycle are selected again, so a rerun
    // computes the full total rather than only what is new.
    db::Query q(db, QStringLiteral("SELECT RID, EMPLOYER_AMOUNT, IS_ALLOWANCE, ALLW_DED_CODE FROM INSTALLMENT WHERE EMPCODE=:EMPCODE "
                                   "AND CLAIM_APPROVED=:APPROVED AND APPROVED_DATE IS NOT NULL AND APPROVED_DATE<=:APPROVEDBY "
                                   "AND MEDICAL_DATE<=:CLAIMEDBY AND (PERIOD_TO_TRANSFER=:PERIOD OR PERIOD_TO_TRANSFER='' "
                                   "OR PERIOD_TO_TRANSFER IS NULL) AND (CYCLE=:CYCLE OR CYCLE='' OR CYCLE IS NULL) ORDER BY RID"));
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("APPROVED"), true).bind(kPeriod, key.Period).bind(kCycle, key.RunCode);
    q.bind(QStringLiteral("APPROVEDBY"), limits.approvedDate).bind(QStringLiteral("CLAIMEDBY"), limits.medicalDate);
    struct Instalment {
        qint64 rid;
        QString code;
        Money amount;
    };
    std::vector<Instalment> due;
    for (q.open(); !q.eof(); q.next()) {
        // Each instalment is rounded before it is summed, so the item equals the sum of the
        // rounded amounts.
        const Money amount = common::RoundDec(2, q.money(QStringLiteral("EMPLOYER_AMOUNT")));
        due.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("ALLW_DED_CODE")),
                       q.boolean(QStringLiteral("IS_ALLOWANCE")) ? amount : -amount});
    }
    q.close();
    db::Query mark(db, QStringLiteral("UPDATE INSTALLMENT SET PERIOD_TO_TRANSFER=:PERIOD, CYCLE=:CYCLE, "
                                      "TRANSFER_TO_PAYROLL=:T WHERE RID=:RID"));
    // One total per pay code: an allowance of 100.00 and a non-allowance of 30.00 under the same
    // code give 70.00.
    QMap<QString, Money> byCode;
    for (const Instalment& i : due) {
        mark.bind(kPeriod, key.Period).bind(kCycle, key.RunCode).bind(QStringLiteral("T"), true).bind(QStringLiteral("RID"), i.rid);
        mark.exec();
        byCode[i.code] += i.amount;
    }
    if (byCode.isEmpty())
        return;
    // A code the claims of this transfer paid takes the instalments on top
    // of them; any other code's item is the instalments alone, so that a
    // rerun over a kept record pays them once.
    QSet<QString> claimCodes;
    db::Query paid(db, QStringLiteral("SELECT DISTINCT ALLW_DED_CODE FROM MEDICAL WHERE EMPCODE=:EMPCODE AND PERIOD_TO_TRANSFER=:PERIOD "
                                      "AND CYCLE=:CYCLE AND CLAIM_APPROVED=:APPROVED"));
    paid.bind(kEmp, key.EmpCode).bind(kPeriod, key.Period).bind(kCycle, key.RunCode).bind(QStringLiteral("APPROVED"), true);
    for (paid.open(); !paid.eof(); paid.next())
        claimCodes.insert(paid.text(QStringLiteral("ALLW_DED_CODE")));
    paid.close();
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        // The addition is correct only because transferClaimAmounts has already overwritten the
        // item of such a code in this transfer. With claims of 50.00 and instalments of 20.00 the
        // item becomes 70.00, and a rerun first sets it back to 50.00.
        if (claimCodes.contains(it.key()))
            AddToAllowanceRow(db, key, it.key(), it.value());
        else
            SetAllowanceRowAmount(db, *&notices, key, choices, it.key(), it.value());
    }
}

// Sets the flag only. Period and cycle stay as they are, and transferClaimAmounts does not filter
// on the flag, so a rerun reads the claim again.
void markTransferred(db::Database& db, qint64 rid)
{
    db::Query::run(db, QStringLiteral("UPDATE MEDICAL SET TRANSFER_TO_PAYROLL=:T WHERE RID=:RID"),
                   {{QStringLiteral("T"), true}, {QStringLiteral("RID"), rid}});
}

// The claim amounts of the run as pay items; true when a claim carries
// overtime hours or a day allowance for the transfer that follows.
bool transferClaimAmounts(EmployeeServices& env, const EmployeeInputs& in)
{
    // The walk below closes a total whenever the pay code changes, so it depends on the rows being
    // sorted by ALLW_DED_CODE. Unapproved claims are read as well and dropped in the loop.
    db::Query q(env.database(), QStringLiteral("SELECT RID, ALLW_DED_CODE, MEDICAL_CODE, CLAIM_APPROVED, IS_ALLOWANCE, "
                                              "EMPLOYEE_AMOUNT, EMPLOYER_AMOUNT, OTTYPE, OTTYPE1, DAYALLOW, STRING2, CURRENCY4 "
                                              "FROM MEDICAL WHERE EMPCODE=:EMPCODE AND PERIOD_TO_TRANSFER=:PERIOD AND CYCLE=:CYCLE "
                                              "ORDER BY ALLW_DED_CODE, RID"));
    q.bind(kEmp, in.key.EmpCode).bind(kPeriod, in.key.Period).bind(kCycle, in.key.RunCode);
    struct Claim {
        qint64 rid;
        QString code, medicalCode, dayAllowance, string2;
        bool approved, allowance;
        Money employee, employer, currency4;
        qint64 otType, otType1;
    };
    std::vector<Claim> claims;
    for (q.open(); !q.eof(); q.next())
        claims.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("ALLW_DED_CODE")),
                          q.text(QStringLiteral("MEDICAL_CODE")), q.text(QStringLiteral("DAYALLOW")),
                          q.text(QStringLiteral("STRING2")), q.boolean(QStringLiteral("CLAIM_APPROVED")),
                          q.boolean(QStringLiteral("IS_ALLOWANCE")), q.money(QStringLiteral("EMPLOYEE_AMOUNT")),
                          q.money(QStringLiteral("EMPLOYER_AMOUNT")), q.money(QStringLiteral("CURRENCY4")),
                          q.integer(QStringLiteral("OTTYPE")), q.integer(QStringLiteral("OTTYPE1"))});
    q.close();
    // The maintenance user follows the walk in the run's log.
    const auto trace = [&env](const QString& line) {
        if (env.run().choices.MaintenanceUser)
            env.LogMessage(line);
    };
    trace(QStringLiteral("PROCESS MEDICAL RECORD"));
    if (claims.empty())
        return false;

    bool leftToOtTransfer = false;
    // The code whose total is being built in acc. It starts with the first claim's code, which may
    // be empty; SetAllowanceRowAmount ignores an empty code.
    QString current = claims.front().code;
    trace(QStringLiteral("FOUND MEDICAL RECORD : ") + current);
    Money acc, otMeal;
    for (size_t i = 0; i < claims.size(); ++i) {
        const Claim& claim = claims[i];
        if (!claim.approved) {
            trace(QStringLiteral("MEDICAL RECORD SKIPPED!"));
            continue;
        }
        // The meal amount is collected before the checks that follow, so a claim counts towards
        // OTMEAL even when it has no pay code or is left to the hours transfer.
        if (env.variants.overtimeMealClaims && claim.medicalCode == QLatin1String("OVERTIME")
            && claim.string2 == QLatin1String("Yes"))
            otMeal += claim.currency4;
        // Claims under these two codes add nothing to a pay item. The current code is moved on to
        // that of the next claim, or to empty after the last one, so that the marker code is not
        // itself posted.
        if (claim.code == QLatin1String("$CLMGIRO") || claim.code == QLatin1String("$DUMMY")) {
            current = i + 1 < claims.size() ? claims[i + 1].code : QString();
            continue;
        }
        // A claim with hours or a day allowance is marked as transferred here, but its amounts are
        // not added to an item. The result tells the caller to run transferClaimHoursAndDays for
        // it. The test comes before the one for an empty pay code because such claims need none.
        if (!claim.dayAllowance.isEmpty() || claim.otType != 0 || claim.otType1 != 0) {
            trace(QStringLiteral("SKIP MEDICAL RECORD CODE OTTYPE1"));
            markTransferred(env.database(), claim.rid);
            leftToOtTransfer = true;
            continue;
        }
        if (claim.code.isEmpty()) {
            trace(QStringLiteral("SKIP MEDICAL RECORD ALLWCODE"));
            continue;
        }
        trace(QStringLiteral("PROCESS MEDICAL RECORD CODE :") + current + QStringLiteral(" AMT : ") + claim.employer.toString(2)
              + QStringLiteral(" CODE ") + claim.code);
        // A new code closes the previous one. With claims A 50.00 as allowance, A 20.00 as
        // non-allowance and B 10.00, reaching B posts 30.00 for A and restarts the total at zero.
        if (claim.code != current) {
            SetAllowanceRowAmount(env.database(), *env.ruleLog(), in.key, env.run().choices, current, acc);
            current = claim.code;
            acc = Money();
        }
        // An allowance adds the employer amount, while anything else takes off the employee
        // amount. The instalments differ here: they use the employer amount for both signs.
        if (claim.allowance)
            acc += claim.employer;
        else
            acc -= claim.employee;
        markTransferred(env.database(), claim.rid);
    }
    // The loop posts a code only when the next one begins, so the last total has to be posted
    // here.
    if (!current.isEmpty())
        SetAllowanceRowAmount(env.database(), *env.ruleLog(), in.key, env.run().choices, current, acc);
    if (env.variants.overtimeMealClaims && otMeal != Money())
        SetAllowanceRowAmount(env.database(), *env.ruleLog(), in.key, env.run().choices, QStringLiteral("OTMEAL"), otMeal);
    return leftToOtTransfer;
}

// Adds the claim hours of one type and hours column pair to the overtime rows of the run. It only
// updates: hours whose target type has no P_DTRXOT row for the record are not stored. Because it
// adds, the caller must zero the rows first, and can then call it once per column pair.
void addClaimHours(db::Database& db, const RecordKey& key, const CareerState& career, const payrules::ClaimOtTypeMap& map, const char* typeColumn, const char* hoursColumn)
{
    // Column names cannot be bound as parameters, so they are put into the SQL text. Both calls
    // pass literals.
    const QString type = QString::fromLatin1(typeColumn), hours = QString::fromLatin1(hoursColumn);
    db::Query q(db, QStringLiteral("SELECT %1 AS OTTYPE, MEDICAL_DATE, SUM(%2) AS OTHRS FROM MEDICAL "
                                              "WHERE EMPCODE=:EMPCODE AND PERIOD_TO_TRANSFER=:PERIOD AND CYCLE=:CYCLE "
                                              "AND CLAIM_APPROVED=:APPROVED AND %1 <> 0 AND %2 <> 0 "
                                              "GROUP BY MEDICAL_DATE, %1 ORDER BY MEDICAL_DATE, %1")
                                   .arg(type, hours));
    q.bind(kEmp, key.EmpCode).bind(kPeriod, key.Period).bind(kCycle, key.RunCode).bind(QStringLiteral("APPROVED"), true);
    db::Query add(db, QStringLiteral("UPDATE P_DTRXOT SET OTHRS=OTHRS+:HRS WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                "AND EMPCODE=:EMPCODE AND OTTYPE=:OTTYPE"));
    for (q.open(); !q.eof(); q.next()) {
        const int otType = int(q.integer(QStringLiteral("OTTYPE")));
        // The select already leaves out type 0, so this drops negative types.
        if (otType <= 0)
            continue;
        const QDate claimed = q.date(QStringLiteral("MEDICAL_DATE"));
        // Hours worked on or after the salary's effective date count as current, earlier ones as
        // belonging to the previous salary. With 16 May as effective date, a claim of 16 May is
        // current and one of 15 May is not. Without an effective date everything is current; with
        // one, an undated claim is not.
        const bool current = !career.SalaryEffectiveDate.isValid() || (claimed.isValid() && claimed >= career.SalaryEffectiveDate);
        // The map turns the claim's overtime type and the current or previous salary into the
        // overtime row to use; 0 means there is none.
        const int target = map.targetType(otType, current);
        if (target == 0)
            continue;
        add.bind(QStringLiteral("HRS"), q.dbl(QStringLiteral("OTHRS"))).bind(kPeriod, key.Period).bind(kCycle, key.RunCode)
            .bind(kEmp, key.EmpCode).bind(QStringLiteral("OTTYPE"), target);
        add.exec();
    }
}

// Rebuilds the record's overtime hours and day allowances from the claims. Hours are zeroed and
// added again, and the day items deleted and inserted again, so a second transfer does not double
// them.
void transferClaimHoursAndDays(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot, CpfState& cpf, FundState& funds, const StepFlags& flags)
{
    db::Database& db = env.database();
    const Variants& v = env.variants;
    // Both computations run before the hours are zeroed and refilled below, so they work on the
    // rows as they stood before this transfer.
    if (in.key.RunCode == QLatin1String("S")) {
        ComputeOvertimePay(env, in, mode, rates, ot, cpf, funds, flags.FormulaPassDone);
        ComputeRestDayPay(env, in, mode, rates, ot);
    }
    std::vector<payrules::OtSetupRow> setupRows;
    for (const SetupRow& row : env.setup().overtimeTypes)
        setupRows.push_back({int(row.integer(QStringLiteral("OTTYPE"))), row.text(QStringLiteral("OT_RATE")),
                             row.text(QStringLiteral("OT_STATUS"))});
    const payrules::ClaimOtTypeMap map = payrules::BuildClaimOtTypeMap(setupRows);

    const std::initializer_list<std::pair<QString, db::Value>> runKey{{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}};
    // The two calls after this add to OTHRS. Without the reset the hours of an earlier transfer
    // would be counted again.
    db::Query::run(db, QStringLiteral("UPDATE P_DTRXOT SET OTHRS=0 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"), runKey);
    addClaimHours(env.database(), in.key, in.career, map, "OTTYPE", "HRFREQ");
    addClaimHours(env.database(), in.key, in.career, map, "OTTYPE1", "HRFREQ1");
    // The rounding takes place after both column pairs are added, so it applies to the total of
    // each overtime row and not to each claim.
    if (eClaimMode(env.switches, env.variants)) {
        db::Query rows(db, QStringLiteral("SELECT RID, OTHRS FROM P_DTRXOT WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"));
        rows.bind(kPeriod, in.key.Period).bind(kCycle, in.key.RunCode).bind(kEmp, in.key.EmpCode);
        std::vector<std::pair<qint64, double>> hours;
        for (rows.open(); !rows.eof(); rows.next())
            hours.emplace_back(rows.integer(QStringLiteral("RID")), rows.dbl(QStringLiteral("OTHRS")));
        rows.close();
        for (const auto& [rid, h] : hours)
            db::Query::run(db, QStringLiteral("UPDATE P_DTRXOT SET OTHRS=:H WHERE RID=:RID"),
                           {{QStringLiteral("H"), payrules::RoundUpToQuarter(Money::fromDouble(h)).toDouble()},
                            {QStringLiteral("RID"), rid}});
    }

    // The claim items of an earlier transfer are rebuilt.
    db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXLV WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND ALLW_DED_CODE IN (SELECT ALLW_DED_CODE FROM P_DTRXAW WHERE PERIOD=:PERIOD "
                                      "AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND NO=:NO)"),
                   {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {QStringLiteral("NO"), kDayAllowanceItemNo}});
    // This delete must come second: the one above finds its day rows through the items with the
    // day allowance number, which are removed here.
    db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND (NO=:CLAIMNO OR NO=:DAYNO)"),
                   {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {QStringLiteral("CLAIMNO"), kClaimItemNo},
                    {QStringLiteral("DAYNO"), kDayAllowanceItemNo}});

    QString period = in.key.Period, cycle = in.key.RunCode;
    // The rest-day rows are cleared because AddRestDayFrequency adds to them. Outside the S run
    // the day allowances are then looked up under period 00000 and cycle 0, so claims stamped with
    // the run's own period and cycle are not picked up; rows are still written under the run's
    // key.
    if (v.claimsToSpecialRun) {
        ClearRestDayFrequencies(env.database(), in.key);
        if (in.key.RunCode != QLatin1String("S")) {
            period = QStringLiteral("00000");
            cycle = QStringLiteral("0");
        }
    }
    db::Query q(db, QStringLiteral("SELECT MEDICAL_DATE, DAYALLOW, SUM(DAYFREQ) AS DAYFREQ FROM MEDICAL WHERE EMPCODE=:EMPCODE "
                                   "AND PERIOD_TO_TRANSFER=:PERIOD AND CYCLE=:CYCLE AND CLAIM_APPROVED=:APPROVED "
                                   "AND DAYALLOW IS NOT NULL AND DAYALLOW <> '' AND DAYFREQ <> 0 "
                                   "GROUP BY DAYALLOW, MEDICAL_DATE ORDER BY DAYALLOW, MEDICAL_DATE"));
    q.bind(kEmp, in.key.EmpCode).bind(kPeriod, period).bind(kCycle, cycle).bind(QStringLiteral("APPROVED"), true);
    struct DayRow {
        QDate date;
        QString code;
        double days;
    };
    std::vector<DayRow> dayRows;
    for (q.open(); !q.eof(); q.next())
        dayRows.push_back({q.date(QStringLiteral("MEDICAL_DATE")), q.text(QStringLiteral("DAYALLOW")), q.dbl(QStringLiteral("DAYFREQ"))});
    q.close();
    for (const DayRow& row : dayRows) {
        const bool current = !in.career.SalaryEffectiveDate.isValid() || (row.date.isValid() && row.date >= in.career.SalaryEffectiveDate);
        const QString type = current ? QStringLiteral("C") : QStringLiteral("L");
        // Days before the salary's effective date go to a separate code with the suffix _L and
        // type L. Two days under code X, one before and one after the date, become one day on X_L
        // and one on X.
        const QString code = current ? row.code : row.code + QStringLiteral("_L");
        // With this variant these days go to the rest-day rows and get neither a day row nor a pay
        // item.
        if (v.claimsToSpecialRun && row.code == QLatin1String("%RES")) {
            AddRestDayFrequency(env.database(), in.key, type, row.days);
            continue;
        }
        const int changed = db::Query::run(db, QStringLiteral("UPDATE P_DTRXLV SET DAY=DAY+:DAYS WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                              "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                           {{QStringLiteral("DAYS"), row.days}, {kPeriod, in.key.Period}, {kCycle, in.key.RunCode},
                                            {kEmp, in.key.EmpCode}, {kCode, code}});
        // Rows come grouped by code and date, so a code with several dates inserts its row once
        // and adds to it for the later dates.
        if (changed == 0)
            db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, TYPE, DAY) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :TYPE, :DAYS)"),
                           {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {kCode, code},
                            {QStringLiteral("TYPE"), type}, {QStringLiteral("DAYS"), row.days}});
        const db::Value item = db::Query::scalar(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                                    "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                                 {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {kCode, code}});
        // The item is inserted without an amount, and only when the record has none for the code
        // yet, whatever the number of the existing one.
        if (item.isNull())
            db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO)"),
                           {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {kCode, code},
                            {QStringLiteral("NO"), kDayAllowanceItemNo}});
    }
}

// Claims paid straight into the run by their approval and claim dates.
void transferClaimsDirectly(db::Database& db, const RecordKey& key, const SetupRow& employeeRow)
{
    const QDate today = QDate::currentDate();
    // Any valid termination date counts here, whether it lies within the period or not, unlike in
    // eClaimLimits.
    const bool terminated = terminationDate(employeeRow).isValid();
    const std::optional<PayGroupDates> eapp = claimPeriod(db, key, "EAPP");
    if (!eapp)
        throw Error(QStringLiteral("Unable to locate Approval Period! Paygroup : EAPP"));
    const std::optional<PayGroupDates> eclaim = claimPeriod(db, key, "ECLAIM");
    if (!eclaim)
        throw Error(QStringLiteral("Unable to locate ECLAIM Period!"));
    // The S run takes the mid dates and the E run the end dates, while a terminated employee gets
    // today for both. In another run claimedBy stays invalid, and the select gets a date far in
    // the past instead, which later claims do not meet.
    QDate approvedBy = eapp->end;
    QDate claimedBy;
    if (terminated) {
        approvedBy = claimedBy = today;
    } else if (key.RunCode == QLatin1String("S")) {
        approvedBy = eapp->mid;
        claimedBy = eclaim->mid;
    } else if (key.RunCode == QLatin1String("E")) {
        approvedBy = eapp->end;
        claimedBy = eclaim->end;
    }
    db::Query q(db, QStringLiteral("SELECT RID, C2, EMPLOYER_AMOUNT, IS_ALLOWANCE, ALLW_DED_CODE FROM MEDICAL WHERE EMPCODE=:EMPCODE "
                                   "AND CLAIM_APPROVED=:APPROVED AND APPROVED_DATE IS NOT NULL AND APPROVED_DATE<=:APPROVEDBY "
                                   "AND MEDICAL_DATE<=:CLAIMEDBY AND (PERIOD_TO_TRANSFER=:PERIOD OR PERIOD_TO_TRANSFER='' "
                                   "OR PERIOD_TO_TRANSFER IS NULL) AND (CYCLE=:CYCLE OR CYCLE='' OR CYCLE IS NULL) ORDER BY RID"));
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("APPROVED"), true).bind(QStringLiteral("APPROVEDBY"), approvedBy)
        .bind(QStringLiteral("CLAIMEDBY"), claimedBy.isValid() ? claimedBy : QDate(1899, 12, 30))
        .bind(kPeriod, key.Period).bind(kCycle, key.RunCode);
    struct Claim {
        qint64 rid;
        QString code;
        Money amount;
    };
    std::vector<Claim> claims;
    for (q.open(); !q.eof(); q.next()) {
        const Money c2 = q.money(QStringLiteral("C2"));
        // A non-zero C2 takes the place of the employer amount. Rounding comes before the sign is
        // applied.
        Money amount = common::RoundDec(2, c2 != Money() ? c2 : q.money(QStringLiteral("EMPLOYER_AMOUNT")));
        if (!q.boolean(QStringLiteral("IS_ALLOWANCE")))
            amount = -amount;
        claims.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("ALLW_DED_CODE")), amount});
    }
    q.close();
    // All deletes run before the first amount is added. Two claims of 40.00 and 25.00 under one
    // code give 65.00; deleting inside the next loop would remove the 40.00 again and leave 25.00.
    for (const Claim& claim : claims)
        db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                          "AND ALLW_DED_CODE=:CODE AND NO=:NO"),
                       {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, claim.code},
                        {QStringLiteral("NO"), kClaimItemNo}});
    for (const Claim& claim : claims) {
        db::Query::run(db, QStringLiteral("UPDATE MEDICAL SET PERIOD_TO_TRANSFER=:PERIOD, CYCLE=:CYCLE, TRANSFER_TO_PAYROLL=:T "
                                          "WHERE RID=:RID"),
                       {{kPeriod, key.Period}, {kCycle, key.RunCode}, {QStringLiteral("T"), true}, {QStringLiteral("RID"), claim.rid}});
        AddToAllowanceRow(db, key, claim.code, claim.amount);
    }
}

} // namespace

// Adds to the record's item of the code, whatever its item number, or inserts one with the claim
// item number. Repeating the call adds the amount again, so callers must have deleted or
// overwritten the item beforehand. The amount is not rounded here, and an empty code does nothing.
void AddToAllowanceRow(db::Database& db, const RecordKey& key, const QString& code, Money amount)
{
    if (code.isEmpty())
        return;
    const int changed = db::Query::run(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=AMOUNT+:AMOUNT WHERE PERIOD=:PERIOD "
                                                                     "AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                       {{QStringLiteral("AMOUNT"), amount}, {kPeriod, key.Period}, {kCycle, key.RunCode},
                                        {kEmp, key.EmpCode}, {kCode, code}});
    if (changed == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                                     "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT)"),
                       {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, code},
                        {QStringLiteral("NO"), kClaimItemNo}, {QStringLiteral("AMOUNT"), amount}});
}

// Overwrites the item's amount with the value rounded to two decimals, so repeating the call gives
// the same result. Any amount already under the code is lost, which is why additions have to
// follow it.
void SetAllowanceRowAmount(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const QString& code, Money amount)
{
    if (code.isEmpty())
        return;
    const Money cents = common::RoundDec(2, amount);
    const int changed = db::Query::run(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE PERIOD=:PERIOD "
                                                                     "AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
                                       {{QStringLiteral("AMOUNT"), cents}, {kPeriod, key.Period}, {kCycle, key.RunCode},
                                        {kEmp, key.EmpCode}, {kCode, code}});
    // A zero amount resets an existing item but does not create one. A new item gets no item
    // number, so the deletes by claim or day allowance number do not select it.
    if (changed == 0 && cents != Money()) {
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                                                     "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :AMOUNT)"),
                       {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}, {kCode, code},
                        {QStringLiteral("AMOUNT"), cents}});
        if (choices.MaintenanceUser)
            notices.logMessage(QStringLiteral("append RECORD CODE :") + code + QStringLiteral(" AMT : ") + cents.toString(2));
    }
}

// Adds days to the rest-day row of the current salary for kind C, and of the previous one for any
// other kind. It only updates, so the row has to exist, and the type texts must match RESTDAY_TYPE
// exactly.
void AddRestDayFrequency(db::Database& db, const RecordKey& key, const QString& kind, double days)
{
    const QString type = kind == QLatin1String("C") ? QStringLiteral("1.0D Day") : QStringLiteral("1.0LDay#");
    db::Query::run(db, QStringLiteral("UPDATE P_DTRXRD SET FREQUENCY=FREQUENCY+:DAYS WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                 "AND EMPCODE=:EMPCODE AND RESTDAY_TYPE=:TYPE"),
                   {{QStringLiteral("DAYS"), days}, {kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode},
                    {QStringLiteral("TYPE"), type}});
}

// Resets the rest-day rows of every type for the record, to be called before AddRestDayFrequency
// builds the counts up again.
void ClearRestDayFrequencies(db::Database& db, const RecordKey& key)
{
    db::Query::run(db, QStringLiteral("UPDATE P_DTRXRD SET FREQUENCY=0 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                 "AND EMPCODE=:EMPCODE"),
                   {{kPeriod, key.Period}, {kCycle, key.RunCode}, {kEmp, key.EmpCode}});
}

// Runs the whole claims transfer for one employee and run. The state objects are not used here;
// they are passed on for the overtime and rest-day computations of the S run.
void TransferMedicalClaims(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot, CpfState& cpf, FundState& funds, const StepFlags& flags)
{
    const QString defaultCycle = env.switches.eClaimDefaultCycle;
    if (!payrules::ClaimsTransferInRun(in.key.EmpCode, in.key.RunCode, defaultCycle, env.switches.eClaimCycle))
        return;
    const Variants& v = env.variants;
    // The direct path replaces all the steps below, including the overtime items and the
    // instalments.
    if (v.directClaimTransfer) {
        transferClaimsDirectly(env.database(), in.key, env.employeeRow);
        return;
    }
    std::optional<ClaimLimits> limits;
    // With claimsInMonthEndOnly, claims are assigned only in the E run. Other runs skip the
    // assignment but still transfer claims that already carry their period and cycle.
    if (eClaimMode(env.switches, env.variants) && !(v.claimsInMonthEndOnly && in.key.RunCode != QLatin1String("E")))
        limits = assignClaims(env.database(), in.key, env.employeeRow, env.variants, defaultCycle);
    // This has to follow the assignment, which writes the period, cycle and pay code it reads, and
    // precede the instalments, which are added on top of the items it sets.
    const bool hoursAndDays = transferClaimAmounts(env, in);
    // With claimsToSpecialRun the E run leaves hours and days alone, although transferClaimAmounts
    // has marked their claims as transferred.
    if (hoursAndDays && !(v.claimsToSpecialRun && in.key.RunCode == QLatin1String("E")))
        transferClaimHoursAndDays(env, in, mode, rates, ot, cpf, funds, flags);
    // Without the assignment there are no claim limits: no instalment is due.
    if (v.claimOvertimeItems)
        PostClaimOvertimeItems(env, in);
    else if (v.paysClaimInstalments && limits)
        payClaimInstalments(env.database(), *env.ruleLog(), in.key, env.run().choices, *limits);
}

} // namespace velto::payrun
