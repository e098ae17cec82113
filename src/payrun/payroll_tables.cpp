/*
 * Opens the tables of a payroll one after another with a query that returns no rows, so that a
 * table that cannot be read is met here and not at its first real use. OpenPayrollTables gives the
 * order and moves the progress display along; Opener does the opening and remembers the names it
 * has dealt with during that call.
 */
#include "payrun/payroll_tables.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"

#include <QSet>

#include <initializer_list>

namespace velto::payrun {

namespace {

class Opener {
public:
    explicit Opener(db::Database& db) : db_(db) {}

    void open(std::initializer_list<const char*> tables, bool optional = false)
    {
        for (const char* t : tables) {
            const QString name = QString::fromLatin1(t);
            // A name the catalogue does not know is passed over silently, so a misspelt entry in
            // the lists below raises no error.
            if (done_.contains(name) || !db::Catalogue::instance().find(name))
                continue;
            // Noted before the existence test: a name first listed as optional and found absent is
            // skipped in later lists too, even as a required one.
            done_.insert(name);
            // A required table is not asked about first; if it is absent, the query below fails.
            if (optional && !db_.tableExists(name))
                continue;
            // Reading no row is enough to know the table is there and readable.
            db::Query q(db_, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(name));
            q.open();
            q.close();
        }
    }

private:
    db::Database& db_;
    QSet<QString> done_;
};

} // namespace

void OpenPayrollTables(db::Database& db, ui::Progress& progress)
{
    Opener o(db);
    // Ends the progress display on every way out, including an exception from a table that fails
    // to open.
    struct End {
        ui::Progress& p;
        ~End() { p.end(); }
    } end{progress};

    progress.start(10, QStringLiteral("Open file...,Please wait !"));
    progress.step();
    progress.setText(QStringLiteral("Open file : TableEmployeeHTRX Please wait !"));
    o.open({"RESIGN_CHECK", "P_HTRX"});
    progress.setText(QStringLiteral("Open file : BonusTable Please wait !"));
    o.open({"BOTABLE", "OTCEILING", "EMP_ALW", "YTDEMPL", "P_DTRXOT", "P_DTRXAW", "P_DTRXND"});
    progress.step();
    progress.setText(QStringLiteral("Open file : TablePayTrxNPLhour Please wait !"));
    o.open({"P_DTRXNH", "P_DTRXAS", "P_DTRXSF"});
    progress.step();
    // Runs under the previous text, which stays until the next setText.
    o.open({"P_DTRXRD", "CPFNEW2", "CFUND", "FW_LEVY"});
    progress.step();
    progress.setText(QStringLiteral("Open file : TableTrxPros Please wait !"));
    o.open({"EMP_PROS", "CYCLE", "LEAV_TRX"});
    progress.step();
    o.open({"CODE", "PPARA_OT", "PPARA_SF"});
    progress.step();
    progress.setText(QStringLiteral("Open file : TableCompanySetup Please wait !"));
    o.open({"PAYPARA1", "PPARA_DR", "PGRP_TRX"});
    progress.setText(QStringLiteral("Open file : TableEmpCalender Please wait !"));
    o.open({"EMP_CLD"});
    progress.step();
    o.open({"PPARA_PR"});
    progress.setText(QStringLiteral("Open file : TableEmployee2 Please wait !"));
    o.open({"EMPLOYEE"});
    progress.setText(QStringLiteral("Open file : TableSHF Please wait !"));
    progress.step();
    o.open({"EMPENT", "EMPLIEU", "LEAVESET", "EMP_LVTX", "PAYPARA"});
    // These two may be absent from a database without stopping the opening.
    o.open({"YRCODE", "NPVP"}, true);
    o.open({"EMP_BNK", "PGRP_HDR", "ALLOWNCE", "MEDICAL", "ADVANCE", "P_DTRXLV", "CPFMAX", "TCLKDTL", "MEMO", "EMPMISC",
            "LOANS_RED", "LOANS", "USERAUDIT", "ERRORLOG"});
    progress.step();
}

} // namespace velto::payrun
