#include "employee/employee_rules.h"
#include "employee/customer_variants.h"

#include "common/values/date_routines.h"
#include "common/values/nric.h"
#include "common/values/rounding.h"

#include <cmath>

namespace velto::employee {

namespace {

QString text(const EmployeeFields& f, const char* column)
{
    return f.value(QLatin1String(column)).asString().trimmed();
}

QDate date(const EmployeeFields& f, const char* column)
{
    return f.value(QLatin1String(column)).asDate();
}

} // namespace

std::optional<double> hoursPerYearForOtFormula(const QString& otFormula, double groupHours)
{
    if (otFormula == QLatin1String("1"))
        return groupHours;
    if (otFormula == QLatin1String("2"))
        return 2288.0;
    if (otFormula == QLatin1String("3"))
        return 2496.0;
    if (otFormula == QLatin1String("4"))
        return 2080.0;
    return std::nullopt;
}

void NewEmployeeContext::takeCustomer(const common::CustomerProfile& customer)
{
    const Variants v = Variants::of(customer);
    servicePointDefaults = v.servicePointDefaults;
    servicePointAmount = v.servicePointAmount;
    serviceCode = v.serviceCodeDefault ? std::optional<QString>(v.defaultServiceCode) : std::nullopt;
    usdDailyPaidDefaults = v.usdDailyPaidDefaults;
}

EmployeeFields newEmployeeDefaults(const NewEmployeeContext& ctx)
{
    EmployeeFields f;
    f["ISNEWEMPLOYEE"] = 0;
    f["DAY_WORK_PERWEEK"] = 5.5;
    f["MARITAL_STATUS"] = "S";
    f["IS_SEMI_MTH"] = "F";
    f["FCURR_CODE"] = "SGD";
    for (const char* c : {"CATEGORY_CODE", "DEPARTMENT_CODE", "COST_CENTRE_CODE", "SECTION_CODE", "OCCUPATION_CODE",
                          "COMPANY_CODE", "RACE_CODE", "NATIONAL_CODE", "LOCATION_CODE", "DIVISION_CODE",
                          "BRANCH_CODE", "JOB_GRADE_CODE", "CLASSIFICATION_CODE", "EDUCATION_C0DE",
                          "SUPERVISOR_CODE", "SPOUSE_JOB_CODE"})
        f[QLatin1String(c)] = "NONE";
    f["USERID"] = ctx.userId;
    f["SOCSO_CLASS"] = 1.0;
    f["IC_CHECK_NO"] = "M";
    // The standard pay group where the company keeps one: a default that
    // names no pay group of the year would only open its maintenance.
    f["PAY_GROUP"] = ctx.stdPayGroup ? "STD" : "";
    f["FUND_LEVY"] = "CLASS1";
    f["DAYRATE_FMLR_CODE"] = "";
    f["NPLRATE_FMLR_CODE"] = "";
    if (ctx.stdPayGroup) {
        const PayGroupDefaults& g = *ctx.stdPayGroup;
        f["DAY_WORK_PERWEEK"] = g.dayWorkPerWeek;
        f["DAYRATE_FMLR_CODE"] = g.dayRateFormula;
        f["NPLRATE_FMLR_CODE"] = g.nplFormula;
        if (auto hours = hoursPerYearForOtFormula(g.otFormula, g.hourWorkPerYear))
            f["HRS_WORK_PERYEAR"] = *hours;
    }
    f["BANK_ID"] = "CASH";
    f["BANK_BRANCH_CODE"] = "";
    f["BONUS_FACTOR"] = 1.0;
    f["PAY_TYPE"] = "SN";
    f["HIRED_DATE"] = ctx.today;
    f["RETIRE_AGE"] = ctx.retireAge;
    f["IS_CHG_FUND"] = "F";
    f["HIDE_WAGE"] = "F";
    f["NK_NO"] = "F";
    f["FUND_CLASS"] = "F";
    f["NATIONAL_CODE"] = "SING";
    f["TERMINATION_STATUS"] = "F";
    f["DOBCTRY"] = "NONE";
    f["PROBATION_PRD"] = ctx.probationPrd;
    f["BENEFIT_SCHEME"] = "NONE";
    f["LEAVE_SCHEME"] = "NONE";
    if (ctx.servicePointDefaults) {
        f["SVS_PERIOD"] = "E";
        f["POINT_AMT"] = Money::parse(ctx.servicePointAmount).value_or(Money());
        if (ctx.serviceCode)
            f["SERVICE_CODE"] = *ctx.serviceCode;
    }
    if (ctx.usdDailyPaidDefaults) {
        f["FCURR_CODE"] = "USD";
        f["PAY_TYPE"] = "D1";
    }
    // The company that deducts no community funds: last, so that it wins
    // over the class default.
    if (ctx.companyFundNone) {
        f["FUND_LEVY"] = "NONE";
        f["RFUND_CODE1"] = "";
        f["RFUND_CODE2"] = "";
    }
    return f;
}

void checkBeforePost(const EmployeeFields& f)
{
    if (text(f, "BANK_ID").isEmpty())
        throw EmployeeError(QStringLiteral("Invalid Blank Bank ID#!"));
    if (text(f, "DAYRATE_FMLR_CODE").isEmpty())
        throw EmployeeError(QStringLiteral("Invalid DaIly Rate formula!"));
    if (text(f, "NPLRATE_FMLR_CODE").isEmpty())
        throw EmployeeError(QStringLiteral("Invalid NPL Rate formula!"));
    const QDate last = date(f, "LAST_PAYMENT_DATE");
    const QDate term = date(f, "TERMINATION_DATE");
    if (last.isValid() && !term.isValid())
        throw EmployeeError(QStringLiteral("Termination Date must not be blank or clear last payment date !"));
    if (term.isValid() && (!last.isValid() || term > last))
        throw EmployeeError(QStringLiteral("Last payment date must be equal with or greater than Termination Date!"));
    if (text(f, "PAY_TYPE").isEmpty())
        throw EmployeeError(QStringLiteral("Employee pay Type cannot be blank !"));
}

void checkSalaryNotNegative(Money oldSalary, Money newSalary)
{
    if (oldSalary.isNegative())
        throw EmployeeError(QStringLiteral("Old Salary must not be negative: %1").arg(oldSalary.toString(2)));
    if (newSalary.isNegative())
        throw EmployeeError(QStringLiteral("New Salary must not be negative: %1").arg(newSalary.toString(2)));
}

void checkSexAndBirthDate(const EmployeeFields& f)
{
    if (text(f, "SEX").isEmpty())
        throw EmployeeError(QStringLiteral("Sex must not be blank!"));
    if (!date(f, "DOB").isValid())
        throw EmployeeError(QStringLiteral("Date of Birth must not be blank!"));
}

QDate retireAgeDate(QDate dob, double retireAge)
{
    if (!dob.isValid())
        return QDate();
    return common::AddYearsClamped(int(retireAge), dob).addDays(-1);
}

QString assignCommunityFund(const CommunityFundInput& in)
{
    if (in.currentFund == QLatin1String("NONE"))
        return in.currentFund;
    const QString& r = in.race;
    const QString& c = in.fundClass;
    const bool pr = c == QLatin1String("PR");
    const bool sing = in.nationality == QLatin1String("SING");
    if (r == QLatin1String("CHIN") && pr)
        return QStringLiteral("CDAC");
    if (r == QLatin1String("MALA") && pr)
        return QStringLiteral("MOSQ");
    if (r == QLatin1String("INDI")
        && (c == QLatin1String("NONE") || c == QLatin1String("CLASS1") || pr || c == QLatin1String("PR_ER")))
        return QStringLiteral("SINDA");
    if (r == QLatin1String("EURA") && pr)
        return QStringLiteral("EUCF");
    if (r == QLatin1String("CHIN") && sing)
        return QStringLiteral("CDAC");
    if (r == QLatin1String("MALA") && sing)
        return QStringLiteral("MOSQ");
    if (r == QLatin1String("EURA") && sing)
        return QStringLiteral("EUCF");
    if (in.religion == QLatin1String("MUSLIM"))
        return QStringLiteral("MOSQ");
    if (in.currentFund == QLatin1String("SINDA") && in.addingEmployee && in.classIsLevyWithTier)
        return QString();
    return in.currentFund;
}

TaxReferences fillTaxReferenceFromIc(const QString& typedIc, const QString& nationality, const QString& fundClass,
                                     const TaxReferences& current, ui::Prompt& prompt)
{
    TaxReferences out = current;
    out.newIc = typedIc;
    const bool foreign = !nationality.startsWith(QLatin1String("SING")) && fundClass != QLatin1String("PR")
                         && !typedIc.startsWith(QLatin1Char('S')) && !typedIc.startsWith(QLatin1Char('T'));
    if (foreign) {
        if (out.incomeTaxAcNo.trimmed().isEmpty())
            out.incomeTaxAcNo = typedIc;
        return out;
    }
    QString digitCode, checkLetter, normalised;
    if (!common::ValidateNric(typedIc, digitCode, checkLetter, normalised, prompt))
        return out;
    // The validator returns the letter and its code each after a point.
    const QString letter = checkLetter.mid(1);
    out.newIc = normalised + letter;
    out.fundAcNo = normalised + QLatin1Char('.') + digitCode.mid(1);
    out.incomeTaxAcNo = normalised + letter;
    return out;
}

void checkMidMonthPercent(double percent)
{
    if (percent < 0)
        throw EmployeeError(QStringLiteral("Invalid negative Mid Month Percent%"));
    if (percent > 100)
        throw EmployeeError(QStringLiteral("Invalid Mid Month Percent%"));
}

MidMonth midMonthAfterSemiMonthChange(const QString& isSemiMonth, MidMonth current, bool keepValues)
{
    if (keepValues)
        return current;
    if (isSemiMonth != QLatin1String("T"))
        return MidMonth{};
    if (current.percent == 0 && current.amount.isZero())
        current.percent = 50;
    return current;
}

void checkNewEmployeeNo(const QString& empNo, bool alreadyExists)
{
    if (!empNo.isEmpty() && empNo.at(0) == QLatin1Char(' '))
        throw EmployeeError(QStringLiteral("1st digits is blank not accepted!"));
    if (alreadyExists)
        throw EmployeeError(QStringLiteral("Employee Code already existed !"));
    if (empNo.trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Invalid Blank Employee No#"));
}

void checkDob(QDate dob, QDate hired)
{
    if (dob.isValid() && (!hired.isValid() || hired < dob))
        throw EmployeeError(QStringLiteral("DOB cannot greater than Hire Date !"));
}

QString fundAccountAfterIcChange(const QString& newIc, const QString& fundAcNo)
{
    if (newIc.trimmed().isEmpty() || !(newIc.startsWith(QLatin1Char('S')) || newIc.startsWith(QLatin1Char('T'))))
        return QString();
    return fundAcNo;
}

TerminationFields afterTerminationDate(QDate termination, QDate lastPayment)
{
    if (!termination.isValid())
        return {QStringLiteral("F"), QDate()};
    return {QStringLiteral("R"), lastPayment.isValid() ? lastPayment : termination};
}

void checkLastPaymentDate(QDate lastPayment, QDate termination)
{
    if (!termination.isValid() && lastPayment.isValid())
        throw EmployeeError(QStringLiteral("Termination date must not be blank !"));
    if (termination.isValid() && (!lastPayment.isValid() || lastPayment < termination))
        throw EmployeeError(QStringLiteral("Last Payment date less than termination date not allowed !"));
}

QDate expiryFromIssue(QDate issue, int years)
{
    if (!issue.isValid())
        return QDate();
    return common::EncodeDateClamped(issue.year() + years, issue.month(), issue.day()).addDays(-1);
}

Money totalServiceAmount(Money pointAmt, Money servicePoint)
{
    return common::RoundDec(2, pointAmt.mul(servicePoint.toDouble(), 4));
}

Money dailyLevyRate(Money monthlyMax)
{
    if (monthlyMax.isZero())
        return monthlyMax;
    // r = m x 12 / 365 in units of 1e-8, exact to that place (half away).
    const qint64 num = monthlyMax.raw() * 12 * 10000;   // 1e-8 units x 365
    const qint64 absNum = num < 0 ? -num : num;
    qint64 r8 = (absNum + 182) / 365;
    auto roundTo = [](qint64 v, qint64 step) { return (v + step / 2) / step; };
    const qint64 r5 = roundTo(r8, 1000);   // five decimals
    const qint64 r4 = roundTo(r8, 10000);  // four decimals
    qint64 cents;
    if (r5 % 10 != 0 || r4 % 10 != 0)
        cents = roundTo(r8 + 500000, 1000000);
    else
        cents = roundTo(r8, 1000000);
    return Money::fromCents(num < 0 ? -cents : cents);
}

} // namespace velto::employee
