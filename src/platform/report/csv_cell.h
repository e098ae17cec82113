#pragma once
// The cells of every comma-separated file the program writes: the report
// export's and the user-defined report's alike.

#include <QString>

namespace velto::report {

// One CSV cell: quoted where needed (always with alwaysQuote); a text that a
// spreadsheet would run as a formula (beginning with "=", "+", "-", "@", a
// tab or a carriage return) gets a leading apostrophe, while a plain number
// stays a number. Every CSV the program writes forms its cells here.
QString csvCell(const QString& text, bool alwaysQuote = false);
// The text with that apostrophe where a spreadsheet would run it, unquoted.
QString csvFormulaSafe(const QString& text);

} // namespace velto::report
