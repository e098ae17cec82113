#pragma once
// Host side of the module libraries: the parameter block filled from the
// logon's contexts, the dispatch of the module menu items to a library and
// form code, and the load-call-unload of one library.

#include "common/files/outside_programs.h"
#include "common/session/session_context.h"
#include "shell/customer_variants.h"
#include "shell/modules/module_block.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velto::common {
struct SqlFilter;
}

namespace velto::shell {

// A module library that cannot be loaded (ModuleHost::loadErrorMessage).
using common::EDLLLoadError;

// The values of the twenty slots as texts and numbers, before they are laid
// out as a VeltoModuleBlock for one call.
struct ModuleArguments {
    qint64 windowHandle = 0;
    qint64 printerIndex = -1;
    QString hideWage;
    bool viewOnly = false;
    QString auditFlag;
    QString employeeFilter;
    QString queryProfile;
    QString queryTitle;
    QString userEmployeeSql;
    QString hideWageCondition;
    QString userId;
    qint64 year = 0;
    qint64 month = 0;
    QString formCode;
    QString option1;
    QString option2;
    qint64 period = 0;
    qint64 cycle = 0;
    QString companyName;
    QString connectPath;   // the argument after the block
};

// The installation's and the logon's settings a module command reads
// beyond the contexts.
struct ModuleSettings {
    qint64 printerIndex = -1;             // the session's current printer
    QString connectPath;                  // the company's connect path
    bool glFormVariant2 = false;          // the GL set-up opens its second form
    bool claimLinkEnabled = false;        // the claims are linked to the pay run
    // The customer programs' library names (without ".DLL") of the
    // settings file's CUSTOMPROGRAM entries 1 to 7.
    QString customProgram[7];
    QString bankListParameter;            // the cheque printing's form code
};

// What the host fills a module's block from and dispatches by.
struct ModuleContext {
    common::UserContext user;
    common::PeriodContext period;
    common::FilterContext filters;
    common::CompanyContext company;
    Variants variants;
    ModuleSettings settings;
};

// Slot 19: "1".."5" give 11..15, "E" gives 0, any other code gives 1.
qint64 CycleSlot(const QString& cycle);

// A filter as the module libraries read it: one SQL text with every bound
// value written as a literal (texts quoted, apostrophes doubled). The
// libraries are a separate program part that receives text only.
QString FilterAsLiteralSql(const common::SqlFilter& filter);

// Fills the block from the context (slot 15 left empty, slots 16 and 17
// empty, slot 14 zero). The login period gives slots 12, 13 and 18.
ModuleArguments FillDllArguments(const ModuleContext& ctx, const QString& loginPeriod);

// One call of a module library.
struct ModuleCall {
    QString library;                      // file name as the menu knows it, e.g. "KIV8DLL1.DLL"
    QString entry = QStringLiteral("DLLFmPayForm");
    ModuleArguments args;
    QString auditText;                    // action line written before the load; empty = none
    // The module as the user knows it (the command's caption), named when
    // its library is missing; empty: the library's name less its extension.
    QString moduleName;
};

// What the dispatch needs beyond the module context.
struct DispatchContext {
    QString itemCaption;                  // the clicked item's caption ("CPF1" tests it)
    int itemTag = 0;                      // tags set by the menu rules (100, 1)
    QString payrollCpfAcc;                // `CUSTOM` PAYROLL/CPFACC
    QString leaveLvmtd;                   // `CUSTOM` LEAVE/LVMTD
};

// The library and slots of a module menu item (the sender's name). A name
// without a row keeps "KIV8DLL1.DLL" and its own name as the form code.
ModuleCall DispatchModuleCommand(const QString& sender, const ModuleContext& module, const QString& loginPeriod,
                                 const DispatchContext& ctx);

// Whether an item runs through the module dispatch (its name has a row of
// the dispatch, or it takes its own name as the form code).
bool IsModuleCommand(const QString& name);
// Every item name that runs through the module dispatch.
const QStringList& ModuleCommandNames();

// File names of the libraries named by their role.
namespace RoleLibrary {
inline const char* LeaveReport = "KIV8LVRPT.DLL";
inline const char* ChequePrinting = "KIV8CHEQ.DLL";
inline const char* EPayslip = "KIV8EPAY.DLL";
inline const char* PivotTable = "KIV8PIVOT.DLL";
inline const char* PivotTableCurrency = "KIV8PIVOTC.DLL";
inline const char* PayHistorySheet = "KIV8HISTXLS.DLL";
inline const char* ReportWriter = "KIV8RPTW.DLL";
inline const char* RetroPayment = "KIV8RETRO.DLL";
inline const char* BatchRecord = "KIV8BATCH.DLL";
inline const char* InternalReport1 = "KIV8IREP.DLL";
inline const char* InternalReport2 = "KIV8IREP2.DLL";
inline const char* Payslip = "KIV8SLIP.DLL";
inline const char* RestDayCheck = "KIV8RDCHK.DLL";
}

// The older six-argument entry of the "Custom2005" command: window handle,
// connect path, user id, period, employee filter and company name, each
// text as the context holds it (an empty text is passed as a null pointer).
struct LegacyModuleCall {
    QString library;
    qint64 windowHandle = 0;
    QString connectPath;
    QString userId;
    QString period;
    QString employeeFilter;
    QString companyName;
};

// The "Custom2005" call: library of the fourth customer program + ".DLL",
// the texts from the block as FillDllArguments made it and the period.
LegacyModuleCall LegacyModuleArguments(const ModuleContext& ctx, const ModuleArguments& filled);

// Loads libraries by file name from the program's own folder only.
class ModuleHost {
public:
    explicit ModuleHost(QString programFolder);
    const QString& programFolder() const { return folder_; }

    // The file a library name stands for in the program's folder
    // ("KIV8DLL1.DLL" -> <folder>/libKIV8DLL1.so). A name with a folder part
    // is refused (empty result): libraries come from the program's folder
    // and nowhere else.
    QString libraryPath(const QString& fileName) const;
    bool libraryPresent(const QString& fileName) const;

    // Loads, calls DLLInitProc (when exported) and the entry (when
    // exported) with the block and the connect path, lets pending events
    // run, and unloads, also when the call raises. A library that cannot
    // be loaded raises EDLLLoadError with loadErrorText.
    void call(const ModuleCall& call, const QString& loadErrorText = QString());
    // The same sequence with the older six-argument entry.
    void callLegacy(const LegacyModuleCall& call);

    // "The <name> module is not installed." for a module name or a library
    // file name (whose folder and extension are left out: the user is told
    // what is missing, not which file).
    static QString loadErrorMessage(const QString& moduleOrLibrary);

private:
    QString folder_;
};

// The block laid out for one call; its texts live as long as this object.
class ModuleBlockBuffer {
public:
    explicit ModuleBlockBuffer(const ModuleArguments& a);
    const VeltoModuleBlock* block() const { return &block_; }
    const char* connectPath() const { return texts_[12].constData(); }

private:
    QByteArray texts_[13];
    VeltoModuleBlock block_{};
};

} // namespace velto::shell
