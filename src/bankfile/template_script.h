#pragma once
// Writes one template of the catalogue tables as the statements the
// catalogue seeding uses, so that a template set up in one company can be
// carried into the built-in catalogue.

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

// The script text of the template: the delete and header lines, then the
// field rows of the detail ("D") and footer ("F") records.
QString TemplateScript(db::Database& db, const QString& code);
// Writes the script to the file (replacing it).
void WriteTemplateScript(db::Database& db, const QString& code, const QString& path);

} // namespace velto::bankfile
