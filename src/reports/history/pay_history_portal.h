#pragma once
// Publishing the pay history of the login year to the employee portal: one
// document per employee (the landscape pay history, or the customer's
// annual income statement) stored as the employee's type "4" row of
// E_IRAS, and copies of the employee's basic data, miscellaneous record
// and the code table kept in the portal database for the portal to show.
//
// The portal database is the one the company's parameters name (PAYPARA
// TEMPLATE_FILE3): an SQLite file (or a folder holding EPORTAL.db) when the
// company is on SQLite, a database of the company's server when it is on
// PostgreSQL. Without one, the documents go to the company's own E_IRAS
// and nothing is copied.
//
// Only employees the user may see are published (the user's employee
// list, access profile, employee query and hide-wage rule). Document files
// live in a private temporary folder of the run, each only between its
// rendering and its storing. A new portal employee's initial password is
// generated and kept only as its one-way hash: it is never shown, logged
// or stored in the clear.

#include "reports/report_params.h"
#include "platform/report/report.h"

#include <QString>
#include <functional>
#include <memory>

namespace velto::db {
class Database;
struct TableDef;
}
namespace velto::ui {
class Progress;
}

namespace velto::reports {

// The portal's document table, declared with the report work tables.
db::TableDef EIrasTableDef();

enum class PortalDocumentKind { Pdf, Html };

// PDF when the setting "PDF"/"PDF" says "PDF" or the customer id's value
// is "PDF"; HTML otherwise.
PortalDocumentKind PortalDocumentKindOf(db::Database& company, const ReportSession& session);

// The portal database named by the company's parameters, opened; null when
// the company names none (or its own database). A portal that cannot be
// reached raises velto::Error with the driver's text + "DBPATH
// [TEMPLATE_FILE3] " + the location (never a password).
std::unique_ptr<db::Database> OpenPortalDatabase(db::Database& company, const ReportSession& session);

// Writes the document of one employee's prepared pay history to the file.
using PortalDocumentWriter =
    std::function<void(const report::PreparedReport& report, PortalDocumentKind kind, const QString& path)>;

struct PortalPublishResult {
    int employees = 0;   // listed
    int stored = 0;      // documents stored
    bool cancelled = false;
};

// Publishes the user's P_HIST1 rows (filled for "Pay-History-ByEmp" in the
// twelve-month layout just before). `portal` null: the company's own
// E_IRAS, no copies. Each employee is committed on its own; a stopped run
// keeps what it stored. The document files go to a private folder made
// for the run under workFolder (empty: the system's temporary folder).
PortalPublishResult PublishEPayHistory(db::Database& company, db::Database* portal, const ReportParams& params,
                                       const ReportSession& session, ui::Progress& progress,
                                       const PortalDocumentWriter& writer, const QString& workFolder = QString(),
                                       const QByteArray& logo = QByteArray());

// The text of the progress window for an employee.
QString PublishProgressText(const QString& employee);

} // namespace velto::reports
