#include "payengine/ot_import_passes.h"

#include "common/values/rounding.h"
#include "payengine/pay_posting.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "statutory/cpf_arith.h"

namespace velto::payrun {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// amount x 12 x units / divisor, to the cent.
Money backPayOf(Money increment, Money units, Money divisor)
{
    if (!(divisor > Money())) return Money();
    return statutory::CpfExact(increment.mul(qint64(12))).scaled(units, divisor).toCents();
}

} // namespace

OtImportBackPay ComputeOtImportBackPay(Money increment, const OtImportTotals& t, const Money hoursPerYear[2],
                                       const Money daysPerWeek[2])
{
    OtImportBackPay r;
    for (int i = 0; i < 2; ++i) {
        r.overtime += backPayOf(increment, t.hours[i], hoursPerYear[i]);
        r.restDay += backPayOf(increment, t.restUnits[i], daysPerWeek[i].mul(qint64(52)));
    }
    return r;
}

void ImportOtBackPay(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, CareerState& career, const Variants& variants)
{
    if (career.SalaryProgressionDate == career.SalaryEffectiveDate) return;
    const Money increment = career.MonthSalary - career.LastMonthSalary;
    if (variants.backOvertimeByImport) {
        const QString text = variants.backOvertimeImportDate.trimmed();
        QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(text, q("dd/MM/yyyy"));
        if (d.isValid()) career.SalaryEffectiveDate = d;
    }
    db::Query rows(db, q("SELECT CDATE, EMP_NO, OT1_P, OT2_P, OT3_P, ONE_DAY_RATE, TWO_DAY_RATE, ACTUAL_SHIFT, SHIFT, STATUS "
                         "FROM OT_TRANS WHERE EMP_NO=:EMP_NO AND CDATE >=:DATE1 AND CDATE <=:DATE2 ORDER BY EMP_NO, CDATE"));
    db::Query day(db, q("SELECT GROUP_CODE FROM EMP_CLD WHERE EMP_NO=:E AND DATE=:D ORDER BY RID"));
    db::Query shift(db, q("SELECT PAY_VAR FROM OT_SHIFT WHERE CODE=:G AND SCODE=:S ORDER BY RID"));
    rows.bind(q("EMP_NO"), key.EmpCode).bind(q("DATE1"), career.SalaryProgressionDate).bind(q("DATE2"), career.SalaryEffectiveDate.addDays(-1));
    OtImportTotals t;
    // The message of a day without its calendar row names the group of the
    // row before, as the only group known at that point.
    QString lastGroup;
    for (rows.open(); !rows.eof(); rows.next()) {
        if (!rows.text(q("STATUS")).startsWith(q("Approved"))) continue;
        const QDate date = rows.date(q("CDATE"));
        QString shiftCode = rows.text(q("ACTUAL_SHIFT")).trimmed();
        if (shiftCode.isEmpty()) shiftCode = rows.text(q("SHIFT")).trimmed();
        day.bind(q("E"), key.EmpCode).bind(q("D"), date);
        day.open();
        if (day.eof()) {
            day.close();
            throw Error(q("Unable to locate EMP_CLD.GROUP_CODE : ") + lastGroup + q(" Employee#") + key.EmpCode + q(" Date : ")
                        + date.toString(q("dd/MM/yyyy")));
        }
        const QString group = day.text(q("GROUP_CODE"));
        day.close();
        lastGroup = group;
        shift.bind(q("G"), group).bind(q("S"), shiftCode);
        shift.open();
        if (shift.eof()) {
            shift.close();
            throw Error(q("Unable to locate OT_SHIFT. GROUP_CODE : ") + group + q(" Shift code : ") + shiftCode + q(" Employee#")
                        + key.EmpCode);
        }
        const int scheme = shift.text(q("PAY_VAR")) == QLatin1String("#") ? 1 : 0;
        shift.close();
        t.hours[scheme] += rows.money(q("OT1_P")) + rows.money(q("OT2_P")).mul(qint64(15)).div(qint64(10))
                           + rows.money(q("OT3_P")).mul(qint64(2));
        t.restUnits[scheme] += rows.money(q("ONE_DAY_RATE")) + rows.money(q("TWO_DAY_RATE")).mul(qint64(2));
    }
    rows.close();
    const SetupRow& e = employeeRow;
    const Money hours[2] = {e.money(q("HRS_WORK_PERYEAR")), e.money(q("HRS_WORK_PERYEAR_2"))};
    const Money days[2] = {e.money(q("DAY_WORK_PERWEEK")), e.money(q("DAY_WORK_PERWEEK_2"))};
    const OtImportBackPay r = ComputeOtImportBackPay(increment, t, hours, days);
    PayPosting posting(db);
    const PayItemScope scope{key.Period, key.RunCode, key.EmpCode};
    if (!r.overtime.isZero()) posting.PostAllowanceDetailAmount(scope, r.overtime, q("BAOT"));
    if (!r.restDay.isZero()) posting.PostAllowanceDetailAmount(scope, r.restDay, q("BACKREST"));
}

} // namespace velto::payrun
