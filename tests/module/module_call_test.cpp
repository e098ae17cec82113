// One call of the module library as the program makes it, on a company made
// through the program's own company creation: the library reads the
// installation's settings, opens the company the host names (a file, or a
// database of the installation's server) and runs the command; the shared
// library the program loads does the same through its entry.

#include "shell/company/company_fixture.h"

#include "module/forms/module_call.h"
#include "module/forms/module_dispatch.h"
#include "module/module_context.h"
#include "platform/ui/progress.h"
#include "module/module_request.h"
#include "shell/modules/module_host.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velto;

namespace {

module::ModuleRequest requestFor(const QString& formCode, const QString& connectPath)
{
    module::ModuleRequest r;
    r.formCode = formCode;
    r.userId = QStringLiteral("MASTER");
    r.year = QDate::currentDate().year();
    r.month = 11;
    r.period = r.year * 100 + 11;
    r.connectPath = connectPath;
    return r;
}

} // namespace

class ModuleCallTest : public test::CompanyDbTest {};

TEST_P(ModuleCallTest, TheLibraryOpensTheCompanyTheHostNames)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("Acme Pte Ltd"), prompt);
    const QString path = location_.connectPath(QStringLiteral("ACME"));
    prompt.clear();

    int shown = 0;
    const module::ShowForm show = [&](QDialog&) { ++shown; };
    module::RunModuleCall(requestFor(QStringLiteral("DUMMY"), path), dir_.path(), prompt, show);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    module::RunModuleCall(requestFor(QStringLiteral("cpf"), path), dir_.path(), prompt, show);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Not yet implemented,p/s CONTACT BREVANIX")});
    EXPECT_EQ(shown, 0);

    // A company the installation does not hold.
    prompt.clear();
    const QString missing = isPg() ? base_ + QStringLiteral("_nosuch") : data_ + QStringLiteral("COMPANY/NOSUCH/NOSUCH.db");
    module::RunModuleCall(requestFor(QStringLiteral("DUMMY"), missing), dir_.path(), prompt, show);
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.last().endsWith(QStringLiteral(" Connection strings : ") + missing)) << prompt.last().toStdString();
}

TEST_P(ModuleCallTest, TheProgramsLibraryRunsACommandThroughItsEntry)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("Acme Pte Ltd"), prompt);
    qputenv("VELTO_INI", dir_.filePath(QStringLiteral("VELTO.ini")).toUtf8());
    shell::ModuleCall call;
    call.library = QStringLiteral("KIV8DLL1.DLL");
    call.args = shell::ModuleArguments();
    call.args.formCode = QStringLiteral("DUMMY");
    call.args.userId = QStringLiteral("MASTER");
    call.args.year = 2026;
    call.args.month = 11;
    call.args.period = 202611;
    call.args.connectPath = location_.connectPath(QStringLiteral("ACME"));
    // Anything the library shows modally would stop the test: close it and
    // count it.
    int closed = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ++closed;
            w->close();
        }
    });
    closer.start(50);
    shell::ModuleHost host(QStringLiteral(VELTO_PROGRAM_FOLDER));
    ASSERT_TRUE(host.libraryPresent(call.library)) << host.libraryPath(call.library).toStdString();
    host.call(call);
    EXPECT_EQ(closed, 0);
    // An unknown code answers with its message box, and the call returns.
    call.args.formCode = QStringLiteral("cpf");
    host.call(call);
    EXPECT_EQ(closed, 1);
    qunsetenv("VELTO_INI");
}

TEST_P(ModuleCallTest, EveryBuiltFormCodeOpensItsFormOnACreatedCompany)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("Acme Pte Ltd"), prompt);
    auto company = openCompany(QStringLiteral("ACME"));
    ui::CountingProgress progress;
    struct Case {
        const char* code;
        qint64 period;
        const char* option2;
        const char* form;
    } cases[] = {
        {"CPF", 200706, "", "TFormSCPF"},
        {"CPF", 200707, "", "TFormSCPF2007"},
        {"CPF", 201512, "", "TFormSCPF2007"},
        {"CPF", 201601, "", "TFormSCPF2016"},
        {"CPF", 202611, "P&ension Fund Table", "TFormSCPF2016"},
        {"MPF", 202611, "", "TFormSCPF"},
        {"FUND", 202611, "", "TFormCFTable"},
        {"FWL", 202611, "", "TFormFWLevy"},
        {"CPFMAX", 202611, "", "TFormCPFMAX"},
        {"WAGECODE", 202611, "", "TFormWageCode"},
        {"CLAIMSETUP", 202611, "", "THClaimSetup"},
        {"PANEL", 202611, "", "TFormPanel"},
        {"FREE", 202611, "", "TFormFree"},
        {"FOOTER", 202611, "", "TFormFooter"},
        {"STATE", 202611, "", "TFormState"},
        {"CAREERIMP", 202611, "", "TFormImport"},
        {"EXPORT", 202611, "", "TFormExport"},
        {"YTD", 202611, "", "TFormYTD"},
        {"TIMESETUP", 202611, "", "TFormTime"},
        {"COSETUP", 202611, "", "TFormCo"},
        {"CONFIRM", 202611, "", "TFormAuto"},
        {"DAIRY", 202611, "", "TFormDairyDialog"},
        {"LIST", 202611, "", "TFormDate"},
        {"DIEM", 202611, "", "TFormDiem"},
        {"SURVEY", 202611, "", "TFormSurvey"},
        {"Maxtric", 202611, "", "TFormMaxtric"},
        {"RECONCILE", 202611, "", "TFormReconcile"},
        {"COMPENSATION", 202611, "", "TFormCompensation"},
        {"NPVP", 202611, "", "TFormNPVP"},
        {"CLAIMRPT", 202611, "", "TFormMedRpt"},
        {"BANKLIST", 202611, "", "TRBBanklist"},
        {"ACCESS", 202611, "", "TFormAcess"},
        {"NSPRPT", 202611, "", "TFormNSPNEW"},
        {"FORMULA", 202611, "", "TFormulaSetup1"},
        {"NSPFORMULA", 202611, "", "TFormNSPsetup"},
    };
    for (const Case& c : cases) {
        module::ModuleRequest r = requestFor(QLatin1String(c.code), QString());
        r.period = c.period;
        r.year = c.period / 100;
        r.month = c.period % 100;
        r.option2 = QLatin1String(c.option2);
        module::ModuleContext ctx(*company, prompt, progress, r);
        QStringList shown;
        QString caption;
        prompt.clear();
        module::DispatchFormCode(ctx, QLatin1String(c.code), [&](QDialog& form) {
            shown << form.objectName();
            caption = form.windowTitle();
            form.reject();
        });
        const std::string label = std::string(c.code) + " " + std::to_string(c.period);
        EXPECT_EQ(shown, QStringList{QLatin1String(c.form)}) << label << " " << prompt.texts().join(QLatin1Char('|')).toStdString();
        for (const QString& t : prompt.texts())
            EXPECT_FALSE(t.startsWith(QStringLiteral("Not yet implemented"))) << label;
        if (QLatin1String(c.option2) == QLatin1String("P&ension Fund Table")) {
            EXPECT_EQ(caption, QStringLiteral("Pensionable Fund Table"));
        }
    }
}

VELTO_DB_TEST_SUITE(ModuleCallTest);
