#include "module/forms/module_dispatch.h"

#include "journal/forms/claim_gl_forms.h"
#include "journal/forms/journal_openers.h"

#include "module/career/forms/career_openers.h"
#include "module/customer_variants.h"
#include "module/maintenance/forms/maintenance_openers.h"
#include "module/module_context.h"
#include "module/reminders/forms/reminder_openers.h"
#include "module/reports/forms/report_openers.h"
#include "module/statutory/forms/statutory_openers.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

namespace velto::module {

namespace {

// Codes that open nothing: their commands need no form of the library.
void OpenNothing(ModuleContext&, const ShowForm&) {}

// The GL set-up, journal and costing forms stand on the general-ledger
// tables, which come with the journal.
constexpr const char* GlSetup = "the general-ledger set-up";
constexpr const char* GlJournal = "the general-ledger journal";

} // namespace

const std::vector<FormRow>& FormCodeTable()
{
    static const std::vector<FormRow> rows{
        {"CSTGLTABLE", nullptr, GlSetup},
        {"GLREPORT_CLAIM_STD", nullptr, GlJournal},
        {"GLREPORT_CLAIM", journal::OpenClaimJournalDialog, GlJournal},
        {"GLREPORT", journal::OpenJournalDialog, GlJournal},
        {"GLCLSETUP", journal::OpenClaimGlSetup, GlSetup},
        {"CPFACCRUAL", nullptr, GlSetup},
        {"COMPENSATION", OpenCompensationTable, "the compensation and benefit table"},
        {"SURVEY", OpenLabourSurvey, "the labour market survey"},
        {"MCRPT", nullptr, "the medical leave report"},
        {"DIEM", OpenDiemTable, "the diem table"},
        {"FULLATTN", nullptr, "the full attendance report"},
        {"EXRATE3", nullptr, GlSetup},
        {"EXRATE", journal::OpenExchangeRates, GlSetup},
        {"EXRATE2", nullptr, GlSetup},
        {"EXRATE_EMP", nullptr, GlSetup},
        {"STATE", OpenWorkingDays, "the working days by state"},
        {"WAGECODE", OpenWageCodeSetup, "the wage code set-up"},
        {"CPFBONUS", nullptr, GlSetup},
        {"GLSUPP", journal::OpenGlSupplementary, GlSetup},
        {"EXPORT", OpenExportTemplates, "the export templates"},
        {"DUMMY", OpenNothing, ""},
        {"GLCOST2", journal::OpenCostCentreCodes, GlSetup},
        {"GLCOST", journal::OpenCostCentreCodes, GlSetup},
        {"GLTYPE", journal::OpenGlItemCostCentres, GlSetup},
        {"WorkCode1", nullptr, "the work group codes"},
        {"HOURRPT", nullptr, "the job costing hour report"},
        {"CLAIMSETUP", OpenClaimSchemeSetup, "the medical claim scheme set-up"},
        {"FREE", OpenFreeFields, "the free-field captions"},
        {"RECONCILE", OpenPayrollReconcile, "the payroll reconciliation report"},
        {"RECON2", nullptr, "the salary reconciliation report"},
        {"CLAIMRPT", OpenClaimReport, "the medical claim report"},
        {"COSETUP", OpenCompanyCodes, "the company, CPF, section and branch account codes"},
        {"FOOTER", OpenReportFooter, "the report footer"},
        {"ACCESS", OpenAccessRightsReport, "the access rights report"},
        {"NPVP", OpenNpvpSetup, "the NPVP and MVP set-up"},
        {"CPFREPORT", OpenNothing, ""},
        {"LVREPORT", OpenLeaveSummaryReport, "the leave report"},
        {"BANKLIST", OpenLibraryBankListing, "the bank listing"},
        {"ATTNREP", nullptr, "the attendance report"},
        {"NSPRPT", OpenNsMakeUpPayReport, "the national-service make-up pay report"},
        {"NSPFORMULA", OpenNspSetup, "the NSP set-up"},
        {"FORMULA", OpenFormulaSetup, "the allowance formula set-up"},
        {"GLPAYITEM", journal::OpenGlPayItemAccounts, GlSetup},
        {"STATUS", nullptr, "the status report"},
        {"CONFIRM", OpenReminders, "the auto-prompting reminders"},
        {"LIST", OpenHireListing, "the hire, confirmation and termination listing"},
        {"CPF", OpenCpfRateEditor, "the CPF contribution-rate editor"},
        {"MPF", OpenProvidentRateEditor, "the provident-scheme rate editor"},
        {"FWL", OpenLevyTableEditor, "the foreign worker levy table"},
        {"FUND", OpenFundTableEditor, "the community fund table"},
        {"Maxtric", OpenEmployeeMatrix, "the employee matrix report"},
        {"YTD", OpenYearToDateEditor, "the employee year-to-date editor"},
        {"FORMLINE", journal::OpenGlLines, GlSetup},
        {"FORMGL3", journal::OpenGlLineAccounts, GlSetup},
        {"FORMGL", journal::OpenGlLineAccounts, GlSetup},
        {"FORMGL2", journal::OpenGlLineAccounts, GlSetup},
        {"FORMGLTABLE", journal::OpenGlAccounts, GlSetup},
        {"CPFMAX", OpenCpfMaxEntry, "the year-to-date CPF maximum"},
        {"TIMESETUP", OpenTimeClockLayout, "the time-clock field layout"},
        {"DAIRY", OpenDateListing, "the quick search date listing"},
        {"PANEL", OpenPanelDoctors, "the panel doctors"},
        {"JOBCOST", nullptr, "the job costing"},
        {"GLTABLE", OpenNothing, ""},
        {"CAREERIMP", OpenCareerImport, "the career import"},
    };
    return rows;
}

const FormRow* FindFormRow(const QString& code)
{
    for (const FormRow& r : FormCodeTable())
        if (code == QLatin1String(r.code))
            return &r;
    return nullptr;
}

QString NotBuiltMessage(const QString& code, const char* feature)
{
    return QLatin1String(UnknownFormCodeMessage) + QStringLiteral("\n(form code ") + code + QStringLiteral(": ")
           + QLatin1String(feature) + QLatin1Char(')');
}

void DispatchFormCode(ModuleContext& ctx, const QString& formCode, const ShowForm& show)
{
    const FormRow* row = FindFormRow(formCode);
    if (!row) {
        ctx.prompt.info(QLatin1String(UnknownFormCodeMessage));
        return;
    }
    if (!row->open) {
        ctx.prompt.info(NotBuiltMessage(formCode, row->feature));
        return;
    }
    ui::runAction(ctx.prompt, [&] { row->open(ctx, show); });
}

void RunModuleCommand(ModuleContext& ctx, const ShowForm& show)
{
    QString code;
    const bool started = ui::runAction(ctx.prompt, [&] {
        ctx.data.readCompany(ctx.db, ctx.year());
        if (ctx.isMaintenanceUser())
            ctx.prompt.info(QStringLiteral("DataModule1.FORMGL :") + ctx.request.formCode + QStringLiteral("GL ID ")
                            + Variants::of(ctx.data).glId);
        ctx.paramsFormCode = ctx.request.formCode;
        code = ctx.data.rewriteFormCode(ctx.db, ctx.request.formCode, ctx.paramsFormCode);
        ctx.request.formCode = code;
        if (ctx.isMaintenanceUser())
            ctx.prompt.info(QStringLiteral("DataModule1.FORMGL :") + code + QStringLiteral("GL ID 2 ") + Variants::of(ctx.data).glId);
    });
    if (started)
        DispatchFormCode(ctx, code, show);
}

} // namespace velto::module
