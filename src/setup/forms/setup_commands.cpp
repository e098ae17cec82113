#include "setup/forms/setup_commands.h"

#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "setup/TFormAllowCode.h"
#include "setup/TFormCode.h"
#include "setup/TFormPayBank.h"
#include "setup/TFormCoPeriod.h"
#include "setup/TFormCopyTables.h"
#include "setup/TFormPayParam.h"
#include "setup/TFormScale.h"
#include "setup/TFormSupvrSetup.h"

namespace velto::setup {

const QList<CodeTableCommand>& CodeTableCommands()
{
    static const QList<CodeTableCommand> list{
        {"LeaveCode1", "LEA", "Leave"}, {"Branch1", "BRH", "Branch"}, {"Category1", "CAT", "Category"},
        {"CarreerProgression1", "PRO", "CAREER"}, {"ClassificationCode1", "CLS", "Classification"},
        {"CostCentre1", "CST", "Cost centre"}, {"Division1", "DIV", "Division"}, {"JobCode1", "JOB", "Job"},
        {"Department1", "DEP", "Department"}, {"Education1", "EDU", "Education"}, {"Location1", "LOC", "Location"},
        {"Nationality1", "NAT", "Nationality"}, {"TerminationCode1", "TER", "Termination"}, {"Section1", "SEC", "Section"},
        {"Religion1", "REL", "Religion"}, {"Race1", "RAC", "Race"}, {"Occupation1", "OCU", "Occupation"},
        {"CodeSetup1", "HR", "HR Code Setup"}, {"Scale1", "SAL", "Salary Scale Table"}, {"BenefitScheme1", "BEN", "Benefit Scheme"},
        {"LeaveScheme1", "LSC", "Leave Scheme"}, {"MedicalCode1", "MED", "Claim Code"}, {"ClaimSubcode1", "SUB", "SubClaim"},
        {"HospClinicCode1", "HOS", "Hospital/Clinic"}, {"Diagnosis1", "DIA", "Diagnosis"}, {"HolidayTable1", "PRV", "Holiday Table"},
        {"CurrencyCode1", "CUR", "Currency Code Table"}, {"SexTitle", "SEX", "Sex Title Table"},
        {"Occupation2", "SOU", "Spouse Occupation"}, {"Company1", "COM", "Company"}, {"ProgramCode", "KU", "Program Code"},
        {"InstitutionCode1", "COU", "Institute Code"}, {"Relationship1", "RE", "Relationship Code"}, {"RoleCode", "ROL", "Role Code"},
        {"InternalOrderSetup1", "IOC", "Internal Order Setup"}, {"SpokenLanguage1", "LNG", "Spoken Language"},
        {"WrittenLanguage1", "WRI", "Wriiten Language"}, {"HobbiesCode1", "HOB", "Hobbies Table"}, {"QEVManager1", "QEV", "QEV Manager"},
        {"ProjectCode1", "PRJ", "Project Code"}, {"DMNoCode1", "DNO", "Department No"}, {"DM1", "DM", "DM Code"},
        {"mniReferenceNo1", "REF", "Reference Table"}, {"mniRemarkCode1", "MSG", "Remarks"}, {"HolidayCode1", "HO1", "Holiday Code Table"},
        {"CitizenshipCode1", "CTZ", "Citizen Code"}, {"CPF2", "CPF", "CPF Code"}, {"GenderTitle1", "SEX", "Gender Title"},
        {"IBGCodeSetup1", "BIC", "Bank BIC Code Setup"}, {"mniUnitCode1", "UNT", "Unit Code"}, {"mniGSTCode1", "GST", "GST Table"},
        {"ServiceGrade1", "SVS", "Service Grade Code"}, {"JobLevelCode1", "LVL", "Job Level Code"},
        {"TenureofService1", "TEN", "Tenure of Service"}};
    return list;
}

const QHash<QString, SetupCommand>& SetupCommands()
{
    static const QHash<QString, SetupCommand> commands = [] {
        QHash<QString, SetupCommand> h;
        h.insert(QStringLiteral("Profiles"), [](SetupCommandContext& c) { ShowCompanySetup(c.session, c.prompt, c.parent); });
        h.insert(QStringLiteral("PayPeriodPayGroup1"), [](SetupCommandContext& c) { ShowPayPeriods(c.session, c.prompt, c.parent); });
        h.insert(QStringLiteral("AllowanceDeductionTable1"),
                 [](SetupCommandContext& c) { ShowAllowanceCodes(c.session, c.prompt, c.parent, c.periodLocked); });
        h.insert(QStringLiteral("BankCodes1"), [](SetupCommandContext& c) { ShowBankCodes(c.session, c.prompt, c.parent); });
        h.insert(QStringLiteral("CopyTablesUtility1"), [](SetupCommandContext& c) {
            if (!c.companies) throw velto::Error(QStringLiteral("No company list to copy from"));
            ShowCopyTables(c.session, *c.companies, c.prompt, c.parent);
        });
        h.insert(QStringLiteral("Schedule"),
                 [](SetupCommandContext& c) { ShowSalarySchedule(c.session, c.prompt, c.periodLocked, c.parent); });
        for (const CodeTableCommand& t : CodeTableCommands()) {
            const QString category = QLatin1String(t.category);
            const QString title = QLatin1String(t.title);
            h.insert(QLatin1String(t.menuKey),
                     [category, title](SetupCommandContext& c) { OpenCodeForm(c.session, c.prompt, category, title, c.parent); });
        }
        return h;
    }();
    return commands;
}

void RegisterSetupCommands(shell::CommandTable& commands, SetupCommandHooks hooks)
{
    const auto h = std::make_shared<const SetupCommandHooks>(std::move(hooks));
    std::vector<shell::CommandSpec> specs;
    const auto& setupCommands = SetupCommands();
    for (auto it = setupCommands.cbegin(); it != setupCommands.cend(); ++it) {
        const SetupCommand command = it.value();
        specs.push_back({it.key(), {}, {}, false, false, [command, h](shell::CommandContext& cc) {
                             SetupCommandContext sc{cc.session, cc.prompt, cc.window, h->companies.get(),
                                                    h->periodLocked(cc.session)};
                             command(sc);
                         }});
    }
    specs.push_back({QStringLiteral("SupervisorSetup1"), {}, {}, false, false, [h](shell::CommandContext& cc) {
                         const auto shared = h->openSharedFolder();
                         ShowSupervisorSetup(cc.session, *shared, *h->companies, cc.prompt, cc.window);
                     }});
    // One form for every code-table item: the main window hands over the
    // item's category and its whole caption, to which the form adds its own
    // " Code Maintenance".
    shell::CommandSpec codeForm{QStringLiteral("TFormCode"), {}, {}, false, false, [](shell::CommandContext& cc) {
                                    QString title = cc.args.value(QStringLiteral("title")).toString();
                                    const QLatin1String suffix(" Code Maintenance");
                                    if (title.endsWith(suffix))
                                        title.chop(suffix.size());
                                    OpenCodeForm(cc.session, cc.prompt, cc.args.value(QStringLiteral("category")).toString(),
                                                 title, cc.window);
                                }};
    codeForm.rightOfItem = true;
    specs.push_back(std::move(codeForm));
    shell::RegisterCommands(commands, specs);
}

} // namespace velto::setup
