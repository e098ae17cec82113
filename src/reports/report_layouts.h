#pragma once
// The bands the payroll registers share (the two-column allowance and
// deduction lists, the payment blocks, the company sections) and the
// label texts computed while printing: status markers, group and sub-group
// captions and descriptions, head counts with allocation percentages.

#include "reports/payment_method_summary.h"
#include "reports/register_selection.h"
#include "reports/register_totals.h"
#include "reports/register_variants.h"
#include "platform/report/report.h"

#include <functional>
#include <memory>

namespace velto::reports {

// The registers' fonts.
inline const report::Font kSmall{QStringLiteral("Arial"), 7};
inline const report::Font kBold{QStringLiteral("Arial"), 7.5, true};
inline const report::Font kTitle{QStringLiteral("Arial"), 11, true};

// A list under a group (or the company): "Allowances" and "Deductions",
// each line the code's description, its fund indicator and amount
// ("0.00;-0.00" and a blank), each column closed by "Total". A code without
// a row of the year prints its stored text (storedText) or nothing.
report::SubReport ListSubReport(std::function<QList<ListLine>(const report::Row&, const QString&)> rows,
                                const QString& keyField, std::shared_ptr<AllowanceCodes> codes, const QString& name,
                                bool storedText = true);

// The group payment block from the group's P_HIST3 row: "CASH", "BANK",
// "OTHER", "CHEQUE", the negative and zero lines and "TOTAL ".
report::SubReport GroupPaymentSubReport(std::function<GroupPayment(const report::Row&, const QString&)> payment,
                                        const QString& keyField, bool upperCaseCaptions);

struct CompanySectionInput {
    double width = 281;
    QString title;
    CompanyTotals totals;
    int groupCount = 0;
    QString groupCountCaption;
    const PaymentTotals* payments = nullptr;   // null: no payment block
    bool showCounters = true;
    RegisterVariants variants;
    bool printFooter = true;
    QList<ListLine> companyList;
    std::shared_ptr<AllowanceCodes> codes;
    bool storedText = true;
    bool inlineTitle = false;                   // "COMPANY TOTAL " as the inline title band
};

// The landscape register's company section.
report::Band LandscapeCompanySection(const CompanySectionInput& in);

// ---- the portrait register (one-line and two-line layouts) ----

// The status marker of line 1 and its colour word ("blue", "red",
// "green"; empty for none), with the payment mode after a non-empty marker.
struct StatusMarker {
    QString text;
    QString colour;
};
StatusMarker EmployeeStatusMarker(const PeriodDates& period, const QDate& hired, const QDate& terminated,
                                  const QDate& lastPayment, const QString& bankId, const QString& bankAcNo);

// " ( Actual 250.00% = 2.50 )" of a breakdown run's percentage total.
QString ActualHeadCountText(Money percentTotal);

} // namespace velto::reports
