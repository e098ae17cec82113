#include "shell/audit/forms/TFormAudit.h"

#include "common/session/session.h"
#include "shell/customer_variants.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace velto::shell {

TFormAudit::TFormAudit(db::Database& db, const common::Session& session, ui::Prompt& prompt, ui::Progress& progress,
                       AuditReportScreenOptions options, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), options_(std::move(options)), audit_(db, session.userContext(), session.periodContext(), session.filterContext(), session.customer, progress)
{
    setObjectName(QStringLiteral("FormAudit"));
    setWindowTitle(QStringLiteral("Audit Trial"));
    setModal(true);
    if (!options_.today.isValid())
        options_.today = QDate::currentDate();
    showReport = [this](const report::Document& d) { report::preview(d, this); };

    const QStringList users = AuditUserIds(db);
    const QStringList emps = AuditEmployeeNos(db);
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->addItems(items);
        return c;
    };
    auto* grid = new QGridLayout(this);
    dateFrom_ = new QDateEdit(this);
    dateFrom_->setObjectName(QStringLiteral("DateFrom"));
    dateTo_ = new QDateEdit(this);
    dateTo_->setObjectName(QStringLiteral("DateTo"));
    for (QDateEdit* d : {dateFrom_, dateTo_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    fromUser_ = combo("ComboFromUser", users);
    toUser_ = combo("ComboToUser", users);
    fromEmp_ = combo("ComboFromEmp", emps);
    toEmp_ = combo("ComboToEmp", emps);
    option_ = new QComboBox(this);
    option_->setObjectName(QStringLiteral("ComboOption"));
    optionList_ = fieldChangeAuditOptions(Variants::of(session_.customer), options_.consoleReportSetting);
    for (const AuditOption& o : optionList_)
        option_->addItem(o.text, o.value);
    labelFromEmp_ = new QLabel(QStringLiteral("From Employee#"), this);
    labelToEmp_ = new QLabel(QStringLiteral("To Employee#"), this);
    labelOption_ = new QLabel(QStringLiteral("Option"), this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("From Date"), this), row, 0);
    grid->addWidget(dateFrom_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Date"), this), row, 0);
    grid->addWidget(dateTo_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("From User ID"), this), row, 0);
    grid->addWidget(fromUser_, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("To  User ID"), this), row, 0);
    grid->addWidget(toUser_, row++, 1);
    grid->addWidget(labelFromEmp_, row, 0);
    grid->addWidget(fromEmp_, row++, 1);
    grid->addWidget(labelToEmp_, row, 0);
    grid->addWidget(toEmp_, row++, 1);
    grid->addWidget(labelOption_, row, 0);
    grid->addWidget(option_, row++, 1);
    auto* preview = new QPushButton(QStringLiteral("&Preview"), this);
    preview->setObjectName(QStringLiteral("BtnPreview"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    grid->addWidget(preview, row, 0);
    grid->addWidget(close, row, 1);

    fromEmp_->setCurrentIndex(0);
    toEmp_->setCurrentIndex(toEmp_->count() - 1);
    fromUser_->setCurrentIndex(0);
    toUser_->setCurrentIndex(toUser_->count() - 1);
    dateFrom_->setDate(QDate(options_.today.year(), options_.today.month(), 1));
    dateTo_->setDate(options_.today);

    connect(option_, &QComboBox::currentIndexChanged, this, [this] { optionChanged(); });
    connect(preview, &QPushButton::clicked, this, [this] {
        ui::runAction(prompt_, [&] {
            previewReport();
        });
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    optionChanged();
}

void TFormAudit::optionChanged()
{
    const bool hideEmployees = options_.userProfileMode || option_->currentData().toString() == QLatin1String("X");
    for (QWidget* w : std::initializer_list<QWidget*>{fromEmp_, toEmp_, labelFromEmp_, labelToEmp_})
        w->setVisible(!hideEmployees);
    option_->setVisible(!options_.userProfileMode);
    labelOption_->setVisible(!options_.userProfileMode);
}

FieldChangeAuditParams TFormAudit::params() const
{
    FieldChangeAuditParams p;
    p.from = dateFrom_->date();
    p.to = dateTo_->date();
    p.userFrom = fromUser_->currentText().trimmed();
    p.userTo = toUser_->currentText().trimmed();
    p.empFrom = fromEmp_->currentText().trimmed();
    p.empTo = toEmp_->currentText().trimmed();
    const int i = option_->currentIndex();
    if (i >= 0 && i < optionList_.size())
        p.option = optionList_[i];
    p.userProfileMode = options_.userProfileMode;
    p.companyWindowName = options_.companyWindowName;
    return p;
}

void TFormAudit::previewReport()
{
    const report::Document doc = report::layout(audit_.preview(params()));
    if (showReport)
        showReport(doc);
}

} // namespace velto::shell
