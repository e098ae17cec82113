#pragma once
// The statutory steps' own state, shared by their files: the CPF, levy and
// fund set-up of the run and the statements the steps keep. Only the
// statutory steps' files include it.

#include "payengine/statutory_steps.h"
#include "payengine/mso_by_utility.h"
#include "payengine/income_tax_passes.h"
#include "payengine/other_cycle_rows.h"
#include "payengine/other_cycle_totals.h"
#include "payengine/employee_window.h"
#include "common/values/rounding.h"
#include "payengine/pay_item_store.h"
#include "payengine/ytd_record.h"
#include "payrules/day_rates.h"
#include "payrules/work_days.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "statutory/cpf_ceiling.h"
#include "statutory/cpf_contribution.h"
#include "statutory/cpf_limits.h"
#include "statutory/cpf_old_table.h"
#include "statutory/cpf_trail.h"
#include "statutory/cpf_allowance.h"
#include "statutory/fund_classes.h"
#include "statutory/mso.h"
#include "statutory/sdf_levy.h"
#include <QSet>
#include <utility>

namespace velto::payrun {

using namespace velto::statutory;

namespace statutory_detail {


// The day count origin: an empty date counts as this day.
inline const QDate kEmptyDate(1899, 12, 30);

inline bool hasColumn(db::Database& db, const QString& table, const QString& column)
{
    if (!db.tableExists(table)) return false;
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

inline Money sumOf(db::Query& q, const QString& column)
{
    q.open();
    const Money m = q.eof() ? Money() : q.money(column);
    q.close();
    return m;
}

} // namespace statutory_detail

struct StatutorySteps::Impl {
    db::Database& db;
    QString period;
    QString runCode;
    QString year;
    ui::Prompt* prompt = nullptr;

    // PAYPARA1 of the year and the company switches, read once.
    QString incPrefix;        // ISINCPREFIXS
    QString deductMidCpf;     // DEDUCT_MID_CPF
    QString malaysiaPayroll;  // IS_MALAYSIA_PAYROLL
    QString oeaIra;
    Money msoMax, msoAddMax;
    bool addFund = false;

    payengine::YtdStore ytd;
    payengine::PayItemStore ownItems;
    CpfMaxStore cpfMaxStore;
    // The year's wages and CPFMAX row of the employees the run takes next,
    // read at once: the run writes those rows only for the employee it
    // computes.
    struct CeilingRow {
        bool cpfMax = false;
        YtdCpfRow ytd;
        db::Value rid;
    };
    WindowedReader<CeilingRow> ceilingRows;
    payengine::PayItemStore* items = &ownItems;
    DbLevyRateSource levyRates;
    QList<CommunityFundRange> fundRanges;
    // The run's set-up when it is of this period: the CPF rate rows and
    // ALLOWNCE codes of the year are taken from it.
    const RunSetup* run = nullptr;
    QString deductFund;       // the run's CYCLE row, as the last load of the other cycles found it

    QSet<QString> employeeColumns; // upper case
    db::Query employee;
    std::unique_ptr<WindowedRows> empMisc;
    db::Query voluntaryOtherCycles;
    db::Query otherHeaders;
    db::Query midMonthYtd;
    db::Query midMonthHeader;
    // The employee's standing rows (no start or end month) in ID order:
    // code (null: none) and amount.
    struct StandingAllowance {
        std::optional<QString> code;
        Money amount;
    };
    WindowedReader<StandingAllowance> permanentAllowances;
    // The employee's columns last taken from the run's row, and that row.
    std::optional<EmployeeRow> employeeCache;
    SetupRow employeeCacheRow;
    db::Query allowanceExists;
    db::Query deductedElsewhere;
    db::Query levyClass;
    WindowedRows recurringAllowances;
    db::Query otherEmployments;
    db::Query updateAnlv;
    db::Query updateAdjustmentAnlv;
    db::Query adjustmentYtdUpdate;
    db::Query adjustmentYtdOther;
    db::Query adjustmentYtdInsert;
    CpfTrailStore trail;
    // The employee (period, code) whose trail waits for the run's own
    // year-to-date row before its wages are read.
    QString trailPeriod, trailEmpCode;
    DirectMsoUtility directMsoUtility{db};
    MsoUtility* msoUtility = &directMsoUtility;
    // The customers' MSO schemes read these; made on first use, as most
    // companies never need them.
    std::unique_ptr<db::Query> msoYtd, msoMedisave;
    std::unique_ptr<WindowedRows> msoMiscNumeric, msoTenure;
    // The CPF rate rows by table, key and category, read once per run.
    QHash<QString, QList<CpfRateRow>> rateRowCache;

    QHash<QString, QList<OldCpfRateRow>> oldRateRowCache;
    const QList<OldCpfRateRow>& oldRateRows(int key, const QString& category)
    {
        const QString k = QString::number(key) + QLatin1Char('|') + category;
        auto it = oldRateRowCache.find(k);
        if (it == oldRateRowCache.end()) it = oldRateRowCache.insert(k, LoadOldCpfRateRows(db, key, category));
        return it.value();
    }

    // The employee's wages of the periods (the CPF ceiling's), for the
    // store of his CPFMAX row that follows.
    // The employee's wages of the ceiling as its last read gave them, the
    // run's own row (period and run code) apart: the steps write no row of
    // the table but that one between the passes, and tell what they wrote
    // (OwnYtdRowWritten). Only the own row's presence counts for a ceiling
    // (the projected one of December, whose end-of-month row it may be).
    struct CarriedWages {
        QString empCode, period, runCode, fromPeriod;
        quint64 transaction = 0;
        quint64 writes = 0; // the table's last write the rows stand for
        QList<YtdCpfRow> others;
        std::optional<YtdCpfRow> own;
        bool valid = false;
    } carried;

    bool carries(const RecordKey& key, const QString& fromPeriod) const
    {
        const CarriedWages& c = carried;
        return c.valid && db.transactionDepth() > 0 && c.transaction == db.transactionSerial()
            && c.writes == db.lastWriteTo(QStringLiteral("YTDEMPL")) && c.empCode == key.EmpCode && c.period == key.Period
            && c.runCode == key.RunCode && c.fromPeriod == fromPeriod;
    }

    QList<YtdCpfRow> carriedRows() const
    {
        QList<YtdCpfRow> rows = carried.others;
        if (const std::optional<YtdCpfRow>& own = carried.own) {
            // In (PERIOD, CYCLE) order, as the table gives them.
            qsizetype at = 0;
            while (at < rows.size()
                   && (rows[at].period < own->period || (rows[at].period == own->period && rows[at].cycle < own->cycle)))
                ++at;
            rows.insert(at, *own);
        }
        return rows;
    }

    void carry(const RecordKey& key, const QString& fromPeriod, const QList<YtdCpfRow>& rows)
    {
        CarriedWages& c = carried;
        c.valid = false;
        c.others.clear();
        c.own.reset();
        if (db.transactionDepth() == 0)
            return;
        for (const YtdCpfRow& r : rows) {
            if (r.period != key.Period || r.cycle != key.RunCode) {
                c.others.append(r);
                continue;
            }
            if (c.own)
                return; // two rows of the key: the table is asked again
            c.own = r;
        }
        c.empCode = key.EmpCode;
        c.period = key.Period;
        c.runCode = key.RunCode;
        c.fromPeriod = fromPeriod;
        c.transaction = db.transactionSerial();
        c.writes = db.lastWriteTo(QStringLiteral("YTDEMPL"));
        c.valid = true;
    }

    QList<YtdCpfRow> ytdCpfRows(const EmployeeWindow& RunEmployees, const RecordKey& key, const QString& fromPeriod, const QString& year)
    {
        if (carries(key, fromPeriod))
            return carriedRows();
        QList<YtdCpfRow> rows = readYtdCpfRows(RunEmployees, key, fromPeriod, year);
        carry(key, fromPeriod, rows);
        return rows;
    }

    QList<YtdCpfRow> readYtdCpfRows(const EmployeeWindow& RunEmployees, const RecordKey& key, const QString& fromPeriod, const QString& year)
    {
        // Once the employee wrote his own rows (the second pass) he is read
        // alone: the window holds for the employees ahead.
        const quint64 taken = RunEmployees.startWrites;
        if (!RunEmployees.serves(key.EmpCode) || db.transactionDepth() == 0 || taken == 0
            || db.lastWriteTo(QStringLiteral("YTDEMPL")) > taken || db.lastWriteTo(QStringLiteral("CPFMAX")) > taken)
            return cpfMaxStore.loadYtdRows(key.EmpCode, fromPeriod, key.Period, year);
        ceilingRows.bind(QStringLiteral("P1"), fromPeriod).bind(QStringLiteral("P2"), key.Period).bind(QStringLiteral("Y"), year);
        QList<YtdCpfRow> rows;
        db::Value rid;
        bool ridFound = false;
        for (const CeilingRow& r : ceilingRows.rowsOf(RunEmployees, key.EmpCode)) {
            if (!r.cpfMax)
                rows.append(r.ytd);
            else if (!std::exchange(ridFound, true))
                rid = r.rid;
        }
        cpfMaxStore.tookYtdRows(key.EmpCode, year, rid);
        return rows;
    }

    const QList<CpfRateRow>& rateRows(const QString& table, int key, const QString& category)
    {
        const QString k = table + QLatin1Char('|') + QString::number(key) + QLatin1Char('|') + category;
        auto it = rateRowCache.find(k);
        if (it == rateRowCache.end()) {
            std::optional<QList<CpfRateRow>> rows = runRateRows(table, key, category);
            it = rateRowCache.insert(k, rows ? std::move(*rows) : LoadCpfRateRows(db, table, key, category));
        }
        return it.value();
    }
    // The rows of the category from the run's set-up, when it holds the
    // table's rows of that year (in CPF_AGE_TYPE order within a category).
    std::optional<QList<CpfRateRow>> runRateRows(const QString& table, int key, const QString& category) const
    {
        if (!run || table != QLatin1String("CPFNEW2") || key != run->year)
            return std::nullopt;
        QList<CpfRateRow> rows;
        for (const SetupRow& r : run->cpfRates) {
            if (r.text(QStringLiteral("CPF_CAT")) != category)
                continue;
            rows.append(CpfRateRowOf(
                key, [&r](const QString& c) { return r.value(c); }, [&r](const QString& c) { return r.has(c); }));
        }
        return rows;
    }

    Impl(db::Database& d, const QString& p, const QString& r)
        : db(d)
        , period(p)
        , runCode(r)
        , year(p.left(4))
        , ytd(d)
        , ownItems(d)
        , cpfMaxStore(d)
        // The period range is tested on (employee, period) pairs: a plan
        // made once for every window of codes estimates a bare range of
        // periods as narrow, and would take the PERIOD index for it and
        // read every employee's rows of the months.
        // The ceiling rows are one an employee and year, and the year alone
        // tells none apart: joined to the window's rows, the server hashes
        // them and reads every row of the year, which the run keeps adding
        // to; the codes as a list are looked up in the table's key. The
        // window's range of codes bounds both reads to its employees' rows
        // whatever plan the server makes of the rest.
        , ceilingRows(d,
                      QStringLiteral("SELECT Y.EMPCODE, 0 AS K, Y.PERIOD, Y.CYCLE, Y.CPFOWWAGE, Y.CPFAWWAGE, Y.ACTUAL_AW_PAID, "
                                     "Y.MSOADD, 0 AS RID FROM :WINDOW_ROWS W JOIN YTDEMPL Y ON Y.EMPCODE = W.column1 "
                                     "WHERE ")
                          + WindowCodeRange(d, QStringLiteral("Y.EMPCODE"))
                          + QStringLiteral("(Y.EMPCODE, Y.PERIOD) >= (W.column1, :P1) AND (Y.EMPCODE, Y.PERIOD) <= (W.column1, :P2) "
                                           "UNION ALL "
                                           "SELECT C.EMPCODE, 1 AS K, '' AS PERIOD, '' AS CYCLE, 0, 0, 0, 0, C.RID FROM CPFMAX C WHERE ")
                          + WindowCodeRange(d, QStringLiteral("C.EMPCODE"))
                          + QStringLiteral("C.EMPCODE IN (:WINDOW) AND C.[YEAR] = :Y ORDER BY EMPCODE, K, PERIOD, CYCLE"),
                      QStringLiteral("EMPCODE"), {QStringLiteral("YTDEMPL"), QStringLiteral("CPFMAX")},
                      [](const db::Query& q) {
                          CeilingRow r;
                          r.cpfMax = q.value(1).asInt() == 1;
                          if (r.cpfMax)
                              r.rid = q.value(8);
                          else
                              r.ytd = {q.value(2).asString(), q.value(3).asString(), q.value(4).asMoney(), q.value(5).asMoney(),
                                       q.value(6).asMoney(), q.value(7).asMoney()};
                          return r;
                      },
                      WindowOptions{48, false, true})
        , levyRates(d)
        , employee(d, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"))
        , voluntaryOtherCycles(d, QStringLiteral(
              "SELECT SUM(D.AMOUNT) AS TOTAL FROM P_DTRXAW D, ALLOWNCE A WHERE D.EMPCODE = :E AND D.PERIOD = :P "
              "AND D.CYCLE <> :C AND A.[YEAR] = :Y AND A.ALLOW_CODE = D.ALLW_DED_CODE AND A.IS_FUND = 'N' AND A.IS_VOL = 'T'"))
        , otherHeaders(d, QStringLiteral("SELECT SUM(SDF) AS SDF, SUM(BASIC) AS BASIC, SUM(TOTAL_NPL) AS TOTAL_NPL FROM P_HTRX "
                                         "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE <> :C"))
        , midMonthYtd(d, QStringLiteral("SELECT EMPLOYERCPF, CPFAWWAGE FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'M'"))
        , midMonthHeader(d, QStringLiteral("SELECT BASIC, CPF_WAGE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'M'"))
        , permanentAllowances(d, QStringLiteral("SELECT EMP_NO, ALLOW_CODE, AMT FROM EMP_ALW WHERE EMP_NO IN (:WINDOW) "
                                                "AND START_MTH = 0 AND END_MTH = 0 ORDER BY EMP_NO, ID"),
                              QStringLiteral("EMP_NO"), {QStringLiteral("EMP_ALW")},
                              [](const db::Query& q) {
                                  const db::Value code = q.value(1);
                                  return StandingAllowance{code.isNull() ? std::nullopt : std::optional(code.asString()),
                                                           q.value(2).asMoney()};
                              })
        , allowanceExists(d, QStringLiteral("SELECT COUNT(*) AS N FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"))
        , deductedElsewhere(d, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P "
                                              "AND ALLW_DED_CODE = :C AND CYCLE <> :R AND NO <> -1"))
        , levyClass(d, QStringLiteral("SELECT CATEGORY FROM FW_LEVY WHERE [YEAR] = :Y AND CLASS = :C ORDER BY CATEGORY, PERIOD_PART"))
        , recurringAllowances(d, QStringLiteral(
              "SELECT W.EMP_NO, W.AMT, W.STARTDATE, W.ENDDATE, W.START_MTH, W.END_MTH, W.END_YEAR, A.IS_FUND "
              "FROM EMP_ALW W, ALLOWNCE A WHERE W.EMP_NO IN (:WINDOW) AND A.[YEAR] = :Y AND A.ALLOW_CODE = W.ALLOW_CODE "
              "AND W.ALLOW_CODE <> '@$OTADJU' ORDER BY W.EMP_NO, W.ALLOW_CODE, W.ID"),
                              QStringLiteral("EMP_NO"), {QStringLiteral("EMP_ALW"), QStringLiteral("ALLOWNCE")})
        , otherEmployments(d, QStringLiteral(
              "SELECT EMPCODE, PERIOD, TERMINATION_DATE, SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(CPFAWWAGE) AS CPFAWWAGE, "
              "SUM(ACTUAL_AW_PAID) AS ACTUAL_AW_PAID FROM EMPLOYEE, YTDEMPL WHERE EMPCODE = EMP_NO AND FUND_AC_NO = :A "
              "AND PERIOD >= :P1 AND PERIOD <= :P2 AND EMPCODE <> :E GROUP BY TERMINATION_DATE, EMPCODE, PERIOD ORDER BY PERIOD"))
        , updateAnlv(d, QStringLiteral("UPDATE P_HTRX SET ANLV_BAL = :V WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , updateAdjustmentAnlv(d, QStringLiteral("UPDATE P_HTRX SET ANLV_BAL = :V WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E "
                                                 "AND CPFADJ = :T"))
        , adjustmentYtdUpdate(d, QStringLiteral("UPDATE YTDEMPL SET GRP_TOTAL = :G WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C' "
                                                "AND CPFADJ = :T"))
        , adjustmentYtdOther(d, QStringLiteral("SELECT COUNT(*) AS N FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'"))
        , adjustmentYtdInsert(d, QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_TOTAL, CPFADJ) VALUES (:E, :P, 'C', :G, :T)"))
        , trail(d)
    {
        for (const db::ColumnInfo& c : d.columnInfo(QStringLiteral("EMPLOYEE"))) employeeColumns.insert(c.name.toUpper());
    }

    // The employee's columns: from the row the run loaded for the employee
    // when there is one (the run keeps it in step with what it writes), so
    // the steps do not read it again each; otherwise from the database.
    EmployeeRow readEmployee(const RecordKey& key, const SetupRow& employeeRow, const CpfState& cpf)
    {
        EmployeeRow e = readEmployeeRow(key, employeeRow);
        // An SRS member is a permanent resident from the date of marking.
        if (cpf.SrsActive) {
            e.prApprovalDate = cpf.SrsPrDate;
            e.fundLevy = QStringLiteral("PR");
        }
        return e;
    }

    EmployeeRow readEmployeeRow(const RecordKey& key, const SetupRow& employeeRow)
    {
        const SetupRow& row = employeeRow;
        // The steps ask several times an employee: the values taken from
        // the run's row stay good while the row is the same one, unchanged.
        if (employeeCache && employeeCacheRow.sharesDataWith(row) && employeeCache->empCode == key.EmpCode)
            return *employeeCache;
        if (row.has(QStringLiteral("EMP_NO")) && row.text(QStringLiteral("EMP_NO")) == key.EmpCode) {
            employeeCache = employeeFrom(key.EmpCode, [&](const char* c) { return row.value(QLatin1String(c)); });
            employeeCacheRow = row;
            return *employeeCache;
        }
        employee.bind(QStringLiteral("E"), key.EmpCode);
        employee.open();
        if (employee.eof()) {
            employee.close();
            throw Error(QStringLiteral("Employee# ") + key.EmpCode + QStringLiteral(" not found"));
        }
        EmployeeRow e = employeeFrom(key.EmpCode, [&](const char* c) {
            return employeeColumns.contains(QLatin1String(c)) ? employee.value(QLatin1String(c)) : db::Value();
        });
        employee.close();
        return e;
    }

    template <typename ValueOf>
    static EmployeeRow employeeFrom(const QString& empCode, ValueOf valueOf)
    {
        EmployeeRow e;
        auto date = [&](const char* c) { return valueOf(c).asDate(); };
        auto text = [&](const char* c) { return valueOf(c).asString(); };
        auto money = [&](const char* c) { return valueOf(c).asMoney(); };
        e.empCode = empCode;
        e.dob = date("DOB");
        e.hiredDate = date("HIRED_DATE");
        e.terminationDate = date("TERMINATION_DATE");
        e.lastPaymentDate = date("LAST_PAYMENT_DATE");
        e.prApprovalDate = date("PR_APPROVE_DATE");
        e.passIssueDate = date("EMP_PASS_ISSUE_DATE");
        e.passExpiry = date("EMP_PASS_EXPIRY");
        e.passCancel = date("EMP_PASS_CANCEL");
        e.classChangeDate = date("FWLCHGDATE");
        e.formerClass = text("FWL1TOFWL2").trimmed();
        e.fundLevy = text("FUND_LEVY");
        e.fundClassFlag = text("FUND_CLASS");
        e.volDesc = text("VOLNTRY_DESC");
        e.payType = text("PAY_TYPE");
        e.renewal = text("RENEWAL") == QLatin1String("T");
        e.unionMember = text("NK_NO") == QLatin1String("T");
        e.fundCode1 = text("RFUND_CODE1");
        e.fundCode2 = text("RFUND_CODE2");
        e.employerVoluntary = money("ER_VOLNTRY_FUND");
        e.employeeVoluntary = money("EE_VOLNTRY_FUND");
        e.fundAccount = text("FUND_AC_NO");
        return e;
    }

    // The adjustment run's cycle "C" year-to-date row keeps the AW the
    // period counted. A claim run's row of cycle "C" is not the adjustment
    // run's to change: the AW is then not kept, and the log says so.
    void writeAdjustmentGroupAw(EmployeeServices& env, const RecordKey& key, Money aw)
    {
        adjustmentYtdUpdate.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("G"), aw);
        adjustmentYtdUpdate.bind(QStringLiteral("T"), true);
        adjustmentYtdUpdate.exec();
        if (adjustmentYtdUpdate.rowsAffected() == 0) {
            adjustmentYtdOther.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P"), key.Period);
            adjustmentYtdOther.open();
            const bool other = !adjustmentYtdOther.eof() && adjustmentYtdOther.integer(QStringLiteral("N")) > 0;
            adjustmentYtdOther.close();
            if (!other) {
                adjustmentYtdInsert.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P"), key.Period);
                adjustmentYtdInsert.bind(QStringLiteral("G"), aw).bind(QStringLiteral("T"), true);
                adjustmentYtdInsert.exec();
            } else {
                env.LogMessage(QStringLiteral("Employee Code [") + key.EmpCode + QStringLiteral(" ] - Period ") + key.Period
                              + QStringLiteral(" has a claim record of cycle C; the CPF adjustment is not recorded over it."));
            }
        }
        // A row of another cycle than the run's: what the run knew of the
        // employee's other cycles no longer holds.
        if (key.RunCode != QLatin1String("C")) env.otherCycleRows().noteOtherCycleWrite();
    }

    // The record's MSO. The CPF adjustment run's cycle "C" is also the
    // first claim run's: in the adjustment (adjustment true, cycle "C")
    // only the adjustment's own record is written.
    void writeAnlvBal(const RecordKey& key, bool adjustment, Money value)
    {
        db::Query& u = adjustment ? updateAdjustmentAnlv : updateAnlv;
        u.bind(QStringLiteral("V"), value);
        u.bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("C"), key.RunCode).bind(QStringLiteral("E"), key.EmpCode);
        if (adjustment) u.bind(QStringLiteral("T"), true);
        u.exec();
    }

    std::unique_ptr<db::Query> cpfMaxOfYear, srsYearBefore;
    // The employee's CPFMAX row of a year: its ceiling and BASIC.
    std::optional<std::pair<Money, Money>> cpfMaxRow(const QString& empCode, const QString& year)
    {
        db::Query& q = lazy(cpfMaxOfYear, "SELECT CPFMAX, BASIC FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y");
        q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("Y"), year);
        q.open();
        std::optional<std::pair<Money, Money>> r;
        if (!q.eof()) r = std::make_pair(q.money(QStringLiteral("CPFMAX")), q.money(QStringLiteral("BASIC")));
        q.close();
        return r;
    }

    db::Query& lazy(std::unique_ptr<db::Query>& q, const char* sql)
    {
        if (!q) q = std::make_unique<db::Query>(db, QString::fromLatin1(sql));
        return *q;
    }

    // The MSO of the record by the customer's own scheme; nullopt leaves
    // ANLV_BAL as it is.
    std::optional<Money> customerMso(const EmployeeWindow& RunEmployees, const RecordKey& key, const Variants& variants, FundState& funds,
                                     const OtherCycleTotals& otherCycles, const EmployeeRow& e)
    {
        if (variants.msoFromMiscValue) {
            if (key.RunCode != QLatin1String("E")) return std::nullopt;
            if (!msoMiscNumeric)
                msoMiscNumeric = std::make_unique<WindowedRows>(
                    db, QStringLiteral("SELECT EMP_NO, NUMERIC1 FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"), QStringLiteral("EMP_NO"),
                    QStringList{QStringLiteral("EMPMISC")});
            const QList<SetupRow>& rows = msoMiscNumeric->rowsOf(RunEmployees, key.EmpCode);
            return rows.isEmpty() ? Money() : common::RoundDec(2, Money::fromDouble(rows.first().dbl(QStringLiteral("NUMERIC1"))));
        }
        if (variants.msoByUtility) {
            if (!msoUtility) return std::nullopt;
            const MsoUtility::Result u = msoUtility->MonthMso(
                {key.EmpCode, key.Period, otherCycles.OtherCyclesMso, otherCycles.OtherCyclesMsoAddWage, funds.MsoAddWage, otherCycles.OtherCyclesMsoWage, funds.MsoWage});
            funds.MsoAdd = u.yearMsoAdd - otherCycles.OtherCyclesMsoAdd;
            return u.mso;
        }
        MsoSchemeInput in;
        in.fundClass = e.fundClassFlag;
        in.oeaIra = oeaIra;
        in.msoMax = msoMax;
        in.msoAddMax = msoAddMax;
        in.msoWage = funds.MsoWage;
        in.otherCyclesMsoWage = otherCycles.OtherCyclesMsoWage;
        in.otherCyclesMso = otherCycles.OtherCyclesMso;
        in.otherCyclesMsoExcess = otherCycles.OtherCyclesMsoExcess;
        const bool medisave = variants.msoWithMedisave;
        const bool partTimeCapped = variants.msoPartTimeCapped;
        if (medisave || !partTimeCapped) {
            db::Query& y = lazy(msoYtd, "SELECT SUM(ANLV_BAL) AS MSO FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD < :P2");
            y.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P1"), key.Period.left(4) + QStringLiteral("01"));
            y.bind(QStringLiteral("P2"), key.Period);
            in.ytdMso = statutory_detail::sumOf(y, QStringLiteral("MSO"));
        }
        MsoSchemeResult r;
        if (partTimeCapped) {
            r = MsoPartTimeCapped(in);
        } else if (medisave) {
            in.ceilingText = variants.msoMedisaveCeiling;
            if (db.tableExists(QStringLiteral("MEDISAVE"))) {
                db::Query& m = lazy(msoMedisave, "SELECT MEDISAVE FROM MEDISAVE WHERE PERIOD = :Y AND EMPCODE = :E");
                m.bind(QStringLiteral("Y"), key.Period.left(4)).bind(QStringLiteral("E"), key.EmpCode);
                in.medisave = statutory_detail::sumOf(m, QStringLiteral("MEDISAVE"));
            }
            r = MsoWithMedisave(in);
        } else {
            if (!msoTenure)
                msoTenure = std::make_unique<WindowedRows>(
                    db, QStringLiteral("SELECT EMP_NO, TENURE_SERV FROM EMPLOYMT WHERE EMP_NO IN (:WINDOW)"), QStringLiteral("EMP_NO"),
                    QStringList{QStringLiteral("EMPLOYMT")});
            const QList<SetupRow>& tenure = msoTenure->rowsOf(RunEmployees, key.EmpCode);
            in.partTime = !tenure.isEmpty() && tenure.first().text(QStringLiteral("TENURE_SERV")).trimmed() == QLatin1String("PT");
            r = MsoAnnualEntitlement(in);
        }
        if (r.excess) funds.MsoExcess = *r.excess;
        return r.mso;
    }

    // Asked for every employee of a run: answered once per code while
    // ALLOWNCE is not written through the connection.
    bool allowanceCodeExists(const QString& code)
    {
        const quint64 seq = db.lastWriteTo(QStringLiteral("ALLOWNCE"));
        if (seq != knownCodesSeq) {
            knownCodes.clear();
            knownCodesSeq = seq;
        }
        if (const auto it = knownCodes.constFind(code); it != knownCodes.constEnd())
            return *it;
        // A write to ALLOWNCE since the set-up has the codes asked of the
        // table again.
        if (run && run->stillAsRead(db, QStringLiteral("ALLOWNCE"), run->allowanceWrites)) {
            const bool found = run->allowanceCodes.contains(code);
            knownCodes.insert(code, found);
            return found;
        }
        allowanceExists.bind(QStringLiteral("Y"), year).bind(QStringLiteral("C"), code);
        allowanceExists.open();
        const bool found = !allowanceExists.eof() && allowanceExists.value(0).asInt() > 0;
        allowanceExists.close();
        knownCodes.insert(code, found);
        return found;
    }
    QHash<QString, bool> knownCodes;
    quint64 knownCodesSeq = 0;

    // The year's voluntary contribution codes outside the CPF wages, each
    // with the number of its rows, read once a transaction (the run's batch)
    // while nothing wrote the table through the connection since.
    QHash<QString, int> voluntaryCodeRows;
    QString voluntaryCodesYear;
    quint64 voluntaryCodesTransaction = 0, voluntaryCodesSeq = 0;
    bool voluntaryCodesValid = false;
    const QHash<QString, int>& voluntaryCodes(const QString& codeYear)
    {
        const quint64 seq = db.lastWriteTo(QStringLiteral("ALLOWNCE"));
        if (!voluntaryCodesValid || voluntaryCodesYear != codeYear || db.transactionDepth() == 0
            || voluntaryCodesTransaction != db.transactionSerial() || voluntaryCodesSeq != seq) {
            voluntaryCodeRows.clear();
            db::Query q(db, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y AND IS_FUND = 'N' AND IS_VOL = 'T'"));
            q.bind(QStringLiteral("Y"), codeYear);
            for (q.open(); !q.eof(); q.next())
                if (!q.value(0).isNull()) ++voluntaryCodeRows[q.value(0).asString()];
            voluntaryCodesYear = codeYear;
            voluntaryCodesTransaction = db.transactionSerial();
            voluntaryCodesSeq = seq;
            voluntaryCodesValid = db.transactionDepth() > 0;
        }
        return voluntaryCodeRows;
    }

    // Whether the reads of the period's other cycles can find anything.
    static bool othersMayHave(const EmployeeServices& env, OtherCycleRows::Table table)
    {
        return env.otherCycleRows().mayHave(env.record(), table);
    }

    // The other cycles' SDF, BASIC and TOTAL_NPL sums (zero without rows).
    struct OtherHeaderSums {
        Money sdf, basic, totalNpl;
    };
    OtherHeaderSums otherHeaderSums(const EmployeeServices& env, const RecordKey& key)
    {
        OtherHeaderSums r;
        if (const QList<OtherCycleRows::Row>* held = env.otherCycleRows().rowsOf(env.record())) {
            for (const OtherCycleRows::Row& h : *held) {
                if (h.table != OtherCycleRows::Table::Header) continue;
                r.sdf += h.a;
                r.basic += h.b;
                r.totalNpl += h.c;
            }
            return r;
        }
        otherHeaders.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("C"), key.RunCode);
        otherHeaders.open();
        if (!otherHeaders.eof()) {
            r.sdf = otherHeaders.money(QStringLiteral("SDF"));
            r.basic = otherHeaders.money(QStringLiteral("BASIC"));
            r.totalNpl = otherHeaders.money(QStringLiteral("TOTAL_NPL"));
        }
        otherHeaders.close();
        return r;
    }

    // The amount the period's other cycles deducted for the code (negative).
    Money deductedInOtherCycles(const EmployeeServices& env, const RecordKey& key, const QString& code)
    {
        if (const QList<OtherCycleRows::Row>* held = env.otherCycleRows().rowsOf(env.record())) {
            Money sum;
            for (const OtherCycleRows::Row& i : *held)
                if (i.table == OtherCycleRows::Table::Items && i.code == code && i.no && *i.no != -1) sum += i.a;
            return sum;
        }
        deductedElsewhere.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P"), key.Period);
        deductedElsewhere.bind(QStringLiteral("C"), code).bind(QStringLiteral("R"), key.RunCode);
        return statutory_detail::sumOf(deductedElsewhere, QStringLiteral("TOTAL"));
    }

    // A work-pass holder whose class is a levy class of the logon year.
    bool isLevyClassEmployee(const QString& sessionYear, const CpfState& cpf, const EmployeeRow& e)
    {
        const QString& c = cpf.FundClass;
        if (c == QLatin1String("PR_ER") || c == QLatin1String("PR") || c == QLatin1String("CLASS1") || c.startsWith(QLatin1String("VOL")))
            return false;
        if (e.prApprovalDate.isValid()) return false;
        levyClass.bind(QStringLiteral("Y"), sessionYear.isEmpty() ? year : sessionYear).bind(QStringLiteral("C"), c);
        levyClass.open();
        const bool levy = !levyClass.eof() && levyClass.text(QStringLiteral("CATEGORY")) == QLatin1String("FWL");
        levyClass.close();
        return levy;
    }

    Money recurringOwAllowances(const EmployeeWindow& RunEmployees, const RecordKey& key)
    {
        QList<RecurringAllowance> rows;
        recurringAllowances.bind(QStringLiteral("Y"), year);
        for (const SetupRow& row : recurringAllowances.rowsOf(RunEmployees, key.EmpCode)) {
            RecurringAllowance a;
            a.ordinaryFund = row.text(QStringLiteral("IS_FUND")) == QLatin1String("O");
            a.amount = row.money(QStringLiteral("AMT"));
            a.startDate = row.date(QStringLiteral("STARTDATE"));
            a.endDate = row.date(QStringLiteral("ENDDATE"));
            a.startMonth = int(row.value(QStringLiteral("START_MTH")).asInt());
            a.endMonth = int(row.value(QStringLiteral("END_MTH")).asInt());
            a.endYear = int(row.value(QStringLiteral("END_YEAR")).asInt());
            rows << a;
        }
        return SumRecurringOwAllowances(rows, key.Period);
    }

    // The year's wages of the same CPF account's other employee records.
    void otherEmploymentSums(const RecordKey& key, const EmployeeRow& e, Money& ow, Money& aw, Money& charged)
    {
        ow = aw = charged = Money();
        if (e.fundAccount.trimmed().isEmpty()) return;
        otherEmployments.bind(QStringLiteral("A"), e.fundAccount).bind(QStringLiteral("E"), key.EmpCode);
        otherEmployments.bind(QStringLiteral("P1"), year + QStringLiteral("01")).bind(QStringLiteral("P2"), key.Period);
        for (otherEmployments.open(); !otherEmployments.eof(); otherEmployments.next()) {
            if (e.terminationDate.isValid()) {
                // A leaver counts only the records that ended no later.
                const QDate t = otherEmployments.date(QStringLiteral("TERMINATION_DATE"));
                if (!t.isValid() || t > e.terminationDate) continue;
            }
            ow += CapOrdinaryWage(otherEmployments.text(QStringLiteral("PERIOD")), otherEmployments.money(QStringLiteral("CPFOWWAGE")));
            aw += otherEmployments.money(QStringLiteral("CPFAWWAGE"));
            charged += otherEmployments.money(QStringLiteral("ACTUAL_AW_PAID"));
        }
        otherEmployments.close();
    }

    void show(payrules::PayLog& notices, const QStringList& messages)
    {
        for (const QString& m : messages) {
            if (prompt) prompt->warning(m);
            else notices.logMessage(m);
        }
    }
};

} // namespace velto::payrun
