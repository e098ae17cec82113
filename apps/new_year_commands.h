#pragma once
// The roll-over's report viewer and context under the program's names; the
// command itself is registered by the new-year forms library.

#include "newyear/forms/new_year_commands.h"

namespace velto::app {

using newyear::NewYearContextOf;
using newyear::NewYearReportViewer;

} // namespace velto::app
