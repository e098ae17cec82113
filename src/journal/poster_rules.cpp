#include "journal/poster_rules.h"

#include "journal/account_segments.h"
#include "journal/gl_setup.h"
#include "journal/journal_context.h"
#include "journal/line_services.h"
#include "journal/line_store.h"

#include <QLocale>

namespace velto::journal {

namespace poster_rules {

QString code(const GlSetup& s, const char* category, const QString& value, const char* column)
{
    return s.codeField(QLatin1String(category), value, QLatin1String(column));
}

// CodeMappedField: the value, or the named column of its CODE row.
QString mappedField(const GlSetup& s, const char* category, const QString& value, const char* column)
{
    return s.hasCode(QLatin1String(category), value) ? code(s, category, value, column) : value;
}

bool isProfitLoss(const PosterRuleFacts& f) { return f.accountType.trimmed() == QLatin1String("P"); }
bool isBalanceSheet(const PosterRuleFacts& f) { return f.accountType == QLatin1String("B"); }

} // namespace poster_rules

using namespace poster_rules;

SectionCodes SectionMappedCodes(const GlSetup& setup, const QString& departmentCode, const QString& sectionCode,
                                const QString& costCentre, const QString& account)
{
    SectionCodes r;
    r.account = account;
    r.costCentre = costCentre;
    if (costCentre.trimmed().isEmpty())
        return r;
    r.department = code(setup, "DEP", departmentCode, "MAPCODE");
    r.char1 = code(setup, "SEC", sectionCode, "MAPCODE");
    r.costCentre = code(setup, "CST", costCentre, "MAPCODE");
    r.char2 = code(setup, "CST", costCentre, "N1CLAIM");
    r.char3 = account + r.department + r.char1 + r.costCentre + r.char2;
    r.char4 = departmentCode;
    return r;
}

LoanAccount LoanIoField(const QString& account, const QString& lineControl, const QString& ioField, const QString& ioValue,
                        const QString& headerProfitCentre)
{
    LoanAccount r;
    r.account = account;
    if (lineControl == QLatin1String("LOAN") && !ioField.isEmpty()) {
        r.loan = true;
        r.account = ioValue;
        r.char1 = headerProfitCentre;
    }
    return r;
}

AssignedCentre BalanceSheetAssignment(const GlSetup& setup, const QString& lineDesc, const QString& account,
                                      const QString& headerAssignment, const QString& payItem, const QString& costCentre)
{
    AssignedCentre r;
    r.description = lineDesc;
    const GlAccount* a = setup.account(account);
    r.costCentre = a && a->glType == QLatin1String("B") ? headerAssignment : AllowanceCostCentre(setup, payItem, costCentre);
    if (!r.costCentre.isEmpty() && setup.hasCode(QStringLiteral("CST"), r.costCentre)) {
        r.char1 = code(setup, "CST", r.costCentre, "N2CLAIM");
        r.costCentre = code(setup, "CST", r.costCentre, "N1CLAIM");
        r.cstDesc = code(setup, "CA2", r.costCentre, "DESC");
        r.costCentreDesc = code(setup, "CA8", r.char1, "DESC");
    }
    return r;
}

QString ChequeNumbers(const QString& text, const QString& chequeNumber)
{
    return chequeNumber.isEmpty() ? text : text + chequeNumber + QLatin1Char(' ');
}

QString BalanceProfitCentre(bool costCentreProfit, const GlAccount* account, const GlHeaderRow* header)
{
    if (!costCentreProfit || !account || account->glType != QLatin1String("B") || !header)
        return {};
    return header->profitCentre;
}

QString DivisionMapCentre(const GlSetup& setup, const QString& divisionCode)
{
    return code(setup, "DIV", divisionCode, "MAPCODE");
}

namespace poster_rules {

// SetDepartmentAccount: the account, its text and codes from the ledger
// segments of the allocation's department.
void departmentSegments(const GlSetup& setup, const PosterRuleFacts& f, PosterLine& l, LineStore& log)
{
    SegmentInput in;
    in.category = QStringLiteral("DEP");
    in.code = f.allocDepartment;
    in.period = f.period;
    in.consolidated = f.consolidated;
    in.lineDesc = f.lineDesc;
    in.lineControl = f.lineControl;
    in.empNo = in.empCode = f.empCode;
    in.empName = f.name;
    in.department = f.departmentCode;
    in.account = l.account;
    in.side = f.side;
    in.profitLoss = isProfitLoss(f);
    in.accountRow.segments = f.accountSegments;
    in.accountRow.documentType = f.accountDocumentType;
    const AccountSegments s = BuildAccountSegments(setup, in, log);
    l.account = s.account;
    l.description = s.description;
    l.char1 = s.char1;
    l.char2 = s.char2;
    l.separateFlag = s.separateFlag;
}

} // namespace poster_rules

void ApplyPosterCustomerRule(const GlSetup& setup, PosterVariants::Rule rule, const PosterRuleFacts& f, PosterLine& l,
                             LineStore& log, const AccountFormulaEvaluator& formula)
{
    using R = PosterVariants::Rule;
    switch (rule) {
    case R::None:
        // An account without a formula keeps the line's cost centre.
        if (formula && !f.accountFormula.trimmed().isEmpty() && f.accountControl.isEmpty())
            if (const std::optional<QString> centre = formula(l.costCentre))
                l.costCentre = *centre;
        return;
    case R::UserMappedText:
        l.description = MappedUserText(f.mapUserId, setup, l.description, f.lineDesc, f.period, f.jobLevel, f.categoryCode);
        return;
    case R::DepartmentSegments:
        departmentSegments(setup, f, l, log);
        return;
    case R::BalanceSheetAssignment: {
        const AssignedCentre a =
            BalanceSheetAssignment(setup, f.lineDesc, l.account, f.headerAssignment, f.payItem, l.costCentre);
        l.costCentre = a.costCentre;
        l.char1 = a.char1;
        l.costCentreDesc = a.cstDesc;
        l.costCentreDescription = a.costCentreDesc;
        return;
    }
    case R::SectionMappedCodes: {
        const SectionCodes s = SectionMappedCodes(setup, f.departmentCode, f.sectionCode, l.costCentre, l.account);
        l.department = s.department;
        l.char1 = s.char1;
        l.char2 = s.char2;
        l.char3 = s.char3;
        l.char4 = s.char4;
        l.costCentre = s.costCentre;
        l.account = s.account;
        l.descriptionFromLineTemplate = true;
        return;
    }
    case R::SectionClaimCodes: {
        const bool hadCentre = !l.costCentre.isEmpty();
        if (hadCentre)
            l.costCentre = f.departmentCode;
        l.department = f.jobGradeCode;
        l.char3 = mappedField(setup, "SEC", f.sectionCode, "N1CLAIM");
        l.char2 = mappedField(setup, "SEC", f.sectionCode, "N2CLAIM");
        l.char1 = f.miscChar15;
        l.char5 = f.categoryCode;
        if (isBalanceSheet(f)) {
            l.costCentre = QStringLiteral("000");
            l.department = QStringLiteral("00");
            l.char3 = QStringLiteral("00");
            l.char2 = QStringLiteral("0000");
            l.char1 = QStringLiteral("000");
        }
        if (!l.costCentre.isEmpty())
            l.description = f.categoryCode + QLatin1Char(' ') + f.lineDesc + QStringLiteral(" - ")
                            + (f.lineControl == QLatin1String("AWS") ? f.awsDateText : f.payDateText);
        return;
    }
    case R::CategoryAndCompanyMap:
        l.char1 = f.categoryCode;
        l.char2 = code(setup, "COM", f.companyCode, "MAPCODE");
        return;
    case R::CompanyDivisionSection:
        l.department = code(setup, "COM", f.companyCode, "MAPCODE");
        if (!l.costCentre.isEmpty()) {
            l.char3 = f.companyCode;
            l.char1 = f.divisionCode;
            l.char2 = f.sectionCode;
        }
        return;
    case R::SectionBranchCentre:
        l.department.clear();
        if (isProfitLoss(f)) {
            l.char1 = f.sectionCode;
            l.char2 = f.branchCode;
            l.costCentre = f.departmentCode;
        } else {
            l.char1 = QStringLiteral("0000");
            l.char2 = QStringLiteral("00");
            l.costCentre = QStringLiteral("9500");
        }
        return;
    case R::AccountTextCentreCodes: {
        l.description = f.accountDesc;
        l.char2.clear();
        l.char3.clear();
        l.char4.clear();
        l.char5.clear();
        if (!l.costCentre.isEmpty()) {
            if (!setup.hasCode(QStringLiteral("CST"), l.costCentre))
                log.log(QStringLiteral("Unable to locate CODE. CODE : ") + l.costCentre + QStringLiteral(" CATEGORY : CST"));
            l.char1 = code(setup, "CST", l.costCentre, "DESC");
            // The pay item's own text on the lines of control "S".
            const auto body = setup.bodyByItem.constFind(f.payItem);
            const GlLineRow* itemLine = body == setup.bodyByItem.cend() || body->empty()
                ? nullptr
                : setup.line(body->front().first, body->front().second);
            if (itemLine && itemLine->control == QLatin1String("S")) {
                const PayItemDef* def = setup.payItem(f.payItem);
                l.char2 = def ? def->desc : f.payItem;
            }
        } else {
            l.char1 = f.headerAssignment;
        }
        if (!f.headerProfitCentre.isEmpty())
            l.costCentre = f.headerProfitCentre;
        l.department = l.costCentre == QLatin1String("1055") ? f.sectionCode : QStringLiteral("ZZ");
        if (l.costCentre.isEmpty())
            l.costCentre = QStringLiteral("ZZ");
        return;
    }
    }
}

namespace poster_rules {

QString upperMonthAndYear(const QString& period)
{
    const int month = period.mid(4, 2).toInt();
    return QLocale(QLocale::English).monthName(month).toUpper() + QLatin1Char(' ') + period.left(4);
}

} // namespace poster_rules

void ApplyPosterLayout(const GlSetup& setup, const PosterVariants& v, const PosterRuleFacts& f, PosterLine& l,
                       const AccountFormulaEvaluator& formula)
{
    using L = PosterVariants::Layout;
    switch (v.layout) {
    case L::None:
        break;
    case L::CostCentreTexts: {
        const QString& centre = f.allocCostCentre;
        l.department = centre;
        l.char6 = f.lineDesc;
        l.char4 = code(setup, "CST", centre, "MAPCODE");
        l.char5 = code(setup, "CST", centre, "LONG_DESC");
        l.char3 = f.sectionCode;
        l.char1 = f.headerItemText;
        l.char2 = f.headerAssignment;
        if (!l.costCentre.isEmpty()) {
            l.description = l.char6 + QStringLiteral(" - ") + l.char5;
            l.costCentre = l.char4;
        } else {
            l.description = l.char6;
        }
        l.department = l.char4;
        break;
    }
    case L::DivisionActivity:
        l.char1 = f.divisionCode;
        l.char2 = f.lineActivityCode.isEmpty() ? QStringLiteral("00000") : f.lineActivityCode;
        if (isBalanceSheet(f)) {
            l.char1 = QStringLiteral("SR");
            l.costCentre = QStringLiteral("0000");
            l.char2 = QStringLiteral("00000");
        }
        break;
    case L::LocationFormula:
        l.department = isBalanceSheet(f) ? f.locationCode : QString();
        l.char1.clear();
        if (formula && !f.accountFormula.trimmed().isEmpty() && f.accountControl == QLatin1String("F"))
            l.char1 = formula(l.costCentre).value_or(QString());
        break;
    case L::PaymentModeLines:
        l.department = f.sectionCode;
        l.accountControl = f.lineControl;
        l.paymentModeLines = f.lineCode == QLatin1String("GIRO") || f.lineCode == QLatin1String("BANK")
                             || f.lineCode == QLatin1String("CHEQ") || f.lineCode == QLatin1String("CASH");
        break;
    case L::PeriodPosting: {
        if (isBalanceSheet(f))
            l.costCentre = f.headerAssignment;
        l.char1 = f.lineControl == QLatin1String("Y") ? f.empCode : QString();
        const QString when = upperMonthAndYear(f.period);
        if (f.selectPeriod == kSpecialRun) {
            l.char2 = QStringLiteral("PAYROLL") + f.period;
            l.description = QStringLiteral("SJ6011 CURRENCY DIFFERENCE FOR ") + when + QStringLiteral(" SKARB PAINTS");
        } else if (f.selectPeriod == kBonusRun) {
            l.char2 = QStringLiteral("BONUS") + f.period;
            l.description = QStringLiteral("SJ6011 BONUS POSTING ") + when;
            if (f.lineControl == QLatin1String("BONU"))
                l.account = f.headerAssignment;
        } else {
            l.char2 = QStringLiteral("PAYROLL") + f.period;
            l.description = QStringLiteral("SJ6011 SALARY POSTING ") + when;
        }
        break;
    }
    case L::CasualLabour:
        if (l.lineCode == QLatin1String("BASIC") && f.headerCategory == QLatin1String("PARTTIME")) {
            l.description = QStringLiteral("Casual Labour Cost");
            l.lineCode = QStringLiteral("CASU");
        }
        break;
    case L::CompanyLine:
        l.char1.clear();
        l.char2.clear();
        l.char3.clear();
        l.department.clear();
        if (!l.costCentre.isEmpty())
            l.department = f.branchCode;
        l.char1 = f.companyCode;
        l.char2 = code(setup, "COM", f.companyCode, "MAPCODE");
        l.char3 = f.lineControl == QLatin1String("NAME") ? f.name : QString();
        break;
    case L::AccountDescription:
        l.description = f.accountDesc;
        if (isProfitLoss(f) && f.accountDescOption == QLatin1String("Y"))
            l.description = code(setup, "CST", f.allocCostCentre, "DESC") + QLatin1Char(' ') + f.accountDesc;
        if (f.assignmentOn && !f.headerAssignment.isEmpty())
            l.costCentre = f.headerAssignment;
        break;
    }
    if (v.centreSegments) {
        l.char2.clear();
        l.department.clear();
        if (isProfitLoss(f)) {
            l.char2 = l.costCentre.mid(0, 4);
            l.department = l.costCentre.mid(5, 3);
        }
    }
}

void ApplyMultiCurrencyCodes(const GlSetup& setup, PosterVariants::Currency currency, const QString& profitCentreOption,
                             const QString& costCentreMapping, bool profitLoss, const PosterRuleFacts& f, PosterLine& l,
                             LineStore& log)
{
    l.department.clear();
    l.char2.clear();
    l.char3 = f.currencyCode;
    l.char4 = f.sectionCode;
    l.char1 = f.currencyCode + QLatin1Char('-') + f.categoryCode;
    using C = PosterVariants::Currency;
    if (!profitLoss) {
        l.department = profitCentreOption;
        l.costCentre.clear();
        return;
    }
    if (currency == C::AllocationMapped) {
        l.costCentre = f.allocCostCentre;
        l.char2 = MapCostCentreCode(setup, costCentreMapping, f.allocCostCentre, log);
    } else if (currency == C::AllocationFipp) {
        l.costCentre = f.allocCostCentre;
        if (f.allocCostCentre == QLatin1String("FIPP"))
            l.char2 = code(setup, "CST", QStringLiteral("FIPP"), "MAPCODE");
    }
}

} // namespace velto::journal
