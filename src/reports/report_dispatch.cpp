#include "reports/report_dispatch.h"
#include "common/values/date_routines.h"

#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::reports {

namespace {

struct Refinement {
    const char* family;
    int index;          // -1: any index; -2: any other index (also none)
    const char* key;
};

// First matching row wins; the "other" rows follow the rows they complete.
constexpr Refinement kRefinements[] = {
    {"Allw-Ded", 0, "Allw-Ded-Detail"},
    {"Allw-Ded", 1, "Allw-Ded-Summary"},
    {"COSTPAID", -1, "COSTPAID"},
    {"Paid-Out", 0, "Paid-Out-ByEmp"},
    {"Paid-Out", 1, "Paid-Out-ByDept"},
    {"Paid-Out", 2, "Paid-Out-ByCostCentre"},
    {"HISTORY", 0, "Pay-History-ByEmp"},
    {"HISTORY", 1, "Pay-History-ByDept"},
    {"HISTORY", 2, "Pay-History-ByCostCentre"},
    {"HISTORY", 3, "Pay-History-ByCompany"},
    {"VAR-REPORT", 0, "VAR-BYEMP"},
    {"VAR-REPORT", 1, "VAR-BYDEPT"},
    {"VAR-REPORT", 2, "VAR-BYCO"},
    {"VAR-REPORT", 3, "VAR-BYEMPBASIC"},
    {"VAR-REPORT", 4, "VAR-BYALLW"},
    {"MTHDEPTBRK", 0, "MTH-DeptBrk-Detail"},
    {"MTHDEPTBRK", -2, "MTH-DeptBrk-Summary"},
    {"YTDDEPTBRK", 0, "YTD-DeptBrk-Detail"},
    {"YTDDEPTBRK", -2, "YTD-DeptBrk-Summary"},
    {"MTHCOSTBRK", 0, "MTH-CostBrk-Detail"},
    {"MTHCOSTBRK", -2, "MTH-CostBrk-Summary"},
    {"YTDCOSTBRK", 0, "YTD-CostBrk-Detail"},
    {"YTDCOSTBRK", -2, "YTD-CostBrk-Summary"},
    {"Pay-Detail", 0, "Pay-Detail"},
    {"Pay-Detail", 3, "Pay-Detail"},
    {"Pay-Detail", -2, "Pay-Summary"},
    {"YTD-Detail", 0, "YTD-Detail"},
    {"YTD-Detail", 3, "YTD-Detail"},
    {"YTD-Detail", -2, "YTD-Summary"},
    {"YTD-Cost", 0, "YTD-Cost-Detail"},
    {"YTD-Cost", 3, "YTD-Cost-Detail"},
    {"YTD-Cost", -2, "YTD-Cost-Summary"},
    {"MTH-Cost", 0, "MTH-Cost-Detail"},
    {"MTH-Cost", 3, "MTH-Cost-Detail"},
    {"MTH-Cost", -2, "MTH-Cost-Summary"},
};

struct RouteRow {
    const char* key;
    ReportRoute route;
};

constexpr RouteRow kRoutes[] = {
    {"COSTALLOCATE", ReportRoute::CostAllocation},
    {"Pay-Detail", ReportRoute::RegisterByDepartment},
    {"YTD-Detail", ReportRoute::RegisterByDepartment},
    {"Pay-Summary", ReportRoute::RegisterByDepartment},
    {"YTD-Summary", ReportRoute::RegisterByDepartment},
    {"MTH-Cost-Detail", ReportRoute::RegisterByCostCentre},
    {"YTD-Cost-Detail", ReportRoute::RegisterByCostCentre},
    {"MTH-Cost-Summary", ReportRoute::RegisterByCostCentre},
    {"YTD-Cost-Summary", ReportRoute::RegisterByCostCentre},
    {"MTH-CostBrk-Summary", ReportRoute::BreakdownByCostCentre},
    {"YTD-CostBrk-Summary", ReportRoute::BreakdownByCostCentre},
    {"MTH-CostBrk-Detail", ReportRoute::BreakdownByCostCentre},
    {"YTD-CostBrk-Detail", ReportRoute::BreakdownByCostCentre},
    {"MTH-DeptBrk-Detail", ReportRoute::BreakdownByDepartment},
    {"YTD-DeptBrk-Detail", ReportRoute::BreakdownByDepartment},
    {"MTH-DeptBrk-Summary", ReportRoute::BreakdownByDepartment},
    {"YTD-DeptBrk-Summary", ReportRoute::BreakdownByDepartment},
    {"Allw-Ded-Detail", ReportRoute::AllowanceDeductionDetail},
    {"Allw-Ded-Summary", ReportRoute::AllowanceDeductionSummary},
    {"Pay-History-ByDept", ReportRoute::PayHistory},
    {"Pay-History-ByCostCentre", ReportRoute::PayHistory},
    {"Pay-History-ByCompany", ReportRoute::PayHistory},
    {"Paid-Out-ByEmp", ReportRoute::PaidOut},
    {"Paid-Out-ByDept", ReportRoute::PaidOut},
    {"Paid-Out-ByCostCentre", ReportRoute::PaidOut},
    {"VAR-BYEMP", ReportRoute::Variance},
    {"VAR-BYEMPBASIC", ReportRoute::Variance},
    {"VAR-BYDEPT", ReportRoute::Variance},
    {"VAR-BYALLW", ReportRoute::Variance},
    {"VAR-BYCO", ReportRoute::Variance},
    {"COSTPAID", ReportRoute::ProjectCosting},
};

int periodNumber(const QString& period, int from, int length)
{
    bool ok = false;
    const int n = period.mid(from, length).toInt(&ok);
    if (!ok) throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(period.mid(from, length)));
    return n;
}

// "SB" when both boxes are ticked and the index is at most 2 or is 5, else
// "S" for the special box, else "B" for the bonus box.
QString includeSuffix(const CycleChoice& c, const char* both, const char* special, const char* bonus)
{
    if (c.special && c.bonus && ((c.index >= 0 && c.index <= 2) || c.index == 5)) return QString::fromLatin1(both);
    if (c.special) return QString::fromLatin1(special);
    if (c.bonus) return QString::fromLatin1(bonus);
    return QString();
}

} // namespace

QString RefineReportKey(const QString& familyKey, bool printByEnabled, int printBy)
{
    if (!printByEnabled) {
        if (printBy == 0 && familyKey == QLatin1String("MTH-Cost")) return QStringLiteral("MTH-Cost-Detail");
        if (printBy == 0 && familyKey == QLatin1String("YTD-Cost")) return QStringLiteral("YTD-Cost-Detail");
        return familyKey;
    }
    for (const Refinement& r : kRefinements) {
        if (familyKey != QLatin1String(r.family)) continue;
        if (r.index == -1 || r.index == -2 || r.index == printBy) return QString::fromLatin1(r.key);
    }
    return familyKey;
}

QString CycleCode(const CycleChoice& c)
{
    static const char* const byIndex[] = {"M", "E", "S", "B", "F", "ME"};
    QString code;
    if (c.index >= 0 && c.index <= 5) code = QString::fromLatin1(byIndex[c.index]);
    else if (c.itemText == QLatin1String("1st Claim")) code = QStringLiteral("C");
    else if (c.itemText == QLatin1String("2nd Claim")) code = QStringLiteral("D");
    else if (c.itemText.startsWith(QLatin1String("Week"))) code = c.itemText.mid(4, 1);
    return code + includeSuffix(c, "SB", "S", "B");
}

QString CycleCaption(const CycleChoice& c)
{
    static const char* const byIndex[] = {"Mid Month", "End Month", "Special Month", "Bonus Month", "Full Month",
                                          "Mid/End Month"};
    const QString name = (c.index >= 0 && c.index <= 5) ? QString::fromLatin1(byIndex[c.index]) : c.itemText;
    return QStringLiteral("Month : ") + name
           + includeSuffix(c, "(include Special & bonus Run)", "(include Special Run)", "(include Bonus Run)");
}

std::optional<RangeCheckFailure> CheckReportRanges(const ReportParams& p)
{
    const int months = (periodNumber(p.periodTo, 0, 4) * 12 + periodNumber(p.periodTo, 4, 2))
                       - (periodNumber(p.periodFrom, 0, 4) * 12 + periodNumber(p.periodFrom, 4, 2)) + 1;
    if (months > 12 && !p.reportKey.startsWith(QLatin1String("VAR")))
        return RangeCheckFailure{QStringLiteral("Sorry,Period Selected cannot greater than 12 month !"), RangeBox::Period};
    // QString's ordering compares UTF-16 code units: character by character.
    if (p.employees.from > p.employees.last())
        return RangeCheckFailure{QStringLiteral("Invalid Employee code Range !"), RangeBox::Employee};
    if (p.departments.from > p.departments.last())
        return RangeCheckFailure{QStringLiteral("Invalid Department Code Range !"), RangeBox::Department};
    if (p.periodFrom > p.periodTo)
        return RangeCheckFailure{QStringLiteral("Invalid Period Range ! "), RangeBox::Period};
    if (!p.departmentRangeVisible && p.costCentres.from > p.costCentres.last())
        return RangeCheckFailure{QStringLiteral("Invalid Cost Centre Range !"), RangeBox::CostCentre};
    return std::nullopt;
}

QString PreviousPeriod(const QString& period)
{
    // The form's own message for a year or month that is not a number.
    return common::Period(periodNumber(period, 0, 4), periodNumber(period, 4, 2)).previous().text();
}

ReportRoute RouteFor(const QString& reportKey, bool exportExcel)
{
    if (reportKey == QLatin1String("Pay-History-ByEmp"))
        return exportExcel ? ReportRoute::PayHistoryExport : ReportRoute::PayHistory;
    for (const RouteRow& r : kRoutes)
        if (reportKey == QLatin1String(r.key)) return r.route;
    return ReportRoute::None;
}

void ReportRegistry::add(const QStringList& reportKeys, ReportService service)
{
    for (const QString& key : reportKeys) {
        auto it = std::find_if(services_.begin(), services_.end(), [&](const auto& e) { return e.first == key; });
        if (it != services_.end()) it->second = service;
        else services_.emplace_back(key, service);
    }
}

const ReportService* ReportRegistry::find(const QString& reportKey) const
{
    for (const auto& e : services_)
        if (e.first == reportKey) return &e.second;
    return nullptr;
}

QString ReportNotAvailableMessage(const QString& reportKey)
{
    return QStringLiteral("The report \"%1\" is not available in this version of the program.").arg(reportKey);
}

bool DispatchReport(const ReportRegistry& registry, const ReportParams& params, ReportRunContext& ctx)
{
    if (RouteFor(params.reportKey, params.exportExcel) == ReportRoute::None) return false;
    const ReportService* service = registry.find(params.reportKey);
    if (!service) {
        ctx.prompt.info(ReportNotAvailableMessage(params.reportKey));
        return false;
    }
    (*service)(params, ctx);
    return true;
}

} // namespace velto::reports
