#pragma once
// What the custom report print dialog does besides moving values: the
// report's settings when it is chosen, the checks and saving of "&Go", the
// employee query it limits the run to, and the run itself. The dialog
// fills a PrintChoices and shows what comes back.

#include "reports/report_params.h"
#include "reports/udr/definitions.h"
#include "reports/udr/report_run.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::reports::udr {

// The logon values the dialog works with.
struct PrintContext {
    ReportSession session;
    QString maintenanceUserId;
    // The query filter the user built for this logon ("AD-HOC").
    common::SqlFilter adHocFilter;
    // Where the output folder starts when the dialog opens.
    QString defaultOutputDir;
    // Makes the HR detail columns' preparation for one run; none: the run
    // fills the payroll and employee columns only.
    std::function<std::unique_ptr<HrDataPreparer>(db::Database&, ui::Prompt&, ui::Progress&)> makeHr;
};

// The dialog's values at "&Go": the run's options plus what is saved into
// the report's header.
struct PrintChoices {
    UdrRunOptions options;          // reportCode as typed
    QString firstSortColumn;        // a work-column name ("field4")
    QString secondSortColumn;
    int fontSize = 10;
};

struct QueryChoice {
    QString code;
    QString description;
};

class UdrPrintService {
public:
    UdrPrintService(db::Database& db, PrintContext ctx, ui::Prompt& prompt, ui::Progress& progress);

    const PrintContext& context() const { return ctx_; }

    QList<ReportHeader> reports() const;
    // The stored employee queries of the "Use Query" box.
    QList<QueryChoice> queries() const;

    // The report's header as the dialog shows it: a stored SORTREP of 0
    // becomes 1 and a FONTSIZE of 0 becomes 10, saved. nullopt for a code
    // that is not a report.
    std::optional<ReportHeader> ShowReportSettings(const QString& code);
    // The report's columns, for the sort-column boxes.
    QList<ReportColumn> columns(const QString& code) const;
    // The heading of the column whose work-column name is field2, without
    // regard to case; empty when none.
    static QString HeadingOf(const QList<ReportColumn>& columns, const QString& field2);

    // "&Go": nullopt when the report box is empty. The checks raise
    // InputError ("Invalid Report Selected !", "Invalid first column sort
    // !", "Invalid second column sort !", "Sort report by cannot be blank !")
    // or the read-right refusal before anything is saved or run; then the
    // sort choice, sort columns and character size are saved into the
    // report's header, the output folder is made and the report is run.
    std::optional<UdrRunResult> Go(const PrintChoices& choices);

    // The employee query of the "Use Query" code: "AD-HOC" the logon's own
    // filter, else the stored query's lines.
    common::SqlFilter QueryFilter(const QString& queryCode) const;

private:
    db::Database& db_;
    PrintContext ctx_;
    ui::Prompt& prompt_;
    ui::Progress& progress_;
};

} // namespace velto::reports::udr
