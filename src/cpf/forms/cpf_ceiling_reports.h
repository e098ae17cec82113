#pragma once
// The reports over the additional-wage ceiling: the CPF variance report
// ("CPF Adjustment Listing", layouts 1 and 2), the CPF MAX checking report
// and the CPF shortfall report.

#include "cpf/cpf_max_check.h"
#include "cpf/cpf_variance.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <functional>

namespace velto::cpf {

// layout 1 or 2; only the lines the report prints are added.
report::PreparedReport CpfVarianceReport(const QList<CpfVarianceRow>& rows, int layout, const QString& companyName,
                                         const QDateTime& printedAt = {});

// The checking report for the login period ("200401" on: the later layout).
report::PreparedReport CpfMaxCheckingReport(const QList<CpfMaxCheckRow>& rows, const QString& loginPeriod,
                                            CpfMaxPrintOption option, const QString& companyName,
                                            const QDateTime& printedAt = {});

// The shortfall report: the adjustment rows per employee, each heading with
// the employee's ceiling figures at the login period (headingOf gives the
// row, or nothing when the employee has no ceiling row for the year).
report::PreparedReport CpfShortfallReport(const QList<CpfMaxCheck::AdjustmentRow>& rows,
                                          const std::function<std::optional<CpfMaxCheckRow>(const QString&)>& headingOf,
                                          const QString& loginPeriod, const QString& companyName,
                                          const QDateTime& printedAt = {});

} // namespace velto::cpf
