#include "cpf/forms/TFormVariance.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/session/session.h"
#include "cpf/forms/cpf_ceiling_reports.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace velto::cpf {

TFormVariance::TFormVariance(db::Database& db, const common::Session& session, ui::Progress* progress,
                             std::function<void(const report::Document&)> showPreview, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), progress_(progress), showPreview_(std::move(showPreview))
{
    setObjectName(QStringLiteral("FormVariance"));
    setWindowTitle(QStringLiteral("CPF Variance Report Dialog"));
    auto* form = new QFormLayout(this);
    cboOption = new QComboBox(this);
    cboOption->setObjectName(QStringLiteral("cboOption"));
    cboOption->addItems({QStringLiteral("Report 1"), QStringLiteral("Report 2")});
    cboOption->setCurrentIndex(1);
    form->addRow(QStringLiteral("Report Option"), cboOption);
    auto* buttons = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("&Close"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("&Preview"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    form->addRow(buttons);
    connect(btn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
}

void TFormVariance::btn2Click()
{
    ui::runAction(ui::prompt(), [&] {
        if (!rows_)
            rows_ = CpfVarianceRun(db_, CpfCheckContextOf(session_), progress_).compute();
        const int layout = cboOption->currentText() == QLatin1String("Report 2") ? 2 : 1;
        document_ = report::layout(CpfVarianceReport(*rows_, layout, session_.CompanyName));
        report::show(document_, showPreview_, this);
    });
}

} // namespace velto::cpf
