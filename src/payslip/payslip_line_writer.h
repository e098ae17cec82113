#pragma once
// The line writers of the payslip line table, one object per build. The
// builder hands it one pay record after another; the writers keep the
// current employee's lines in memory (the find-or-add and free-slot rules
// look only at that employee's lines) and the builder stores them when
// the employee changes.

#include "payslip/customer_variants.h"
#include "payslip/payslip_lines.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace velto::db {
class Query;
}

namespace velto::payslip {

// The columns of the selected pay record (`P_HTRX` with the employee's
// pay type and the user's service row).
struct PayRecordRow {
    QString period, cycle, empCode;
    Money newSalary, basic, cpfEmpee, nvc, nvcMax, dailyRate, hourlyRate, basicNvc, totalNpl, cpfEmper, fwl, sdf,
        grossWage, otAmt, nettWage;
    Money payDay;
    QString payType, vizScheme;
    bool hourly() const { return payType.startsWith(QLatin1Char('H'), Qt::CaseInsensitive); }
    bool daily() const { return payType.startsWith(QLatin1Char('D'), Qt::CaseInsensitive); }
};

// An `ALLOWNCE` row of the login year as the writers read it.
struct PayItemCode {
    QString desc, isFund, groupCode, isAbsent, isAnl;
    bool found = false;
};

// The parameter rows of the overtime, shift and rest-day types.
struct PayTypeRow {
    QString desc, description, isFund;
    bool found = false;
};

// A pay item after its allowance row (and its group's) is read.
struct PayItem {
    QString code, desc, marker, groupCode;
    bool nonPayroll = false;
};

// One detail row of a no-pay kind, an allowance, an overtime, a shift or a
// rest-day table, reduced to what the writers read.
struct PayDetailRow {
    QString code;           // type or allowance code
    QString text;           // description of the row itself (OT_DESC, SHIFT_DESC)
    int number = 0;         // OTTYPE, SHIFT_STATUS
    Money amount, rate, count, hours;
    Money baseWage;
};

struct PayRecordDetails {
    QList<PayDetailRow> allowances, overtime, shifts, restDays, nplDays, nplHours, absences;
    // P_DTRXLV by allowance code: DAY, HOUR, DAILYRATE, HOURLYRATE, DAILYAMT, HOURLYAMT.
    struct LeaveRow { Money day, hour, dailyRate, hourlyRate, dailyAmt, hourlyAmt; };
    QHash<QString, LeaveRow> leave;
};

// The stored set-up the writers read, loaded once per build.
struct PayslipLineSetup {
    QHash<QString, PayItemCode> items;      // ALLOWNCE of the login year by code
    QHash<int, PayTypeRow> overtime;        // PPARA_OT of the login year by OTTYPE
    QHash<int, PayTypeRow> shifts;          // PPARA_SF of the login year by SHIFT_STATUS
    QHash<QString, PayTypeRow> restDays;    // PPARA_RD by year + "|" + RESTDAY_TYPE
    QSet<QString> proratedItems;            // PPARA_PR codes
    QHash<QString, Money> ytdTotalCpf;      // employees of the YTD query: TOTALCPF
    PayslipLabels labels;
    QString mvcOption;                      // PAYPARA CHAR1: "1" .. "5"
    bool printWorkingDays = true;           // PAYPARA NUMERIC2 = 1
    bool printMidAdvance = false;           // PAYPARA BOOLEAN5
    bool removeLines = false;               // PAYPARA BOOLEAN4 false: "Remove Payslip Lines ?" checked
    QString noRateAmt;                      // setting PAYSLIP / NORATEAMT
    bool hasAmt7 = false, hasAmt8 = false;  // optional columns of PAYSLIP
    bool hasOtDescription = false;          // PPARA_OT has DESCRIPTION
    bool hasBaseWage = true;                // P_DTRXAW has BASE_WAGE
};

// What the writers need from the database while they run.
class PayslipLineSource {
public:
    virtual ~PayslipLineSource() = default;
    // The employee's pay record of the login period and cycle.
    virtual std::optional<PayRecordRow> payRecord(const QString& empCode, const QString& cycle) = 0;
    // The employee's pay records of the login period, every cycle.
    virtual QList<PayRecordRow> payRecords(const QString& empCode) = 0;
    // The employee's `EMPMISC` NUMERIC1 (leave days of the offshore split).
    virtual std::optional<double> offshoreLeaveDays(const QString& empCode) = 0;
    // REF_NO of the employee's "PCASH" claim dated the first of the month.
    virtual QString pettyCashReference(const QString& empCode) = 0;
    // The employee's full recurring amount of an item: AMT of the first
    // `EMP_ALW` row of the code due in the login period for the cycle;
    // empty when none is due.
    virtual std::optional<Money> recurringAmount(const QString& empCode, const QString& code, const QString& cycle) = 0;
    // Keeps a proration row (`P_HIST1`) of the user and employee.
    virtual void recordProration(const QString& empCode, const QString& desc, const QString& tag, Money shortfall) = 0;
    // The yearly earnings work row of the user and employee (`P_HIST4`):
    // set to a value, or added to.
    virtual void setYearlyEarnings(const QString& empCode, Money value) = 0;
    virtual void addYearlyEarnings(const QString& empCode, Money amount) = 0;
};

class PayslipLineWriter {
public:
    PayslipLineWriter(const PayslipContext& ctx, const Variants& variants, const PayslipRunOptions& options,
                      const PayslipLineSetup& setup, PayslipLineSource& source);

    // Writes one pay record's lines; the employee's earlier lines stay in
    // memory while the records are the same employee's.
    void writeRecord(const PayRecordRow& rec, const PayRecordDetails& details);
    // The current employee's lines after the post pass; empties the list.
    QList<PayslipLine> takeLines();
    bool hasLines() const { return !lines_.isEmpty(); }
    const QString& currentEmployee() const { return currentEmp_; }

    // ---- left column ----
    void writeBasicLine();
    void writeHourlyTotalLines();
    void writeMvcLines();
    void writeOffshoreLines();
    enum class NplMode { D1, D2, D3 };
    void writeNplDayLines(NplMode mode);
    void writeNplHourLines(NplMode mode);
    void writeAbsenceLines(NplMode mode);
    void writeNplTotalLine();
    Money writeOvertimeLines(QChar letter);
    void writeShiftLines(QChar letter);
    Money writeRestDayLines(QChar letter);
    void writeRestDayTotalLine();
    void writeTotalLine(const QString& code, const QString& label, Money amount);
    void writeEarningsLines();
    Money sumRunPayField(Money PayRecordRow::*field);
    Money sumOvertimeHours() const;
    // The amount to show for a prorated recurring item (the full amount
    // when it is paid below it, recording the shortfall); else the paid one.
    Money fullRecurringAmount(const QString& tag, const QString& code, Money paid, const QString& desc);

    // ---- right column ----
    void writeRightColumnLine(const QString& marker, const QString& desc, Money amount, Money rate);
    void writeDeductionLines();
    void writeDeductionLine(const QString& flag, const PayItem& item, Money amount);
    PayslipLine* findDeductionSlot(const PayItem& item);

    QString nextLineNumber();
    void resetLineNumber() { lineNumber_ = 0; }

private:
    PayslipLine* findByCode(const QString& code);
    PayslipLine& addLine(const QString& code);
    PayslipLine& findOrAdd(const QString& code, bool* added = nullptr);
    QList<PayslipLine*> inCodeOrder();
    PayItem payItem(const QString& code) const;
    void writeNplKind(const QList<PayDetailRow>& rows, QChar letter, bool hoursColumn, NplMode mode,
                      const QString& descOverride);
    void writeOvertimeLine(QChar letter, const QString& desc, const PayDetailRow& row, const QString& fund);
    void postPass();

    const PayslipContext& ctx_;
    const Variants& v_;
    const PayslipRunOptions& opt_;
    const PayslipLineSetup& setup_;
    PayslipLineSource& source_;
    QList<PayslipLine> lines_;
    QString currentEmp_, previousEmp_;
    const PayRecordRow* rec_ = nullptr;
    const PayRecordDetails* det_ = nullptr;
    // The proration rows of the current pay record: description, marker
    // and shortfall (full amount less the amount paid).
    struct Proration { QString desc, tag; Money shortfall; };
    QList<Proration> recordProrations_;
    int lineNumber_ = 0;
    int seq_ = 0;
    Money nplSum_, restSum_;
    bool firstOfEmployee_ = false;
    QString lastOtFund_;
};

} // namespace velto::payslip
