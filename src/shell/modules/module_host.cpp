/*
 * Turns a menu command into a call of a module library. DispatchModuleCommand fills the common
 * arguments from the session context, then lets the command's name choose library, form code and
 * options. ModuleHost::call loads that library, runs its two entries and unloads it, while
 * ModuleBlockBuffer keeps alive the UTF-8 texts the C block points to. Libraries with the older
 * entry take positional arguments through LegacyModuleArguments and callLegacy instead. Filters
 * cross this boundary as plain SQL text, because the block has no place for bound parameters.
 */
#include "shell/modules/module_host.h"

#include "common/sql/sql_filter.h"

#include "common/sql/employee_sql.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSet>

namespace velto::shell {

namespace {

const QString Kiv1 = QStringLiteral("KIV8DLL1.DLL");
const QString Kiv2 = QStringLiteral("KIV8DLL2.DLL");
const QString Kiv3 = QStringLiteral("KIV8DLL3.DLL");
const QString Kiv4 = QStringLiteral("KIV8DLL4.DLL");
const QString Kiv5 = QStringLiteral("KIV8DLL5.DLL");
const QString KivTfr = QStringLiteral("KIV8TFR.DLL");

// Writes one parameter value as SQL. Numbers, null and booleans go in bare; all other kinds are
// quoted with inner apostrophes doubled, so O'Neil becomes 'O''Neil'.
QString literal(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null: return QStringLiteral("NULL");
    case db::Value::Kind::Int:
    case db::Value::Kind::Double:
    case db::Value::Kind::Money: return v.asString();
    case db::Value::Kind::Bool: return v.asBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: {
        QString t = v.asString();
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
}

// The company code serves as fallback, so the result is empty only when both codes are.
QString selectedSubCompany(const common::PeriodContext& p)
{
    return p.selectedCompanyCode.isEmpty() ? p.companyCode : p.selectedCompanyCode;
}

// Both ends are included. YYYYMM numbers sort like dates, so integer comparison is enough; an
// empty or non-numeric period converts to 0 and falls outside the ranges used here.
bool inPeriodRange(const QString& period, const char* from, const char* to)
{
    const int p = period.toInt();
    return p >= QByteArray(from).toInt() && p <= QByteArray(to).toInt();
}

} // namespace

qint64 CycleSlot(const QString& cycle)
{
    // The length test comes first, which keeps the index valid for an empty text and sends "12" to
    // the default of 1. "3" gives 10 + 3 = 13.
    if (cycle.size() == 1 && cycle[0] >= QLatin1Char('1') && cycle[0] <= QLatin1Char('5'))
        return 10 + (cycle[0].unicode() - '0');
    if (cycle == QLatin1String("E"))
        return 0;
    return 1;
}

// Writes the values into the filter's SQL in place of its named parameters. It works on copies, so
// the caller's filter stays parameterised.
QString FilterAsLiteralSql(const common::SqlFilter& filter)
{
    // Longest names first, so ":SF_1" never eats the start of ":SF_12".
    auto params = filter.params;
    std::sort(params.begin(), params.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString sql = filter.sql;
    for (const auto& [name, value] : params) {
        // The lookahead requires the name to end here, so ":SF_1" does not match inside ":SF_12";
        // escape() keeps special characters in a name literal.
        const QRegularExpression ref(QLatin1Char(':') + QRegularExpression::escape(name) + QStringLiteral("(?![A-Za-z0-9_])"));
        // A replacement text for a regular expression reads a backslash and digit as a capture
        // reference, so backslashes are doubled to arrive as single ones.
        sql.replace(ref, literal(value).replace(QLatin1Char('\\'), QStringLiteral("\\\\")));
    }
    return sql;
}

// Fills what module calls have in common; the form code, the options and the window handle are
// left to the caller. The login period supplies year, month and period, so "202403" gives 2024, 3
// and 202403, whereas the cycle comes from the edit cycle.
ModuleArguments FillDllArguments(const ModuleContext& ctx, const QString& loginPeriod)
{
    ModuleArguments a;
    a.printerIndex = ctx.settings.printerIndex;
    a.hideWage = ctx.user.hideWage;
    a.viewOnly = ctx.user.viewsOnly();
    a.auditFlag = ctx.user.auditFlag;
    a.employeeFilter = FilterAsLiteralSql(ctx.filters.employeeFilter);
    a.queryProfile = FilterAsLiteralSql(ctx.filters.queryProfileFilter);
    a.queryTitle = ctx.filters.queryTitle;
    a.userEmployeeSql = FilterAsLiteralSql(ctx.filters.userEmployeeSql);
    a.hideWageCondition = FilterAsLiteralSql(ctx.filters.hideWageCondition);
    a.userId = ctx.user.userId;
    a.year = loginPeriod.left(4).toLongLong();
    a.month = loginPeriod.mid(4, 2).toLongLong();
    a.period = loginPeriod.toLongLong();
    a.cycle = CycleSlot(ctx.period.editCycle);
    a.companyName = ctx.period.companyName;
    a.connectPath = ctx.settings.connectPath;
    return a;
}

// Starts from defaults and lets the branch for the sender override only what differs. A command
// without a branch, such as "DIEM", therefore goes to KIV8DLL1.DLL with its own name as form code.
// The call is only described here; ModuleHost::call carries it out.
ModuleCall DispatchModuleCommand(const QString& sender, const ModuleContext& module, const QString& loginPeriod,
                                 const DispatchContext& ctx)
{
    ModuleCall c;
    c.library = Kiv1;
    c.args = FillDllArguments(module, loginPeriod);
    c.args.formCode = sender;
    // A reference into the returned call, so the branches write straight into the result.
    ModuleArguments& a = c.args;
    const Variants& cu = module.variants;
    const common::PeriodContext& p = module.period;
    const common::FilterContext& f = module.filters;
    const ModuleSettings& settings = module.settings;
    const bool multiCompany = module.company.multiCompanyMode;
    // The edit period, which may differ from the login period already placed in the arguments; the
    // date rules below test this one.
    const QString period = p.editPeriod;
    // True with a company selection even outside multi-company mode; some branches test
    // multiCompany alone instead.
    const bool coid = !f.companySelectionFilter.isEmpty() || multiCompany;
    const QString companyFilter = FilterAsLiteralSql(f.companySelectionFilter);
    // Changes library and form code together. Branches that assign only formCode stay with the
    // default library.
    auto set = [&](const QString& lib, const QString& form) { c.library = lib; a.formCode = form; };
    // The match is exact and case-sensitive, which keeps "CLAIM" and "ClaimProcessing" apart.
    auto is = [&](const char* n) { return sender == QLatin1String(n); };

    // Process Payroll menu
    if (is("ClaimProcessing")) { set(KivTfr, "CLAIM"); a.option1 = "CLAIM"; }
    else if (is("OvertimeProcessing1")) {
        c.library = KivTfr;
        // Item tag 100 selects the transfer form even without the customer variant, and it alone
        // fills option2.
        if (cu.overtimeTransfer || ctx.itemTag == 100) {
            a.formCode = "TRANSFER";
            a.option2 = ctx.itemTag == 100 ? QStringLiteral("VELTO") : QString();
        } else {
            a.formCode = "CALVERD";
        }
    }
    else if (is("ProcessHalvoris")) { set(RoleLibrary::RetroPayment, "ProcessHalvoris"); a.option2 = p.companyCode; }
    else if (is("HalvorisTransfer")) { set(KivTfr, "TRANSFER"); a.option2 = selectedSubCompany(p); }
    // Payroll Setup menu
    else if (is("CommunityFund1") || is("ForeignLevyWorkerTable1")) {
        a.formCode = is("CommunityFund1") ? "FUND" : "FWL";
        // For edit periods July to December 2004 only the year is replaced; month and period keep
        // their login values.
        if (inPeriodRange(period, "200407", "200412"))
            a.year = 2005;
        c.auditText = is("CommunityFund1") ? "Community Fund Log in" : "FWL Setup Log in";
    }
    else if (is("CPF1")) {
        a.formCode = "CPF";
        // The caption is compared with its ampersand, so rewording the menu item would leave
        // option2 unset.
        if (ctx.itemCaption == QLatin1String("P&ension Fund Table"))
            a.option2 = ctx.itemCaption;
        c.auditText = "CPF Log in";
        // Unlike the fund rule above, this one replaces all three date fields, so they still
        // agree: edit period 200305 is sent as 2002, 1 and 200201.
        if (inPeriodRange(period, "200301", "200309")) { a.year = 2002; a.month = 1; a.period = 200201; }
    }
    else if (is("CLAIMSETUP")) set(Kiv2, "CLAIMSETUP");
    else if (is("FormulaSetup2")) { a.formCode = "FORMULA"; c.auditText = "Formula Setup Log in"; }
    else if (is("NPVPSetup")) a.formCode = "NPVP";
    else if (is("CompanySetup1")) { a.formCode = "COSETUP"; a.option1 = "COM"; }
    else if (is("SectionSetup1")) {
        a.formCode = "COSETUP";
        // Either the customer variant or the payroll parameter is enough to select "CPF".
        a.option1 = (cu.cpfAccounts || ctx.payrollCpfAcc == QLatin1String("Y")) ? "CPF" : "SEC";
    }
    else if (is("WAGECODE") || is("EXRATE") || is("EXRATE_EMP") || is("GLTYPE") || is("GLPAYITEM") || is("GLSUPP")
             || is("CPFBONUS")) a.formCode = sender;
    else if (is("VARPOINT")) set(Kiv2, "VARPOINT");
    else if (is("FIELDSETUP")) set(Kiv3, "USERSCREEN");
    else if (is("DetailedGenaralLedgerDrSetup1") || is("SummaryGeneralLedgerCrSetup1")) {
        // The customer's own forms take precedence over the settings switch, which matters only
        // without that variant.
        a.formCode = cu.ownGlForms ? "FORMGL3" : (settings.glFormVariant2 ? "FORMGL2" : "FORMGL");
        a.option1 = a.option2 = is("DetailedGenaralLedgerDrSetup1") ? "D" : "C";
        c.auditText = "GL Setup Log in";
    }
    else if (is("LineSetup1")) { a.formCode = "FORMLINE"; c.auditText = "GLline Setup Log in"; }
    else if (is("GLTable1")) {
        a.formCode = "FORMGLTABLE";
        c.auditText = "GL Table Log in";
        // option1 is fixed; option2 stays empty unless one of the two variants applies, and
        // ownGlForms wins if both do.
        a.option1 = "X";
        if (cu.ownGlForms) a.option2 = "TESQUILO";
        else if (cu.ownGlTable) a.option2 = "OSKE";
    }
    else if (is("GLCOST")) a.formCode = cu.ownGlForms ? "GLCOST2" : "GLCOST";
    // Code table, leave set-up, utility, leave and claim menus
    else if (is("LVMATRIX")) {
        set(Kiv2, "LVMATRIX");
        // The variant or the leave parameter suffices; otherwise option1 stays unset.
        if (cu.leaveMatrixWithoutMethod || ctx.leaveLvmtd == QLatin1String("NONE"))
            a.option1 = "NONE";
    }
    else if (is("STATE")) a.formCode = "STATE";
    else if (is("YearToDateUpdate1")) a.formCode = "YTD";
    else if (is("YTDCPFmaxTable1")) a.formCode = "CPFMAX";
    else if (is("FreeField1")) a.formCode = "FREE";
    else if (is("IMPORT")) set(Kiv2, "IMPORT");
    else if (is("leaveRec")) set(RoleLibrary::BatchRecord, "leaveRec");
    else if (is("CLAIM")) set(RoleLibrary::BatchRecord, "CLAIM");
    else if (is("ClaimReport1") || is("ClaimReport2")) { a.formCode = "CLAIMRPT"; a.option1 = is("ClaimReport1") ? "0" : "1"; }
    else if (is("IMPORTCLAIM")) set(Kiv2, "IMPORTCLAIM");
    else if (is("GLCLSETUP")) a.formCode = "GLCLSETUP";
    else if (is("CLAIMINTERFACE")) { a.formCode = "GLREPORT_CLAIM"; a.option1 = "STD"; a.option2 = p.selectedCompanyCode; }
    else if (is("ClaimTransactionReport1")) set(Kiv3, "CLAIMRPT");
    else if (is("MedicalClaimTable2")) a.formCode = "CLAIMSETUP";
    else if (is("PanelDoctor1")) a.formCode = "PANEL";
    // Payroll reports menu
    else if (is("FENWOLD")) {
        set(ctx.itemTag == 1 ? RoleLibrary::InternalReport2 : RoleLibrary::InternalReport1, "FENWOLD");
        // This option carries the company condition as SQL text, where several other commands pass
        // a company code.
        a.option2 = companyFilter;
    }
    else if (is("EPAYSLIP")) {
        set(RoleLibrary::EPayslip, coid ? "COID" : "STD");
        a.option2 = selectedSubCompany(p);
        // The company name gives way to a marker only in multi-company mode. With just a company
        // selection the form is "COID" but the real name is still sent.
        if (multiCompany) a.companyName = "COID";
    }
    else if (is("SELVARIN")) set(ctx.itemTag == 1 ? RoleLibrary::PivotTableCurrency : RoleLibrary::PivotTable, "SELVARIN");
    else if (is("HISTORYEXCEL")) {
        set(RoleLibrary::PayHistorySheet, "HISTORY_EXCEL");
        // The employee filter already carries the hide-wage condition for this command; the
        // separate hideWageCondition argument is still filled as usual.
        a.employeeFilter = FilterAsLiteralSql(f.employeeFilter + f.hideWageCondition);
    }
    else if (is("BankList")) a.formCode = "BANKLIST";
    else if (is("TTDIALOG")) set(Kiv3, "TTDIALOG");
    else if (is("LabourMarketSurvey1")) {
        a.formCode = "SURVEY";
        // No fallback here: unlike selectedSubCompany, this passes an empty code when no company
        // is selected.
        a.option2 = p.selectedCompanyCode;
        if (coid) a.companyName = "COID";
    }
    else if (is("Reconcile")) a.formCode = "RECONCILE";
    else if (is("mniReconcile2")) a.formCode = "RECON2";
    else if (is("DUPLICATELISTING")) set(Kiv3, "DUPLICATELISTING");
    else if (is("JournalReport2")) { a.formCode = "GLREPORT"; a.option1 = "STD"; a.option2 = p.selectedCompanyCode; }
    else if (is("AttnReport1")) a.formCode = "ATTNREP";
    else if (is("LVCOSTSC")) { set(Kiv2, "LVCOSTSC"); a.option2 = companyFilter; }
    else if (is("CLMLVRPT")) set(RoleLibrary::LeaveReport, "ClaimableOrvanta");
    else if (is("NSPReport1")) a.formCode = "NSPRPT";
    else if (is("HireConfirmListing")) a.formCode = "LIST";
    else if (is("DiaryListing")) a.formCode = "DAIRY";
    else if (is("ConfirmationFWLexpiredListing1") || is("Timer1")) {
        a.formCode = "CONFIRM";
        // "Timer1" shares this form but is absent from ModuleCommandNames, so IsModuleCommand does
        // not recognise it and it must be dispatched by name directly.
        a.option1 = is("Timer1") ? "Q" : "N";
        if (multiCompany) a.option2 = "L";
    }
    // Custom Add-on and report-writer menus
    else if (is("TimeClkSetup1")) a.formCode = "TIMESETUP";
    else if (is("MsgFooter")) a.formCode = "FOOTER";
    else if (is("AccessRight1")) a.formCode = "ACCESS";
    else if (is("HOURCOST")) a.formCode = "HOURRPT";
    else if (is("BatchEntry1")) set(Kiv3, "DENTRY");
    else if (is("BatchTransfer1")) {
        set(KivTfr, "TRANSFER");
        a.option1 = "BAT";
        a.option2 = "WEEKLY";
        // With the claim link on, the query title slot carries this marker, so the library does
        // not receive the real title.
        if (settings.claimLinkEnabled) a.queryTitle = "CLAIM";
    }
    else if (is("SalaryWithheld")) { set(KivTfr, "WITHHELD"); a.option1 = "WITHHELD"; }
    else if (is("COSTCTR")) set(Kiv4, "COSTCTR");
    else if (is("JOBCOST")) a.formCode = "JOBCOST";
    else if (is("Thrift") || is("UnionRpt") || is("UnionIns") || is("CommonLaw")) set(Kiv5, sender);
    else if (is("EXPORT1")) { a.formCode = "EXPORT"; a.option2 = cu.exportModuleCode; }
    else if (is("INCREMENT")) set(Kiv3, cu.fieldSetupAndAppraisalIncrement ? "INCREMENT2" : "INCREMENT");
    else if (is("BUDGET") || is("IMPORTFWL") || is("PAYREP") || is("NUMERICAL")) set(Kiv3, sender);
    else if (is("STATUSREP")) a.formCode = "STATUS";
    else if (is("ATTNREPORT")) { set(Kiv2, "ATTNREPORT"); a.option2 = companyFilter; }
    else if (is("CUSTOMPROGRAM") || is("CUSTOMPROGRAM1") || is("CUSTOMPROGRAM2") || is("CUSTOMPROGRAM6")
             || is("CUSTOMPROGRAM7")) {
        // Command numbers and slots do not run in step: CUSTOMPROGRAM1 uses slot 1, filled from
        // the session's CustomProgram2, while CUSTOMPROGRAM6 uses slot 5, filled from
        // CustomProgram6.
        const QString& base = is("CUSTOMPROGRAM") ? settings.customProgram[0]
                            : is("CUSTOMPROGRAM1") ? settings.customProgram[1]
                            : is("CUSTOMPROGRAM2") ? settings.customProgram[2]
                            : is("CUSTOMPROGRAM6") ? settings.customProgram[5] : settings.customProgram[6];
        set(base + QStringLiteral(".DLL"), is("CUSTOMPROGRAM7") ? "CUSTOM7" : "MIRTA_CURR");
        // For these libraries the query profile slot is reused for the hide-wage filter, replacing
        // the profile set by FillDllArguments.
        a.queryProfile = FilterAsLiteralSql(common::HideWageFilter(module.user.hideWage, f.hideWageCondition));
        a.option2 = selectedSubCompany(p);
    }
    else if (is("CUSTOMPAYSLIP")) set(settings.customProgram[0] + QStringLiteral(".DLL"), "CUSTOMPAYSLIP");
    else if (is("PRINTCHEQ")) set(RoleLibrary::ChequePrinting, settings.bankListParameter);
    else if (is("ReportWriter1")) set(RoleLibrary::ReportWriter, QString());
    return c;
}

// The names IsModuleCommand accepts, built once on first use. A new command must be added here to
// be recognised; it needs a branch in DispatchModuleCommand only when the defaults do not fit.
const QStringList& ModuleCommandNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const char* s :
             {"ClaimProcessing", "OvertimeProcessing1", "ProcessHalvoris", "HalvorisTransfer", "CommunityFund1", "CPF1",
              "ForeignLevyWorkerTable1", "CLAIMSETUP", "FormulaSetup2", "NPVPSetup", "CompanySetup1", "SectionSetup1",
              "WAGECODE", "EXRATE", "EXRATE_EMP", "VARPOINT", "DIEM", "FIELDSETUP", "DetailedGenaralLedgerDrSetup1",
              "SummaryGeneralLedgerCrSetup1", "LineSetup1", "GLTable1", "GLTYPE", "CSTGLTABLE", "GLCOST", "GLPAYITEM",
              "GLSUPP", "CPFBONUS", "CPFACCRUAL", "WorkCode1", "LVMATRIX", "STATE", "YearToDateUpdate1",
              "YTDCPFmaxTable1", "FreeField1", "IMPORT", "leaveRec", "CLAIM", "ClaimReport1", "ClaimReport2",
              "IMPORTCLAIM", "GLCLSETUP", "CLAIMINTERFACE", "ClaimTransactionReport1", "MedicalClaimTable2",
              "PanelDoctor1", "FENWOLD", "EPAYSLIP", "SELVARIN", "HISTORYEXCEL", "BankList", "TTDIALOG",
              "LabourMarketSurvey1", "Reconcile", "mniReconcile2", "DUPLICATELISTING", "JournalReport2",
              "AttnReport1", "LVCOSTSC", "FULLATTN", "MCRPT", "CLMLVRPT", "NSPReport1", "HireConfirmListing",
              "DiaryListing", "ConfirmationFWLexpiredListing1", "TimeClkSetup1", "Maxtric", "MsgFooter",
              "AccessRight1", "HOURCOST", "BatchEntry1", "BatchTransfer1", "SalaryWithheld", "COSTCTR", "JOBCOST",
              "Thrift", "UnionRpt", "UnionIns", "CommonLaw", "EXPORT1", "INCREMENT", "BUDGET", "CAREERIMP",
              "IMPORTFWL", "PAYREP", "NUMERICAL", "COMPENSATION", "NSPFORMULA", "LVREPORT", "STATUSREP", "ATTNREPORT", "CUSTOMPROGRAM", "CUSTOMPROGRAM1",
              "CUSTOMPROGRAM2", "CUSTOMPROGRAM6", "CUSTOMPROGRAM7", "CUSTOMPAYSLIP", "PRINTCHEQ", "ReportWriter1"})
            n.append(QString::fromLatin1(s));
        return n;
    }();
    return names;
}

bool IsModuleCommand(const QString& name)
{
    // Both iterators come from the same static list because ModuleCommandNames returns a
    // reference; returning a copy would pair iterators of two lists.
    static const QSet<QString> names(ModuleCommandNames().begin(), ModuleCommandNames().end());
    return names.contains(name);
}

// ---- loading ---------------------------------------------------------------

ModuleHost::ModuleHost(QString programFolder) : folder_(std::move(programFolder)) {}

// Callers treat an empty result as a library that cannot be found.
QString ModuleHost::libraryPath(const QString& fileName) const
{
    return common::ProgramLibraryPath(folder_, fileName);
}

// Tests only that a regular file is there. Loading it can still fail, which call reports by
// itself.
bool ModuleHost::libraryPresent(const QString& fileName) const
{
    const QString path = libraryPath(fileName);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString ModuleHost::loadErrorMessage(const QString& moduleOrLibrary)
{
    QString name = moduleOrLibrary.trimmed();
    // Cuts at the last separator of either kind. With none, both searches give -1 and adding 1
    // keeps the whole name.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    // The extension is dropped in any case, so "bin/kiv8dll2.dll" yields "The kiv8dll2 module is
    // not installed."
    if (name.endsWith(QLatin1String(".DLL"), Qt::CaseInsensitive))
        name.chop(4);
    return QStringLiteral("The ") + name + QStringLiteral(" module is not installed.");
}

// Runs one module from load to unload. A path that is not found and a failed load both raise
// EDLLLoadError before any library code is called through an entry.
void ModuleHost::call(const ModuleCall& c, const QString& loadErrorText)
{
    const QString path = libraryPath(c.library);
    // The caller's text comes first, then a message naming the module, then one naming the library
    // file.
    const QString failure = !loadErrorText.isEmpty() ? loadErrorText
                            : loadErrorMessage(c.moduleName.isEmpty() ? c.library : c.moduleName);
    if (path.isEmpty())
        throw EDLLLoadError(failure);
    QLibrary lib(path);
    if (!lib.load())
        throw EDLLLoadError(failure);

    // Must outlive the entry call below, since the block holds bare pointers into this buffer.
    const ModuleBlockBuffer buffer(c.args);
    // Pending events are handled while the library's code is still loaded, as they may lead into
    // it. QLibrary does not unload on destruction, so both the normal and the exception path must
    // run this.
    auto unload = [&] {
        QCoreApplication::processEvents();
        lib.unload();
    };
    try {
        // Initialisation comes before the form entry and hands over the application object, with
        // null for the screen. Either entry is skipped without an error if the library does not
        // export it.
        if (auto init = reinterpret_cast<VeltoDLLInitProc>(lib.resolve("DLLInitProc")))
            init(QCoreApplication::instance(), nullptr);
        // The cast is unchecked: c.entry must name a function with the block signature, not the
        // older positional one.
        if (auto entry = reinterpret_cast<VeltoDLLFmPayForm>(lib.resolve(c.entry.toLatin1().constData())))
            entry(buffer.block(), buffer.connectPath());
    } catch (...) {
        unload();
        throw;
    }
    unload();
}

// Builds the older call from arguments FillDllArguments has already filled. The library is slot 3,
// the session's CustomProgram4.
LegacyModuleCall LegacyModuleArguments(const ModuleContext& ctx, const ModuleArguments& filled)
{
    LegacyModuleCall c;
    c.library = ctx.settings.customProgram[3] + QStringLiteral(".DLL");
    c.windowHandle = filled.windowHandle;
    c.connectPath = filled.connectPath;
    c.userId = filled.userId;
    // The older entry gets the edit period as text, whereas the block carries the login period as
    // a number.
    c.period = ctx.period.editPeriod;
    c.employeeFilter = filled.employeeFilter;
    c.companyName = filled.companyName;
    return c;
}

// Follows the same load, initialise, run and unload order as call, but passes six separate
// arguments. The entry name is fixed and the cast unchecked, so the library must export
// "DLLFmPayForm" in this older form.
void ModuleHost::callLegacy(const LegacyModuleCall& c)
{
    using LegacyEntry = void (*)(qint64 windowHandle, const char* connectPath, const char* userId, const char* period,
                                 const char* employeeFilter, const char* companyName);
    const QString path = libraryPath(c.library);
    if (path.isEmpty())
        throw EDLLLoadError(loadErrorMessage(c.library));
    QLibrary lib(path);
    if (!lib.load())
        throw EDLLLoadError(loadErrorMessage(c.library));
    // These arrays own the texts for the whole call; arg returns pointers into them, so
    // temporaries would not do.
    const QByteArray texts[5] = {c.connectPath.toUtf8(), c.userId.toUtf8(), c.period.toUtf8(), c.employeeFilter.toUtf8(),
                                 c.companyName.toUtf8()};
    // The older entry receives no text at all for an empty one.
    const auto arg = [](const QByteArray& t) { return t.isEmpty() ? nullptr : t.constData(); };
    auto unload = [&] {
        QCoreApplication::processEvents();
        lib.unload();
    };
    try {
        if (auto init = reinterpret_cast<VeltoDLLInitProc>(lib.resolve("DLLInitProc")))
            init(QCoreApplication::instance(), nullptr);
        if (auto entry = reinterpret_cast<LegacyEntry>(lib.resolve("DLLFmPayForm")))
            entry(c.windowHandle, arg(texts[0]), arg(texts[1]), arg(texts[2]), arg(texts[3]), arg(texts[4]));
    } catch (...) {
        unload();
        throw;
    }
    unload();
}

// Converts the texts once and points the block at them. The pointers are valid only while this
// buffer lives and texts_ is unchanged.
ModuleBlockBuffer::ModuleBlockBuffer(const ModuleArguments& a)
{
    // The position here is the index used for texts_ below, so inserting or moving an entry means
    // renumbering those lines. Index 12, the connect path, has no slot in the block and reaches
    // the entry as its second argument.
    const QString* src[13] = {&a.hideWage,        &a.auditFlag,         &a.employeeFilter, &a.queryProfile,
                              &a.queryTitle,      &a.userEmployeeSql,   &a.hideWageCondition, &a.userId,
                              &a.formCode,        &a.option1,           &a.option2,        &a.companyName,
                              &a.connectPath};
    for (int i = 0; i < 13; ++i)
        texts_[i] = src[i]->toUtf8();   // a null QByteArray still gives "" from constData()
    block_.version = VELTO_MODULE_BLOCK_VERSION;
    block_.size = sizeof(VeltoModuleBlock);
    block_.windowHandle = a.windowHandle;
    block_.printerIndex = a.printerIndex;
    block_.hideWage = texts_[0].constData();
    block_.viewOnly = a.viewOnly ? 1 : 0;
    block_.auditFlag = texts_[1].constData();
    block_.employeeFilter = texts_[2].constData();
    block_.queryProfile = texts_[3].constData();
    block_.queryTitle = texts_[4].constData();
    block_.userEmployeeSql = texts_[5].constData();
    block_.hideWageCondition = texts_[6].constData();
    block_.userId = texts_[7].constData();
    block_.year = a.year;
    block_.month = a.month;
    block_.reserved14 = 0;
    block_.formCode = texts_[8].constData();
    block_.option1 = texts_[9].constData();
    block_.option2 = texts_[10].constData();
    block_.period = a.period;
    block_.cycle = a.cycle;
    block_.companyName = texts_[11].constData();
}

} // namespace velto::shell
