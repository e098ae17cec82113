#include "journal/posting_category.h"

#include <QStringList>

namespace velto::journal {

namespace posting_category {

QString joined(const PayRow& codes, std::initializer_list<const char*> fields)
{
    QStringList parts;
    for (const char* f : fields)
        parts << codes.value(QLatin1String(f));
    return parts.join(QLatin1Char('-'));
}

} // namespace posting_category

std::optional<QString> GlIdCategory(PostingVariants::Category rule, const PayRow& codes, const QString& allocDepartment)
{
    using C = PostingVariants::Category;
    using posting_category::joined;
    switch (rule) {
    case C::Standard: return std::nullopt;
    case C::AllocationDepartment: return allocDepartment;
    case C::CompanyCentreDivisionSection:
        return joined(codes, {"COMPANY_CODE", "COST_CENTRE_CODE", "DIVISION_CODE", "SECTION_CODE"});
    case C::CompanyDepartment: return joined(codes, {"COMPANY_CODE", "DEPARTMENT_CODE"});
    case C::CompanyCentre: return joined(codes, {"COMPANY_CODE", "COST_CENTRE_CODE"});
    case C::CentreSection: return joined(codes, {"COST_CENTRE_CODE", "SECTION_CODE"});
    case C::CategorySectionCentre: return joined(codes, {"CATEGORY_CODE", "SECTION_CODE", "COST_CENTRE_CODE"});
    case C::SectionCategoryCentre: return joined(codes, {"SECTION_CODE", "CATEGORY_CODE", "COST_CENTRE_CODE"});
    case C::Centre: return codes.value(QStringLiteral("COST_CENTRE_CODE"));
    case C::CompanyCentreCategory: return joined(codes, {"COMPANY_CODE", "COST_CENTRE_CODE", "CATEGORY_CODE"});
    case C::CentreCategoryLevel: return joined(codes, {"COST_CENTRE_CODE", "CATEGORY_CODE", "JOBLEVEL"});
    }
    return std::nullopt;
}

std::optional<QString> FallbackCategory(PostingVariants::Fallback rule, const QString& groupingField, const PayRow& codes)
{
    using F = PostingVariants::Fallback;
    const bool classGrouping = groupingField == QLatin1String("CLASS");
    switch (rule) {
    case F::Standard: break;
    case F::Classification: return codes.value(QStringLiteral("CLASSIFICATION_CODE"));
    case F::Division: return codes.value(QStringLiteral("DIVISION_CODE"));
    case F::Branch: return codes.value(QStringLiteral("BRANCH_CODE"));
    case F::Company: return codes.value(QStringLiteral("COMPANY_CODE"));
    case F::DivisionByClassElseEmployee:
        return codes.value(classGrouping ? QStringLiteral("DIVISION_CODE") : QStringLiteral("EMPCODE"));
    case F::DivisionByClass:
        if (classGrouping)
            return codes.value(QStringLiteral("DIVISION_CODE"));
        break;
    case F::Category: return codes.value(QStringLiteral("CATEGORY_CODE"));
    }
    return std::nullopt;
}

} // namespace velto::journal
