#pragma once
// The journal sent to a staging table of the accounting package's own
// database: a Qt SQL connection made from the GL ID's settings (driver,
// host, database, user; the password kept sealed with the GL set-up's
// connection rows and handed to the driver only), the unprocessed rows of
// the batch replaced by the user's journal lines in one transaction after
// the user agreed. The table and column names come from the GL set-up and
// the layout: each is checked against the target table and quoted; every
// value is bound.

#include "journal/writers/journal_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::journal {

// The export form's extra controls (GLPARA code "GLSETUP"): two labelled
// entry boxes and a button.
struct ExternalEntryControls {
    bool any = false;              // the company has a GLSETUP row at all
    bool label1 = false, edit1 = false, label2 = false, edit2 = false, button = false;
    QString label1Text, edit1Text, label2Text, edit2Text;
    QString buttonText = QStringLiteral("Save");
};
ExternalEntryControls ReadExternalEntryControls(db::Database& db);

struct ExternalConnectionSettings {
    QString driver;     // a Qt SQL driver ("QOCI", "QPSQL", "QSQLITE")
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password;   // opened, for the driver only
};
// The GL ID's EXT_DRIVER, EXT_HOST, EXT_PORT, EXT_DATABASE and EXT_USER
// (the database and user default to the GLORA DATASOURCE and DBUSERID), the
// password GLORA DBPASSWORD opened by the request's secret opener.
ExternalConnectionSettings ReadExternalConnectionSettings(db::Database& db, const JournalExportRequest& r);

// Rows of the accounting package's staging table, as its columns spell them.
struct ExternalRows {
    QStringList columns;
    QList<QStringList> rows;
};

struct ExternalInsertResult {
    int deleted = 0;
    int inserted = 0;
    bool connected = false;
    bool confirmed = false;
    // For the maintenance user of a GL ID that only connects: the batch's
    // rows the accounting package has not processed yet.
    std::optional<ExternalRows> unprocessed;
};

// The click of the export form's button: for a GL ID that sends its journal
// (the entry boxes must be filled: edit1Text, edit2Text = the batch), the
// batch's unprocessed rows (VNEDSP "0") are replaced by the user's lines;
// other GL IDs only connect and disconnect (the maintenance user is given
// the batch's unprocessed rows of the package's table F0911Z1). A failure rolls everything back
// and is raised with the statement that failed.
ExternalInsertResult RunExternalJournal(db::Database& db, const JournalExportRequest& r,
                                        const ExternalEntryControls& controls, ui::Prompt& prompt);

} // namespace velto::journal
