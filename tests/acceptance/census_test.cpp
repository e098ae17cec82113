// Every command of the program as a user meets it on his own company: each
// is reached by a visible, enabled menu item, each item runs through the
// command runner and its right check, and the user screen offers every
// right a command checks. What no item may reach is listed below with its
// reason.
#include "acceptance_settings.h"

#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/TFormPassword.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

#include <vector>

namespace velto::acceptance {
namespace {

// What no visible, enabled item reaches on a created company, by reason:
// the item is shown only where its condition holds, and a created company
// (no customer code, no company setting turned on, no outside library or
// program beside the program, one company, MASTER) meets none of them.
// The exceptions are the GL set-up, which a company that books its payroll
// turns on in its own custom settings first (glSetupSettings), and the
// export templates' item, which its setting "EXPORTFILE" shows.
struct Unreached {
    const char* reason;
    std::vector<const char*> names;   // commands, or library form codes
};

const std::vector<Unreached>& unreachedCommands()
{
    static const std::vector<Unreached> list = {
        {"shown for a customer code or GL ID of the settings",
         {"CLAIM", "leaveRec", "AdvanceProcessing1", "BankListByDeduction1", "CPFACCRUAL", "CPFBONUS", "ClaimTransactionReport1",
          "EXRATE", "EXRATE_EMP", "FIELDSETUP", "GLSUPP",
          "LVMATRIX", "MSOReport", "MarriageLeaveAllocation1",
          "OvertimeProcessing1", "ProgramCode", "RMBTax1", "RoleCode", "TTDIALOG",
          "VARPOINT", "CSSICKLeaveAllocation1"}},
        {"shown when a company setting (CUSTOM) turns it on",
         {"CLAIMSETUP", "COSTCTR", "CSTGLTABLE", "DUPLICATELISTING", "EMAILSETUP", "IMPORTFWL", "JOBCOST",
          "LOCKBANK", "ProcessClaimEntitlement1", "SRSBankExport1", "SRSChecking1", "SalaryWithheld"}},
        {"shown when claims are linked to the payroll (company parameter)",
         {"ClaimProcessing", "ModifyClaimRecord1", "ModifyClaimRecord2"}},
        {"shown for a company paying MSO or PMBS contributions, or of MVC option 5 (company parameters)",
         {"CPFLINEMSO", "CPFPALInternetMSO", "CPFRETURNMSO", "VIZ"}},
        {"shown when the settings file names an outside program",
         {"CUSTOMPROGRAM", "CUSTOMPROGRAM1", "CUSTOMPROGRAM2", "CUSTOMPROGRAM3", "CUSTOMPROGRAM5", "CUSTOMPROGRAM6",
          "NETAPP1", "LabourMarketSurveyNEW"}},
        {"shown when its outside library lies beside the program",
         {"CLMLVRPT", "CUSTOMPROGRAM7", "EPAYSLIP", "FENWOLD", "HISTORYEXCEL", "HalvorisTransfer", "PRINTCHEQ",
          "ProcessHalvoris", "ReportWriter1", "SELVARIN"}},
        {"shown in multi-company mode or when CPF accounts are selected",
         {"CompanySetup1", "SectionSetup1", "SelectCPF1", "SelectCompany1", "SelectSection1"}},
        {"the installation's maintenance user's only",
         {"CopyTablesUtility1", "CPFWagesDialog", "ProcessCPFShortfallsaged50above1", "TFormProcessUtil",
          "TFormSQLView"}},
        {"shown under an anniversary leave-year method", {"InitPrd"}},
        {"shown for a leave year that allocates sick leave by its table, or a company setting",
         {"HospitalLeaveAllocation1", "SickLeaveAllocation1"}},
        {"shown for the HR module or the family records of the payroll module (settings file)", {"Vaccination1"}},
        {"run by another item: the document library's hidden items behind \"Employee Document\" and the letter "
         "wizard",
         {"EmployeeDocument11", "MailMerge"}},
        {"hidden in the menus' design, with no action of its own",
         {"CPF2", "CUSTOMPAYSLIP", "DM1", "DMNoCode1", "ProjectCode1"}},
        {"hidden in the menus' design, and no rule of the program shows it",
         {"DiemAllowanceReport1", "ForeignCurrencyBankListing1", "mniLVDEDRPT"}},
        {"run by another command: the ad hoc query by \"Query Expert\" and the selections", {"TFormACQuery"}},
        {"an operation of the leave record's form (the mobile approvals), run from that form", {"ProcessLEAVE"}},
    };
    return list;
}

const std::vector<Unreached>& unreachedFormCodes()
{
    static const std::vector<Unreached> list = {
        {"opens nothing and shows no message", {"CPFREPORT", "DUMMY", "GLTABLE"}},
        {"not reached on a created company yet: no item, or a hidden one, opens it",
         {"MPF"}},
        {"the customers' GL set-up forms: FORMGL3 and GLCOST2 for the customer code TESQUILO, FORMGL2 for the GL "
         "form variant of the settings file, GLSUPP by the item shown for the GL ID WIBLO",
         {"FORMGL2", "FORMGL3", "GLCOST2", "GLSUPP"}},
        {"the company and section set-up: shown in multi-company mode or when CPF accounts are selected",
         {"COSETUP"}},
        {"opened by the exchange rate item shown for a customer code", {"EXRATE"}},
    };
    return list;
}

// Rights a command checks that the user screen cannot offer.
const std::vector<Unreached>& unofferedRights()
{
    static const std::vector<Unreached> list = {
        {"its key is longer than the rights table's 30 characters, so no right of it can be stored; its item is "
         "the maintenance user's only",
         {"ProcessCPFShortfallsaged50above1"}},
    };
    return list;
}

QString reasonOf(const std::vector<Unreached>& list, const QString& name)
{
    for (const Unreached& u : list)
        for (const char* n : u.names)
            if (name == QLatin1String(n))
                return QLatin1String(u.reason);
    return {};
}

class CensusTest : public WithCustomSettings<AcceptanceTest> {
protected:
    // The rights keys of the user screen's list, read from its grid.
    QSet<QString> offeredRights(shell::TFormMain& main)
    {
        QSet<QString> keys;
        whenShown<shell::TFormPassword>([](shell::TFormPassword& f) {
            type(f.findChild<QLineEdit*>(QStringLiteral("EditOldPassword")), QLatin1String(MasterPassword));
            press(f.findChild<QPushButton*>(QStringLiteral("BtnOK")));
        });
        whenShown<shell::TFormPass>([&](shell::TFormPass& form) {
            press(widget<QPushButton>(form, QStringLiteral("BtnNew")));
            auto* grid = widget<QTableWidget>(form, QStringLiteral("GridRights"));
            for (int r = 0; grid && r < grid->rowCount(); ++r)
                if (grid->item(r, 0))
                    keys.insert(grid->item(r, 0)->data(Qt::UserRole).toString());
            press(widget<QPushButton>(form, QStringLiteral("BtnCancel")));
            press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
        });
        click(main, QStringLiteral("Password1"));
        return keys;
    }
};

QString listed(QStringList items)
{
    items.sort();
    return items.join(QLatin1String("\n  "));
}

TEST_P(CensusTest, EveryCommandIsReachedFromTheMenuRunsItsRightCheckAndItsRightIsOffered)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), currentPeriod(),
                              [&](shell::TFormMain& main) {
                                  keepCustomSettings(main, glSetupSettings() + QList<CustomSettingRow>{
                                                               {"EXPORTFILE", "T", "", "", ""}});
                              }))
        << prompt().texts().join(QLatin1String(" | ")).toStdString();
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), currentPeriod(), [&](shell::TFormMain& main) {
        openEachMenu(main);
        QStringList reachedItems;
        for (const shell::MenuEntry& e : main.menus().entries())
            if (reachable(main, e.name))
                reachedItems << e.name;
        ASSERT_FALSE(reachedItems.isEmpty());

        // Each item a user can click runs a command of the table, which
        // checks the right before anything of it runs.
        QSet<QString> reachedCommands;
        QSet<QString> reachedCodes;
        QStringList unchecked;
        for (const QString& item : reachedItems) {
            const QString command = main.commandOf(item);
            if (command.isEmpty())
                continue;   // opens a submenu
            reachedCommands.insert(command);
            if (!commands().has(command))
                unchecked << item;
            const shell::ModuleCall call = main.moduleCallOf(item);
            if (!call.library.isEmpty())
                reachedCodes.insert(call.args.formCode);
        }
        EXPECT_TRUE(unchecked.isEmpty()) << "items run without the command runner:\n  "
                                         << listed(unchecked).toStdString();

        QStringList unreached;
        for (const QString& name : commands().names())
            if (!reachedCommands.contains(name) && !reachedItems.contains(name)
                && reasonOf(unreachedCommands(), name).isEmpty()) {
                QString why;
                if (main.menus().find(name))
                    reachable(main, name, &why);
                unreached << (why.isEmpty() ? name : name + QLatin1String(" (") + why + QLatin1Char(')'));
            }
        EXPECT_TRUE(unreached.isEmpty()) << "commands no visible, enabled item runs:\n  "
                                         << listed(unreached).toStdString();
        // An exception that a user does reach is one too many.
        QStringList stale;
        for (const Unreached& u : unreachedCommands())
            for (const char* n : u.names)
                if (reachedCommands.contains(QLatin1String(n)) || reachedItems.contains(QLatin1String(n))
                    || !commands().has(QLatin1String(n)))
                    stale << QLatin1String(n);
        EXPECT_TRUE(stale.isEmpty()) << "listed as unreached but reached (or no command):\n  "
                                     << listed(stale).toStdString();

        QStringList unreachedForms;
        for (const QString& code : builtLibraryFormCodes())
            if (!reachedCodes.contains(code) && reasonOf(unreachedFormCodes(), code).isEmpty())
                unreachedForms << code;
        EXPECT_TRUE(unreachedForms.isEmpty()) << "library forms no visible, enabled item opens:\n  "
                                              << listed(unreachedForms).toStdString();
        QStringList staleForms;
        const QStringList built = builtLibraryFormCodes();
        for (const Unreached& u : unreachedFormCodes())
            for (const char* n : u.names)
                if (reachedCodes.contains(QLatin1String(n)) || !built.contains(QLatin1String(n)))
                    staleForms << QLatin1String(n);
        EXPECT_TRUE(staleForms.isEmpty()) << "listed as unopened but opened (or not built):\n  "
                                          << listed(staleForms).toStdString();

        // Every right a command checks can be granted or refused.
        const QSet<QString> offered = offeredRights(main);
        ASSERT_FALSE(offered.isEmpty()) << prompt().texts().join(QLatin1String(" | ")).toStdString();
        QStringList unoffered;
        for (const QString& name : commands().names()) {
            const shell::CommandSpec* spec = commands().find(name);
            if (spec->right.level == common::RightLevel::None || spec->rightOfItem)
                continue;
            if (!offered.contains(spec->right.key) && reasonOf(unofferedRights(), spec->right.key).isEmpty())
                unoffered << spec->right.key;
        }
        for (const QString& item : reachedItems)
            if (const shell::CommandSpec* spec = commands().find(main.commandOf(item)); spec && spec->rightOfItem)
                if (!offered.contains(item) && reasonOf(unofferedRights(), item).isEmpty())
                    unoffered << item;
        EXPECT_TRUE(unoffered.isEmpty()) << "rights the user screen does not offer:\n  "
                                         << listed(unoffered).toStdString();
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

// A clerk refused every command the user screen offers (his buttons kept)
// reaches nothing that runs: an item his menus still show is refused by the
// command runner.
TEST_P(CensusTest, AClerkRefusedEveryCommandRunsNone)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    const QString period = currentPeriod();
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
        makeUser(main, QStringLiteral("NORIGHTS"), QStringLiteral("NO RIGHTS"), QStringLiteral("None#26a"),
                 [](QTableWidget& grid) {
                     // The headings (the buttons) stay: his menus open.
                     for (int r = 0; r < grid.rowCount(); ++r)
                         if (QTableWidgetItem* read = grid.item(r, 1);
                             read && (read->flags() & Qt::ItemIsUserCheckable) &&
                             grid.item(r, 0)->text().startsWith(QLatin1Char('-')))
                             read->setCheckState(Qt::Unchecked);
                 });
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();

    int clicked = 0;
    int refusedByMenu = 0;
    const bool in = logOn(
        QStringLiteral("ACME"), QStringLiteral("NORIGHTS"), QStringLiteral("None#26a"), period,
        [&](shell::TFormMain& main) {
            openEachMenu(main);
            QStringList ran;
            for (const shell::MenuEntry& e : main.menus().entries()) {
                // His buttons' rights are the headings he kept.
                if (e.button || main.commandOf(e.name).isEmpty())
                    continue;
                if (!reachable(main, e.name)) {
                    ++refusedByMenu;
                    continue;
                }
                prompt().clear();
                const QString opened = clickAndClose(main, e.name);
                ++clicked;
                if (!opened.isEmpty() || !prompt().wasShown(QStringLiteral("Sorry, Access Denied!")))
                    ran << e.name + QLatin1String(" (") + (opened.isEmpty() ? prompt().texts().join(QLatin1String("; ")) : opened) +
                               QLatin1Char(')');
            }
            EXPECT_TRUE(ran.isEmpty()) << "items that ran for a user without their right:\n  "
                                       << listed(ran).toStdString();
        },
        QStringLiteral("None#26b"));
    ASSERT_TRUE(in) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    // Most are refused by his menus already, which show his refused items
    // disabled; the rest by the runner.
    EXPECT_GT(refusedByMenu + clicked, 150);
}

// MASTER clicks each item his menus offer, one after another on the same
// company, and declines whatever he is asked: each item opens a window
// (closed again at once, as with its close box) or says something, and the
// program goes on. Not clicked in this walk: what changes the session.
const std::vector<Unreached>& unclickedItems()
{
    static const std::vector<Unreached> list = {
        {"logs on again, to another period (the login window over the main one)", {"ChangePeriod"}},
    };
    return list;
}

TEST_P(CensusTest, MasterClicksEveryItemAndGetsAWindowOrAMessage)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), currentPeriod(), [&](shell::TFormMain& main) {
        openEachMenu(main);
        QStringList silent;
        int clicked = 0;
        for (const shell::MenuEntry& e : main.menus().entries()) {
            if (e.button || main.commandOf(e.name).isEmpty() || !reachable(main, e.name)
                || !reasonOf(unclickedItems(), e.name).isEmpty())
                continue;
            prompt().clear();
            // He declines whatever he is asked.
            while (prompt().pendingAnswers() < 20)
                prompt().answerNo();
            const QString opened = clickAndClose(main, e.name);
            ++clicked;
            if (opened.isEmpty() && prompt().texts().isEmpty())
                silent << e.name;
            ASSERT_TRUE(main.isVisible()) << e.name.toStdString() << " closed the main window";
        }
        EXPECT_TRUE(silent.isEmpty()) << "items that opened no window and said nothing:\n  "
                                      << listed(silent).toStdString();
        EXPECT_GT(clicked, 150);
        // An item left out that no user reaches is one too many.
        for (const Unreached& u : unclickedItems())
            for (const char* n : u.names)
                EXPECT_TRUE(reachable(main, QLatin1String(n))) << n;
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

VELTO_ACCEPTANCE_SUITE(CensusTest);

} // namespace
} // namespace velto::acceptance
