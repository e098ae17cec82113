#include "common/session/session.h"
#include "common/customer_variants.h"

#include "common/session/program_version.h"
#include "common/audit/audit.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::common {

// ------------------------------------------------------------------ Session

Session::Session()
    : DatabaseVersion(ProgramDatabaseVersion())
{
}

Session::~Session() = default;

db::Database& Session::database() const
{
    if (!Db)
        throw velto::Error(QStringLiteral("No company database is open."));
    return *Db;
}

void Session::setPeriod(const QString& period)
{
    bool okYear = false, okMonth = false;
    const int year = period.left(4).toInt(&okYear);
    const int month = period.mid(4, 2).toInt(&okMonth);
    if (period.size() != 6 || !okYear || !okMonth || month < 1 || month > 12 || year < 1)
        throw velto::InputError(QStringLiteral("Invalid period ") + period);
    EditPeriod = period;
    PeriodYear = period.left(4);
    PeriodMonth = month;
    YearStart = QDate(year, 1, 1);
    YearEnd = QDate(year, 12, 31);
    if (coSetup_)
        positionCoSetup();
}

void Session::rebuildEmployeeFilter()
{
    EmployeeFilter = QuerySelectionFilter + CompanySelectionFilter;
}

UserContext Session::userContext() const
{
    UserContext u;
    u.userId = UserId;
    u.userRole = UserRole;
    u.auditFlag = AuditFlag;
    u.hideWage = HideWage;
    u.viewOnly = ViewOnly;
    u.allowView = AllowView;
    u.accessLock = AccessLock;
    u.careerRights = CareerRights;
    u.lockBasic = LockBasic;
    return u;
}

PeriodContext Session::periodContext() const
{
    PeriodContext p;
    p.companyCode = CompanyCode;
    p.selectedCompanyCode = SelectedCompanyCode;
    p.companyName = CompanyName;
    p.editPeriod = EditPeriod;
    p.editCycle = EditCycle;
    p.periodYear = PeriodYear;
    p.periodMonth = PeriodMonth;
    p.yearStart = YearStart;
    p.yearEnd = YearEnd;
    p.restrictedCycle = RestrictedCycleCode;
    return p;
}

CompanyContext Session::companyContext() const
{
    CompanyContext c;
    c.multiCompanyMode = MultiCompanyMode;
    c.anniversaryLeave = AnniversaryLeave;
    c.originalHireDateMode = OriginalHireDateMode;
    c.shortDateFormat = ShortDateFormat;
    return c;
}

AuditContext Session::auditContext() const
{
    return AuditContext{database(), userContext(), periodContext(), customer};
}

AuditTablesSource Session::auditTablesSource()
{
    return [this]() -> AuditTables& { return auditTables(); };
}

FilterContext Session::filterContext() const
{
    FilterContext f;
    f.userEmployeeSql = UserEmployeeSql;
    f.hideWageCondition = HideWageCondition;
    f.hideWageQueryCondition = HideWageQueryCondition;
    f.queryProfileFilter = QueryProfileFilter;
    f.employeeFilter = EmployeeFilter;
    f.companySelectionFilter = CompanySelectionFilter;
    f.cpfRefFilter = CpfRefFilter;
    f.queryCode = QueryCode;
    f.queryTitle = QueryTitle;
    f.selectedCpfNo = SelectedCpfNo;
    return f;
}

void Session::applySettingsFile(const SettingsFile& s)
{
    // Main window creation.
    WeeklyDisabled = s.disableWeekly;
    PayRunWorkers = s.payRunWorkers;
    ClaimLinkEnabled = s.claim == QLatin1String("CLAIM");
    customer.takeSettingsCode(s.customerId);
    ZunderoMode = Variants::of(customer).zunderoInstallation;
    HrModuleFile = s.hrModuleFile.isEmpty() ? QStringLiteral("ZEM8DLL1.DLL") : s.hrModuleFile;
    CustomProgram1 = s.customProgram[0];
    CustomProgram2 = s.customProgram[1];
    CustomProgram3 = s.customProgram[2];
    CustomProgram4 = s.customProgram[3];
    CustomProgram5 = s.customProgram[4];
    CustomProgram6 = s.customProgram[5];
    CustomProgram7 = s.customProgram[6];
    NetApp1 = s.netApp1;
    NetApp1Name = s.netApp1Name;
    DorvekPayslip = s.payslip == QLatin1String("DORVEK");
    ReportPath = s.reportPath;
    ConsolidatedDatabase = s.consolidatedDatabase;
    AdDomain = s.adDomain;
    // Logon.
    GtEnabled = s.gtEnabled;
    FormState = s.formState;
    PictureType = s.pictureType;
    PayslipPasswordOption = s.payslipPasswordOption;
    GlFormVariant2 = s.glFormVariant2;
    if (s.cryptograph)
        PasswordMethod = QStringLiteral("Cryptograph");
    MultiCompanyMode = MultiCompanyMode || s.coVersion;
    HrOnlyMode = s.hrOnly;
}

void Session::loadCustomSettings(db::Database& db)
{
    db::Table t(db, QStringLiteral("CUSTOM"));
    t.open();
    for (; !t.eof(); t.next()) {
        const QString program = t.text(QStringLiteral("PROGRAM"));
        customer.applyCustomRow(program, t.text(QStringLiteral("PARAMETER")), t.text(QStringLiteral("PARAMETER_VALUE")));
        if (program == QLatin1String("CFUNDS"))
            FundsOption = QStringLiteral("CFUNDS");
        else if (program == QLatin1String("HIDEBGROUP") && t.text(QStringLiteral("DESC")) == QLatin1String("T"))
            HideBankGroup = true;
    }
    VersionId = GetCustomSetting(db, QStringLiteral("VERSIONID"), QStringLiteral("VERSIONID")) == QLatin1String("CHINA")
                    ? QStringLiteral("CHINA") : QString();
    AnniversaryLeave = GetCustomSetting(db, QStringLiteral("LEAVE"), QStringLiteral("ENTITLEMENT")) == QLatin1String("ANNIVERSARY");
    OriginalHireDateMode = Variants::of(customer).originalHireDate;
}

db::Table& Session::TableCoSetup()
{
    if (!coSetup_) {
        coSetup_ = std::make_unique<db::Table>(database(), QStringLiteral("PAYPARA1"));
        coSetup_->setIndex(QStringLiteral("YEAR"));
        coSetup_->open();
        positionCoSetup();
    }
    return *coSetup_;
}

void Session::positionCoSetup()
{
    if (!coSetup_->findKey({db::Value(PeriodYear)})) {
        // No row for the year: stand past the last row, as the callers test.
        coSetup_->last();
        coSetup_->next();
    }
}

db::Table& Session::TableLVset()
{
    if (!lvSet_) {
        lvSet_ = std::make_unique<db::Table>(database(), QStringLiteral("LEAVESET"));
        lvSet_->setIndex(QStringLiteral("PERIOD"));
        lvSet_->open();
    }
    return *lvSet_;
}

AuditTables& Session::auditTables()
{
    if (!audit_)
        audit_ = std::make_unique<AuditTables>(database());
    return *audit_;
}

void Session::closeDataSets()
{
    audit_.reset();
    coSetup_.reset();
    lvSet_.reset();
}

// ------------------------------------------------------------ active session

namespace {
Session* g_activeSession = nullptr;
}

Session* activeSession() { return g_activeSession; }
void setActiveSession(Session* session) { g_activeSession = session; }

} // namespace velto::common
