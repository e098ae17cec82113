#include "payslip/customer_variants.h"

namespace velto::payslip {

Variants Variants::of(const common::CustomerProfile& cu)
{
    auto code = [&](const char* c) { return cu.is(QString::fromLatin1(c)); };
    Variants v;
    v.daysWorkedSlip = cu.id6Is(QStringLiteral("DAVUVEVI"));
    v.formFeedAfterLine81 = cu.is(QStringLiteral("QORVAL"));
    v.bankOnlySlip = code("HOLVANE_DRIMSEK");
    v.branchLeaveSlip = code("PAYSLIP_PLOMB");
    v.addressHeaderSlip = code("PAYSLIP_ADDRESS");
    v.overtimePeriodHeader = cu.id6Is(QStringLiteral("PAYSLIP_GAP"));
    if (cu.id6Is(QStringLiteral("PAYSLIP_GAP")) || cu.id6Is(QStringLiteral("PAYSLIP_GAPLINE")))
        v.extraDetailLines = cu.CustomId6Value.trimmed().toInt();
    v.gradeInHeader = cu.id3Is(QStringLiteral("JOB_GRADE_CODE"));
    v.customFormatLineLess = v.bankOnlySlip || code("PAYSLIP_FMT1");
    v.compactOwnFormat = cu.id2Is(QStringLiteral("PAYSLIP_FMT2"));
    v.fourLinesShorterDetail = code("TORVASK");
    v.twentyOneLineDetail = code("MELQUARD");
    v.lqPrinterForm = cu.id2Is(QStringLiteral("FENDRILL"));
    v.fiveLineTopMargin = cu.id2Is(QStringLiteral("KELMIRA"));
    v.ruledSummaryBox = code("ORMSKELD");
    v.nineteenLineThreeMargin = code("LISKOVA");
    v.nineteenLineNoGraphicalGap = code("QZT");
    v.earningsWithReimbursement = cu.id3Is(QStringLiteral("PENDRAQUILTOS"));
    v.totalEntitledLabels = code("PESTIV");
    v.pensionSchemeLabels = code("BRELLOXAN");

    v.loanMovements = cu.id2Is(QStringLiteral("LOAN"));
    v.giroChequeLines = code("VOSTRAKEL");
    v.entitlementHeadings = code("KVELU");
    v.hireAwareBankLines = code("BROSKANE");
    v.providentTopUp = code("QUARDELINTH");
    v.salaryWithBenefits = code("TOLVEX");
    v.payCodeClaimLine = cu.id2Is(QStringLiteral("KELDINOTH"));
    v.timeOffLines = code("PORLI");
    v.esppLine = cu.id2Is(QStringLiteral("ESPP"));
    v.esppItemPrefix = cu.CustomId2Value;
    v.claimSection = code("CLAIMFMT");
    v.leaveSection = code("LEAVEFMT");
    v.companyUenLine = cu.id2Is(QStringLiteral("TRELVO"));
    v.grossAsSecondCpfWage = code("QUENTIVALD");
    v.bankPaymentAmounts = cu.id1Is(QStringLiteral("BANKPAYMENT"));
    v.alwaysShowsBankAmount = v.bankOnlySlip || cu.id2Is(QStringLiteral("BANKGIRO"));
    v.noChequeLines = v.bankOnlySlip || cu.id2Is(QStringLiteral("PLOVENT"));
    v.chequeWithoutNumbers = cu.id1Is(QStringLiteral("SHOWCHEQAMT"));
    v.midMonthNettDeducted = cu.id1Is(QStringLiteral("MIDMTH_NETT"));

    v.hourlyStaffByRate = cu.id1Is(QStringLiteral("HOURLY_RATE"));
    v.workingDaysWithSalary = code("SECURITY");
    v.showsLateness = cu.id2Is(QStringLiteral("LATENESS"));
    v.fullRecurringBeforeNoPay = cu.id2Is(QStringLiteral("SHOWNPL"));
    v.overtimeWithShiftLines = cu.id2Is(QStringLiteral("OTSHIFT"));
    v.skipsMvcForSchemeT = code("VIZ");
    v.overtimeListingCapped = cu.id2Is(QStringLiteral("OTLIMIT"));
    v.overtimeOneDescription = code("HEPRU");
    v.noAllowanceRates = code("NORATE");

    v.ePayslipMakerAlways = code("BRIMOL");
    v.withholdsMarkedEPayslips = cu.id1Is(QStringLiteral("QDV_PAYSLIP"));
    return v;
}

} // namespace velto::payslip
