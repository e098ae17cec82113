#pragma once
// Names of the run key's columns, bound by the pay-run passes' queries.

#include <QString>

namespace velto::payrun {

inline const QString kEmp = QStringLiteral("EMPCODE");
inline const QString kPeriod = QStringLiteral("PERIOD");
inline const QString kCycle = QStringLiteral("CYCLE");
inline const QString kCode = QStringLiteral("CODE");

} // namespace velto::payrun
