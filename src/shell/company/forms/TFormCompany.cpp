#include "shell/company/forms/TFormCompany.h"

#include "common/session/cipher.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/logon/logon_policy.h"
#include "shell/company/company_maintenance.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/forms/TFormPassword.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::shell {

namespace {

class DialogLoginRunner : public LoginRunner {
public:
    DialogLoginRunner(ui::Prompt& prompt, QWidget* parent, const LogonPolicy* policy)
        : prompt_(prompt), parent_(parent), policy_(policy)
    {
    }
    bool runLogin(common::Session& session) override
    {
        TFormLogin dialog(session, prompt_, parent_);
        dialog.setPolicy(policy_);
        return dialog.run();
    }

private:
    ui::Prompt& prompt_;
    QWidget* parent_;
    const LogonPolicy* policy_;
};

class DialogMasterCheck : public MasterPasswordCheck {
public:
    DialogMasterCheck(ui::Prompt& prompt, QWidget* parent, QString method, const LogonPolicy* policy)
        : prompt_(prompt), parent_(parent), method_(std::move(method)), policy_(policy)
    {
    }
    bool verify(db::Database& company) override
    {
        TFormPassword dialog(company, prompt_, parent_);
        dialog.setChangeMode(false);
        dialog.setUserFlag(false);
        dialog.setPasswordMethod(method_);
        dialog.setPolicy(policy_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    ui::Prompt& prompt_;
    QWidget* parent_;
    QString method_;
    const LogonPolicy* policy_;
};

enum Column { ColCode, ColName, ColStaff };

} // namespace

TFormDel::TFormDel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDel"));
    setWindowTitle(QStringLiteral("Purge Database"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("WARNING  !   "), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    auto* text = new QLabel(QStringLiteral("If you decided to delete the Database, you are not able to restore back "
                                           "the database once it is deleted. Please backup your database first "
                                           "before performing the operation."),
                            this);
    text->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    auto* del = new QPushButton(QStringLiteral("Delete Database"), this);
    del->setObjectName(QStringLiteral("BtnDeleteDatabase"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(del);
    buttons->addWidget(close);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addLayout(buttons);
    connect(del, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TFormCompany::TFormCompany(const common::SettingsFile& settings, const QString& programFolder,
                           CompanyWindowServices services, ui::Prompt& prompt, QWidget* parent)
    : QMainWindow(parent), settings_(settings), programFolder_(programFolder), services_(std::move(services)),
      prompt_(prompt), location_(CompanyLocation::fromSettings(settings))
{
    setObjectName(QStringLiteral("FormCompany"));
    const QFileInfo program(QCoreApplication::applicationFilePath());
    setWindowTitle(QLatin1String(ApplicationTitle) + QLatin1Char(' ') +
                   program.lastModified().date().toString(QStringLiteral("dd/MM/yyyy")));

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;

    grid_ = new QTableWidget(0, 3, central);
    grid_->setObjectName(QStringLiteral("GridCompany"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Company Name"), QStringLiteral("Staff No")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    const int charWidth = grid_->fontMetrics().averageCharWidth();
    grid_->setColumnWidth(ColCode, 12 * charWidth);
    grid_->setColumnWidth(ColName, 48 * charWidth);
    grid_->setColumnWidth(ColStaff, 12 * charWidth);
    grid_->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(grid_, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Company Code"), central));
    editCode_ = new QLineEdit(central);
    editCode_->setObjectName(QStringLiteral("EditCode"));
    editCode_->setReadOnly(true);
    editCode_->setMaxLength(8);
    editCode_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_-]{0,8}")), editCode_));
    right->addWidget(editCode_);
    editSearch_ = new QLineEdit(central);
    editSearch_->setObjectName(QStringLiteral("EditSearch"));
    right->addWidget(editSearch_);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), central);
        b->setObjectName(QLatin1String(name));
        right->addWidget(b);
        return b;
    };
    btnDelete_ = button("BtnDelete", "&Delete");
    btnNew_ = button("BtnNew", "&New");
    btnSave_ = button("BtnSave", "&Save");
    btnDiagnostic_ = button("BtnDiagnostic", "Diagnostic ");
    btnSysInfo_ = button("BtnSysInfo", "&System info");
    right->addStretch();
    auto* info = new QGridLayout;
    info->addWidget(new QLabel(QStringLiteral("Total Company"), central), 0, 0);
    totalCompany_ = new QLabel(central);
    totalCompany_->setObjectName(QStringLiteral("TotalCompany"));
    info->addWidget(totalCompany_, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Total Staff"), central), 1, 0);
    totalStaff_ = new QLabel(central);
    totalStaff_->setObjectName(QStringLiteral("TotalStaff"));
    info->addWidget(totalStaff_, 1, 1);
    right->addLayout(info);
    top->addLayout(right);
    outer->addLayout(top, 1);

    auto* bottom = new QHBoxLayout;
    serverInfo_ = new QLabel(central);
    serverInfo_->setObjectName(QStringLiteral("ServerInfo"));
    diagnosticLine_ = new QLineEdit(central);
    diagnosticLine_->setObjectName(QStringLiteral("DiagnosticLine"));
    diagnosticLine_->setReadOnly(true);
    diagnosticLine_->hide();
    btnLogon_ = new QPushButton(QStringLiteral("&Logon"), central);
    btnLogon_->setObjectName(QStringLiteral("BtnLogon"));
    btnLogon_->setDefault(true);
    btnExit_ = new QPushButton(QStringLiteral("Exit"), central);
    btnExit_->setObjectName(QStringLiteral("BtnExit"));
    bottom->addWidget(serverInfo_, 1);
    bottom->addWidget(diagnosticLine_);
    bottom->addWidget(btnLogon_);
    bottom->addWidget(btnExit_);
    outer->addLayout(bottom);
    setCentralWidget(central);
    resize(720, 420);

    if (services_.upgrader)
        services_.upgrader->setTableTrace(
            [this](const QString& table, bool opened, bool exclusive) { traceTable(table, opened, exclusive); });
    connect(btnNew_, &QPushButton::clicked, this, &TFormCompany::onNew);
    connect(btnSave_, &QPushButton::clicked, this, &TFormCompany::onSave);
    connect(btnDelete_, &QPushButton::clicked, this, &TFormCompany::onDelete);
    connect(btnLogon_, &QPushButton::clicked, this, &TFormCompany::onLogon);
    connect(btnDiagnostic_, &QPushButton::clicked, this, &TFormCompany::onDiagnostic);
    connect(btnSysInfo_, &QPushButton::clicked, this, &TFormCompany::onSystemInfo);
    connect(btnExit_, &QPushButton::clicked, this, &TFormCompany::onExit);
    // While a new row is typed, a double click edits its cell: only a
    // listed company is logged on to.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (!inserting_)
            onLogon();
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!inserting_ && row >= 0 && grid_->item(row, ColCode))
            editCode_->setText(grid_->item(row, ColCode)->text());
    });
    connect(editSearch_, &QLineEdit::textEdited, this, [this](const QString& text) {
        for (int r = 0; r < grid_->rowCount(); ++r) {
            const auto* item = grid_->item(r, ColCode);
            if (item && item->text().startsWith(text, Qt::CaseInsensitive)) {
                grid_->setCurrentCell(r, ColCode);
                break;
            }
        }
    });
    connect(editCode_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = editCode_->cursorPosition();
        editCode_->setText(text.toUpper());
        editCode_->setCursorPosition(cursor);
    });

    grid_->installEventFilter(this);
    editSearch_->installEventFilter(this);

    defaultLogin_ = std::make_unique<DialogLoginRunner>(prompt_, this, services_.logonPolicy);
    loginRunner_ = defaultLogin_.get();
    defaultMasterCheck_ = std::make_unique<DialogMasterCheck>(
        prompt_, this, settings.cryptograph ? QStringLiteral("Cryptograph") : QString(), services_.logonPolicy);
    masterCheck_ = defaultMasterCheck_.get();
    purge_ = [this] {
        TFormDel form(this);
        return form.exec() == QDialog::Accepted;
    };

    ui::runAction(prompt_, [&] { list_ = CompanyList::open(location_); });
    reload();

    // A data folder on a network path can only be managed from the machine
    // that holds it (the BACKUP setting names its local root).
    networkFolderLocked_ = settings.backupRoot.isEmpty() && settings.dataFolder.startsWith(QLatin1String("\\\\"));
    if (networkFolderLocked_) {
        btnDelete_->hide();
        btnNew_->hide();
        btnSave_->hide();
        btnDiagnostic_->setVisible(settings.backupRestore);
    }
    serverInfo_->setText(serverInformation());
    updateButtons();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormCompany::~TFormCompany()
{
    if (services_.upgrader)
        services_.upgrader->setTableTrace({});
}

void TFormCompany::traceTable(const QString& table, bool opened, bool exclusive)
{
    if (!opened) {
        diagnosticLine_->setText(QStringLiteral("TableName :") + table);
    } else if (exclusive) {
        diagnosticLine_->setText(table + QStringLiteral(" Exclusive Opened"));
        diagnosticLine_->show();
    } else {
        diagnosticLine_->setText(table);
    }
}

QString TFormCompany::serverInformation() const
{
    QString text = location_.onServer() ? QStringLiteral("Remote") : QStringLiteral("Local");
    text += QStringLiteral(" Server  ");
    text += location_.onServer() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    text += settings_.dictionary ? QStringLiteral(" Data Dictionary") : QStringLiteral(" Free Table");
    text += settings_.tcpip ? QStringLiteral(" Port [TCPIP]") : QStringLiteral(" Port [UDP]");
    return text;
}

void TFormCompany::reload(const QString& code)
{
    grid_->setRowCount(0);
    QList<CompanyRow> rows;
    if (list_)
        ui::runAction(prompt_, [&] { rows = list_->rows(); });
    grid_->setRowCount(int(rows.size()));
    // Listed companies are never edited in the grid, also while a new row
    // takes its name there.
    auto listed = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (int r = 0; r < rows.size(); ++r) {
        grid_->setItem(r, ColCode, listed(rows[r].code));
        grid_->setItem(r, ColName, listed(rows[r].name));
        auto* staff = listed(QString::number(rows[r].totalStaff));
        staff->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, ColStaff, staff);
    }
    const CompanyList::Totals t = CompanyList::totals(rows);
    totalCompany_->setText(QString::number(t.companies));
    totalStaff_->setText(QString::number(t.staff));
    if (!code.isEmpty() && selectCode(code))
        return;
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, ColCode);
    else
        editCode_->clear();
}

QString TFormCompany::selectedCode() const
{
    const int row = grid_->currentRow();
    if (row < 0 || !grid_->item(row, ColCode))
        return {};
    return grid_->item(row, ColCode)->text();
}

bool TFormCompany::selectCode(const QString& code)
{
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (grid_->item(r, ColCode) && grid_->item(r, ColCode)->text() == code) {
            grid_->setCurrentCell(r, ColCode);
            editCode_->setText(code);
            return true;
        }
    }
    return false;
}

void TFormCompany::updateButtons()
{
    btnNew_->setEnabled(!inserting_);
    btnDelete_->setEnabled(!inserting_);
    btnDiagnostic_->setEnabled(!inserting_ && bool(services_.maintenance));
    btnSysInfo_->setEnabled(bool(services_.systemInfo));
    btnSave_->setEnabled(inserting_);
    editCode_->setReadOnly(!inserting_);
}

void TFormCompany::onNew()
{
    if (!list_)
        return;
    inserting_ = true;
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    // The code is typed in the code box, the name in the grid.
    auto* code = new QTableWidgetItem;
    code->setFlags(code->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, ColCode, code);
    auto* name = new QTableWidgetItem;
    grid_->setItem(row, ColName, name);
    auto* staff = new QTableWidgetItem(QStringLiteral("0"));
    staff->setFlags(staff->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, ColStaff, staff);
    grid_->setCurrentCell(row, ColName);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    editCode_->clear();
    updateButtons();
    editCode_->setFocus();
}

void TFormCompany::cancelInsert()
{
    if (!inserting_)
        return;
    inserting_ = false;
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reload();
    updateButtons();
}

void TFormCompany::onSave()
{
    if (!inserting_ || !list_)
        return;
    const int row = grid_->rowCount() - 1;
    // A name still in its cell editor is committed by leaving the cell.
    grid_->setCurrentCell(row, ColCode);
    const QString code = editCode_->text().trimmed().toUpper();
    const QString name = grid_->item(row, ColName) ? grid_->item(row, ColName)->text().trimmed().toUpper() : QString();
    CompanyCreationContext ctx{location_, *list_, prompt_, *services_.upgrader, false, QString(), {}, QString()};
    ctx.dictionary = settings_.dictionary;
    ctx.archivePassword = common::DefaultDbPassword(common::settings());
    ctx.extractor = services_.extractor;
    ctx.passwordHashLimits = passwordHashLimits(settings_);
    // Refusals come before the password is asked; a blank code or name
    // keeps the new row for it to be typed.
    bool blankEntry = false;
    auto runStep = [&](auto&& step) {
        return ui::runAction(prompt_, [&] {
            try {
                step();
            } catch (const BlankCompanyEntry&) {
                // Shown like any refusal, but the new row stays for the
                // blank code or name to be typed.
                blankEntry = true;
                throw;
            }
        });
    };
    auto endInsert = [&] {
        inserting_ = false;
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        reload(code);
        updateButtons();
    };
    if (!runStep([&] { CheckNewCompany(ctx, code, name); })) {
        if (!blankEntry)
            endInsert();
        return;
    }
    TFormNewPassword ask(QStringLiteral("Company Master Password"),
                         QStringLiteral("The master password of the new company ") + code +
                             QStringLiteral(" (user MASTER logs on with it):"),
                         [](const QString& password, const QString& confirm) { CheckNewPassword(password, confirm); },
                         prompt_, this);
    if (ask.exec() != QDialog::Accepted)
        return;   // nothing made; the new row stays
    ctx.masterPassword = ask.password();
    const LogonPolicy& policy = services_.logonPolicy ? *services_.logonPolicy : MainLogonPolicy();
    for (const CreationAdministrator& a : policy.creationAdministrators()) {
        TFormNewPassword admin(a.caption, a.text,
                               [](const QString& password, const QString& confirm) { CheckNewPassword(password, confirm); },
                               prompt_, this);
        if (admin.exec() != QDialog::Accepted)
            return;
        ctx.administrators.append({a.log, a.userId, admin.password()});
    }
    const bool created = runStep([&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        CreateCompany(ctx, code, name);
    });
    if (!created) {
        if (!blankEntry)
            endInsert();
        return;
    }
    endInsert();
    prompt_.info(QStringLiteral("Create Company completed ! "));
}

void TFormCompany::onDelete()
{
    const QString code = selectedCode();
    if (!list_ || inserting_ || code.isEmpty())
        return;
    CompanyDeletionContext ctx{location_, *list_, prompt_, *masterCheck_, purge_};
    ui::runAction(prompt_, [&] {
        if (DeleteCompany(ctx, code))
            logon_.reset();
    });
    reload();
}

void TFormCompany::onLogon()
{
    if (inserting_) {
        onSave();
        if (inserting_)
            return;
    }
    const QString code = selectedCode();
    if (!list_ || code.isEmpty())
        return;
    LogonContext ctx{settings_, location_, *list_, prompt_, *services_.upgrader, *loginRunner_, services_.host,
                     programFolder_};
    logon_ = std::make_unique<CompanyLogon>(ctx);
    lastUserId_.clear();
    CompanyLogon::Outcome outcome;
    if (!ui::runAction(prompt_, [&] { outcome = logon_->run(code); })) {
        showNormal();
        reload(code);
        return;
    }
    if (logon_->session() && outcome != CompanyLogon::Outcome::LoginCancelled)
        lastUserId_ = logon_->session()->UserId;
    showNormal();
    reload(code);
}

void TFormCompany::onDiagnostic()
{
    const QString code = selectedCode();
    if (!services_.maintenance || code.isEmpty() || !list_)
        return;
    bool backedUp = false;
    ui::runAction(prompt_, [&] {
        logon_.reset();
        auto company = OpenCompanyDatabase(location_, code);
        MaintenanceRequest request{company, code,    location_.connectPath(code), location_.companyFolder(code),
                                   *list_,  *masterCheck_, prompt_,                 this};
        request.location = &location_;
        request.programFolder = programFolder_;
        services_.maintenance(request);
        backedUp = request.backupStarted;
    });
    reload(code);
    if (backedUp)
        ui::runAction(prompt_, [&] {
            list_->setBackupDate(code, QDate::currentDate());
            prompt_.info(QStringLiteral("backup date updated!"));
        });
}

void TFormCompany::onReactivateMinorVersions()
{
    const QString code = selectedCode();
    if (code.isEmpty() || inserting_)
        return;
    ui::runAction(prompt_, [&] {
        logon_.reset();
        auto company = OpenCompanyDatabase(location_, code);
        ReactivateMinorVersionSteps(*company, settings_.dictionary, prompt_);
    });
}

void TFormCompany::onSystemInfo()
{
    if (!services_.systemInfo)
        return;
    std::unique_ptr<db::Database> company;
    const QString code = selectedCode();
    try {
        if (!code.isEmpty() && !inserting_)
            company = OpenCompanyDatabase(location_, code);
    } catch (const Error&) {
        // The window still lists the program's files.
    }
    services_.systemInfo(this, company.get(), prompt_);
}

void TFormCompany::onExit()
{
    if (lastUserId_.isEmpty() || !list_) {
        close();
        return;
    }
    try {
        if (logon_ && logon_->database() &&
            BackupRestoreRunning(*logon_->database())) {
            close();
            return;
        }
    } catch (const Error&) {
        // The reminder is a courtesy: whatever fails here, the program closes.
    }
    const QString code = selectedCode();
    const auto row = code.isEmpty() ? std::nullopt : list_->find(code);
    if (row && row->backupDate.isValid()) {
        if (row->backupDate.daysTo(QDate::currentDate()) >= 28 &&
            prompt_.confirm(QStringLiteral("You have not backup your database since ") +
                            row->backupDate.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(", Do you wish to backup now !")))
            onDiagnostic();
    } else if (prompt_.confirm(QStringLiteral("Do you wish backup your database now !"))) {
        onDiagnostic();
    }
    close();
}

void TFormCompany::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(e))
        QMainWindow::keyPressEvent(e);
}

bool TFormCompany::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the keys before its controls; F10 on the list then
    // also reactivates the minor-version steps of the selected company.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the chosen company logs on, as the default button would
        // in a dialog (a main window has none); while a company is being
        // entered it is the entry's.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !inserting_
            && (watched == grid_ || watched == editSearch_)) {
            onLogon();
            return true;
        }
        const bool handled = handleKey(key);
        if (watched == grid_ && key->key() == Qt::Key_F10)
            onReactivateMinorVersions();
        if (handled)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TFormCompany::handleKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (!inserting_)
            return false;
        cancelInsert();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (inserting_)
            return false;
        const int row = grid_->currentRow() + (e->key() == Qt::Key_PageUp ? -1 : 1);
        if (row >= 0 && row < grid_->rowCount())
            grid_->setCurrentCell(row, ColCode);
        return true;
    }
    case Qt::Key_F10:
    case Qt::Key_F11:
        diagnosticLine_->show();
        return true;
    default:
        return false;
    }
}

void TFormCompany::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (grid_->rowCount() > 0 && grid_->currentRow() < 0)
        grid_->setCurrentCell(0, ColCode);
    grid_->setFocus();
}

} // namespace velto::shell
