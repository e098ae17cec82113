#pragma once
// "Export Program": the file name(s) of the journal export, proposed from
// the GL ID's settings, and "Generate File", which runs the writer that the
// export layout ID selects. Every name is kept inside the company's reports
// folder.

#include "journal/writers/external_journal.h"
#include "journal/writers/journal_export.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::journal {

struct JournalExportSetup {
    QString glId;
    QString layoutId;          // GLPARA "ID" of the GL ID
    QString companyId;         // GLPARA "COMID" of the GL ID, else the command's section code
    QString journalDate;       // GLPARA "JNDT" of the GL ID
    QString userId;
    int year = 0, month = 0;   // the journal's period
    QString reportTypeValue = QStringLiteral("0");
    bool firstReportType = true;
    // Where the files go: <reportFolder>/<company>/<period>/.
    QString reportFolder;
    QString companyName;
    bool printCheckingReport = false;   // the dialog's "Print Checking Report ?"
    // Opens the secrets the writers read sealed (the external database's
    // password, the PGP pass phrase); empty: only values stored in clear.
    std::function<QString(const QString&)> openSecret;
    QString employeeQueryText;          // the description of the chosen employee query
    common::SqlFilter employeeScope;    // the employees whose pay the user may see
    bool maintenanceUser = false;       // the logged-on user is the installation's maintenance user
    // Opens a written file for the user; empty: the desktop's program for it.
    std::function<void(const QString&)> openFile;
};

// The file name as the export writes it: under the reports folder's
// company and period folders (created), without its drive; a name that
// would leave the folder, or no reports folder, raises an error.
QString ConfinedExportFile(const JournalExportSetup& s, const QString& name);

class TFormGLexcel2 : public QDialog {
    Q_OBJECT
public:
    TFormGLexcel2(db::Database& db, ui::Prompt& prompt, ui::Progress& progress, JournalExportSetup setup,
                  QWidget* parent = nullptr);

    const JournalExportSetup& setup() const { return setup_; }
    // "Generate File": true when a file was written.
    bool generate();
    // The extra button: the journal sent to the external staging table.
    void sendExternal();
    // What both buttons run with: the set-up and the boxes as they stand.
    JournalExportRequest request() const;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditName = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* LabelPayDate = nullptr;
    QDateEdit* wwDBDtpPayDate = nullptr;
    QLineEdit* DirectoryEdit1 = nullptr;
    QComboBox* cbb1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // The GL set-up's extra controls (GLPARA "GLSETUP").
    QLabel* lblGLLabel1 = nullptr;
    QLineEdit* edtGLEdit1 = nullptr;
    QLabel* lblGLLabel2 = nullptr;
    QLineEdit* edtGLEdit2 = nullptr;
    QPushButton* btnGLButton1 = nullptr;

private:
    void browse(QLineEdit* box);
    void setupEntryControls();
    // The staging table's rows the maintenance user is shown.
    void showRows(const ExternalRows& rows);

    db::Database& db_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
    JournalExportSetup setup_;
};

} // namespace velto::journal
