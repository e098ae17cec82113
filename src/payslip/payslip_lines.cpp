/*
 * Turns the pay records of one run into the user's PAYSLIP rows. BuildPayslipLines loads the
 * set-up tables and the selected records into memory, clears the user's rows of the last run, then
 * hands the records one by one, with their detail rows, to a PayslipLineWriter. A change of
 * employee number makes it take the finished lines and store them, so the selection has to be
 * ordered by employee. The writer reaches the database through SlipLineSource, which inserts
 * proration rows at once but holds yearly earnings back until the loop has ended. The helpers keep
 * prepared queries and rebind them, which is why they close a query after reading it.
 */
#include "payslip/payslip_lines.h"

#include "common/records/employee_helpers.h"
#include "common/session/stored_settings.h"
#include "payslip/payslip_line_writer.h"
#include "payslip/text_layout.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"

#include <QDate>
#include <QHash>
#include <memory>

namespace velto::payslip {

db::Database& PayslipContext::database() const
{
    // Throwing here lets callers take a reference and skip a null test of their own;
    // BuildPayslipLines calls this first, so without a company nothing is read or deleted.
    if (!db)
        throw velto::Error(QStringLiteral("No company is open."));
    return *db;
}

namespace {

// Labels are fitted padded on the right and cut at their width. A caption
// the company left blank prints the standard text: the text payslip counts
// a total line by its caption, so a blank one would drop it from the sum.
QString slipLabel(const db::Record* para, const char* column, const QString& standard, int width)
{
    // A null record, meaning PAYPARA has no row, gives an empty text and so falls through to the
    // standard caption below.
    QString text = para ? para->text(QString::fromLatin1(column)) : QString();
    if (text.trimmed().isEmpty())
        text = standard.trimmed();
    // The result has exactly the given width. With width 9, "Nett" gains five blanks and a caption
    // of twelve characters keeps its first nine.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

Money slipMoneyOf(const db::Record& r, const char* column)
{
    return r.money(QString::fromLatin1(column));
}

// Goes through a floating value where slipMoneyOf reads money directly. It serves the day, hour
// and count columns, and SHIFT_RATE.
Money slipDoubleMoney(const db::Record& r, const char* column)
{
    return Money::fromDouble(r.dbl(QString::fromLatin1(column)));
}

PayRecordRow slipReadPayRecord(const db::Record& q, bool withJoins)
{
    PayRecordRow r;
    r.period = q.text(QStringLiteral("PERIOD"));
    r.cycle = q.text(QStringLiteral("CYCLE"));
    r.empCode = q.text(QStringLiteral("EMPCODE"));
    r.basic = slipMoneyOf(q, "BASIC");
    r.cpfEmpee = slipMoneyOf(q, "CPFEMPEE");
    r.payDay = slipDoubleMoney(q, "PAYDAY");
    r.nvc = slipMoneyOf(q, "NVC");
    r.dailyRate = slipMoneyOf(q, "DAILY_RATE");
    r.hourlyRate = slipMoneyOf(q, "HOURLY_RATE");
    r.basicNvc = slipMoneyOf(q, "BASICNVC");
    r.totalNpl = slipMoneyOf(q, "TOTAL_NPL");
    r.cpfEmper = slipMoneyOf(q, "CPFEMPER");
    r.fwl = slipMoneyOf(q, "FWL");
    r.sdf = slipMoneyOf(q, "SDF");
    r.grossWage = slipMoneyOf(q, "GROSS_WAGE");
    r.otAmt = slipMoneyOf(q, "OTAMT");
    r.nettWage = slipMoneyOf(q, "NETT_WAGE");
    // These four columns come from EMPSERV and EMPLOYEE, not P_HTRX, so a plain P_HTRX query must
    // pass false. Such a record has an empty pay type, and hourly() and daily() both answer false
    // for it.
    if (withJoins) {
        r.newSalary = slipMoneyOf(q, "NEW_SALARY");
        r.nvcMax = slipMoneyOf(q, "NVCMAX");
        r.payType = q.text(QStringLiteral("PAY_TYPE"));
        r.vizScheme = q.text(QStringLiteral("VIZ_SCHEME"));
    }
    return r;
}

// The sort choice's range column of the pay-record selection; empty: none.
QString slipRangeColumn(PayslipSort sort, bool ytd)
{
    // The names are qualified because they go into joined selections, and both selections that use
    // them join EMPLOYEE and EMPSERV. Sorting by supervisor still ranges over employee numbers.
    switch (sort) {
    case PayslipSort::EmployeeNo:
    case PayslipSort::Supervisor: return QStringLiteral("P_HTRX.EMPCODE");
    case PayslipSort::Name: return QStringLiteral("EMPLOYEE.EMP_NAME");
    case PayslipSort::Department:
    case PayslipSort::DeptCateEmpNo: return QStringLiteral("EMPSERV.DEPARTMENT");
    case PayslipSort::CostCentre: return QStringLiteral("EMPSERV.COST_CENTRE");
    case PayslipSort::Category: return QStringLiteral("EMPLOYEE.CATEGORY_CODE");
    case PayslipSort::CompDeptEmpNo: return QStringLiteral("EMPLOYEE.COMPANY_CODE");
    // For this sort the range narrows the YTD totals alone; the pay-record selection gets an empty
    // name and therefore no range condition.
    case PayslipSort::DeptSectBranch: return ytd ? QStringLiteral("EMPSERV.DEPARTMENT") : QString();
    default: return QString();
    }
}

// The database side of the writers: the pay records of other cycles, the
// employee's recurring items, claims and work rows.
class SlipLineSource : public PayslipLineSource {
public:
    explicit SlipLineSource(const PayslipContext& ctx)
        : ctx_(ctx)
        , db_(ctx.database())
        , record_(db_, QStringLiteral("SELECT * FROM P_HTRX WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , records_(db_, QStringLiteral("SELECT * FROM P_HTRX WHERE PERIOD = :P AND EMPCODE = :E ORDER BY CYCLE"))
        , misc_(db_, QStringLiteral("SELECT NUMERIC1 FROM EMPMISC WHERE EMP_NO = :E"))
        , claim_(db_, QStringLiteral("SELECT REF_NO FROM MEDICAL WHERE EMPCODE = :E AND MEDICAL_CODE = 'PCASH' "
                                     "AND MEDICAL_DATE = :D ORDER BY RID"))
        , recurring_(db_, QStringLiteral("SELECT * FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = :A ORDER BY ID, RID"))
        , proration_(db_, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, ALW_DESC, DESC01, JAN) "
                                         "VALUES (:U, :E, :D, :T, :J)"))
    {
    }

    // Reads the login period, whatever period the caller's record has, and leaves the joined
    // fields unset. No row gives an empty optional, which the caller can tell from a record of
    // zero amounts.
    std::optional<PayRecordRow> payRecord(const QString& empCode, const QString& cycle) override
    {
        record_.bind(QStringLiteral("P"), ctx_.period.editPeriod)
            .bind(QStringLiteral("C"), cycle)
            .bind(QStringLiteral("E"), empCode);
        record_.open();
        std::optional<PayRecordRow> r;
        if (!record_.eof())
            r = slipReadPayRecord(record_, false);
        record_.close();
        return r;
    }

    // The order is that of the cycle code itself, not the rank used by the main selection: B comes
    // before E and E before M here, while the build handles M, E, S, B.
    QList<PayRecordRow> payRecords(const QString& empCode) override
    {
        records_.bind(QStringLiteral("P"), ctx_.period.editPeriod).bind(QStringLiteral("E"), empCode);
        QList<PayRecordRow> rows;
        for (records_.open(); !records_.eof(); records_.next())
            rows.append(slipReadPayRecord(records_, false));
        records_.close();
        return rows;
    }

    // An employee without an EMPMISC row gives an empty optional, distinct from a stored count of
    // zero days.
    std::optional<double> offshoreLeaveDays(const QString& empCode) override
    {
        misc_.bind(QStringLiteral("E"), empCode);
        misc_.open();
        std::optional<double> days;
        if (!misc_.eof())
            days = misc_.dbl(QStringLiteral("NUMERIC1"));
        misc_.close();
        return days;
    }

    QString pettyCashReference(const QString& empCode) override
    {
        // The date is matched exactly, so a claim on another day of the month is not found. For
        // year 2024 and month 3 it looks for 1 March 2024. With several claims on that day the
        // lowest RID wins, and with none the reference stays empty.
        claim_.bind(QStringLiteral("E"), empCode)
            .bind(QStringLiteral("D"), QDate(ctx_.period.periodYear.toInt(), ctx_.period.periodMonth, 1));
        claim_.open();
        QString ref;
        if (!claim_.eof())
            ref = claim_.text(QStringLiteral("REF_NO"));
        claim_.close();
        return ref;
    }

    std::optional<Money> recurringAmount(const QString& empCode, const QString& code, const QString& cycle) override
    {
        recurring_.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("A"), code);
        std::optional<Money> amount;
        // Whether an item is due is decided in code, row by row, so the query fetches the
        // employee's rows of the code without a date condition. The first due row in ID order ends
        // the search; amounts of later due rows are not added.
        for (recurring_.open(); !recurring_.eof(); recurring_.next())
            if (common::RecurringItemDue(recurring_, ctx_.period.editPeriod, cycle)) {
                amount = recurring_.money(QStringLiteral("AMT"));
                break;
            }
        recurring_.close();
        return amount;
    }

    void recordProration(const QString& empCode, const QString& desc, const QString& tag, Money shortfall) override
    {
        // Inserts straight away, within whatever batch transaction is open. Calling it twice for
        // the same item leaves two rows, as nothing here looks for an existing one. The
        // description is cut to 30 characters and the shortfall goes into JAN.
        proration_.bind(QStringLiteral("U"), ctx_.user.userId)
            .bind(QStringLiteral("E"), empCode)
            .bind(QStringLiteral("D"), desc.left(30))
            .bind(QStringLiteral("T"), tag)
            .bind(QStringLiteral("J"), shortfall);
        proration_.exec();
    }

    // Setting replaces whatever was gathered for the employee, so it has to come before the
    // additions it should be the base of: set 1000, then add 200 and 50, gives 1250.
    void setYearlyEarnings(const QString& empCode, Money value) override { yearly_[empCode] = value; }
    // The index operator creates a default entry for an employee not yet in the hash, so adding
    // works without a set before it.
    void addYearlyEarnings(const QString& empCode, Money amount) override { yearly_[empCode] += amount; }

    // Stores the yearly earnings rows of the build.
    void storeYearlyEarnings()
    {
        // With nothing gathered, P_HIST4 is left untouched. Otherwise the delete before each
        // insert keeps one row per user and employee, also for variants where the build does not
        // clear the table at its start.
        if (yearly_.isEmpty())
            return;
        db::Query del(db_, QStringLiteral("DELETE FROM P_HIST4 WHERE USERID = :U AND EMP_CODE = :E"));
        db::Query ins(db_, QStringLiteral("INSERT INTO P_HIST4 (USERID, EMP_CODE, COL_VAL1) VALUES (:U, :E, :V)"));
        for (auto it = yearly_.cbegin(); it != yearly_.cend(); ++it) {
            del.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("E"), it.key());
            del.exec();
            ins.bind(QStringLiteral("U"), ctx_.user.userId).bind(QStringLiteral("E"), it.key()).bind(QStringLiteral("V"), it.value());
            ins.exec();
        }
    }

private:
    const PayslipContext& ctx_;
    // Must stay declared ahead of the queries: members are initialised in declaration order, and
    // the queries are constructed from this reference.
    db::Database& db_;
    db::Query record_, records_, misc_, claim_, recurring_, proration_;
    QHash<QString, Money> yearly_;
};

// The detail rows of a pay record, one prepared query per table.
class SlipDetailReader {
public:
    // Prepares the eight queries once for the whole build. The order columns group rows of the
    // same code or type, and the column check is made here so that it is not repeated for each pay
    // record.
    explicit SlipDetailReader(db::Database& db)
        : allowances_(db, detailSql("P_DTRXAW", "ALLW_DED_CODE, NO"))
        , overtime_(db, detailSql("P_DTRXOT", "OTTYPE"))
        , shifts_(db, detailSql("P_DTRXSF", "SHIFT_STATUS"))
        , restDays_(db, detailSql("P_DTRXRD", "RESTDAY_TYPE"))
        , nplDays_(db, detailSql("P_DTRXND", "NPL_DAY_TYPE"))
        , nplHours_(db, detailSql("P_DTRXNH", "NPL_HOUR_TYPE"))
        , absences_(db, detailSql("P_DTRXAS", "ABSENT_TYPE"))
        , leave_(db, detailSql("P_DTRXLV", "ALLW_DED_CODE, ID"))
        , hasBaseWage_(db.columnExists(QStringLiteral("P_DTRXAW"), QStringLiteral("BASE_WAGE")))
    {
    }

    // Collects one record's rows from the eight detail tables into memory. The callbacks write
    // into the local result and have finished by the time it is returned, so their references to
    // it do not outlive it.
    PayRecordDetails read(const PayRecordRow& r)
    {
        PayRecordDetails d;
        each(allowances_, r, [&](db::Query& q) {
            PayDetailRow row;
            row.code = q.text(QStringLiteral("ALLW_DED_CODE"));
            row.amount = q.money(QStringLiteral("AMOUNT"));
            row.rate = q.money(QStringLiteral("RATE"));
            row.count = q.money(QStringLiteral("FREQUENCY"));
            // The queries select every column, so a table without BASE_WAGE still opens and just
            // this read has to be skipped. The writers learn of the missing column through the
            // hasBaseWage flag in their set-up.
            if (hasBaseWage_)
                row.baseWage = q.money(QStringLiteral("BASE_WAGE"));
            d.allowances.append(row);
        });
        each(overtime_, r, [&](db::Query& q) {
            PayDetailRow row;
            row.number = q.value(QStringLiteral("OTTYPE")).asInt();
            row.text = q.text(QStringLiteral("OT_DESC"));
            row.amount = q.money(QStringLiteral("OTAMT"));
            row.rate = q.money(QStringLiteral("OTRATE"));
            row.hours = slipDoubleMoney(q, "OTHRS");
            d.overtime.append(row);
        });
        each(shifts_, r, [&](db::Query& q) {
            PayDetailRow row;
            row.number = q.value(QStringLiteral("SHIFT_STATUS")).asInt();
            row.text = q.text(QStringLiteral("SHIFT_DESC"));
            row.amount = q.money(QStringLiteral("SHIFTAMT"));
            row.rate = slipDoubleMoney(q, "SHIFT_RATE");
            row.count = slipDoubleMoney(q, "SHIFT_NO");
            d.shifts.append(row);
        });
        // Builds the row reader for the four tables that share AMOUNT, RATE and FREQUENCY and
        // differ in the name of the type column. The inner lambda refers to the caller's list
        // itself, so the list must live until the reading is done.
        const auto typed = [](QList<PayDetailRow>& out, const char* typeColumn) {
            return [&out, typeColumn](db::Query& q) {
                PayDetailRow row;
                row.code = q.text(QString::fromLatin1(typeColumn));
                row.amount = q.money(QStringLiteral("AMOUNT"));
                row.rate = q.money(QStringLiteral("RATE"));
                row.count = slipDoubleMoney(q, "FREQUENCY");
                out.append(row);
            };
        };
        each(restDays_, r, typed(d.restDays, "RESTDAY_TYPE"));
        each(nplDays_, r, typed(d.nplDays, "NPL_DAY_TYPE"));
        each(nplHours_, r, typed(d.nplHours, "NPL_HOUR_TYPE"));
        each(absences_, r, typed(d.absences, "ABSENT_TYPE"));
        each(leave_, r, [&](db::Query& q) {
            const QString code = q.text(QStringLiteral("ALLW_DED_CODE"));
            // The first row of a code wins, in ID and then RID order; later ones are skipped, not
            // summed. The return leaves the callback alone, and the loop goes on with the next
            // row.
            if (d.leave.contains(code))
                return;
            PayRecordDetails::LeaveRow lv;
            lv.day = slipDoubleMoney(q, "DAY");
            lv.hour = slipDoubleMoney(q, "HOUR");
            lv.dailyRate = q.money(QStringLiteral("DAILYRATE"));
            lv.hourlyRate = q.money(QStringLiteral("HOURLYRATE"));
            lv.dailyAmt = q.money(QStringLiteral("DAILYAMT"));
            lv.hourlyAmt = q.money(QStringLiteral("HOURLYAMT"));
            d.leave.insert(code, lv);
        });
        return d;
    }

    bool hasBaseWage() const { return hasBaseWage_; }

private:
    static QString detailSql(const char* table, const char* order)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the literals in the constructor. RID as the last sort column gives rows
        // of equal code a fixed order.
        return QStringLiteral("SELECT * FROM %1 WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E ORDER BY %2, RID")
            .arg(QString::fromLatin1(table), QString::fromLatin1(order));
    }

    template <class F>
    void each(db::Query& q, const PayRecordRow& r, F&& f)
    {
        // The keys come from the record, so its period and cycle select the rows, not the login's.
        // The callback sees the query on the current row and must not move or close it, since this
        // loop does both.
        q.bind(QStringLiteral("P"), r.period).bind(QStringLiteral("C"), r.cycle).bind(QStringLiteral("E"), r.empCode);
        for (q.open(); !q.eof(); q.next())
            f(q);
        q.close();
    }

    db::Query allowances_, overtime_, shifts_, restDays_, nplDays_, nplHours_, absences_, leave_;
    bool hasBaseWage_;
};

// The range and employee conditions shared by the pay-record and YTD
// selections.
common::SqlFilter slipSelectionFilter(const PayslipContext& ctx, const PayslipRunOptions& opt, bool ytd)
{
    common::SqlFilter f;
    const QString column = slipRangeColumn(opt.sort, ytd);
    // Both bounds are inclusive and are added whenever the sort has a range column, so the options
    // must hold usable values by then. addParam returns the placeholder for the text and keeps the
    // value until bindTo is called on the finished query.
    if (!column.isEmpty()) {
        f.appendText(QStringLiteral(" AND %1 >= ").arg(column) + f.addParam(opt.rangeFrom));
        f.appendText(QStringLiteral(" AND %1 <= ").arg(column) + f.addParam(opt.rangeTo));
    }
    // These filters join the range under AND in both selections, so an employee hidden from the
    // session is left out of the pay records and of the YTD totals alike.
    f.append(ctx.filters.queryProfileFilter);
    f.append(ctx.filters.employeeFilter);
    return f;
}

PayslipLineSetup slipReadSetup(const PayslipContext& ctx, const PayslipRunOptions& opt)
{
    db::Database& db = ctx.database();
    PayslipLineSetup s;
    const QString year = ctx.period.periodYear;
    {
        db::Query q(db, QStringLiteral("SELECT * FROM ALLOWNCE WHERE YEAR = :Y"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next()) {
            PayItemCode c;
            c.found = true;
            c.desc = q.text(QStringLiteral("DESC"));
            c.isFund = q.text(QStringLiteral("IS_FUND"));
            // Trimmed so that a group code of blanks reads as empty.
            c.groupCode = q.text(QStringLiteral("GROUPCODE")).trimmed();
            c.isAbsent = q.text(QStringLiteral("IS_ABSENT"));
            c.isAnl = q.text(QStringLiteral("IS_ANL"));
            // Insert replaces an existing entry, so of two rows with one code the row read later
            // is kept; the overtime and shift loops below keep the first instead.
            s.items.insert(q.text(QStringLiteral("ALLOW_CODE")), c);
        }
    }
    // Must be known before the overtime loop, which reads DESCRIPTION only when the column exists.
    s.hasOtDescription = db.columnExists(QStringLiteral("PPARA_OT"), QStringLiteral("DESCRIPTION"));
    {
        db::Query q(db, QStringLiteral("SELECT * FROM PPARA_OT WHERE YEAR = :Y ORDER BY OTTYPE, RID"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next()) {
            const int type = q.value(QStringLiteral("OTTYPE")).asInt();
            // Rows arrive by type and then RID, so the row with the lowest RID stands for its type
            // and the others are ignored.
            if (s.overtime.contains(type))
                continue;
            PayTypeRow r;
            r.found = true;
            r.desc = q.text(QStringLiteral("OT_DESC"));
            if (s.hasOtDescription)
                r.description = q.text(QStringLiteral("DESCRIPTION"));
            r.isFund = q.text(QStringLiteral("IS_FUND"));
            s.overtime.insert(type, r);
        }
    }
    {
        db::Query q(db, QStringLiteral("SELECT * FROM PPARA_SF WHERE YEAR = :Y ORDER BY SHIFT_STATUS, RID"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next()) {
            const int status = q.value(QStringLiteral("SHIFT_STATUS")).asInt();
            if (s.shifts.contains(status))
                continue;
            PayTypeRow r;
            r.found = true;
            r.desc = q.text(QStringLiteral("SHIFT_DESC"));
            r.isFund = q.text(QStringLiteral("IS_FUND"));
            s.shifts.insert(status, r);
        }
    }
    {
        db::Query q(db, QStringLiteral("SELECT * FROM PPARA_RD"));
        for (q.open(); !q.eof(); q.next()) {
            PayTypeRow r;
            r.found = true;
            r.desc = q.text(QStringLiteral("RD_DESC"));
            r.isFund = q.text(QStringLiteral("RESTDAY_FUND"));
            // The table is read for every year, so the year is part of the key: year 2024 and type
            // 1 give "2024|1". A lookup has to build the key in the same form.
            s.restDays.insert(q.text(QStringLiteral("YEAR")) + QLatin1Char('|') + q.text(QStringLiteral("RESTDAY_TYPE")), r);
        }
    }
    {
        db::Query q(db, QStringLiteral("SELECT PRORATE_CODE FROM PPARA_PR"));
        for (q.open(); !q.eof(); q.next())
            s.proratedItems.insert(q.text(QStringLiteral("PRORATE_CODE")));
    }
    {
        db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA"));
        q.open();
        // Without a PAYPARA row the defaults of the struct stand: working days are printed,
        // mid-month advances are not, and the column lines stay.
        if (!q.eof()) {
            s.mvcOption = q.text(QStringLiteral("CHAR1"));
            s.printWorkingDays = q.value(QStringLiteral("NUMERIC2")).asInt() == 1;
            s.printMidAdvance = q.value(QStringLiteral("BOOLEAN5")).asBool();
            // "Remove Payslip Lines ?" is kept inverted.
            s.removeLines = !q.isNull(QStringLiteral("BOOLEAN4")) && !q.value(QStringLiteral("BOOLEAN4")).asBool();
        }
    }
    s.labels = ReadPayslipLabels(db);
    s.noRateAmt = common::GetCustomSetting(db, QStringLiteral("PAYSLIP"), QStringLiteral("NORATEAMT"));
    s.hasAmt7 = db.columnExists(QStringLiteral("PAYSLIP"), QStringLiteral("AMT7"));
    s.hasAmt8 = db.columnExists(QStringLiteral("PAYSLIP"), QStringLiteral("AMT8"));

    // The YTD selection: employees with pay records from January to the
    // login period, their total CPF (the basic line's CPF caption).
    common::SqlFilter f = slipSelectionFilter(ctx, opt, true);
    // The run's cycles do not narrow this sum. An employee with 100 in cycle M and 300 in cycle E
    // gets 400 for that period even when the run covers E alone. An employee without records in
    // the range has no entry in the hash.
    db::Query ytd(db, QStringLiteral("SELECT P_HTRX.EMPCODE, SUM(P_HTRX.TOTAL_CPF) AS TOTALCPF FROM P_HTRX "
                                     "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                                     "JOIN EMPSERV ON EMPSERV.EMP_NO = P_HTRX.EMPCODE AND EMPSERV.USERID = :SLIP_USER "
                                     "WHERE P_HTRX.PERIOD >= :SLIP_P1 AND P_HTRX.PERIOD <= :SLIP_P2")
                          + f.sql + QStringLiteral(" GROUP BY P_HTRX.EMPCODE ORDER BY P_HTRX.EMPCODE"));
    ytd.bind(QStringLiteral("SLIP_USER"), ctx.user.userId)
        .bind(QStringLiteral("SLIP_P1"), ctx.yearStart())
        .bind(QStringLiteral("SLIP_P2"), ctx.period.editPeriod);
    f.bindTo(ytd);
    try {
        for (ytd.open(); !ytd.eof(); ytd.next())
            s.ytdTotalCpf.insert(ytd.text(QStringLiteral("EMPCODE")), ytd.money(QStringLiteral("TOTALCPF")));
    } catch (const velto::Error& e) {
        // The filter text varies with the session and the sort choice, so the message carries the
        // name of the selection and the SQL that failed.
        throw velto::Error(e.message() + QStringLiteral(" QueryYTDTrx ") + ytd.sql());
    }
    return s;
}

// Stores an employee's lines in creation order, so that lines of equal
// code read back in the order they were made.
class SlipLineStore {
public:
    // AMT7 and AMT8 are optional columns, so the column list and the value list are extended by
    // the same flags and must stay in step. With AMT7 alone they end in ", AMT7" and ", :A7".
    SlipLineStore(db::Database& db, const QString& userId, bool amt7, bool amt8)
        : insert_(db, QStringLiteral("INSERT INTO PAYSLIP (USERID, PERIOD, CYCLE, EMP_NO, PRTLINE, DESC1, DAYS, HOURS, "
                                     "RATE1, AMT1, TYPE1, IS_OT, DESC2, RATE2, AMT2, TYPE2%1) VALUES (:U, :P, :C, :E, "
                                     ":L, :D1, :DY, :HR, :R1, :A1, :T1, :OT, :D2, :R2, :A2, :T2%2)")
                             .arg(QString(amt7 ? QStringLiteral(", AMT7") : QString()) + (amt8 ? QStringLiteral(", AMT8") : QString()),
                                  QString(amt7 ? QStringLiteral(", :A7") : QString()) + (amt8 ? QStringLiteral(", :A8") : QString())))
        , userId_(userId)
        , amt7_(amt7)
        , amt8_(amt8)
    {
    }

    // Inserts the lines in list order and returns their number. It opens no transaction, so the
    // caller decides how many employees are committed together.
    int store(const QList<PayslipLine>& lines)
    {
        // An amount that was not set is stored as an empty value, not as zero, so a line without
        // an amount can be told from one whose amount is nil.
        const auto opt = [](const std::optional<Money>& m) { return m ? db::Value(*m) : db::Value(); };
        for (const PayslipLine& l : lines) {
            insert_.bind(QStringLiteral("U"), userId_)
                .bind(QStringLiteral("P"), l.period)
                .bind(QStringLiteral("C"), l.cycle)
                .bind(QStringLiteral("E"), l.empNo)
                .bind(QStringLiteral("L"), l.prtLine)
                .bind(QStringLiteral("D1"), l.desc1)
                .bind(QStringLiteral("DY"), opt(l.days))
                .bind(QStringLiteral("HR"), opt(l.hours))
                .bind(QStringLiteral("R1"), l.rate1)
                .bind(QStringLiteral("A1"), opt(l.amt1))
                .bind(QStringLiteral("T1"), l.type1)
                .bind(QStringLiteral("OT"), l.isOt)
                .bind(QStringLiteral("D2"), l.desc2)
                .bind(QStringLiteral("R2"), l.rate2)
                .bind(QStringLiteral("A2"), opt(l.amt2))
                .bind(QStringLiteral("T2"), l.type2);
            // The parameter is in the statement just when the column exists, so it may not be
            // bound otherwise; the same holds for AMT8 below.
            if (amt7_)
                insert_.bind(QStringLiteral("A7"), l.amt7);
            if (amt8_)
                insert_.bind(QStringLiteral("A8"), l.amt8);
            insert_.exec();
        }
        return int(lines.size());
    }

private:
    db::Query insert_;
    QString userId_;
    bool amt7_, amt8_;
};

} // namespace

PayslipLabels ReadPayslipLabels(db::Database& db)
{
    db::Query q(db, QStringLiteral("SELECT * FROM PAYPARA"));
    q.open();
    // The pointer refers to the open query on its first row, so it is good for as long as q is
    // neither moved nor closed. Null selects the standard captions throughout.
    const db::Record* r = q.eof() ? nullptr : &q;
    const SlipTextLabels standard;
    PayslipLabels l;
    l.basic = slipLabel(r, "BASIC", standard.basic, 18);
    l.nplTotal = slipLabel(r, "TOTAL_NPL", standard.nplTotal, 15);
    l.otTotal = slipLabel(r, "TOTAL_OT", standard.otTotal, 15);
    l.shiftTotal = slipLabel(r, "TOTAL_SHIFT", standard.shiftTotal, 15);
    l.restTotal = slipLabel(r, "TOTAL_RESTDAY", standard.restDayTotal, 15);
    l.nettWage = slipLabel(r, "NETT_WAGE", standard.nettWage, 9);
    l.grossWage = slipLabel(r, "GROSS_WAGE", standard.grossWage, 10);
    l.cpfWage = slipLabel(r, "CPF_WAGE", standard.cpfWage, 9);
    l.cpfFwl = slipLabel(r, "CPF_FWL", standard.cpfFwl, 10);
    return l;
}

QStringList PayslipRunCycles(const PayslipRunOptions& o)
{
    // An empty list means no cycle condition at all, so run code A takes in every cycle and the
    // extra choices below have no effect on it.
    if (o.runCode == QLatin1String("A"))
        return {};
    QStringList cycles;
    // In checking mode the run code is used as it stands, even for a mid-and-end run. Otherwise
    // such a run with bonus and the first week ticked gives E, M, B, 1. The order has no effect on
    // the build, which ranks cycles in its SQL.
    if (o.midAndEnd() && !o.checkingMode)
        cycles << QStringLiteral("E") << QStringLiteral("M");
    else
        cycles << o.runCode;
    if (o.bonus) cycles << QStringLiteral("B");
    if (o.special) cycles << QStringLiteral("S");
    if (o.firstClaim) cycles << QStringLiteral("C");
    if (o.secondClaim) cycles << QStringLiteral("D");
    for (int i = 0; i < 5; ++i)
        if (o.weeks[i])
            cycles << QString::number(i + 1);
    // An extra choice can repeat the run code: run code B with bonus ticked would otherwise list B
    // twice.
    cycles.removeDuplicates();
    return cycles;
}

PayslipLineBuild BuildPayslipLines(const PayslipContext& ctx, const PayslipRunOptions& options, ui::Progress& progress)
{
    db::Database& db = ctx.database();
    PayslipLineBuild result;
    const Variants v = Variants::of(ctx.customer);
    result.salaryColumn = v.daysWorkedSlip ? QStringLiteral("BASIC") : QStringLiteral("NEW_SALARY");

    const PayslipLineSetup setup = slipReadSetup(ctx, options);
    result.labels = setup.labels;
    result.columnSeparator = setup.removeLines ? QStringLiteral(" ") : QStringLiteral("|");

    // The pay records of the run: login period, the run's cycles, the
    // sort choice's range and the session's employee filters, each
    // employee's records in cycle rank order.
    common::SqlFilter f;
    const QStringList cycles = PayslipRunCycles(options);
    // Each cycle becomes a parameter of its own, so E and M give an IN list of two placeholders.
    // The test keeps an empty list from producing an IN with nothing in it.
    if (!cycles.isEmpty()) {
        QStringList refs;
        for (const QString& c : cycles)
            refs << f.addParam(c);
        f.appendText(QStringLiteral(" AND P_HTRX.CYCLE IN (%1)").arg(refs.join(QStringLiteral(", "))));
    }
    f.append(slipSelectionFilter(ctx, options, false));
    // The CASE gives cycles a rank to sort by: M, E, S, B, C, D, then weeks 1 to 5. The ranks are
    // two-digit texts, so that week 4 as '10' follows week 3 as '09'; an unlisted cycle sorts by
    // its own code. Ordering by employee first is what the storing below depends on. The inner
    // joins drop records of employees without a service row for this user.
    db::Query records(db,
        QStringLiteral("SELECT P_HTRX.*, EMPSERV.NEW_SALARY, EMPSERV.NVCMAX, EMPLOYEE.PAY_TYPE, EMPLOYEE.VIZ_SCHEME, "
                       "CASE P_HTRX.CYCLE WHEN 'M' THEN '01' WHEN 'E' THEN '02' WHEN 'S' THEN '03' WHEN 'B' THEN '04' "
                       "WHEN 'C' THEN '05' WHEN 'D' THEN '06' WHEN '1' THEN '07' WHEN '2' THEN '08' WHEN '3' THEN '09' "
                       "WHEN '4' THEN '10' WHEN '5' THEN '11' ELSE P_HTRX.CYCLE END AS STATUS "
                       "FROM P_HTRX JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = P_HTRX.EMPCODE "
                       "JOIN EMPSERV ON EMPSERV.EMP_NO = P_HTRX.EMPCODE AND EMPSERV.USERID = :SLIP_USER "
                       "WHERE P_HTRX.PERIOD = :SLIP_PERIOD")
            + f.sql + QStringLiteral(" ORDER BY P_HTRX.EMPCODE, P_HTRX.PERIOD, STATUS"));
    records.bind(QStringLiteral("SLIP_USER"), ctx.user.userId).bind(QStringLiteral("SLIP_PERIOD"), ctx.period.editPeriod);
    f.bindTo(records);
    // Reading everything first gives the progress bar its total and closes the selection before
    // the tables are written to.
    QList<PayRecordRow> rows;
    try {
        for (records.open(); !records.eof(); records.next())
            rows.append(slipReadPayRecord(records, true));
        records.close();
    } catch (const velto::Error& e) {
        throw velto::Error(e.message() + QStringLiteral(" SQL ERROR ON QueryP_HTRX ") + records.sql());
    }

    // The user's lines and work rows of the last run go first.
    {
        // Committed on its own before the batches start, so the new lines never mix with those of
        // the last run, and a cancelled run does not bring the old ones back. Other users' rows
        // are not touched.
        db::Transaction t(db);
        db::Query::run(db, QStringLiteral("DELETE FROM PAYSLIP WHERE USERID = :U"), {{QStringLiteral("U"), ctx.user.userId}});
        db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID = :U"), {{QStringLiteral("U"), ctx.user.userId}});
        if (v.salaryWithBenefits)
            db::Query::run(db, QStringLiteral("DELETE FROM P_HIST4 WHERE USERID = :U"), {{QStringLiteral("U"), ctx.user.userId}});
        t.commit();
    }

    SlipLineSource source(ctx);
    SlipDetailReader details(db);
    // A copy, because the set-up is const and the BASE_WAGE flag is known to the detail reader.
    // The writer keeps a reference to it, so it has to live as long as the writer, as do the
    // variants and the source.
    PayslipLineSetup writerSetup = setup;
    writerSetup.hasBaseWage = details.hasBaseWage();
    PayslipLineWriter writer(ctx, v, options, writerSetup, source);
    SlipLineStore store(db, ctx.user.userId, setup.hasAmt7, setup.hasAmt8);

    progress.start(int(rows.size()), QString());
    // Stored in batches of employees: one transaction each keeps the
    // embedded engine fast without holding one long transaction.
    constexpr int batchSize = 200;
    auto batch = std::make_unique<db::Transaction>(db);
    int inBatch = 0;
    const auto flush = [&] {
        // An employee whose records produced no lines is passed over and does not count towards
        // the batch.
        if (!writer.hasLines())
            return;
        // By now the details of the employee's last record are out of scope, so the post pass that
        // takeLines runs must not read them.
        result.lines += store.store(writer.takeLines());
        // Counts employees, not lines, so an employee's lines are not split between two
        // transactions. The commit must come first: the assignment begins the new transaction
        // before it destroys the old object.
        if (++inBatch >= batchSize) {
            batch->commit();
            batch = std::make_unique<db::Transaction>(db);
            inBatch = 0;
        }
    };
    for (const PayRecordRow& rec : rows) {
        // Runs before writeRecord, so the previous employee's lines are out of the writer when the
        // new employee's first record arrives. An empty current employee marks the very first
        // record, with nothing to store yet.
        if (!writer.currentEmployee().isEmpty() && writer.currentEmployee() != rec.empCode)
            flush();
        progress.setText(QStringLiteral("Process Trx Record : ") + rec.empCode);
        const PayRecordDetails d = details.read(rec);
        writer.writeRecord(rec, d);
        ++result.payRecords;
        // Cancelling keeps the work done so far: the record just written is counted, and the steps
        // after the loop still store and commit it. The employee in hand may then lack the lines
        // of later cycles.
        if (!progress.step()) {
            result.cancelled = true;
            break;
        }
    }
    // The last employee has no following record to trigger the storing, so it is done here.
    flush();
    // Has to precede the commit, so that the yearly rows go in with the last batch.
    source.storeYearlyEarnings();
    batch->commit();
    progress.end();
    return result;
}

} // namespace velto::payslip
