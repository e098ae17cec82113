#include "editions/older/older_edition.h"

#include "editions/older/ns_makeup_by_formula.h"
#include "payeditor/pay_record_editor.h"
#include "common/sql/general_routines.h"

#include <QDir>
#include <QFileInfo>

namespace velto::editions {

namespace {

class OlderBuild : public Edition {
public:
    QString programName() const override { return QStringLiteral("LUMIVALE8_WIDTH_NET"); }
    void preparePayRecordEditor(payrun::PayRecordEditor& editor, shell::CommandContext& cc) const override;
    void runUsersForm(UsersFormRequest& request) const override;
    void runEmployeeForm(EmployeeFormRequest& request) const override;
    void prepareClaimContext(claims::ClaimContext& context, const common::SettingsFile& settings) const override;
};

void OlderBuild::prepareClaimContext(claims::ClaimContext& context, const common::SettingsFile& settings) const
{
    context.diagnostics = older::OlderClaimDiagnostics(settings);
}

void OlderBuild::runEmployeeForm(EmployeeFormRequest& request) const
{
    employee::EmployeeFormContext context = request.context;
    context.variant = older::OlderEmployeeFormVariant();
    EmployeeFormRequest older{request.cc, context};
    older.pageMode = request.pageMode;
    older.calendar = request.calendar;
    older.hooks = request.hooks;
    older.leave = request.leave;
    older.claims = request.claims;
    older.shownPages = request.shownPages;
    older.hiddenPages = request.hiddenPages;
    older.calendarDisabled = request.calendarDisabled;
    Edition::runEmployeeForm(older);
    request.lastEmployee = older.lastEmployee;
}

void OlderBuild::runUsersForm(UsersFormRequest& request) const
{
    request.options.variant = older::OlderUsersVariant();
    Edition::runUsersForm(request);
}

void OlderBuild::preparePayRecordEditor(payrun::PayRecordEditor& editor, shell::CommandContext&) const
{
    editor.setNsMakeUpPayStep([](payrun::EmployeeServices& env, const payrun::EmployeeInputs& in) { older::NsMakeUpPayByFormula(env, in); });
    editor.setEditionVariants(older::OlderPayRecordVariants());
}

} // namespace

const Edition& OlderEdition()
{
    static const OlderBuild edition;
    return edition;
}

namespace older {

payrun::PayRecordEditor::EditionVariants OlderPayRecordVariants()
{
    payrun::PayRecordEditor::EditionVariants v;
    // The older editor has no CPF information button for the "S" companies.
    v.cpfInformationModes = QStringLiteral("FT");
    v.clearedNotice = QStringLiteral("Please click save button to clear record or cancel to restore back.");
    return v;
}

claims::ClaimDiagnostics OlderClaimDiagnostics(const common::SettingsFile& settings)
{
    // Beside the general routines' "SQL.txt", in the user's own temp folder.
    const QString sqlTxt = common::SqlTxtDumpPath(settings);
    claims::ClaimDiagnostics d;
    d.balanceNotice = false;
    d.claimQueryCopy = sqlTxt;
    d.failedEmployeeQueryCopy = QFileInfo(sqlTxt).absoluteDir().filePath(QStringLiteral("MEDICAL.SQL"));
    return d;
}

employee::EmployeeFormVariant OlderEmployeeFormVariant()
{
    employee::EmployeeFormVariant v;
    v.nricCheckDigitOverride = false;
    v.careerAuditDates = false;
    return v;
}

shell::UserAdminVariant OlderUsersVariant()
{
    shell::UserAdminVariant v;
    v.recreatesSurveyRow = false;
    v.offersLeaveDeductionReport = false;
    v.auditsProfileCopy = false;
    v.auditTrailChoice = true;
    v.mappedUserId = false;
    v.masterSetup = false;
    v.renewMonthsMax = 12;
    v.copyCaption = QStringLiteral("&Copy Profile");
    v.transferCaption = QStringLiteral("Transfer User ID && Password");
    v.copyQuestion = QStringLiteral("Copy Menu profile shall overwrites the current user setting?");
    v.namedCopyPicker = false;
    return v;
}

} // namespace older

} // namespace velto::editions
