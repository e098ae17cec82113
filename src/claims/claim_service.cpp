#include "claims/claim_service.h"

#include "common/audit/audit.h"
#include "common/records/medical_entitlement.h"
#include "common/records/pay_group_period.h"
#include "common/sql/employee_sql.h"
#include "common/sql/general_routines.h"
#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "common/values/service_fraction.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QFileInfo>

namespace velto::claims {

namespace {

const QString kClaimColumns = QStringLiteral(
    "EMPCODE, MEDICAL_CODE, MEDICAL_DATE, VISIT_DATE, CLAIM_AMOUNT, EMPLOYER_AMOUNT, EMPLOYER_PERCENT, "
    "EMPLOYEE_AMOUNT, EMPLOYEE_PERCENT, CO_PAYMENT, CLAIM_APPROVED, APPROVED_DATE, SUBCODE, PATIENT_TYPE, "
    "SECTOR_CODE, EE_DEP, HOSP_CLINIC, DOCTOR_NAME, DIAGNOSIS, INSURANCE_NO, PREILLNESS, FROM_DATE, TO_DATE, "
    "BILL_NO, REASON, C1, REMARK, COST_CENTRE, IS_ALLOWANCE, ALLW_DED_CODE, PERIOD_TO_TRANSFER, CYCLE, CYEAR, "
    "TRANS_NO, STATUS, APPLY_DATE, ENTERED_BY, REC_ID, GST_AMOUNT, GLCODE");

ClaimEmployee claimEmployeeFrom(const db::Record& r, const QString& serviceStartField)
{
    ClaimEmployee e;
    e.empNo = r.text(QStringLiteral("EMP_NO"));
    e.name = r.text(QStringLiteral("EMP_NAME"));
    e.payGroup = r.text(QStringLiteral("PAY_GROUP"));
    e.benefitScheme = r.text(QStringLiteral("BENEFIT_SCHEME"));
    e.jobGrade = r.text(QStringLiteral("JOB_GRADE_CODE"));
    e.category = r.text(QStringLiteral("CATEGORY_CODE"));
    e.hired = r.date(QStringLiteral("HIRED_DATE"));
    e.confirmOn = r.date(QStringLiteral("CONFIRM_ON_DATE"));
    e.termination = r.date(QStringLiteral("TERMINATION_DATE"));
    e.dob = r.date(QStringLiteral("DOB"));
    e.serviceStart = serviceStartField == QLatin1String("CONFIRM_ON_DATE") ? e.confirmOn : e.hired;
    return e;
}

Claim claimFrom(const db::Record& r)
{
    Claim c;
    c.rid = r.integer(QStringLiteral("RID"));
    c.empCode = r.text(QStringLiteral("EMPCODE"));
    c.medicalCode = r.text(QStringLiteral("MEDICAL_CODE"));
    c.medicalDate = r.date(QStringLiteral("MEDICAL_DATE"));
    c.serial = r.integer(QStringLiteral("DATE_SERIALNUM"));
    c.visitDate = r.date(QStringLiteral("VISIT_DATE"));
    c.shares.claimAmount = r.money(QStringLiteral("CLAIM_AMOUNT"));
    c.shares.employerAmount = r.money(QStringLiteral("EMPLOYER_AMOUNT"));
    c.shares.employerPercent = r.dbl(QStringLiteral("EMPLOYER_PERCENT"));
    c.shares.employeeAmount = r.money(QStringLiteral("EMPLOYEE_AMOUNT"));
    c.shares.employeePercent = r.dbl(QStringLiteral("EMPLOYEE_PERCENT"));
    c.shares.coPayment = r.boolean(QStringLiteral("CO_PAYMENT"));
    c.approved = r.boolean(QStringLiteral("CLAIM_APPROVED"));
    c.approvedDate = r.date(QStringLiteral("APPROVED_DATE"));
    c.subCode = r.text(QStringLiteral("SUBCODE"));
    c.patientType = r.text(QStringLiteral("PATIENT_TYPE"));
    c.sectorCode = r.text(QStringLiteral("SECTOR_CODE"));
    c.eeDep = r.text(QStringLiteral("EE_DEP"));
    c.hospClinic = r.text(QStringLiteral("HOSP_CLINIC"));
    c.doctorName = r.text(QStringLiteral("DOCTOR_NAME"));
    c.diagnosis = r.text(QStringLiteral("DIAGNOSIS"));
    c.insuranceNo = r.text(QStringLiteral("INSURANCE_NO"));
    c.preIllness = r.text(QStringLiteral("PREILLNESS"));
    c.fromDate = r.date(QStringLiteral("FROM_DATE"));
    c.toDate = r.date(QStringLiteral("TO_DATE"));
    c.billNo = r.text(QStringLiteral("BILL_NO"));
    c.reason = r.text(QStringLiteral("REASON"));
    c.refunded = r.money(QStringLiteral("C1"));
    c.remark = r.text(QStringLiteral("REMARK"));
    c.costCentre = r.text(QStringLiteral("COST_CENTRE"));
    c.isAllowance = r.boolean(QStringLiteral("IS_ALLOWANCE"));
    c.allwDedCode = r.text(QStringLiteral("ALLW_DED_CODE"));
    c.periodToTransfer = r.text(QStringLiteral("PERIOD_TO_TRANSFER"));
    c.cycle = r.text(QStringLiteral("CYCLE"));
    c.transferred = r.boolean(QStringLiteral("TRANSFER_TO_PAYROLL"));
    c.cyear = r.text(QStringLiteral("CYEAR"));
    c.medicalNo = r.text(QStringLiteral("MEDICAL_NO"));
    c.transNo = r.text(QStringLiteral("TRANS_NO"));
    c.status = r.text(QStringLiteral("STATUS"));
    c.applyDate = r.date(QStringLiteral("APPLY_DATE"));
    c.enteredBy = r.text(QStringLiteral("ENTERED_BY"));
    c.recId = r.text(QStringLiteral("REC_ID"));
    c.gstAmount = r.money(QStringLiteral("GST_AMOUNT"));
    c.glCode = r.text(QStringLiteral("GLCODE"));
    c.glInterface = r.text(QStringLiteral("GL_INTERFACE"));
    return c;
}

void bindClaim(db::Query& q, const Claim& c)
{
    q.bind(QStringLiteral("EMPCODE"), c.empCode);
    q.bind(QStringLiteral("MEDICAL_CODE"), c.medicalCode);
    q.bind(QStringLiteral("MEDICAL_DATE"), c.medicalDate);
    q.bind(QStringLiteral("VISIT_DATE"), c.visitDate);
    q.bind(QStringLiteral("CLAIM_AMOUNT"), c.shares.claimAmount);
    q.bind(QStringLiteral("EMPLOYER_AMOUNT"), c.shares.employerAmount);
    q.bind(QStringLiteral("EMPLOYER_PERCENT"), c.shares.employerPercent);
    q.bind(QStringLiteral("EMPLOYEE_AMOUNT"), c.shares.employeeAmount);
    q.bind(QStringLiteral("EMPLOYEE_PERCENT"), c.shares.employeePercent);
    q.bind(QStringLiteral("CO_PAYMENT"), c.shares.coPayment);
    q.bind(QStringLiteral("CLAIM_APPROVED"), c.approved);
    q.bind(QStringLiteral("APPROVED_DATE"), c.approvedDate);
    q.bind(QStringLiteral("SUBCODE"), c.subCode);
    q.bind(QStringLiteral("PATIENT_TYPE"), c.patientType);
    q.bind(QStringLiteral("SECTOR_CODE"), c.sectorCode);
    q.bind(QStringLiteral("EE_DEP"), c.eeDep);
    q.bind(QStringLiteral("HOSP_CLINIC"), c.hospClinic);
    q.bind(QStringLiteral("DOCTOR_NAME"), c.doctorName);
    q.bind(QStringLiteral("DIAGNOSIS"), c.diagnosis);
    q.bind(QStringLiteral("INSURANCE_NO"), c.insuranceNo);
    q.bind(QStringLiteral("PREILLNESS"), c.preIllness);
    q.bind(QStringLiteral("FROM_DATE"), c.fromDate);
    q.bind(QStringLiteral("TO_DATE"), c.toDate);
    q.bind(QStringLiteral("BILL_NO"), c.billNo);
    q.bind(QStringLiteral("REASON"), c.reason);
    q.bind(QStringLiteral("C1"), c.refunded);
    q.bind(QStringLiteral("REMARK"), c.remark);
    q.bind(QStringLiteral("COST_CENTRE"), c.costCentre);
    q.bind(QStringLiteral("IS_ALLOWANCE"), c.isAllowance);
    q.bind(QStringLiteral("ALLW_DED_CODE"), c.allwDedCode);
    q.bind(QStringLiteral("PERIOD_TO_TRANSFER"), c.periodToTransfer);
    q.bind(QStringLiteral("CYCLE"), c.cycle);
    q.bind(QStringLiteral("CYEAR"), c.cyear);
    q.bind(QStringLiteral("TRANS_NO"), c.transNo);
    q.bind(QStringLiteral("STATUS"), c.status);
    q.bind(QStringLiteral("APPLY_DATE"), c.applyDate);
    q.bind(QStringLiteral("ENTERED_BY"), c.enteredBy);
    q.bind(QStringLiteral("REC_ID"), c.recId);
    q.bind(QStringLiteral("GST_AMOUNT"), c.gstAmount);
    q.bind(QStringLiteral("GLCODE"), c.glCode);
}

// "yyMMddHHmmss" and the milliseconds with at least two digits.
QString claimStamp(const QDateTime& now)
{
    const int ms = now.time().msec();
    return now.toString(QStringLiteral("yyMMddHHmmss")) + (ms < 10 ? QStringLiteral("0") : QString()) + QString::number(ms);
}

bool claimIsParentOrSpouse(const QString& relationship)
{
    static const QStringList kinds{QStringLiteral("FATHER"), QStringLiteral("MOTHER"), QStringLiteral("SPOUSE"),
                                   QStringLiteral("HUSBAND"), QStringLiteral("WIFE")};
    return kinds.contains(relationship.trimmed().toUpper());
}

} // namespace

ClaimAge ClaimDependantAge(QDate birth, QDate at)
{
    ClaimAge a;
    if (!birth.isValid() || !at.isValid())
        return a;
    const double days = double(birth.daysTo(at));
    a.years = int(days / 365.25);
    a.months = int((days - a.years * 365.25) / 30.41);
    return a;
}

QString ClaimAge::text() const
{
    return QStringLiteral("%1 years, %2 months").arg(years).arg(months);
}

double ClaimServiceYears(const ClaimContext& ctx, const ClaimEmployee& e, const QString& mode, bool prorate,
                         int cutOffDay, QDate leaveYearEnd)
{
    common::ServiceInput in;
    in.start = e.serviceStart;
    in.termination = e.termination;
    in.cutOffDay = cutOffDay;
    in.setupEndDate = leaveYearEnd;
    in.confirmOnDate = Variants::of(ctx.customer).serviceFromConfirmationDate;
    return common::ServiceFraction(ctx.period.editPeriod, mode, prorate, in);
}

ClaimService::ClaimService(const ClaimContext& ctx, ui::Prompt& prompt)
    : ctx_(ctx), variants_(Variants::of(ctx.customer))
    , prompt_(prompt)
{
    ctx_.database();
}

QList<ClaimEmployee> ClaimService::employees(bool byName) const
{
    db::Database& db = ctx_.database();
    const auto sc = common::EmployeeSqlContext::of(ctx_.user.userId, ctx_.period.periodYear, ctx_.customer);
    common::SqlFilter f = common::BuildEmployeeSql(sc, Variants::of(ctx_.customer).originalHireDate);
    f += ctx_.filter.queryProfileFilter;
    f += ctx_.filter.employeeFilter;
    f.appendText(byName ? QStringLiteral(" order by employee.emp_name, employee.emp_no")
                        : QStringLiteral(" order by employee.emp_no"));
    db::Query q(db);
    f.applyTo(q);
    QList<ClaimEmployee> list;
    const QString field = ctx_.serviceStartField();
    const bool periods = db.tableExists(QStringLiteral("PGRP_TRX"));
    for (q.open(); !q.eof(); q.next()) {
        if (!common::EmployeeActiveInYear(periods ? &db : nullptr, q, ctx_.period.periodYear))
            continue;
        list.append(claimEmployeeFrom(q, field));
    }
    return list;
}

ClaimEmployee ClaimService::employee(const QString& empNo) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
    q.bind(QStringLiteral("E"), empNo);
    q.open();
    if (q.eof())
        throw InputError(QStringLiteral("Employee not found : ") + empNo);
    return claimEmployeeFrom(q, ctx_.serviceStartField());
}

ClaimSheet ClaimService::load(const QString& empNo) const
{
    db::Database& db = ctx_.database();
    ClaimSheet sheet;
    sheet.employee = employee(empNo);
    const int y = ctx_.period.periodYear.toInt();

    db::Query periods(db, QStringLiteral("SELECT PERIOD FROM PGRP_TRX WHERE PAY_GROUP = :G AND [YEAR] = :Y ORDER BY PERIOD"));
    periods.bind(QStringLiteral("G"), sheet.employee.payGroup).bind(QStringLiteral("Y"), y);
    for (periods.open(); !periods.eof(); periods.next())
        sheet.transferPeriods.append(periods.text(QStringLiteral("PERIOD")));

    db::Query claims(db);
    if (ctx_.year.fromPayGroup) {
        claims.setSql(QStringLiteral("SELECT * FROM MEDICAL WHERE EMPCODE = :E AND MEDICAL_DATE >= :F AND MEDICAL_DATE <= :T "
                                     "ORDER BY TRANS_NO, MEDICAL_DATE, RID"));
        claims.bind(QStringLiteral("F"), ctx_.year.start).bind(QStringLiteral("T"), ctx_.year.end);
    } else {
        claims.setSql(QStringLiteral("SELECT * FROM MEDICAL WHERE EMPCODE = :E AND CYEAR = :Y "
                                     "ORDER BY TRANS_NO, MEDICAL_DATE, RID"));
        claims.bind(QStringLiteral("Y"), ctx_.period.periodYear);
    }
    claims.bind(QStringLiteral("E"), empNo);
    if (!ctx_.diagnostics.claimQueryCopy.isEmpty() && ctx_.isMaintenanceUser()) {
        common::EnsurePrivateFolder(QFileInfo(ctx_.diagnostics.claimQueryCopy).absolutePath());
        common::WritePrivateFile(ctx_.diagnostics.claimQueryCopy, claims.sql().toUtf8());
    }
    for (claims.open(); !claims.eof(); claims.next())
        sheet.claims.append(claimFrom(claims));

    db::Query ytd(db, QStringLiteral("SELECT RID, CLAIM_APPROVED, EMPLOYER_AMOUNT, MEDICAL_CODE, MEDICAL_DATE, DATE_SERIALNUM "
                                     "FROM MEDICAL WHERE EMPCODE = :E AND MEDICAL_DATE >= :F AND MEDICAL_DATE <= :T "
                                     "ORDER BY MEDICAL_CODE, MEDICAL_DATE, DATE_SERIALNUM"));
    ytd.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("F"), QDate(y - 1, 1, 1)).bind(QStringLiteral("T"), QDate(y + 1, 12, 31));
    for (ytd.open(); !ytd.eof(); ytd.next())
        sheet.ytdRows.append({ytd.boolean(QStringLiteral("CLAIM_APPROVED")), ytd.money(QStringLiteral("EMPLOYER_AMOUNT")),
                              ytd.text(QStringLiteral("MEDICAL_CODE")), ytd.date(QStringLiteral("MEDICAL_DATE")),
                              ytd.integer(QStringLiteral("DATE_SERIALNUM")), ytd.integer(QStringLiteral("RID"))});

    sheet.serviceYearsShown = ClaimServiceYears(ctx_, sheet.employee, QString(), false, ctx_.cutOffDay, ctx_.leaveYearEnd);
    sheet.serviceYears = sheet.serviceYearsShown;
    const QString& pm = ctx_.settings.prorateMedical;
    if (pm == QLatin1String("C") || pm == QLatin1String("D"))
        sheet.serviceYears = ClaimServiceYears(ctx_, sheet.employee, QStringLiteral("DAY"), false, ctx_.cutOffDay, ctx_.leaveYearEnd);
    return sheet;
}

Claim ClaimService::newClaim(const ClaimSheet& sheet) const
{
    Claim c;
    c.empCode = sheet.employee.empNo;
    c.shares.employerPercent = 100;
    c.medicalDate = QDate::currentDate();
    c.visitDate = c.medicalDate;
    c.cyear = ctx_.period.periodYear;
    c.approved = true;
    c.preIllness = QStringLiteral("F");
    c.isAllowance = true;
    c.transferred = false;
    if (variants_.claimsCutOffToEditPeriod || ctx_.settings.claimCutOff == QLatin1String("T")) {
        if (c.periodToTransfer.isEmpty())
            c.periodToTransfer = ctx_.period.editPeriod;
        if (c.cycle.isEmpty())
            c.cycle = QStringLiteral("E");
        if (!ctx_.settings.defaultCycle.isEmpty())
            c.cycle = ctx_.settings.defaultCycle;
    }
    return c;
}

ClaimService::CodeRow ClaimService::codeRow(const QString& category, const QString& code) const
{
    CodeRow r;
    if (code.isEmpty())
        return r;
    db::Query q(ctx_.database(), QStringLiteral("SELECT METHOD, SATNUM, URGENTDY, MAPFIELD FROM CODE "
                                                "WHERE CATEGORY = :C AND CODE = :K"));
    q.bind(QStringLiteral("C"), category).bind(QStringLiteral("K"), code);
    q.open();
    if (q.eof())
        return r;
    r.found = true;
    r.method = q.text(QStringLiteral("METHOD"));
    r.satNum = int(q.integer(QStringLiteral("SATNUM")));
    r.urgentDy = int(q.integer(QStringLiteral("URGENTDY")));
    r.mapField = q.text(QStringLiteral("MAPFIELD"));
    return r;
}

std::optional<ClaimScheme> ClaimService::schemeRow(const QString& scheme, const QString& code, const QString& sub) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM MEDSCH WHERE SCHEME_CODE = :S AND CLAIM_CODE = :C "
                                                "AND SUBCLAIM = :U ORDER BY CLAIMTYPE"));
    q.bind(QStringLiteral("S"), scheme).bind(QStringLiteral("C"), code).bind(QStringLiteral("U"), sub);
    q.open();
    if (q.eof())
        return std::nullopt;
    ClaimScheme s;
    s.outEe = q.dbl(QStringLiteral("OUT_EE"));
    s.outDep = q.dbl(QStringLiteral("OUT_DEP"));
    s.inEe = q.dbl(QStringLiteral("IN_EE"));
    s.inDep = q.dbl(QStringLiteral("IN_DEP"));
    s.limitPte = q.money(QStringLiteral("LIMIT_PTE"));
    s.limitGov = q.money(QStringLiteral("LIMIT_GOV"));
    s.subLimit = q.money(QStringLiteral("SUBLIMIT"));
    s.itemType = q.text(QStringLiteral("ITEMTYPE"));
    s.applyPreIllness = q.text(QStringLiteral("APPLY_PREILLNESS"));
    return s;
}

QList<ClaimBand> ClaimService::schemeBands(const QString& scheme, const QString& code, bool* found) const
{
    db::Database& db = ctx_.database();
    db::Query q(db, QStringLiteral("SELECT TRNNO FROM MEDSCH WHERE SCHEME_CODE = :S AND CLAIM_CODE = :C "
                                   "ORDER BY SUBCLAIM, CLAIMTYPE"));
    q.bind(QStringLiteral("S"), scheme).bind(QStringLiteral("C"), code);
    q.open();
    *found = !q.eof();
    QList<ClaimBand> bands;
    if (!*found)
        return bands;
    db::Query b(db, QStringLiteral("SELECT [FROM], [TO], MAX_CLAIM FROM MEDTBL WHERE TRNNO = :T ORDER BY ID"));
    b.bind(QStringLiteral("T"), q.integer(QStringLiteral("TRNNO")));
    for (b.open(); !b.eof(); b.next())
        bands.append({b.dbl(QStringLiteral("FROM")), b.dbl(QStringLiteral("TO")), b.money(QStringLiteral("MAX_CLAIM"))});
    return bands;
}

QList<ClaimBand> ClaimService::limitTableBands(const QString& group, const QString& code) const
{
    db::Query b(ctx_.database(), QStringLiteral("SELECT [FROM], [TO], MAX_CLAIM FROM MEDTABLE WHERE CATEGORY = :G "
                                                "AND MEDICAL_CODE = :C ORDER BY ID"));
    b.bind(QStringLiteral("G"), group).bind(QStringLiteral("C"), code);
    QList<ClaimBand> bands;
    for (b.open(); !b.eof(); b.next())
        bands.append({b.dbl(QStringLiteral("FROM")), b.dbl(QStringLiteral("TO")), b.money(QStringLiteral("MAX_CLAIM"))});
    return bands;
}

std::optional<Money> ClaimService::manualEntitlement(const QString& empNo, const QString& code) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT ENTITLE FROM EMPCLAIM WHERE EMPCODE = :E AND [YEAR] = :Y "
                                                "AND MEDICAL_CODE = :C ORDER BY RID"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), ctx_.period.periodYear).bind(QStringLiteral("C"), code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.money(QStringLiteral("ENTITLE"));
}

std::optional<Money> ClaimService::yearlyEntitlement(const QString& empNo, const QString& code) const
{
    if (!ctx_.settings.usesYearlyEntitlements())
        return std::nullopt;
    db::Query q(ctx_.database(), QStringLiteral("SELECT [CURRENT], BF FROM MEDENT WHERE EMP_NO = :E AND [YEAR] = :Y "
                                                "AND CLAIM_CODE = :C ORDER BY SUBCLAIM, RID"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("Y"), ctx_.period.periodYear).bind(QStringLiteral("C"), code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.money(QStringLiteral("CURRENT")) + q.money(QStringLiteral("BF"));
}

double ClaimService::proration(const ClaimEmployee& e) const
{
    const QString& pm = ctx_.settings.prorateMedical;
    if (pm == QLatin1String("C") || pm == QLatin1String("D")) {
        double f = ClaimServiceYears(ctx_, e, QStringLiteral("DAY"), true, ctx_.cutOffDay, ctx_.leaveYearEnd);
        if (ctx_.settings.unpaidLeaveProration()) {
            const int y = ctx_.period.periodYear.toInt();
            const Money days = common::NoPayLeaveDays(ctx_.database(), ctx_.settings.prorateEnt, e.empNo,
                                                      QDate(y, 12, 31), QDate(y, 1, 1));
            f += common::RoundDec(4, days.toDouble() / 365.0);
        }
        return f;
    }
    return ClaimServiceYears(ctx_, e, QStringLiteral("MTH"), true, ctx_.cutOffDay, ctx_.leaveYearEnd);
}

Money ClaimService::bandEntitlement(const ClaimSheet& sheet, const Claim& claim, const QList<ClaimBand>& bands,
                                    double years, double fraction) const
{
    const ClaimEmployee& e = sheet.employee;
    Money m = BandLimit(bands, years);
    if (variants_.entitledOnlyOnceConfirmed) {
        if (!e.confirmOn.isValid() || e.confirmOn > claim.medicalDate)
            m = Money();
    } else {
        m = ProrateClaimLimit(m, fraction, ctx_.settings.prorateMedical);
    }
    if (const auto yearly = yearlyEntitlement(e.empNo, claim.medicalCode))
        m = *yearly;
    if (const auto manual = manualEntitlement(e.empNo, claim.medicalCode))
        m = *manual;
    return m;
}

Money ClaimService::SumApprovedEmployerAmounts(const QList<ClaimYtdRow>& rows, const QString& empNo, const QString& code,
                                               QDate from, QDate to)
{
    Q_UNUSED(empNo);
    Money sum;
    for (const ClaimYtdRow& r : rows) {
        if (r.medicalCode != code || !r.medicalDate.isValid() || r.medicalDate < from || r.medicalDate > to)
            continue;
        if (r.approved)
            sum += r.employerAmount;
    }
    return sum;
}

ClaimFigures ClaimService::figures(const ClaimSheet& sheet, const Claim& claim) const
{
    const ClaimEmployee& e = sheet.employee;
    ClaimFigures f;
    if (const auto sub = schemeRow(e.benefitScheme, claim.medicalCode, claim.subCode))
        f.subLimit = sub->subLimit;

    bool bySchemeBands = false;
    const QList<ClaimBand> scheme = schemeBands(e.benefitScheme, claim.medicalCode, &bySchemeBands);
    const CodeRow code = codeRow(QStringLiteral("MED"), claim.medicalCode);
    if (!bySchemeBands && !code.found)
        return f;
    const double fraction = proration(e);
    const QDate from = ctx_.year.start, to = ctx_.year.end;
    auto ytd = [&] { return SumApprovedEmployerAmounts(sheet.ytdRows, e.empNo, claim.medicalCode, from, to); };

    if (code.satNum == 1) {
        const int y = ctx_.period.periodYear.toInt();
        const int n = e.serviceStart.isValid() ? y - e.serviceStart.year() + 1 : 0;
        const double s1 = ClaimServiceYears(ctx_, e, QStringLiteral("MTH"), false, ctx_.cutOffDay, ctx_.leaveYearEnd) - 1;
        auto firstYear = [&] {
            if (scheme.isEmpty() || !e.serviceStart.isValid())
                return Money();
            const int k = 12 - e.serviceStart.month() + 1 - (e.serviceStart.day() > 15 ? 1 : 0);
            return WholeRounded(scheme.first().maxClaim.mul(k / 12.0, 2));
        };
        if (manualEntitlement(e.empNo, claim.medicalCode)) {
            f.maxClaim = bandEntitlement(sheet, claim, scheme, s1, fraction);
        } else if (n == 1) {
            f.maxClaim = Money();
        } else if (n == 2) {
            f.maxClaim = firstYear();
        } else if (n == 3) {
            const int after = e.serviceStart.year() + 1;
            Money carry = firstYear()
                          - SumApprovedEmployerAmounts(sheet.ytdRows, e.empNo, claim.medicalCode, QDate(after, 1, 1),
                                                       QDate(after, 12, 31));
            if (carry < Money())
                carry = Money();
            f.maxClaim = bandEntitlement(sheet, claim, scheme, 2, fraction) + carry;
        } else if (bySchemeBands) {
            f.maxClaim = bandEntitlement(sheet, claim, scheme, s1, fraction);
        } else {
            return f;
        }
    } else if (bySchemeBands) {
        f.maxClaim = bandEntitlement(sheet, claim, scheme, sheet.serviceYears, fraction);
    } else {
        const QString group = code.method == QLatin1String("C") ? e.category : e.jobGrade;
        f.maxClaim = bandEntitlement(sheet, claim, limitTableBands(group, claim.medicalCode), sheet.serviceYears, fraction);
    }
    f.computed = true;
    f.ytdClaim = ytd();
    f.balance = f.maxClaim - f.ytdClaim;
    return f;
}

QString ClaimService::medInfoFlag(const Claim& claim, const QString& column) const
{
    db::Database& db = ctx_.database();
    if (!db.tableExists(QStringLiteral("MEDINFO")) || !db.columnExists(QStringLiteral("MEDINFO"), column))
        return QStringLiteral("F");
    db::Query q(db, QStringLiteral("SELECT %1 AS FLAG FROM MEDINFO WHERE EMP_NO = :E AND DEPENDANT_ID = :D").arg(column));
    q.bind(QStringLiteral("E"), claim.empCode).bind(QStringLiteral("D"), claim.eeDep);
    q.open();
    return !q.eof() && q.text(QStringLiteral("FLAG")).trimmed() == QLatin1String("T") ? QStringLiteral("T")
                                                                                      : QStringLiteral("F");
}

bool ClaimService::isEligibleDependant(const Claim& claim) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT IC_PASSPORT_NUM, RELATIONSHIP, BIRTH_DATE FROM FAMILY "
                                                "WHERE EMP_CODE = :E AND DEP_INDICATOR = 'T' AND IC_PASSPORT_NUM = :D "
                                                "ORDER BY RID"));
    q.bind(QStringLiteral("E"), claim.empCode).bind(QStringLiteral("D"), claim.eeDep);
    q.open();
    if (q.eof())
        return false;
    if (q.text(QStringLiteral("IC_PASSPORT_NUM")).trimmed().isEmpty())
        throw InputError(QStringLiteral(" Invalid Dependant ID !"));
    if (claimIsParentOrSpouse(q.text(QStringLiteral("RELATIONSHIP"))))
        return true;
    return ClaimDependantAge(q.date(QStringLiteral("BIRTH_DATE")), claim.visitDate).years < ctx_.dependantAgeLimit();
}

void ClaimService::applySchemeShares(const ClaimSheet& sheet, Claim& claim, Money originalEmployerAmount) const
{
    const std::optional<ClaimScheme> scheme = schemeRow(sheet.employee.benefitScheme, claim.medicalCode, claim.subCode);
    ClaimShareInput in;
    in.scheme = scheme ? &*scheme : nullptr;
    in.patientType = claim.patientType;
    in.sectorCode = claim.sectorCode;
    in.forDependant = !claim.eeDep.isEmpty();
    in.dependantEligible = [&] { return isEligibleDependant(claim); };
    in.subCode = claim.subCode;
    in.preIllness = claim.preIllness;
    in.hic = medInfoFlag(claim, QStringLiteral("HIC_ELIG"));
    in.opd = medInfoFlag(claim, QStringLiteral("OPD_ELIG"));
    in.balance = figures(sheet, claim).balance;
    in.originalEmployerAmount = originalEmployerAmount;
    in.askWhenOverBalance = ctx_.settings.code8 == QLatin1String("T");
    in.brelloxan = variants_.pensionSchemeClaims;
    in.employeeScheme = sheet.employee.benefitScheme;
    in.claimCode = claim.medicalCode;
    ApplySchemeShares(claim.shares, in, prompt_);
}

void ClaimService::checkServiceLength(const ClaimEmployee& e, const Claim& claim) const
{
    const CodeRow code = codeRow(QStringLiteral("MED"), claim.medicalCode);
    if (!code.found || !e.serviceStart.isValid())
        return;
    QDate start(e.serviceStart.year(), e.serviceStart.month(), 1);
    if (e.serviceStart.day() > 15)
        start = start.addMonths(1);
    if (code.satNum == 1) {
        if (claim.medicalDate.isValid() && claim.medicalDate >= common::AddYearsClamped(1, start))
            return;
        throw InputError(QStringLiteral("Employee's service Year less than 1 year!"));
    }
    if (code.urgentDy == 1 && (!claim.medicalDate.isValid() || claim.medicalDate < common::AddMonthsClamped(3, start)))
        throw InputError(QStringLiteral("Employee's service month less than 3 month!"));
}

void ClaimService::checkClaim(const ClaimSheet& sheet, const Claim& c) const
{
    const ClaimEmployee& e = sheet.employee;
    if (c.approvedDate.isValid() && c.medicalDate.isValid() && c.approvedDate < c.medicalDate)
        throw InputError(QStringLiteral("Approval date must be greater than or equal to Claim Date!"));
    const bool visitBeforeConfirmation = e.confirmOn.isValid() && c.visitDate.isValid() && e.confirmOn > c.visitDate;
    if (variants_.dentalOnlyOnceConfirmed && c.medicalCode == QLatin1String("DENTAL") && visitBeforeConfirmation)
        throw InputError(QStringLiteral("Visit date must be greater than the confirmation date!"));
    if (variants_.serviceFromConfirmationDate && visitBeforeConfirmation)
        throw InputError(QStringLiteral("Visit date must be greater than the confirmation date!"));
    checkServiceLength(e, c);
    if (c.medicalCode.isEmpty())
        throw InputError(QStringLiteral("Blank medical code is not allowed!"));
    if (!c.medicalDate.isValid())
        throw InputError(QStringLiteral("Blank claim date is not allowed!"));
    if (ctx_.isLocked(c.empCode))
        throw InputError(QStringLiteral("Update Record is denied by access control !"));
    if (!c.subCode.isEmpty() && !codeRow(QStringLiteral("SUB"), c.subCode).found)
        throw InputError(QStringLiteral("Invalid subClaim code!"));
    if (const auto scheme = schemeRow(e.benefitScheme, c.medicalCode, c.subCode); scheme && scheme->itemType == QLatin1String("T")) {
        if (c.patientType == QLatin1String("I") && medInfoFlag(c, QStringLiteral("HIC_ELIG")) != QLatin1String("T"))
            throw InputError(QStringLiteral("InPatient Claim is not applicable !"));
        if ((c.patientType == QLatin1String("O") || c.patientType == QLatin1String("S"))
            && medInfoFlag(c, QStringLiteral("OPD_ELIG")) != QLatin1String("T"))
            throw InputError(QStringLiteral("OutPatient Claim is not applicable !"));
    }
    const ClaimShares& s = c.shares;
    if (s.claimAmount > Money()) {
        if (s.employeePercent > 100)
            throw InputError(QStringLiteral("Employee Percentage Cannot exceed 100 %"));
        if (s.employerPercent > 100)
            throw InputError(QStringLiteral("Employer Percentage Cannot exceed 100 %"));
        if (s.employerAmount > s.claimAmount)
            throw InputError(QStringLiteral("Employer Amount exceed the claim amount ! "));
        if (s.employeeAmount > s.claimAmount)
            throw InputError(QStringLiteral("Employee Amount exceed the claim amount ! "));
    }
}

Money ClaimService::balanceFromStore(const ClaimSheet& sheet, const Claim& claim) const
{
    ClaimSheet fresh = sheet;
    fresh.ytdRows.clear();
    const int y = ctx_.period.periodYear.toInt();
    db::Query ytd(ctx_.database(), QStringLiteral("SELECT RID, CLAIM_APPROVED, EMPLOYER_AMOUNT, MEDICAL_CODE, MEDICAL_DATE, "
                                                  "DATE_SERIALNUM FROM MEDICAL WHERE EMPCODE = :E AND MEDICAL_CODE = :C "
                                                  "AND MEDICAL_DATE >= :F AND MEDICAL_DATE <= :T AND RID <> :R"));
    ytd.bind(QStringLiteral("E"), claim.empCode).bind(QStringLiteral("C"), claim.medicalCode);
    ytd.bind(QStringLiteral("F"), QDate(y - 1, 1, 1)).bind(QStringLiteral("T"), QDate(y + 1, 12, 31));
    ytd.bind(QStringLiteral("R"), claim.rid);
    for (ytd.open(); !ytd.eof(); ytd.next())
        fresh.ytdRows.append({ytd.boolean(QStringLiteral("CLAIM_APPROVED")), ytd.money(QStringLiteral("EMPLOYER_AMOUNT")),
                              ytd.text(QStringLiteral("MEDICAL_CODE")), ytd.date(QStringLiteral("MEDICAL_DATE")),
                              ytd.integer(QStringLiteral("DATE_SERIALNUM")), ytd.integer(QStringLiteral("RID"))});
    return figures(fresh, claim).balance;
}

std::optional<Claim> ClaimService::storedClaim(qint64 rid) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM MEDICAL WHERE RID = :R"));
    q.bind(QStringLiteral("R"), rid);
    q.open();
    if (q.eof())
        return std::nullopt;
    return claimFrom(q);
}

void ClaimService::auditClaim(const Claim& before, const Claim& now, const QString& mode)
{
    if (!ctx_.user.writesAudit())
        return;
    common::EditedRecord edited;
    edited.state = mode == QLatin1String("N") ? common::EditedRecord::State::Insert
                   : mode == QLatin1String("C") ? common::EditedRecord::State::Edit
                                                : common::EditedRecord::State::Browse;
    auto add = [&](const char* name, const db::Value& oldValue, const db::Value& newValue) {
        common::AuditField f;
        f.name = QLatin1String(name);
        f.oldValue = mode == QLatin1String("N") ? db::Value() : oldValue;
        f.newValue = newValue;
        edited.fields.append(f);
    };
    add("MEDICAL_CODE", before.medicalCode, now.medicalCode);
    add("MEDICAL_DATE", before.medicalDate, now.medicalDate);
    add("CLAIM_AMOUNT", before.shares.claimAmount, now.shares.claimAmount);
    add("EMPLOYER_AMOUNT", before.shares.employerAmount, now.shares.employerAmount);
    add("CLAIM_APPROVED", before.approved, now.approved);
    add("PERIOD_TO_TRANSFER", before.periodToTransfer, now.periodToTransfer);
    add("CYCLE", before.cycle, now.cycle);
    add("ALLW_DED_CODE", before.allwDedCode, now.allwDedCode);
    add("SUBCODE", before.subCode, now.subCode);
    add("SECTOR_CODE", before.sectorCode, now.sectorCode);
    common::AuditTransactionRecord(common::AuditContext{ctx_.database(), ctx_.user, ctx_.period, ctx_.customer}, now.empCode,
                                   edited, QStringLiteral("MEDICAL"), mode);
}

void ClaimService::writeClaim(Claim& c)
{
    db::Database& db = ctx_.database();
    // The optional columns are written only where the company's table has
    // them.
    QStringList columns;
    for (const QString& col : kClaimColumns.split(QStringLiteral(", ")))
        if (db.columnExists(QStringLiteral("MEDICAL"), col))
            columns << col;
    if (c.rid != 0) {
        QStringList sets;
        for (const QString& col : columns)
            sets << QStringLiteral("%1 = :%1").arg(col);
        db::Query q(db, QStringLiteral("UPDATE MEDICAL SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", "))));
        bindClaim(q, c);
        q.bind(QStringLiteral("RID"), c.rid);
        q.exec();
        return;
    }
    QStringList params;
    for (const QString& col : columns)
        params << QLatin1Char(':') + col;
    const QString insert = QStringLiteral("INSERT INTO MEDICAL (%1, TRANSFER_TO_PAYROLL) VALUES (%2, :TRANSFERRED)")
                               .arg(columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    if (db.hasLastInsertRid()) {
        db::Query q(db, insert);
        bindClaim(q, c);
        q.bind(QStringLiteral("TRANSFERRED"), false);
        q.exec();
        c.rid = db.backend().lastInsertRid();
    } else {
        db::Query q(db, insert + QStringLiteral(" RETURNING RID"));
        bindClaim(q, c);
        q.bind(QStringLiteral("TRANSFERRED"), false);
        q.open();
        c.rid = q.value(0).asInt();
        q.close();
    }
    c.serial = db::Query::scalar(db, QStringLiteral("SELECT DATE_SERIALNUM FROM MEDICAL WHERE RID = :R"),
                                 {{QStringLiteral("R"), c.rid}})
                   .asInt();
}

ClaimSaveResult ClaimService::save(const ClaimSheet& sheet, Claim& claim, Money originalEmployerAmount)
{
    Q_UNUSED(originalEmployerAmount);
    ClaimSaveResult result;
    if (!ctx_.rights.write || ctx_.user.viewsOnly())
        throw InputError(QStringLiteral("Claim Record Write Access Denied!"));
    if (claim.transferred
        && !prompt_.confirm(QStringLiteral("Claim is being transferred to payroll, Do you wish to modify the Claim Record?")))
        return result;
    checkClaim(sheet, claim);

    db::Database& db = ctx_.database();
    db::Transaction t(db);
    // The balance the form showed was read when the employee was chosen;
    // claims saved since then count now, so two claims entered one after
    // the other cannot both take the whole balance.
    if (claim.shares.claimAmount != Money()
        && schemeRow(sheet.employee.benefitScheme, claim.medicalCode, claim.subCode)) {
        const Money available = balanceFromStore(sheet, claim);
        if (claim.shares.employerAmount > available) {
            const bool acceptWhole = ctx_.settings.code8 == QLatin1String("T")
                                     && prompt_.confirm(QStringLiteral("Claim exceed the limit,Accept Claim amount?"));
            if (!acceptWhole) {
                const Money employer = available < Money() ? Money() : available;
                claim.shares.employerAmount = employer;
                claim.shares.employeeAmount = claim.shares.claimAmount - employer;
                claim.shares.employerPercent = common::RoundDec(6, employer.toDouble() / claim.shares.claimAmount.toDouble()) * 100;
                claim.shares.employeePercent = 100 - claim.shares.employerPercent;
            }
        }
    }
    const std::optional<Claim> before = claim.rid != 0 ? storedClaim(claim.rid) : std::nullopt;
    if (claim.rid != 0 && !before)
        throw InputError(QStringLiteral("The claim was deleted by another user."));
    auditClaim(before.value_or(Claim()), claim, claim.rid == 0 ? QStringLiteral("N") : QStringLiteral("C"));
    if (claim.transNo.isEmpty() && db.columnExists(QStringLiteral("MEDICAL"), QStringLiteral("TRANS_NO"))) {
        // The stamp with three-digit milliseconds is one longer than the
        // column, which keeps its first 15 characters.
        claim.transNo = (QStringLiteral("B") + claimStamp(QDateTime::currentDateTime())).left(15);
        claim.recId = claimStamp(QDateTime::currentDateTime());
        claim.status = QStringLiteral("1");
        claim.cyear = claim.medicalDate.toString(QStringLiteral("yyyy"));
        claim.applyDate = QDate::currentDate();
        claim.enteredBy = ctx_.user.userId;
    }
    writeClaim(claim);
    t.commit();
    result.saved = true;

    for (const ClaimYtdRow& r : sheet.ytdRows) {
        if (r.medicalCode == claim.medicalCode && r.medicalDate == claim.medicalDate && r.serial != claim.serial) {
            prompt_.info(QStringLiteral("Duplicate Claim Record found !"));
            result.duplicate = true;
            break;
        }
    }
    return result;
}

void ClaimService::remove(const Claim& claim)
{
    if (!ctx_.rights.remove || ctx_.user.viewsOnly())
        throw InputError(QStringLiteral("Claim Record Delete Access Denied!"));
    if (ctx_.isLocked(claim.empCode))
        throw InputError(QStringLiteral("Update Record is denied by access control !"));
    db::Database& db = ctx_.database();
    db::Transaction t(db);
    const std::optional<Claim> stored = storedClaim(claim.rid);
    if (!stored)
        return;
    // The pay record already holds the claim: deleting the row would leave
    // the paid amount without its claim.
    if (stored->transferred)
        throw InputError(QStringLiteral("Claim is transferred to payroll and cannot be deleted!"));
    auditClaim(*stored, *stored, QStringLiteral("D"));
    db::Query::run(db, QStringLiteral("DELETE FROM MEDICAL WHERE RID = :R"), {{QStringLiteral("R"), claim.rid}});
    t.commit();
}

QList<UnapprovedClaim> ClaimService::claimsWithoutApproval() const
{
    common::SqlFilter f;
    f.sql = QStringLiteral("SELECT M.EMPCODE, M.MEDICAL_CODE, M.MEDICAL_DATE, M.CLAIM_AMOUNT FROM MEDICAL M "
                           "JOIN EMPLOYEE ON EMPLOYEE.EMP_NO = M.EMPCODE "
                           "JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = ");
    f.sql += f.addParam(ctx_.user.userId);
    f.sql += QStringLiteral(" WHERE (M.CLAIM_APPROVED IS NULL OR M.CLAIM_APPROVED = ");
    f.sql += f.addParam(false);
    f.sql += QStringLiteral(") AND M.APPROVED_DATE >= ");
    f.sql += f.addParam(QDate(2007, 1, 1));
    f.sql += QLatin1Char(' ');
    f += ctx_.filter.queryProfileFilter;
    f += ctx_.filter.employeeFilter;
    f += common::HideWageFilter(ctx_.user.hideWage, ctx_.filter.hideWageCondition);
    f.appendText(QStringLiteral(" ORDER BY M.EMPCODE, M.MEDICAL_CODE, M.MEDICAL_DATE, M.RID"));
    db::Query q(ctx_.database());
    f.applyTo(q);
    QList<UnapprovedClaim> list;
    for (q.open(); !q.eof(); q.next())
        list.append({q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("MEDICAL_CODE")),
                     q.date(QStringLiteral("MEDICAL_DATE")), q.money(QStringLiteral("CLAIM_AMOUNT"))});
    return list;
}

namespace {

QList<ClaimCode> claimCodesOf(db::Query& q)
{
    QList<ClaimCode> list;
    for (q.open(); !q.eof(); q.next())
        list.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("DESCRIPTION")), q.text(QStringLiteral("MAPFIELD")),
                     q.text(QStringLiteral("N1CLAIM"))});
    return list;
}

} // namespace

QList<ClaimCode> ClaimService::codes(const QString& category) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT CODE, [DESC] AS DESCRIPTION, MAPFIELD, N1CLAIM FROM CODE "
                                                "WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(QStringLiteral("C"), category);
    return claimCodesOf(q);
}

QList<ClaimCode> ClaimService::clinics(const QString& empNo, bool* panelOnly) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT C.CODE, C.[DESC] AS DESCRIPTION, C.MAPFIELD, C.N1CLAIM FROM PANEL P "
                                                "JOIN CODE C ON C.CATEGORY = 'HOS' AND C.CODE = P.CODE "
                                                "WHERE P.EMPCODE = :E ORDER BY C.CODE"));
    q.bind(QStringLiteral("E"), empNo);
    QList<ClaimCode> list = claimCodesOf(q);
    if (panelOnly)
        *panelOnly = !list.isEmpty();
    return list.isEmpty() ? codes(QStringLiteral("HOS")) : list;
}

QList<ClaimCode> ClaimService::subClaims(const QString& scheme, const QString& code) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT M.SUBCLAIM AS CODE, C.[DESC] AS DESCRIPTION, C.MAPFIELD, C.N1CLAIM "
                                                "FROM MEDSCH M LEFT JOIN CODE C ON C.CATEGORY = 'SUB' AND C.CODE = M.SUBCLAIM "
                                                "WHERE M.SCHEME_CODE = :S AND M.CLAIM_CODE = :C AND M.CLAIMTYPE = '1' "
                                                "ORDER BY M.SCHEME_CODE, M.CLAIM_CODE, M.SUBCLAIM"));
    q.bind(QStringLiteral("S"), scheme).bind(QStringLiteral("C"), code);
    return claimCodesOf(q);
}

QList<ClaimDependant> ClaimService::dependants(const QString& empNo) const
{
    db::Query q(ctx_.database(), QStringLiteral("SELECT IC_PASSPORT_NUM, NAME, RELATIONSHIP, BIRTH_DATE FROM FAMILY "
                                                "WHERE EMP_CODE = :E AND DEP_INDICATOR = 'T' ORDER BY NAME, RID"));
    q.bind(QStringLiteral("E"), empNo);
    QList<ClaimDependant> list;
    for (q.open(); !q.eof(); q.next())
        list.append({q.text(QStringLiteral("IC_PASSPORT_NUM")), q.text(QStringLiteral("NAME")),
                     q.text(QStringLiteral("RELATIONSHIP")), q.date(QStringLiteral("BIRTH_DATE"))});
    return list;
}

QList<ClaimCode> ClaimService::allowanceCodes() const
{
    db::Database& db = ctx_.database();
    if (!db.tableExists(QStringLiteral("ALLOWNCE")))
        return {};
    db::Query q(db, QStringLiteral("SELECT ALLOW_CODE AS CODE, [DESC] AS DESCRIPTION, '' AS MAPFIELD, '' AS N1CLAIM "
                                   "FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
    q.bind(QStringLiteral("Y"), ctx_.period.periodYear);
    return claimCodesOf(q);
}

bool ClaimService::codeExists(const QString& category, const QString& code) const
{
    return !code.isEmpty() && codeRow(category, code).found;
}

void ClaimService::applySubClaimCode(Claim& claim) const
{
    if (claim.subCode.isEmpty())
        return;
    db::Query q(ctx_.database(), QStringLiteral("SELECT MAPFIELD, N1CLAIM FROM CODE WHERE CATEGORY = 'SUB' AND CODE = :K"));
    q.bind(QStringLiteral("K"), claim.subCode);
    q.open();
    if (q.eof())
        return;
    const QString mapField = q.text(QStringLiteral("MAPFIELD")).trimmed();
    const QString n1Claim = q.text(QStringLiteral("N1CLAIM")).trimmed();
    q.close();
    if (mapField.isEmpty())
        return;
    if (claim.allwDedCode.isEmpty())
        claim.allwDedCode = n1Claim;
    else if (claim.allwDedCode != mapField
             && prompt_.confirm(QStringLiteral("Do you wish to update Allowance/Deduction code ?")))
        claim.allwDedCode = mapField;
}

bool ClaimService::schemeNeedsEligibility(const ClaimSheet& sheet, const Claim& claim) const
{
    const auto scheme = schemeRow(sheet.employee.benefitScheme, claim.medicalCode, claim.subCode);
    return scheme && scheme->itemType == QLatin1String("T");
}

ClaimColumns ClaimService::columns() const
{
    db::Database& db = ctx_.database();
    const QString t = QStringLiteral("MEDICAL");
    ClaimColumns c;
    c.transNo = db.columnExists(t, QStringLiteral("TRANS_NO"));
    c.gstAmount = db.columnExists(t, QStringLiteral("GST_AMOUNT"));
    c.glInterface = db.columnExists(t, QStringLiteral("GL_INTERFACE"));
    c.glCode = db.columnExists(t, QStringLiteral("GLCODE"));
    return c;
}

QList<ClaimIllness> ClaimService::illnesses(const QString& empNo, const QString& depId) const
{
    db::Database& db = ctx_.database();
    QList<ClaimIllness> list;
    if (!db.tableExists(QStringLiteral("ILLNESS")))
        return list;
    db::Query q(db, QStringLiteral("SELECT I.ILLNESS_CODE, C.[DESC] AS DESCRIPTION, I.PREILLNESS FROM ILLNESS I "
                                   "LEFT JOIN CODE C ON C.CATEGORY = 'ILL' AND C.CODE = I.ILLNESS_CODE "
                                   "WHERE I.EMP_NO = :E AND COALESCE(I.DEP_ID, '') = :D ORDER BY I.ILLNESS_CODE"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("D"), depId);
    for (q.open(); !q.eof(); q.next())
        list.append({q.text(QStringLiteral("ILLNESS_CODE")), q.text(QStringLiteral("DESCRIPTION")),
                     q.text(QStringLiteral("PREILLNESS"))});
    return list;
}

QList<std::pair<QString, QString>> ClaimService::medicalInfo(const QString& empNo, const QString& depId) const
{
    db::Database& db = ctx_.database();
    QList<std::pair<QString, QString>> fields;
    if (!db.tableExists(QStringLiteral("MEDINFO")))
        return fields;
    db::Query q(db, QStringLiteral("SELECT * FROM MEDINFO WHERE EMP_NO = :E AND COALESCE(DEPENDANT_ID, '') = :D"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("D"), depId);
    q.open();
    if (q.eof())
        return fields;
    static const char* const kShown[] = {"MEDICAL_SCHEME", "DEPENDANT_ID", "HIC_ELIG", "OPD_ELIG", "WARD_CLASS",
                                         "FROZEN_WARD_IND", "HIC_EXPIRED_DATE", "HIC_RETURN_DATE", "NO_HIC_ISSUED",
                                         "REMARKS", "RETURN_CODE", "S_HIC_OVERIDE_REA", "SURCHAGE_COLLECTED"};
    for (const char* name : kShown) {
        const QString column = QString::fromLatin1(name);
        if (!db.columnExists(QStringLiteral("MEDINFO"), column))
            continue;
        const db::Value v = q.value(column);
        QString text;
        if (column.endsWith(QLatin1String("_DATE")))
            text = v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            text = v.asString();
        fields.append({column, text});
    }
    return fields;
}

} // namespace velto::claims
