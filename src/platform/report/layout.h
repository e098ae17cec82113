#pragma once
// Laying a report out into pages: text is measured with its fonts on a
// fixed high-resolution device, which needs Qt Gui.

#include "platform/report/report.h"

namespace velto::report {

// Lays the report out over the rows.
Document layout(const Report& report, DataSource& data);
// Lays a prepared report out over its rows.
Document layout(const PreparedReport& prepared);

} // namespace velto::report
