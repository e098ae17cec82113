#include "cpf/forms/cpf_pal_command.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/report/report_output.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "cpf/cpf_pal_layout.h"
#include "cpf/cpf_pal_run.h"
#include "cpf/forms/TCPFPAL_DIALOG.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

void showCpfPalRows(QWidget* parent, const QString& caption, const QStringList& titles, const QList<QStringList>& rows)
{
    QDialog lookup(parent);
    lookup.setWindowTitle(QStringLiteral("Lookup"));
    auto* layout = new QVBoxLayout(&lookup);
    layout->addWidget(new QLabel(caption, &lookup));
    auto* table = new QTableWidget(int(rows.size()), int(titles.size()), &lookup);
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < titles.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    layout->addWidget(table);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &lookup);
    QObject::connect(ok, &QDialogButtonBox::accepted, &lookup, &QDialog::accept);
    layout->addWidget(ok);
    lookup.resize(800, 400);
    lookup.exec();
}

} // namespace

QString CpfPalDefaultFolder(const common::Session& session)
{
    const QString root = common::settings().reportFolder;
    if (!root.isEmpty() && QDir(root).exists()) {
        const QString probe = common::ReportOutputPathFull(root, session.CompanyCode, session.EditPeriod, QStringLiteral("X.DTL"));
        return QFileInfo(probe).absolutePath() + QLatin1Char('/');
    }
    const QString work = session.WorkFolder.isEmpty() ? common::settings().tempFolder : session.WorkFolder;
    return work.isEmpty() ? QString() : QDir(work).absolutePath() + QLatin1Char('/');
}

QString RunCpfPalCommand(common::Session& session, ui::Prompt& prompt, ui::Progress& progress, QWidget* parent,
                         const QString& kind, const CpfPalCommandHooks& hooks)
{
    db::Database& db = session.database();
    CpfPalDialogSetup setup;
    setup.kind = kind;
    setup.period = session.EditPeriod;
    setup.now = QDateTime::currentDateTime();
    const QString writerKind = CpfPalWriterKind(kind);
    setup.employerAccount = CpfEmployerAccount(db, CpfEmployerSourceOf(CpfSubmissionContextOf(session)), writerKind);
    setup.folder = CpfPalDefaultFolder(session);
    setup.storedExcludeFwl = StoredExcludeFwl(db);
    if (!HasCsnAccount(setup.employerAccount)) {
        prompt.info(kind + QStringLiteral(" Invalid CPF account : ") + setup.employerAccount);
        if (setup.now.date().year() > 2008)
            prompt.info(QStringLiteral("Please key in the NEW CPF account for the latest CPF submission!") + QStringLiteral("\n")
                        + CpfAccountWindowText(writerKind));
    }
    TCPFPAL_DIALOG dialog(setup, prompt, parent);
    const bool generate = hooks.execDialog ? hooks.execDialog(dialog) : dialog.exec() == QDialog::Accepted;
    StoreExcludeFwl(db, dialog.params().excludeFwl);
    if (!generate) return QString();

    CpfPalParams params = dialog.params();
    params.now = QDateTime::currentDateTime();
    CpfPalRun run(db, CpfSubmissionContextOf(session), prompt, progress);
    run.setSupportPhone(hooks.supportPhone);
    if (hooks.maintenanceUser) {
        CpfPalDiagnostics diagnostics;
        diagnostics.showRows = hooks.showRows;
        if (!diagnostics.showRows)
            diagnostics.showRows = [parent](const QString& caption, const QStringList& titles, const QList<QStringList>& rows) {
                showCpfPalRows(parent, caption, titles, rows);
            };
        const QString work = session.WorkFolder.isEmpty() ? common::settings().tempFolder : session.WorkFolder;
        if (!work.isEmpty()) diagnostics.sqlFile = QDir(work).filePath(QStringLiteral("cpfrtn.SQL"));
        run.setDiagnostics(std::move(diagnostics));
    }
    const CpfPalRunResult result = run.WriteCpfSubmissionFile(params);
    if (result.path.isEmpty()) return QString();
    if (hooks.showFile) hooks.showFile(result.path);
    if (hooks.advice) hooks.advice->PrintAdvice(params, writerKind, kind == QLatin1String("D") ? kind : QStringLiteral("EFILE"));
    return result.path;
}

bool RunCpfPaymentAdviceCommand(common::Session& session, ui::Prompt& prompt, QWidget* parent, const CpfPalCommandHooks& hooks)
{
    db::Database& db = session.database();
    CpfPalDialogSetup setup;
    setup.period = session.EditPeriod;
    setup.now = QDateTime::currentDateTime();
    setup.employerAccount = CpfEmployerAccount(db, CpfEmployerSourceOf(CpfSubmissionContextOf(session)), QString());
    setup.storedExcludeFwl = StoredExcludeFwl(db);
    setup.adviceOnly = true;
    TCPFPAL_DIALOG dialog(setup, prompt, parent);
    const bool generate = hooks.execDialog ? hooks.execDialog(dialog) : dialog.exec() == QDialog::Accepted;
    StoreExcludeFwl(db, dialog.params().excludeFwl);
    if (!generate) return false;
    if (hooks.advice) hooks.advice->PrintAdvice(dialog.params(), QString(), QStringLiteral("DISK"));
    return true;
}

} // namespace velto::cpf
