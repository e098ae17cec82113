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
#include "common/session/customer_profile.h"
#include "statutory/fund_classes.h"
#include "statutory/mso.h"
#include "statutory/sdf_levy.h"

#include <QSet>

#include <utility>

namespace velto::payrun {

using namespace velto::statutory;

namespace {

// The day count origin: an empty date counts as this day.
const QDate kEmptyDate(1899, 12, 30);

bool hasColumn(db::Database& db, const QString& table, const QString& column)
{
    if (!db.tableExists(table)) return false;
    for (const db::ColumnInfo& c : db.columnInfo(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

Money sumOf(db::Query& q, const QString& column)
{
    q.open();
    const Money m = q.eof() ? Money() : q.money(column);
    q.close();
    return m;
}

const QString kCpfAdjustmentNote = QStringLiteral("IGNORE");

} // namespace

void SetCpfAdjustmentMode(EmployeePay& pay, bool on)
{
    if (on)
        pay.log.PendingEmployeeMessage = kCpfAdjustmentNote;
    else if (pay.log.PendingEmployeeMessage == kCpfAdjustmentNote)
        pay.log.PendingEmployeeMessage.clear();
}

bool CpfAdjustmentMode(const EmployeePay& pay)
{
    return pay.log.PendingEmployeeMessage == kCpfAdjustmentNote;
}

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

    bool carries(const EmployeePay& pay, const QString& fromPeriod) const
    {
        const CarriedWages& c = carried;
        return c.valid && db.transactionDepth() > 0 && c.transaction == db.transactionSerial()
            && c.writes == db.lastWriteTo(QStringLiteral("YTDEMPL")) && c.empCode == pay.key.EmpCode && c.period == pay.key.Period
            && c.runCode == pay.key.RunCode && c.fromPeriod == fromPeriod;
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

    void carry(const EmployeePay& pay, const QString& fromPeriod, const QList<YtdCpfRow>& rows)
    {
        CarriedWages& c = carried;
        c.valid = false;
        c.others.clear();
        c.own.reset();
        if (db.transactionDepth() == 0)
            return;
        for (const YtdCpfRow& r : rows) {
            if (r.period != pay.key.Period || r.cycle != pay.key.RunCode) {
                c.others.append(r);
                continue;
            }
            if (c.own)
                return; // two rows of the key: the table is asked again
            c.own = r;
        }
        c.empCode = pay.key.EmpCode;
        c.period = pay.key.Period;
        c.runCode = pay.key.RunCode;
        c.fromPeriod = fromPeriod;
        c.transaction = db.transactionSerial();
        c.writes = db.lastWriteTo(QStringLiteral("YTDEMPL"));
        c.valid = true;
    }

    QList<YtdCpfRow> ytdCpfRows(const EmployeePay& pay, const QString& fromPeriod, const QString& year)
    {
        if (carries(pay, fromPeriod))
            return carriedRows();
        QList<YtdCpfRow> rows = readYtdCpfRows(pay, fromPeriod, year);
        carry(pay, fromPeriod, rows);
        return rows;
    }

    QList<YtdCpfRow> readYtdCpfRows(const EmployeePay& pay, const QString& fromPeriod, const QString& year)
    {
        // Once the employee wrote his own rows (the second pass) he is read
        // alone: the window holds for the employees ahead.
        const quint64 taken = pay.RunEmployees.startWrites;
        if (!pay.RunEmployees.serves(pay.key.EmpCode) || db.transactionDepth() == 0 || taken == 0
            || db.lastWriteTo(QStringLiteral("YTDEMPL")) > taken || db.lastWriteTo(QStringLiteral("CPFMAX")) > taken)
            return cpfMaxStore.loadYtdRows(pay.key.EmpCode, fromPeriod, pay.key.Period, year);
        ceilingRows.bind(QStringLiteral("P1"), fromPeriod).bind(QStringLiteral("P2"), pay.key.Period).bind(QStringLiteral("Y"), year);
        QList<YtdCpfRow> rows;
        db::Value rid;
        bool ridFound = false;
        for (const CeilingRow& r : ceilingRows.rowsOf(pay.RunEmployees, pay.key.EmpCode)) {
            if (!r.cpfMax)
                rows.append(r.ytd);
            else if (!std::exchange(ridFound, true))
                rid = r.rid;
        }
        cpfMaxStore.tookYtdRows(pay.key.EmpCode, year, rid);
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
    EmployeeRow readEmployee(const EmployeePay& pay)
    {
        EmployeeRow e = readEmployeeRow(pay);
        // An SRS member is a permanent resident from the date of marking.
        if (pay.cpf.SrsActive) {
            e.prApprovalDate = pay.cpf.SrsPrDate;
            e.fundLevy = QStringLiteral("PR");
        }
        return e;
    }

    EmployeeRow readEmployeeRow(const EmployeePay& pay)
    {
        const SetupRow& row = pay.employeeRow;
        // The steps ask several times an employee: the values taken from
        // the run's row stay good while the row is the same one, unchanged.
        if (employeeCache && employeeCacheRow.sharesDataWith(row) && employeeCache->empCode == pay.key.EmpCode)
            return *employeeCache;
        if (row.has(QStringLiteral("EMP_NO")) && row.text(QStringLiteral("EMP_NO")) == pay.key.EmpCode) {
            employeeCache = employeeFrom(pay.key.EmpCode, [&](const char* c) { return row.value(QLatin1String(c)); });
            employeeCacheRow = row;
            return *employeeCache;
        }
        employee.bind(QStringLiteral("E"), pay.key.EmpCode);
        employee.open();
        if (employee.eof()) {
            employee.close();
            throw Error(QStringLiteral("Employee# ") + pay.key.EmpCode + QStringLiteral(" not found"));
        }
        EmployeeRow e = employeeFrom(pay.key.EmpCode, [&](const char* c) {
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
    void writeAdjustmentGroupAw(EmployeePay& pay, Money aw)
    {
        adjustmentYtdUpdate.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period).bind(QStringLiteral("G"), aw);
        adjustmentYtdUpdate.bind(QStringLiteral("T"), true);
        adjustmentYtdUpdate.exec();
        if (adjustmentYtdUpdate.rowsAffected() == 0) {
            adjustmentYtdOther.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
            adjustmentYtdOther.open();
            const bool other = !adjustmentYtdOther.eof() && adjustmentYtdOther.integer(QStringLiteral("N")) > 0;
            adjustmentYtdOther.close();
            if (!other) {
                adjustmentYtdInsert.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
                adjustmentYtdInsert.bind(QStringLiteral("G"), aw).bind(QStringLiteral("T"), true);
                adjustmentYtdInsert.exec();
            } else {
                pay.LogMessage(QStringLiteral("Employee Code [") + pay.key.EmpCode + QStringLiteral(" ] - Period ") + pay.key.Period
                              + QStringLiteral(" has a claim record of cycle C; the CPF adjustment is not recorded over it."));
            }
        }
        // A row of another cycle than the run's: what the run knew of the
        // employee's other cycles no longer holds.
        if (pay.key.RunCode != QLatin1String("C")) pay.otherCycleRows().noteOtherCycleWrite();
    }

    // The record's MSO. The CPF adjustment run's cycle "C" is also the
    // first claim run's: there only the adjustment's own record is written.
    void writeAnlvBal(const EmployeePay& pay, Money value)
    {
        const bool adjustment = CpfAdjustmentMode(pay) && pay.key.RunCode == QLatin1String("C");
        db::Query& u = adjustment ? updateAdjustmentAnlv : updateAnlv;
        u.bind(QStringLiteral("V"), value);
        u.bind(QStringLiteral("P"), pay.key.Period).bind(QStringLiteral("C"), pay.key.RunCode).bind(QStringLiteral("E"), pay.key.EmpCode);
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
    std::optional<Money> customerMso(EmployeePay& pay, const EmployeeRow& e)
    {
        const common::CustomerProfile& cp = pay.customer;
        if (cp.msoFromMiscValue()) {
            if (pay.key.RunCode != QLatin1String("E")) return std::nullopt;
            if (!msoMiscNumeric)
                msoMiscNumeric = std::make_unique<WindowedRows>(
                    db, QStringLiteral("SELECT EMP_NO, NUMERIC1 FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"), QStringLiteral("EMP_NO"),
                    QStringList{QStringLiteral("EMPMISC")});
            const QList<SetupRow>& rows = msoMiscNumeric->rowsOf(pay.RunEmployees, pay.key.EmpCode);
            return rows.isEmpty() ? Money() : common::RoundDec(2, Money::fromDouble(rows.first().dbl(QStringLiteral("NUMERIC1"))));
        }
        if (cp.msoByUtility()) {
            if (!msoUtility) return std::nullopt;
            const MsoUtility::Result u = msoUtility->MonthMso(
                {pay.key.EmpCode, pay.key.Period, pay.otherCycles.OtherCyclesMso, pay.otherCycles.OtherCyclesMsoAddWage, pay.funds.MsoAddWage, pay.otherCycles.OtherCyclesMsoWage, pay.funds.MsoWage});
            pay.funds.MsoAdd = u.yearMsoAdd - pay.otherCycles.OtherCyclesMsoAdd;
            return u.mso;
        }
        MsoSchemeInput in;
        in.fundClass = e.fundClassFlag;
        in.oeaIra = oeaIra;
        in.msoMax = msoMax;
        in.msoAddMax = msoAddMax;
        in.msoWage = pay.funds.MsoWage;
        in.otherCyclesMsoWage = pay.otherCycles.OtherCyclesMsoWage;
        in.otherCyclesMso = pay.otherCycles.OtherCyclesMso;
        in.otherCyclesMsoExcess = pay.otherCycles.OtherCyclesMsoExcess;
        const bool medisave = cp.msoWithMedisave();
        const bool partTimeCapped = cp.msoPartTimeCapped();
        if (medisave || !partTimeCapped) {
            db::Query& y = lazy(msoYtd, "SELECT SUM(ANLV_BAL) AS MSO FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD < :P2");
            y.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P1"), pay.key.Period.left(4) + QStringLiteral("01"));
            y.bind(QStringLiteral("P2"), pay.key.Period);
            in.ytdMso = sumOf(y, QStringLiteral("MSO"));
        }
        MsoSchemeResult r;
        if (partTimeCapped) {
            r = MsoPartTimeCapped(in);
        } else if (medisave) {
            in.ceilingText = cp.msoMedisaveCeiling();
            if (db.tableExists(QStringLiteral("MEDISAVE"))) {
                db::Query& m = lazy(msoMedisave, "SELECT MEDISAVE FROM MEDISAVE WHERE PERIOD = :Y AND EMPCODE = :E");
                m.bind(QStringLiteral("Y"), pay.key.Period.left(4)).bind(QStringLiteral("E"), pay.key.EmpCode);
                in.medisave = sumOf(m, QStringLiteral("MEDISAVE"));
            }
            r = MsoWithMedisave(in);
        } else {
            if (!msoTenure)
                msoTenure = std::make_unique<WindowedRows>(
                    db, QStringLiteral("SELECT EMP_NO, TENURE_SERV FROM EMPLOYMT WHERE EMP_NO IN (:WINDOW)"), QStringLiteral("EMP_NO"),
                    QStringList{QStringLiteral("EMPLOYMT")});
            const QList<SetupRow>& tenure = msoTenure->rowsOf(pay.RunEmployees, pay.key.EmpCode);
            in.partTime = !tenure.isEmpty() && tenure.first().text(QStringLiteral("TENURE_SERV")).trimmed() == QLatin1String("PT");
            r = MsoAnnualEntitlement(in);
        }
        if (r.excess) pay.funds.MsoExcess = *r.excess;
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
    static bool othersMayHave(const EmployeePay& pay, OtherCycleRows::Table table)
    {
        return pay.otherCycleRows().mayHave(pay, table);
    }

    // The other cycles' SDF, BASIC and TOTAL_NPL sums (zero without rows).
    struct OtherHeaderSums {
        Money sdf, basic, totalNpl;
    };
    OtherHeaderSums otherHeaderSums(const EmployeePay& pay)
    {
        OtherHeaderSums r;
        if (const QList<OtherCycleRows::Row>* held = pay.otherCycleRows().rowsOf(pay)) {
            for (const OtherCycleRows::Row& h : *held) {
                if (h.table != OtherCycleRows::Table::Header) continue;
                r.sdf += h.a;
                r.basic += h.b;
                r.totalNpl += h.c;
            }
            return r;
        }
        otherHeaders.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period).bind(QStringLiteral("C"), pay.key.RunCode);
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
    Money deductedInOtherCycles(const EmployeePay& pay, const QString& code)
    {
        if (const QList<OtherCycleRows::Row>* held = pay.otherCycleRows().rowsOf(pay)) {
            Money sum;
            for (const OtherCycleRows::Row& i : *held)
                if (i.table == OtherCycleRows::Table::Items && i.code == code && i.no && *i.no != -1) sum += i.a;
            return sum;
        }
        deductedElsewhere.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
        deductedElsewhere.bind(QStringLiteral("C"), code).bind(QStringLiteral("R"), pay.key.RunCode);
        return sumOf(deductedElsewhere, QStringLiteral("TOTAL"));
    }

    // A work-pass holder whose class is a levy class of the logon year.
    bool isLevyClassEmployee(const EmployeePay& pay, const EmployeeRow& e)
    {
        const QString& c = pay.cpf.FundClass;
        if (c == QLatin1String("PR_ER") || c == QLatin1String("PR") || c == QLatin1String("CLASS1") || c.startsWith(QLatin1String("VOL")))
            return false;
        if (e.prApprovalDate.isValid()) return false;
        levyClass.bind(QStringLiteral("Y"), pay.sessionYear.isEmpty() ? year : pay.sessionYear).bind(QStringLiteral("C"), c);
        levyClass.open();
        const bool levy = !levyClass.eof() && levyClass.text(QStringLiteral("CATEGORY")) == QLatin1String("FWL");
        levyClass.close();
        return levy;
    }

    Money recurringOwAllowances(const EmployeePay& pay)
    {
        QList<RecurringAllowance> rows;
        recurringAllowances.bind(QStringLiteral("Y"), year);
        for (const SetupRow& row : recurringAllowances.rowsOf(pay.RunEmployees, pay.key.EmpCode)) {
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
        return SumRecurringOwAllowances(rows, pay.key.Period);
    }

    // The year's wages of the same CPF account's other employee records.
    void otherEmploymentSums(const EmployeePay& pay, const EmployeeRow& e, Money& ow, Money& aw, Money& charged)
    {
        ow = aw = charged = Money();
        if (e.fundAccount.trimmed().isEmpty()) return;
        otherEmployments.bind(QStringLiteral("A"), e.fundAccount).bind(QStringLiteral("E"), pay.key.EmpCode);
        otherEmployments.bind(QStringLiteral("P1"), year + QStringLiteral("01")).bind(QStringLiteral("P2"), pay.key.Period);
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

    void show(EmployeePay& pay, const QStringList& messages)
    {
        for (const QString& m : messages) {
            if (prompt) prompt->warning(m);
            else pay.LogMessage(m);
        }
    }
};

StatutorySteps::StatutorySteps(db::Database& db, const QString& period, const QString& runCode, ui::Prompt* prompt)
    : db_(db)
    , prompt_(prompt)
    , fixedRun_(true)
{
    setUp(period, runCode);
}

StatutorySteps::StatutorySteps(db::Database& db, ui::Prompt* prompt, payengine::PayItemStore* items)
    : db_(db)
    , prompt_(prompt)
    , sharedItems_(items)
    , fixedRun_(false)
{
}

void StatutorySteps::setUp(const QString& period, const QString& runCode, const RunSetup* run)
{
    db::Database& db = db_;
    d = std::make_unique<Impl>(db, period, runCode);
    d->prompt = prompt_;
    if (sharedItems_) d->items = sharedItems_;
    if (msoUtilitySet_) d->msoUtility = msoUtility_;
    period_ = period;
    runCode_ = runCode;
    if (run && run->period != period)
        run = nullptr;
    d->run = run;
    // The company row as the run read it at its start, unless a mid-month
    // run may have set the mid-month wage switch since (the first such run
    // sets it, and the row the run read has it empty): that is read again.
    const SetupRow* company = run && run->companyParameters ? &*run->companyParameters : nullptr;
    if (company && company->text(QStringLiteral("ISINCPREFIXS")).isEmpty() && runCode == QLatin1String("M"))
        company = nullptr;
    if (company) {
        d->incPrefix = company->text(QStringLiteral("ISINCPREFIXS"));
        d->deductMidCpf = company->text(QStringLiteral("DEDUCT_MID_CPF"));
        d->malaysiaPayroll = company->text(QStringLiteral("IS_MALAYSIA_PAYROLL"));
        d->oeaIra = company->text(QStringLiteral("OEA_IRA"));
        d->msoMax = company->money(QStringLiteral("MSOMAX"));
        d->msoAddMax = company->money(QStringLiteral("MSOADDMAX"));
        d->addFund = company->text(QStringLiteral("ADDFUND")) == QLatin1String("T");
    } else if (run && !run->companyParameters) {
        // The year has no company row.
    } else if (db.tableExists(QStringLiteral("PAYPARA1"))) {
        db::Query para(db, QStringLiteral("SELECT * FROM PAYPARA1 WHERE [YEAR] = :Y"));
        para.bind(QStringLiteral("Y"), d->year);
        para.open();
        if (!para.eof()) {
            auto text = [&](const char* c) {
                return hasColumn(db, QStringLiteral("PAYPARA1"), QLatin1String(c)) ? para.text(QLatin1String(c)) : QString();
            };
            auto money = [&](const char* c) {
                return hasColumn(db, QStringLiteral("PAYPARA1"), QLatin1String(c)) ? para.money(QLatin1String(c)) : Money();
            };
            d->incPrefix = text("ISINCPREFIXS");
            d->deductMidCpf = text("DEDUCT_MID_CPF");
            d->malaysiaPayroll = text("IS_MALAYSIA_PAYROLL");
            d->oeaIra = text("OEA_IRA");
            d->msoMax = money("MSOMAX");
            d->msoAddMax = money("MSOADDMAX");
            d->addFund = text("ADDFUND") == QLatin1String("T");
        }
        para.close();
    }
    d->empMisc = std::make_unique<WindowedRows>(
        db,
        hasColumn(db, QStringLiteral("EMPMISC"), QStringLiteral("NO_SDF"))
            ? QStringLiteral("SELECT EMP_NO, CHAR1, NO_SDF FROM EMPMISC WHERE EMP_NO IN (:WINDOW)")
            : QStringLiteral("SELECT EMP_NO, CHAR1, '' AS NO_SDF FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
        QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPMISC")});
    if (run)
        d->fundRanges = run->communityFundRanges;
    else if (db.tableExists(CommunityFundTableForPeriod(period)))
        d->fundRanges = LoadCommunityFundRanges(db, period);
}

StatutorySteps::Impl& StatutorySteps::of(const EmployeePay& pay)
{
    if (!d || (!fixedRun_ && (runId_ != pay.runId() || period_ != pay.key.Period || runCode_ != pay.key.RunCode))) {
        setUp(pay.key.Period, pay.key.RunCode, &pay.setup());
        runId_ = pay.runId();
    }
    return *d;
}

StatutorySteps::~StatutorySteps() = default;

db::FollowedRowWrites* StatutorySteps::cpfMaxWrites() { return d ? &d->cpfMaxStore.followed() : nullptr; }

void StatutorySteps::shareItemStore(payengine::PayItemStore& items)
{
    sharedItems_ = &items;
    if (d) d->items = &items;
}

void StatutorySteps::LoadOtherCycleTotals(EmployeePay& pay)
{
    of(pay);
    const payengine::OtherCycleTotals t = d->ytd.LoadOtherCycleTotals(
        pay.key.EmpCode, pay.key.Period, pay.key.RunCode, Impl::othersMayHave(pay, OtherCycleRows::Table::Ytd));
    ApplyOtherCycleTotals(pay, t);
    d->deductFund = t.deductFund;
}

Money StatutorySteps::ComputeFwLevyAndPrMonthWage(EmployeePay& pay)
{
    of(pay);
    // A company without the mid-month setting takes the doubled mid-month
    // wage from its first mid-month run on.
    if (d->incPrefix.isEmpty() && pay.key.RunCode == QLatin1String("M")
        && hasColumn(d->db, QStringLiteral("PAYPARA1"), QStringLiteral("ISINCPREFIXS"))) {
        db::Query::run(d->db, QStringLiteral("UPDATE PAYPARA1 SET ISINCPREFIXS = '2' WHERE [YEAR] = :Y"),
                       {{QStringLiteral("Y"), pay.key.Period.left(4)}});
        d->incPrefix = QStringLiteral("2");
    }
    pay.cpf.CpfWageFactor = 1.0;
    LoadOtherCycleTotals(pay);
    const EmployeeRow e = d->readEmployee(pay);

    FwLevyInput in;
    in.empCode = pay.key.EmpCode;
    in.fundClass = pay.cpf.FundClass;
    in.classChangeDate = e.classChangeDate;
    in.formerClass = e.formerClass;
    in.employee.hiredDate = e.hiredDate;
    in.employee.terminationDate = e.terminationDate;
    in.employee.passIssueDate = e.passIssueDate;
    in.employee.passExpiry = e.passExpiry;
    in.employee.passCancel = e.passCancel;
    in.employee.prApprovalDate = e.prApprovalDate;
    in.employee.renewal = e.renewal;
    in.period = pay.key.Period;
    in.runCode = pay.key.RunCode;
    in.runStartDate = pay.window.RunStartDate;
    in.runEndDate = pay.window.RunEndDate;
    const FwLevyStepResult r = ComputeFwLevy(in, d->levyRates);
    for (const QString& line : r.log) pay.LogMessage(line);
    d->show(pay, r.messages);
    pay.cpf.FundClass = r.fundClass;

    if (r.prMonth || r.clearCpfWage) pay.cpf.TreatAsPr = r.treatAsPr;
    if (r.clearCpfWage) pay.cpf.CpfTotalWage = Money();
    if (r.prMonth) {
        pay.cpf.SkipOtherCycleLoad = true;
        if (r.prorateOwFromPrApproval) ProratePrMonthOw(pay, e);
        pay.cpf.CpfTotalWage = pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage + pay.otherCycles.OtherCyclesAwWage + pay.otherCycles.OtherCyclesOwWage;
    }
    if (d->deductMidCpf == QLatin1String("F") && pay.key.RunCode == QLatin1String("M")) {
        pay.cpf.CpfTotalWage = pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage;
        pay.otherCycles.OtherCyclesAwWage = pay.otherCycles.OtherCyclesOwWage = pay.otherCycles.OtherCyclesCpfAwWage = pay.otherCycles.OtherCyclesCpfOwWage = Money();
    }
    if (pay.cpf.CpfWageFactor > 1.0) pay.cpf.CpfWageFactor = 1.0;
    return r.levy;
}

std::optional<Money> StatutorySteps::LevyDailyRate(EmployeePay& pay)
{
    of(pay);
    // The employee's own class row of the period's half-year part: the
    // levy step that positions the rate row runs later in the assembly, so
    // an earlier employee's row must not stand in for it.
    const QString levyClass = pay.cpf.FundClass.trimmed();
    const std::optional<QChar> part = LevyPartFor(pay.key.Period, levyClass);
    if (!part)
        return std::nullopt;
    const std::optional<LevyRate> rate = d->levyRates.rate(pay.key.Period.left(4).toInt(), levyClass, *part);
    if (!rate)
        return std::nullopt;
    return rate->dailyRate;
}

void StatutorySteps::holdMso(bool hold)
{
    msoHeld_ = hold;
    heldMso_.reset();
}

std::optional<Money> StatutorySteps::takeHeldMso(const EmployeePay& pay)
{
    std::optional<Money> value;
    if (heldMso_ && heldMso_->period == pay.key.Period && heldMso_->cycle == pay.key.RunCode && heldMso_->empCode == pay.key.EmpCode)
        value = heldMso_->value;
    holdMso(false);
    return value;
}

void StatutorySteps::writeMso(const EmployeePay& pay, Money value)
{
    // The CPF adjustment run's record is written by its own statement.
    if (msoHeld_ && !(CpfAdjustmentMode(pay) && pay.key.RunCode == QLatin1String("C"))) {
        heldMso_ = HeldMso{pay.key.Period, pay.key.RunCode, pay.key.EmpCode, value};
        return;
    }
    d->writeAnlvBal(pay, value);
}

void StatutorySteps::setMsoUtility(MsoUtility* utility)
{
    msoUtilitySet_ = true;
    msoUtility_ = utility;
    if (d) d->msoUtility = utility;
}

void StatutorySteps::ProratePrMonthOw(EmployeePay& pay, const EmployeeRow& e)
{
    const QDate a = e.prApprovalDate;
    const QDate end = e.terminationDate.isValid() && e.terminationDate <= pay.window.RunEndDate ? e.terminationDate : pay.window.RunEndDate;
    const Money m = pay.window.FirstHalfWorkDays + pay.window.SecondHalfWorkDays;
    Money n = payrules::CountCalendarWorkDays(pay.ruleContext(), a, end);
    if (n > m) n = m;
    // Without working days in the window there is nothing to prorate by.
    auto prorate = [&](Money x) { return m > Money() ? common::RoundDec(2, CpfExact(x).scaled(n, m).toMoney()) : x; };
    auto exchanged = [&](Money x) { return common::RoundDec(2, x.mul(pay.employee.ExchangeRate == 0 ? 1.0 : pay.employee.ExchangeRate)); };

    const bool salaried = e.payType.startsWith(QLatin1Char('S'));
    const bool beforeChange = pay.window.RunStartDate <= pay.career.SalaryEffectiveDate && pay.career.SalaryEffectiveDate <= pay.window.RunEndDate
                              && a.isValid() && a < pay.career.SalaryEffectiveDate;
    if (salaried && pay.key.RunCode == QLatin1String("M")) {
        if (!e.terminationDate.isValid() || e.terminationDate > pay.window.RunMidDate || beforeChange) {
            pay.cpf.CpfOrdinaryWage = prorate(pay.cpf.CpfOrdinaryWage);
        } else {
            const Money s = exchanged(pay.career.MonthSalary);
            const Money b = pay.cpf.CpfOrdinaryWage - exchanged(pay.totals.RunBasic);
            pay.cpf.CpfOrdinaryWage = prorate(s + b);
        }
        pay.cpf.CpfBandWage = Money();
    } else if (salaried && pay.key.RunCode == QLatin1String("E")) {
        if (beforeChange) {
            pay.cpf.CpfOrdinaryWage = prorate(pay.cpf.CpfOrdinaryWage);
        } else {
            const Money s = exchanged(pay.career.MonthSalary);
            const Money b = pay.cpf.CpfOrdinaryWage - exchanged(pay.totals.RunBasic);
            Money h;
            if (pay.otherCycleRows().mayHave(pay, OtherCycleRows::Table::Header, QStringLiteral("M"))) {
                d->midMonthHeader.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
                d->midMonthHeader.open();
                if (!d->midMonthHeader.eof() && !d->midMonthHeader.money(QStringLiteral("CPF_WAGE")).isZero())
                    h = exchanged(d->midMonthHeader.money(QStringLiteral("BASIC")));
                d->midMonthHeader.close();
            }
            pay.cpf.CpfOrdinaryWage = prorate(s - h + b);
        }
        pay.cpf.CpfBandWage = Money();
    } else if (m > Money()) {
        pay.cpf.CpfOrdinaryWage = prorate(pay.cpf.CpfOrdinaryWage);
    }
    pay.cpf.CpfWageFactor = 1.0;
    pay.cpf.CpfOrdinaryWage += common::RoundDec(2, pay.rates.ProratedOwItems);
}

void StatutorySteps::DetermineCpfFundClass(EmployeePay& pay)
{
    of(pay);
    d->trailPeriod.clear();
    d->trailEmpCode.clear();
    pay.cpf.CpfBand = 0;
    const EmployeeRow e = d->readEmployee(pay);
    pay.employee.AgeYears = payrules::YearsToPeriod(pay.key.Period, e.dob.isValid() ? e.dob : kEmptyDate);
    const bool prClass = pay.cpf.FundClass == QLatin1String("PR") || pay.cpf.FundClass == QLatin1String("PR_ER");
    if (prClass || pay.cpf.TreatAsPr)
        pay.cpf.PrYears = payrules::YearsToPeriod(pay.key.Period, e.prApprovalDate.isValid() ? e.prApprovalDate : kEmptyDate);
    const CpfCategoryChoice c = CpfCategoryForFundClass(pay.cpf.FundClass, pay.cpf.TreatAsPr, pay.cpf.PrYears, pay.key.EmpCode);
    if (c.forceBand4) pay.cpf.CpfBand = 4;
    if (!c.log.isEmpty()) pay.LogMessage(c.log);
    if (c.category.isEmpty() || c.category == QLatin1String("NONE")) {
        if (!c.category.isEmpty()) pay.cpf.CpfCategory = c.category;
        pay.cpf.CpfTotalWage = Money();
        LoadOtherCycleTotals(pay);
        return;
    }
    pay.cpf.CpfCategory = c.category;
    ComputeCpfForCategory(pay, c.category);
}

namespace {

// The employee's category and rates at an earlier period of the year, for
// the year-end recomputation: the age and PR years at that period, the
// rate row of that period's generation, and the band of a 5,000 wage.
class EarlierPeriodRates : public PeriodRateSource {
public:
    EarlierPeriodRates(db::Database& db, EmployeePay& pay, const StatutorySteps::EmployeeRow& e)
        : db_(db)
        , pay_(pay)
        , e_(e)
    {
    }
    Category categoryAt(const QString& period) override
    {
        const Money age = payrules::YearsToPeriod(period, e_.dob.isValid() ? e_.dob : kEmptyDate);
        const Money prYears = payrules::YearsToPeriod(period, e_.prApprovalDate.isValid() ? e_.prApprovalDate : kEmptyDate);
        return {CpfCategoryAtEarlierPeriod(pay_.cpf.FundClass, pay_.cpf.TreatAsPr, prYears, pay_.cpf.CpfCategory), age};
    }

    std::optional<OldShares> oldTableSharesAt(const QString& period, Money aw, bool halfContribution) override
    {
        const Category c = categoryAt(period);
        const std::optional<OldCpfRateRow> row
            = PickOldCpfRateRow(LoadOldCpfRateRows(db_, CpfCheckRateKey(period), c.category), c.age.toDouble());
        if (!row) {
            pay_.LogMessage(QStringLiteral("Employee#") + pay_.key.EmpCode
                           + QStringLiteral("Unable to locate CPF Table! Function Name : CheckCPFgroup "));
            return std::nullopt;
        }
        const CpfShares s = OldTableSharesOfAw(*row, pay_.cpf.FundClass, pay_.cpf.EmployerVoluntaryRate,
                                               pay_.cpf.EmployeeVoluntaryRate, aw, halfContribution);
        return OldShares{s.employee, s.employer};
    }

    std::optional<CpfBandRates> ratesAt(const QString& period) override
    {
        if (period <= QLatin1String("200706")) return std::nullopt;
        const Category c = categoryAt(period);
        const std::optional<CpfRateRow> row
            = FindCpfRateRowFor(db_, CpfRateTableForPeriod(period), CpfCheckRateKey(period), c.category, c.age.toDouble());
        if (!row) {
            pay_.LogMessage(QStringLiteral("Employee#") + pay_.key.EmpCode
                           + QStringLiteral("Unable to locate CPF Table! Function Name : CheckCPFgroup "));
            return std::nullopt;
        }
        const CpfBandRates b = SelectCpfBandForWage(*row, Money::fromUnits(5000));
        return e_.volDesc == QLatin1String("FIXCPF") ? b : WithVoluntaryRates(b, e_.employerVoluntary, e_.employeeVoluntary);
    }

private:
    db::Database& db_;
    EmployeePay& pay_;
    const StatutorySteps::EmployeeRow& e_;
};

} // namespace

void StatutorySteps::CompleteCpfTrail(EmployeePay& pay)
{
    of(pay);
    if (d->trailEmpCode.isEmpty() || d->trailEmpCode != pay.key.EmpCode || d->trailPeriod != pay.key.Period) return;
    d->trailPeriod.clear();
    d->trailEmpCode.clear();
    d->trail.Refresh(pay.key.Period, pay.key.EmpCode);
}

void StatutorySteps::OwnYtdRowWritten(const EmployeePay& pay, quint64 writesBefore, const OwnYtdWages& wages)
{
    Impl::CarriedWages& c = of(pay).carried;
    // The rows carried stand for the table as it was just before the write.
    if (!c.valid || c.writes != writesBefore || c.transaction != d->db.transactionSerial() || c.empCode != pay.key.EmpCode
        || c.period != pay.key.Period || c.runCode != pay.key.RunCode || d->db.transactionDepth() == 0) {
        c.valid = false;
        return;
    }
    c.own = YtdCpfRow{pay.key.Period, pay.key.RunCode, wages.ordinaryWage, wages.additionalWage, wages.actualAwPaid, wages.msoAdd};
    c.writes = d->db.lastWriteTo(QStringLiteral("YTDEMPL"));
}

void StatutorySteps::ComputeCpfForCategory(EmployeePay& pay, const QString& category)
{
    of(pay);
    // Mid-month runs deduct CPF only where the company says so, or for the
    // employee who leaves in the first half.
    if (pay.key.RunCode == QLatin1String("M") && d->deductMidCpf != QLatin1String("T") && pay.employee.TerminationCode != QLatin1String("M")) {
        LoadOtherCycleTotals(pay);
        return;
    }
    pay.cpf.EmployeeCpf = pay.cpf.EmployerCpf = Money();
    const QString table = CpfRateTableForPeriod(pay.key.Period);
    const int key = CpfRateKey(pay.key.Period, pay.choices.RunYear ? pay.choices.RunYear : pay.key.Period.left(4).toInt());
    // Periods before July 2007 read the oldest table, with its own layout.
    const bool oldTable = table == QLatin1String("CPF");
    std::optional<CpfRateRow> row;
    std::optional<OldCpfRateRow> oldRow;
    if (oldTable) oldRow = PickOldCpfRateRow(d->oldRateRows(key, category), pay.employee.AgeYears.toDouble());
    else row = PickCpfRateRow(d->rateRows(table, key, category), pay.employee.AgeYears.toDouble());
    if (!row && !oldRow) throw Error(CpfTableNotFoundMessage(pay.key.EmpCode, table, key, category, pay.employee.AgeYears));

    const EmployeeRow e = d->readEmployee(pay);
    if (!pay.cpf.SkipOtherCycleLoad) LoadOtherCycleTotals(pay);
    const int periodYear = pay.key.Period.left(4).toInt();
    const QString y = pay.key.Period.left(4);
    const bool terminatedByRunEnd = e.terminationDate.isValid() && e.terminationDate <= pay.window.RunEndDate;

    // The year's additional-wage ceiling.
    AwCeilingResult ceiling;
    const bool projected = d->malaysiaPayroll == QLatin1String("T") || d->malaysiaPayroll == QLatin1String("S");
    const bool before2004 = pay.key.Period < QLatin1String("200401");
    if (before2004) {
        // The ceilings before 2004: a share of the year's OW above its
        // ceiling, last year's ceiling for the months to come.
        AwCeilingPre2004Input ci;
        ci.period = pay.key.Period;
        ci.runCode = pay.key.RunCode;
        ci.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = pay.otherCycles.OtherCyclesOwWage;
        ci.additionalWage = pay.cpf.CpfAdditionalWage;
        ci.otherCyclesAw = pay.otherCycles.OtherCyclesAwWage;
        ci.terminationDate = e.terminationDate;
        ci.runStartDate = pay.window.RunStartDate;
        ci.runEndDate = pay.window.RunEndDate;
        ci.rows = d->ytdCpfRows(pay, y + QStringLiteral("01"), y);
        const std::optional<std::pair<Money, Money>> thisYear = d->cpfMaxRow(pay.key.EmpCode, y);
        const std::optional<std::pair<Money, Money>> lastYear = d->cpfMaxRow(pay.key.EmpCode, QString::number(periodYear - 1));
        if (lastYear) ci.previousYearCpfMax = lastYear->first;
        AwCeilingPre2004Result p;
        if (projected) {
            ci.monthSalary = pay.career.MonthSalary;
            ci.recurringOwAllowances = d->recurringOwAllowances(pay);
            ci.terminationCode = pay.employee.TerminationCode;
            if (thisYear) ci.currentYearBasic = thisYear->second;
            p = ComputeAwCeilingProjectedPre2004(ci);
        } else {
            p = ComputeAwCeilingPre2004(ci);
        }
        if (p.stored) d->cpfMaxStore.store(pay.key.EmpCode, y, p.cpfMax, p.owWage, p.awWage);
        pay.cpf.YtdOwCapped = p.ytdOwCapped;
        pay.cpf.YtdAwPaid = p.ytdAwPaid;
        pay.cpf.YtdCpfAw = p.ytdCpfAw;
        pay.cpf.ActualAwPaidTotal = p.actualAwPaidTotal;
        pay.cpf.AdjustedCpfWage = p.adjustedCpfWage;
        // Only the projected variant sets the ceiling; both may leave a
        // negative ceiling for the run.
        if (projected && p.stored) pay.cpf.AwCeiling = p.cpfMax;
        pay.cpf.AwCeilingForRun = p.awCeilingForRun;
        pay.cpf.AnnualAwCheckDone = QLatin1Char('F');
        pay.cpf.AnnualAwCheck = p.annualAwCheck;
        ceiling.cpfMax = p.stored ? p.cpfMax : thisYear ? thisYear->first : Money();
        ceiling.awCeilingForRun = p.awCeilingForRun;
    } else if (projected) {
        AwCeilingProjectedInput ci;
        ci.empCode = pay.key.EmpCode;
        ci.period = pay.key.Period;
        ci.runCode = pay.key.RunCode;
        ci.monthSalary = pay.career.MonthSalary;
        ci.recurringOwAllowances = d->recurringOwAllowances(pay);
        ci.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = pay.otherCycles.OtherCyclesOwWage;
        ci.additionalWage = pay.cpf.CpfAdditionalWage;
        ci.otherCyclesAw = pay.otherCycles.OtherCyclesAwWage;
        ci.terminationDate = e.terminationDate;
        ci.runStartDate = pay.window.RunStartDate;
        ci.runEndDate = pay.window.RunEndDate;
        ci.terminationCode = pay.employee.TerminationCode;
        ci.rows = d->ytdCpfRows(pay, y + QStringLiteral("01"), y);
        if (pay.switches.cpfMaxOverAccount) d->otherEmploymentSums(pay, e, ci.otherEmploymentOw, ci.otherEmploymentAw, ci.otherEmploymentActualAwPaid);
        ceiling = ComputeAwCeilingProjected(ci);
        pay.cpf.AdjustedCpfWage = ceiling.adjustedCpfWage;
        pay.cpf.AwEarnedUncharged = ceiling.awEarnedUncharged;
        pay.funds.YtdMsoAdd = ceiling.ytdMsoAdd;
        pay.cpf.BonusYearEndFlag = ceiling.bonusYearEndFlag;
        for (const QString& line : ceiling.log) pay.LogMessage(line);
    } else {
        AwCeilingInput ci;
        ci.period = pay.key.Period;
        ci.runCode = pay.key.RunCode;
        ci.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = pay.otherCycles.OtherCyclesOwWage;
        ci.terminatedByRunEnd = terminatedByRunEnd;
        ci.hiredDate = e.hiredDate;
        ci.terminationDate = e.terminationDate;
        ci.rows = d->ytdCpfRows(pay, QString::number(periodYear - 1) + QStringLiteral("01"), y);
        ceiling = ComputeAwCeilingActual(ci);
    }
    if (!before2004) {
        d->cpfMaxStore.store(pay.key.EmpCode, y, ceiling.cpfMax, ceiling.owWage,
                    ceiling.awWageWritten ? std::optional<Money>(ceiling.awWage) : std::nullopt);
        pay.cpf.YtdOwCapped = ceiling.ytdOwCapped;
        pay.cpf.YtdAwPaid = ceiling.ytdAwPaid;
        pay.cpf.YtdCpfAw = ceiling.ytdCpfAw;
        pay.cpf.ActualAwPaidTotal = ceiling.actualAwPaidTotal;
        pay.cpf.AwCeiling = ceiling.cpfMax;
        pay.cpf.AwCeilingForRun = ceiling.awCeilingForRun;
        pay.cpf.AnnualAwCheckDone = QLatin1Char(ceiling.annualAwCheckDone);
    }

    // Which of the year's rules apply to this run.
    CpfYearCheckInput yc;
    yc.period = pay.key.Period;
    yc.runCode = pay.key.RunCode;
    yc.fundClass = pay.cpf.FundClass;
    yc.malaysiaPayroll = d->malaysiaPayroll;
    yc.incPrefix = d->incPrefix;
    yc.terminationCode = pay.employee.TerminationCode;
    yc.hiredDate = e.hiredDate;
    yc.terminationDate = e.terminationDate;
    yc.lastPaymentDate = e.lastPaymentDate;
    yc.runStartDate = pay.window.RunStartDate;
    yc.runEndDate = pay.window.RunEndDate;
    yc.ytdAwPaid = pay.cpf.YtdAwPaid;
    yc.ytdCpfAw = pay.cpf.YtdCpfAw;
    yc.additionalWage = pay.cpf.CpfAdditionalWage;
    yc.otherCyclesAw = pay.otherCycles.OtherCyclesAwWage;
    yc.annualAwCheckBefore2004 = pay.cpf.AnnualAwCheck;
    yc.annualAwCheckDone = pay.cpf.AnnualAwCheckDone.toLatin1();
    const CpfYearChecks checks = DecideCpfYearChecks(yc);
    pay.cpf.AwTransition2011 = checks.transition2011;
    pay.cpf.AnnualAwCheck = checks.annualAwCheck;

    CpfRunInput in;
    in.empCode = pay.key.EmpCode;
    in.period = pay.key.Period;
    in.runCode = pay.key.RunCode;
    in.fundClass = pay.cpf.FundClass;
    in.cpfTotalWage = pay.cpf.CpfTotalWage;
    in.ordinaryWage = pay.cpf.CpfOrdinaryWage;
    in.additionalWage = pay.cpf.CpfAdditionalWage;
    in.other.ordinaryWage = pay.otherCycles.OtherCyclesOwWage;
    in.other.additionalWage = pay.otherCycles.OtherCyclesAwWage;
    in.other.employeeCpf = pay.otherCycles.OtherCyclesEmployeeCpf;
    in.other.employerCpf = pay.otherCycles.OtherCyclesEmployerCpf;
    in.other.owCpfEmployee = pay.otherCycles.OtherCyclesOwCpfEmployee;
    in.other.owCpfEmployer = pay.otherCycles.OtherCyclesOwCpfEmployer;
    in.other.awCpfEmployee = pay.otherCycles.OtherCyclesAwCpfEmployee;
    in.other.awCpfEmployer = pay.otherCycles.OtherCyclesAwCpfEmployer;
    in.other.excessEmployee = pay.otherCycles.OtherCyclesExcessEmployee;
    in.other.excessEmployer = pay.otherCycles.OtherCyclesExcessEmployer;
    in.other.actualAwPaid = pay.otherCycles.OtherCyclesActualAwPaid;
    in.skipOtherCycleLoad = pay.cpf.SkipOtherCycleLoad;
    in.band.bonusCycleFlag = pay.cpf.BonusCycleFlag;
    in.band.periodYear = periodYear;
    in.band.periodMonth = pay.key.Period.mid(4, 2).toInt();
    in.band.hiredDate = e.hiredDate;
    in.band.terminationDate = e.terminationDate;
    in.band.topBandMidMonthCustomer = pay.customer.topCpfBandInMidMonth();
    in.midMonthDoublingAllowed = checks.midMonthDoublingAllowed;
    in.awCeilingForRun = ceiling.awCeilingForRun;
    in.annualAwCheck = pay.cpf.AnnualAwCheck;
    in.hiredThisYear = checks.hiredThisYear;
    in.malaysiaPayroll = d->malaysiaPayroll;
    in.ytdAwPaid = pay.cpf.YtdAwPaid;
    in.ytdCpfAw = pay.cpf.YtdCpfAw;
    if (pay.key.RunCode != QLatin1String("M") && pay.otherCycleRows().mayHave(pay, OtherCycleRows::Table::Ytd, QStringLiteral("M"))) {
        d->midMonthYtd.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
        d->midMonthYtd.open();
        if (!d->midMonthYtd.eof() && d->midMonthYtd.money(QStringLiteral("EMPLOYERCPF")).isZero())
            in.midMonthAwNotCharged = d->midMonthYtd.money(QStringLiteral("CPFAWWAGE"));
        d->midMonthYtd.close();
    }
    in.yearEndRun = checks.yearEndRun;
    in.voluntaryFixed = e.volDesc == QLatin1String("FIXCPF");
    in.employerVoluntaryPercent = e.employerVoluntary;
    in.employeeVoluntaryPercent = e.employeeVoluntary;
    in.voluntaryPending = pay.cpf.VolCpfPending != QLatin1String("N");
    pay.cpf.EmployerVoluntaryRate = in.voluntaryFixed ? Money() : e.employerVoluntary;
    pay.cpf.EmployeeVoluntaryRate = in.voluntaryFixed ? Money() : e.employeeVoluntary;

    in.yearEndCheck = checks.yearEndCheck;
    in.cpfMax = ceiling.cpfMax;
    in.ytdOwCapped = pay.cpf.YtdOwCapped;
    in.leftBeforePeriodPaidLater = checks.leftBeforePeriodPaidLater;
    in.bonusYearEndFlag = pay.cpf.BonusYearEndFlag;
    in.category = category;
    in.age = pay.employee.AgeYears;
    in.adjustmentMode = CpfAdjustmentMode(pay);
    in.groupAwTotal = pay.cpf.GroupAwTotal;
    EarlierPeriodRates earlier(d->db, pay, e);
    if (in.yearEndCheck) {
        // With GETCPFMAX the year counts every record of the CPF account.
        in.yearRows = pay.switches.cpfMaxOverAccount
                          ? SumYearByPeriod(d->db, ListFundAccountEmployees(d->db, pay.key.EmpCode, e.fundAccount, pay.key.Period), pay.key.Period)
                          : SumYearByPeriod(d->db, pay.key.EmpCode, pay.key.Period);
        in.periodRates = &earlier;
    }

    in.bandBefore = pay.cpf.CpfBand;
    const CpfRunResult r = oldTable ? ComputeCpfForRunOldTable(*oldRow, in) : ComputeCpfForRun(*row, in);
    for (const QString& line : r.log) pay.LogMessage(line);
    pay.cpf.CpfExcessFlag = r.excessFlag;
    pay.cpf.AwEarnedUncharged = in.yearEndCheck ? r.awEarnedUncharged : pay.cpf.AwEarnedUncharged;
    pay.cpf.AwCeilingBalance = r.awCeilingBalance;
    pay.cpf.AwChargedInCheck = r.awChargedInCheck;
    pay.cpf.AwEarnedPlusCharged = r.awEarnedPlusCharged;
    if (in.adjustmentMode) {
        pay.cpf.GroupAwTotal = r.groupAwTotal;
        if (r.awCeilingRemaining) pay.cpf.AwCeilingRemaining = *r.awCeilingRemaining;
        d->writeAdjustmentGroupAw(pay, r.adjustmentAw);
    } else {
        pay.log.PendingEmployeeMessage = r.notice;
    }
    if (r.yearRecomputed) {
        // The trail of the run's period is written afresh each time the
        // year is settled, so a rerun leaves one row per month.
        d->trail.Clear(pay.key.Period, pay.key.EmpCode);
        for (const CpfTrailEntry& t : r.trail) d->trail.Write(pay.key.Period, pay.key.EmpCode, t, Money(), Money());
        if (r.trailRefresh) {
            d->trailPeriod = pay.key.Period;
            d->trailEmpCode = pay.key.EmpCode;
        }
    }
    if (r.yearRecomputed) {
        pay.cpf.CpfYearRecompute = true;
        pay.cpf.CpfWageForRecompute = r.cpfWageForRecompute;
        pay.key.SavedPeriod = pay.key.Period;
    }
    pay.cpf.ExcessEmployeeCpf = r.excessEmployeeCpf;
    pay.cpf.ExcessEmployerCpf = r.excessEmployerCpf;

    const CpfRunFigures figures = CpfRunFiguresOf(r);
    pay.cpf.CpfBand = r.rates.band;
    pay.cpf.CpfPercentFraction = figures.employerRate;
    pay.cpf.EmployeeCpfRate = figures.employeeRate;
    if (r.percentRates) {
        // The oldest table's band 3 terms.
        pay.cpf.Fractor1 = r.fractor1;
        pay.cpf.Fractor2 = r.fractor2;
        pay.cpf.Fractor1A = r.fractor1A;
        pay.cpf.Fractor2A = r.fractor2A;
        pay.cpf.BandAmount1 = r.amount1;
        pay.cpf.BandAmount2 = r.amount2;
    }
    pay.cpf.BandAddEmployee = r.rates.addEe;
    pay.cpf.BandAddEmployer = r.rates.addEr;
    pay.cpf.BandMinusEmployee = r.rates.minusEe;
    pay.cpf.BandMinusEmployer = r.rates.minusEr;
    pay.cpf.CpfMaxLimit1 = r.rates.maxLimit1;
    pay.cpf.CpfMaxLimit2 = r.rates.maxLimit2;
    pay.cpf.TopBandEmployerRate = r.rates.topBandEmployerRate;
    pay.cpf.WageFactor = figures.wageFactor;
    pay.cpf.ContributionFactor = figures.contributionFactor;
    pay.cpf.OwCeilingForRun = r.owCeilingForRun;
    pay.cpf.EmployerOwCeilingForRun = figures.employerOwCeilingForRun;
    pay.cpf.CpfBandWage = r.bandWage;
    pay.cpf.LowWageAwRule = r.lowWageRule;
    pay.cpf.CpfWageBeforeLowWageRule = figures.wageBeforeLowWageRule;
    pay.cpf.ActualAwPaid = r.actualAwPaid;
    if ((pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage).isZero()) pay.cpf.CpfOrdinaryWage = pay.cpf.CpfAdditionalWage = Money();
    pay.cpf.CpfTotalWage = r.cpfTotalWage;
    if (!r.computed) return;
    pay.cpf.CpfWageBeforeContribution = r.cpfWage;
    pay.cpf.EmployeeCpf = r.employeeCpf;
    pay.cpf.EmployerCpf = r.employerCpf;
    pay.cpf.OwCpfEmployee = r.owCpfEmployee;
    pay.cpf.OwCpfEmployer = r.owCpfEmployer;
    pay.cpf.AwCpfEmployee = r.awCpfEmployee;
    pay.cpf.AwCpfEmployer = r.awCpfEmployer;
    if (pay.cpf.SrsActive) CapSrsContributions(pay, e);
}

void StatutorySteps::CapSrsContributions(EmployeePay& pay, const EmployeeRow& e)
{
    SrsCapInput in;
    in.period = pay.key.Period;
    in.terminationDate = e.terminationDate;
    in.runStartDate = pay.window.RunStartDate;
    in.runEndDate = pay.window.RunEndDate;
    db::Query& y = d->lazy(d->srsYearBefore, "SELECT SUM(EMPLOYEECPF) AS EE, SUM(EMPLOYERCPF) AS ER FROM YTDEMPL "
                                             "WHERE PERIOD >= :P1 AND PERIOD < :P2 AND EMPCODE = :E");
    y.bind(QStringLiteral("P1"), pay.key.Period.left(4) + QStringLiteral("01")).bind(QStringLiteral("P2"), pay.key.Period);
    y.bind(QStringLiteral("E"), pay.key.EmpCode);
    y.open();
    if (!y.eof()) {
        in.ytdEmployeeCpf = y.money(QStringLiteral("EE"));
        in.ytdEmployerCpf = y.money(QStringLiteral("ER"));
    }
    y.close();
    in.otherRunsEmployeeCpf = pay.otherCycles.OtherCyclesEmployeeCpf;
    in.otherRunsEmployerCpf = pay.otherCycles.OtherCyclesEmployerCpf;
    in.employeeCpf = pay.cpf.EmployeeCpf;
    in.employerCpf = pay.cpf.EmployerCpf;
    const SrsCapResult c = CapAnnualSrsCpf(in);
    if (!c.applied) return;
    pay.cpf.EmployeeCpf = pay.cpf.OwCpfEmployee = c.employeeCpf;
    pay.cpf.EmployerCpf = pay.cpf.OwCpfEmployer = c.employerCpf;
    pay.cpf.AwCpfEmployee = pay.cpf.AwCpfEmployer = Money();
}

Money StatutorySteps::ComputeSdf(EmployeePay& pay)
{
    of(pay);
    const QList<SetupRow>& misc = d->empMisc->rowsOf(pay.RunEmployees, pay.key.EmpCode);
    const bool exempt = !misc.isEmpty()
                        && (misc.first().text(QStringLiteral("CHAR1")) == QLatin1String("NOSDF")
                            || misc.first().text(QStringLiteral("NO_SDF")) == QLatin1String("T"));
    if (exempt) return Money();
    const EmployeeRow e = d->readEmployee(pay);

    const Impl::OtherHeaderSums otherCycleHeaders = d->otherHeaderSums(pay);
    const Money otherSdf = otherCycleHeaders.sdf;
    const Money otherBasic = otherCycleHeaders.basic;

    // The customers' own MSO schemes are steps of their own; the common
    // rule covers everybody else.
    const common::CustomerProfile& cp = pay.customer;
    const bool ownMso = cp.ownMsoScheme() || d->oeaIra == QLatin1String("3");
    if (ownMso) {
        if (const std::optional<Money> mso = d->customerMso(pay, e)) {
            writeMso(pay, *mso);
            if (pay.choices.EditorInput && pay.choices.EditorInput->annualLeaveEditable) pay.choices.EditorAnnualLeaveBalance = *mso;
        }
    } else if (!cp.computesNoMso()) {
        MsoInput mi;
        mi.period = pay.key.Period;
        mi.oeaIra = d->oeaIra;
        mi.employeeFundClass = e.fundClassFlag;
        mi.msoMax = d->msoMax;
        mi.msoAddMax = d->msoAddMax;
        mi.basicAllCycles = pay.totals.RunBasic + otherBasic;
        mi.monthSalary = pay.career.MonthSalary;
        mi.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
        mi.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
        mi.otherCyclesCpfOwWage = pay.otherCycles.OtherCyclesCpfOwWage;
        mi.otherCyclesCpfAwWage = pay.otherCycles.OtherCyclesCpfAwWage;
        mi.ytdAwPaid = pay.cpf.YtdAwPaid;
        mi.ytdMsoAdd = pay.funds.YtdMsoAdd;
        mi.otherCyclesMso = pay.otherCycles.OtherCyclesMso;
        mi.otherCyclesMsoAdd = pay.otherCycles.OtherCyclesMsoAdd;
        const MsoResult mso = ComputeMso(mi);
        pay.funds.MsoWage = mso.msoWage;
        pay.otherCycles.OtherCyclesMsoWage = mso.otherCyclesMsoWage;
        pay.funds.YtdMsoAddWage = mso.ytdMsoAddWage;
        pay.otherCycles.OtherCyclesMsoAddWage = mso.otherCyclesMsoAddWage;
        pay.funds.MsoAddWage = mso.msoAddWage;
        pay.funds.MsoAdd = mso.msoAdd;
        pay.otherCycles.OtherCyclesMsoAdd = mso.otherCyclesMsoAdd;
        const Money anlvBal = Money::parse(mso.anlvBal).value_or(Money());
        writeMso(pay, anlvBal);
        if (pay.choices.EditorInput && pay.choices.EditorInput->annualLeaveEditable) pay.choices.EditorAnnualLeaveBalance = anlvBal;
    }

    pay.funds.SdfVoluntaryOtherCycles = Money();
    if (const QList<OtherCycleRows::Row>* held = pay.otherCycleRows().rowsOf(pay)) {
        // The join of the statement below, over the rows the window holds:
        // each item counts once per voluntary code row of the year.
        // The codes are read only for an employee with items of another cycle.
        const QHash<QString, int>* codes = nullptr;
        for (const OtherCycleRows::Row& i : *held) {
            if (i.table != OtherCycleRows::Table::Items) continue;
            if (!codes) codes = &d->voluntaryCodes(pay.key.Period.left(4));
            if (const auto it = codes->constFind(i.code); it != codes->cend())
                pay.funds.SdfVoluntaryOtherCycles += i.a.mul(qint64(*it));
        }
        pay.funds.SindaWageAddition += pay.funds.SdfVoluntaryOtherCycles;
    } else if (Impl::othersMayHave(pay, OtherCycleRows::Table::Items)) {
        d->voluntaryOtherCycles.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
        d->voluntaryOtherCycles.bind(QStringLiteral("C"), pay.key.RunCode).bind(QStringLiteral("Y"), pay.key.Period.left(4));
        pay.funds.SdfVoluntaryOtherCycles = sumOf(d->voluntaryOtherCycles, QStringLiteral("TOTAL"));
        pay.funds.SindaWageAddition += pay.funds.SdfVoluntaryOtherCycles;
    }

    SdfInput in;
    in.period = pay.key.Period;
    in.pension = e.fundLevy == QLatin1String("PENSION");
    in.yearRecompute = pay.cpf.CpfYearRecompute;
    in.cpfWageForRecompute = pay.cpf.CpfWageForRecompute;
    in.cpfTotalWage = pay.cpf.CpfTotalWage;
    in.otherCyclesCpfWage = pay.otherCycles.OtherCyclesCpfWage;
    in.sindaWageAddition = pay.funds.SindaWageAddition;
    in.nplWage = pay.npl.NplWage;
    in.otherCyclesNplWage = pay.otherCycles.OtherCyclesNplWage;
    in.treatAsPr = pay.cpf.TreatAsPr;
    in.nsOvertime = pay.cpf.OwSnapshot;
    in.nsShift = pay.cpf.AwSnapshot;
    in.otherCyclesNspOt = pay.otherCycles.OtherCyclesNspOt;
    in.otherCyclesNspShift = pay.otherCycles.OtherCyclesNspShift;
    in.otherCyclesSdf = otherSdf;
    const SdfResult r = ComputeSdfLevy(in, {pay.funds.SdfWageCeiling, pay.funds.SdfRate, pay.funds.SdfMinimum});
    pay.funds.SdfWage = r.sdfWage;
    return r.sdf;
}

void StatutorySteps::postUnionItem(EmployeePay& pay, const payengine::RunKey& key, Money amount)
{
    const QString code = pay.choices.UnionItemCode.trimmed();
    if (code.isEmpty()) {
        pay.LogMessage(QStringLiteral("Employee# ") + pay.key.EmpCode
                      + QStringLiteral(" union item UNI not posted: no union code in the bonus definitions!"));
        return;
    }
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == code && item.no == -1) {
            d->items->setRowAmount(item.rid, -amount);
            return;
        }
    if (!d->allowanceCodeExists(code))
        return;
    db::Query ins(pay.database(), QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                                "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, -1, :AMOUNT)"));
    ins.bind(QStringLiteral("PERIOD"), key.period).bind(QStringLiteral("CYCLE"), key.cycle);
    ins.bind(QStringLiteral("EMPCODE"), key.empCode).bind(QStringLiteral("CODE"), code).bind(QStringLiteral("AMOUNT"), -amount);
    ins.exec();
}

Money StatutorySteps::PostCommunityFunds(EmployeePay& pay)
{
    of(pay);
    const EmployeeRow e = d->readEmployee(pay);
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};

    if (e.unionMember) {
        const Impl::OtherHeaderSums sums = d->otherHeaderSums(pay);
        const Money others = sums.basic + sums.totalNpl;
        const Money base = pay.totals.RunBasic + pay.otherCycles.OtherCyclesUnionWage + pay.funds.UnionWage + pay.npl.TotalNpl + others;
        if (base > Money()) {
            pay.funds.FundWageBase = base;
            const Money a = CommunityFundAmount(d->fundRanges, QStringLiteral("UNION"), pay.key.Period, base)
                            + d->deductedInOtherCycles(pay, QStringLiteral("UNION"));
            const std::optional<Money> existing = d->items->amountOf(key, QStringLiteral("UNION"));
            if (existing || (!a.isZero() && d->allowanceCodeExists(QStringLiteral("UNION"))))
                d->items->setAmount(key, QStringLiteral("UNION"), -a, -9900);
        }
        // The second union item on the prorated recurring items, under the
        // company's union pay code.
        pay.funds.FundWageBase = pay.funds.UniWageBase;
        if (!pay.funds.UniWageBase.isZero())
            postUnionItem(pay, key, CommunityFundAmount(d->fundRanges, QStringLiteral("UNI"), pay.key.Period, pay.funds.UniWageBase));
    }
    if ((pay.key.RunCode == QLatin1String("S") || pay.key.RunCode == QLatin1String("B")) && d->deductFund == QLatin1String("F"))
        return Money();

    FundWageInput wi;
    wi.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
    wi.otherCyclesOwWage = pay.otherCycles.OtherCyclesOwWage;
    wi.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
    wi.otherCyclesAwWage = pay.otherCycles.OtherCyclesAwWage;
    wi.nsShift = pay.cpf.AwSnapshot;
    wi.nsOvertime = pay.cpf.OwSnapshot;
    wi.otherCyclesNspShift = pay.otherCycles.OtherCyclesNspShift;
    wi.otherCyclesNspOt = pay.otherCycles.OtherCyclesNspOt;
    wi.nplWage = pay.npl.NplWage;
    wi.otherCyclesNplWage = pay.otherCycles.OtherCyclesNplWage;
    wi.levyClassEmployee = d->isLevyClassEmployee(pay, e);
    wi.fundWageAddition = pay.funds.FundWageAddition;
    wi.sindaWageAddition = pay.funds.SindaWageAddition;

    Money last;
    auto fund = [&](const QString& code, bool second) {
        if (code.toUpper() == QLatin1String("NONE") || code.trimmed().isEmpty()) return;
        pay.funds.FundWageBase = FundWageBase(code, wi);
        const Money deducted = d->deductedInOtherCycles(pay, code);
        // The employee's standing rows of every code, read once for both
        // funds; the first of the code in ID order stands.
        std::optional<FundAllowance> standing;
        for (const Impl::StandingAllowance& row : d->permanentAllowances.rowsOf(pay.RunEmployees, pay.key.EmpCode)) {
            if (row.code && *row.code == code) {
                standing = FundAllowance{row.amount};
                break;
            }
        }
        Money a;
        if (second || !pay.funds.FundWageBase.isZero() || !deducted.isZero())
            a = CommunityFundAmount(d->fundRanges, code, pay.key.Period, pay.funds.FundWageBase, standing, d->addFund) + deducted;
        last = a;
        const std::optional<Money> existing = d->items->amountOf(key, code);
        if (existing) {
            if (*existing > Money()) pay.totals.PositiveItemsTotal -= *existing;
            d->items->setAmount(key, code, -a, -9900);
        } else if (!a.isZero()) {
            if (d->allowanceCodeExists(code)) d->items->setAmount(key, code, -a, -9900);
            else pay.LogMessage(QStringLiteral("Undefined Paycode : ") + code + QStringLiteral("!. Append the code to resolve the issue."));
        }
    };
    fund(e.fundCode1, false);
    last = Money();
    fund(e.fundCode2, true);

    // A company that refunds the fund deductions posts their sum back.
    if (const QString refundItem = pay.customer.fundRefundItem(); !refundItem.isEmpty()) {
        Money total;
        for (const char* c : {"CDAC", "MOSQ", "EUCF", "SINDA"})
            total += d->items->amountOf(key, QString::fromLatin1(c)).value_or(Money());
        d->items->setAmount(key, refundItem, -total, -9900);
    }
    return last;
}

// The income tax touches nothing for customers who do not take it, so the
// assembly may call it in every end-of-month run.

Money StatutorySteps::ComputeRmbIncomeTax(EmployeePay& pay)
{
    return payrun::ComputeRmbIncomeTax(pay);
}

void StatutorySteps::EmployerCpfAfterNpl(EmployeePay& pay, const AssembledHeader& header)
{
    of(pay);
    if (pay.key.RunCode != QLatin1String("E")) return;
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    EmployerCpfAfterNplInput in;
    in.totalCpf = header.totalCpf;
    in.cpfEmployer = header.cpfEmployer;
    in.wage = header.basic + header.totalNpl;
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == QLatin1String("$NPL") && item.amount < Money()) in.wage += item.amount;
    const EmployeeRow e = d->readEmployee(pay);
    if (e.prApprovalDate.isValid() && pay.window.RunStartDate <= e.prApprovalDate && e.prApprovalDate <= pay.window.RunEndDate) {
        const Money n = payrules::CountCalendarWorkDays(pay.ruleContext(), e.prApprovalDate, pay.window.RunEndDate);
        const Money m = pay.window.FirstHalfWorkDays + pay.window.SecondHalfWorkDays;
        if (m > Money()) in.wage = common::RoundDec(2, CpfExact(in.wage).scaled(n, m).toMoney());
    }
    in.cpfTotalWage = pay.cpf.CpfTotalWage;
    in.owLimit = GetCpfLimit(pay.key.Period, QStringLiteral("OWLIMIT"));
    in.band = pay.cpf.CpfBand;
    in.fraction = pay.cpf.CpfPercentFraction;
    in.minusEmployer = pay.cpf.BandMinusEmployer;
    in.addEmployer = pay.cpf.BandAddEmployer;
    const std::optional<Money> v = EmployerCpfAfterNoPay(in);
    if (!v) return;
    db::Query::run(d->db, QStringLiteral("UPDATE P_HTRX SET CPFEMPER2=:V WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                   {{QStringLiteral("V"), *v}, {QStringLiteral("P"), pay.key.Period}, {QStringLiteral("C"), pay.key.RunCode},
                    {QStringLiteral("E"), pay.key.EmpCode}});
}

void StatutorySteps::ComputeVariableCpf(EmployeePay& pay)
{
    of(pay);
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    Money variable;
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == QLatin1String("VARAMT")) variable += item.amount;
    const Money amount = VariableEmployerCpf(variable, pay.cpf.CpfTotalWage, pay.cpf.TopBandEmployerRate,
                                             GetCpfLimit(pay.key.Period, QStringLiteral("OWLIMIT")),
                                             pay.cpf.CpfOrdinaryWage + pay.otherCycles.OtherCyclesOwWage);
    if (amount.isZero()) d->items->deleteCode(key, QStringLiteral("VARCPFER"));
    else d->items->setAmount(key, QStringLiteral("VARCPFER"), amount);
}

void StatutorySteps::ComputeCpfOnAllowanceItems(EmployeePay& pay, AssembledHeader& header)
{
    of(pay);
    // The employer's OW and AW shares paid as the record's two items; the
    // header's totals take them in and nothing is contributed.
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    Money added;
    bool found = false;
    for (const auto& [code, amount] : {std::pair{QStringLiteral("$CPFALWO"), pay.cpf.OwCpfEmployer},
                                       std::pair{QStringLiteral("$CPFALLA"), pay.cpf.AwCpfEmployer}}) {
        const std::optional<Money> before = d->items->amountOf(key, code);
        if (!before) continue;
        found = true;
        d->items->setAmount(key, code, amount);
        added += amount - *before;
    }
    if (!found) return;
    header.totalAllowance += added;
    header.grossWage += added;
    header.nettWage = header.nettWage + added - header.cpfEmployee;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
    pay.totals.GrossWage = header.grossWage;
}

void StatutorySteps::ConvertCpfToAllowanceItem(EmployeePay& pay, AssembledHeader& header)
{
    of(pay);
    // The employer's CPF is paid to the employee as the "$CPFALLO" item of
    // a record that has one, and nothing is contributed.
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    const QString code = QStringLiteral("$CPFALLO");
    if (!d->items->amountOf(key, code)) return;
    const CpfAllowanceHeader r = PostEmployerCpfAllowance(
        {header.nettWage, header.grossWage, header.totalAllowance}, pay.cpf.EmployeeCpf, pay.cpf.EmployerCpf);
    d->items->setAmount(key, code, r.itemAmount);
    header.nettWage = r.nettWage;
    header.grossWage = r.grossWage;
    header.totalAllowance = r.totalAllowance;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
    pay.totals.GrossWage = r.grossWage;
}

bool StatutorySteps::SrsActive(const EmployeePay& pay) const
{
    return pay.cpf.SrsActive;
}

void StatutorySteps::ClearSrsAmounts(EmployeePay& pay)
{
    of(pay);
    if (!pay.cpf.SrsActive) return;
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    d->items->setAmount(key, pay.switches.srsEmployerCode, Money());
    d->items->setAmount(key, pay.switches.srsEmployeeCode, Money());
}

void StatutorySteps::PostSrsAmounts(EmployeePay& pay, Money employeeCpf, Money employerCpf, AssembledHeader& header)
{
    of(pay);
    if (!pay.cpf.SrsActive) return;
    // The CPF of an SRS member goes into the scheme as two items; the
    // employee's share is deducted from pay and nothing is contributed.
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    d->items->setAmount(key, pay.switches.srsEmployeeCode, employeeCpf);
    d->items->setAmount(key, pay.switches.srsEmployerCode, employerCpf);
    header.totalDeduction += employeeCpf;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
}

} // namespace velto::payrun
