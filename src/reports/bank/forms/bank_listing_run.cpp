/*
 * Registers the main window's listing commands and carries out one listing run. A command shows
 * the dialog and copies its answers and some session settings into a BankListingRun;
 * RunBankListing then rebuilds the split rows before it prints, since the listings take their
 * content from those rows. The cheque-printing kind ends in a call to an outside module instead of
 * a listing. The net pay summary has a dialog of its own that does its whole run.
 */
#include "reports/bank/forms/bank_listing_run.h"
#include "reports/forms/report_session_contexts.h"

#include "common/report/report_output.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/sql/general_routines.h"
#include "reports/bank/forms/TRptBankDialog.h"
#include "reports/bank/forms/net_pay_summary_form.h"
#include "reports/customer_variants.h"
#include "common/commands/forms/command_table.h"
#include "shell/modules/forms/module_session.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"

namespace velto::reports {

QString ChequePrintingMissingMessage()
{
    return QStringLiteral("The cheque printing module is not installed: the cheque rows were prepared, no cheque was printed.");
}

namespace {

// Lays the document out once and uses it for printer, preview and PDF. 'P' prints first, then
// shows, and files no PDF; any other outcome shows first and files the PDF only if show() returned
// true.
void printListing(ReportRunContext& ctx, const BankListingRun& run, const BankListingOptions& o)
{
    report::PreparedReport prepared;
    if (o.kind == BankListingKind::Cash) {
        prepared = PrepareCashListing(ctx.db, ctx.session, o);
    } else {
        // The heading is set on a copy, so the caller's session keeps its own. The cash listing
        // takes the session as it is.
        ReportSession headed = ctx.session;
        headed.companyHeading = BankListingCompanyHeading(ctx.db, ctx.session, ctx.prompt);
        prepared = PrepareBankListing(ctx.db, headed, o);
    }
    const report::Document doc = report::layout(prepared);
    if (run.outcome == 'P') {
        report::print(doc, run.printerName);
        report::show(doc, ctx.viewer, ctx.parent);
        return;
    }
    if (!report::show(doc, ctx.viewer, ctx.parent))
        return;
    common::PrintReportToPdfFile([&doc] { return doc; }, ctx.session.reportRoot, ctx.session.period.companyCode, o.period,
                                 BankListingPdfName(o.kind) + QStringLiteral(".pdf"));
}

} // namespace

void RunBankListing(ReportRunContext& ctx, const BankListingRun& run)
{
    if (run.outcome == 'C')
        return;
    const BankListingKind kind = run.options.kind;
    // The rebuild comes first because the listing and the cheque module both read the rows it
    // leaves. It stands outside the try block below, so its errors reach the caller.
    if (kind == BankListingKind::BankDeduction)
        BuildDeductionSplit(ctx.db, ctx.session, run.choices, ctx.progress);
    else
        BuildBankSplit(ctx.db, ctx.session, kind, run.choices, ctx.prompt, ctx.progress);
    if (kind == BankListingKind::PrintCheque) {
        // The module gets the value date as six digits, day first: day 5 of month 3 gives a text
        // that begins with 0503.
        if (run.chequePrinting)
            run.chequePrinting(run.valueDate.toString(QStringLiteral("ddMMyy")));
        else
            ctx.prompt.info(ChequePrintingMissingMessage());
        return;
    }
    try {
        printListing(ctx, run, run.options);
    } catch (const Error& e) {
        // The listing's own failure is told; the run ends normally.
        ctx.prompt.error(e.message());
    }
}

void CallChequePrintingModule(const common::Session& s, const QString& programFolder)
{
    // The shared dispatcher builds the call from the session and its edit period; the module name
    // is then replaced before the host for the program folder makes the call.
    shell::ModuleCall call = shell::DispatchModuleCommand(QStringLiteral("PRINTCHEQ"), shell::ModuleContextOf(s), s.EditPeriod, shell::DispatchContext{});
    call.moduleName = QStringLiteral("Print Cheque - OCBC");
    shell::ModuleHost(programFolder).call(call);
}

namespace {

struct ListingCommand {
    const char* menuKey;
    BankListingKind kind;
};

} // namespace

void RegisterBankListingCommands(shell::CommandTable& commands, const common::SettingsFile& settings)
{
    static const ListingCommand listings[] = {
        {"BankListing1", BankListingKind::Bank},
        {"CashList", BankListingKind::Cash},
        {"MenuItem51", BankListingKind::Cheque},
        {"MenuItemTT", BankListingKind::TT},
        {"ForeignCurrencyBankListing1", BankListingKind::ForeignCurrency},
        {"BankListByDeduction1", BankListingKind::BankDeduction},
        // The cheque printing: the rows rebuilt, then the cheque-printing
        // module called with the value date.
        {"PRINTCHEQ", BankListingKind::PrintCheque},
    };
    // The folders are copied out as text because the handlers run after this function has returned
    // and capture them by value.
    const QString reportRoot = settings.reportFolder;
    const QString programFolder = settings.programFolder();
    for (const ListingCommand& c : listings) {
        const BankListingKind kind = c.kind;
        commands.registerCommand(QString::fromLatin1(c.menuKey), [kind, reportRoot, programFolder](shell::CommandContext& cc) {
            common::Session& s = cc.session;
            TRptBankDialog dialog(kind, s.EditPeriod, s.EditCycle, s.ClaimLinkEnabled, cc.window);
            dialog.exec();
            BankListingRun run;
            run.outcome = dialog.outcome();
            run.choices = dialog.choices();
            run.options = dialog.options();
            run.options.hideBranchCount = s.HideBankGroup;
            run.options.customerHeadings = Variants::from(s.customer).customerListingHeadings;
            run.valueDate = dialog.valueDate();
            run.printerName = s.PrinterName;
            // The callback stores the date in the session before the call, because the module call
            // is built from that session. It holds the session by reference and is used within
            // this handler, while the session is still there.
            if (kind == BankListingKind::PrintCheque)
                run.chequePrinting = [&s, programFolder](const QString& valueDate) {
                    s.BankListParameter = valueDate;
                    CallChequePrintingModule(s, programFolder);
                };
            if (run.outcome == 'C')
                return;
            // From here on the user has not cancelled, so the report session and the progress
            // window are needed.
            ReportSession session = ReportSessionOf(s);
            session.reportRoot = reportRoot;
            ui::DialogProgress progress(cc.window);
            ReportRunContext ctx{cc.db, session, cc.prompt, progress, cc.window, {}};
            RunBankListing(ctx, run);
        });
    }
    commands.registerCommand(QStringLiteral("BankChequeCashListing1"), [reportRoot](shell::CommandContext& cc) {
        ReportSession session = ReportSessionOf(cc.session);
        session.reportRoot = reportRoot;
        TFormBankReport form(cc.db, session, cc.prompt, cc.window);
        form.exec();
    });
}

} // namespace velto::reports
