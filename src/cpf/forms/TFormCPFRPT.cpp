#include "cpf/forms/TFormCPFRPT.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/report/report_output.h"
#include "common/session/session.h"
#include "cpf/forms/cpf_return_report.h"
#include "platform/report/output.h"
#include "platform/ui/prompt.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::cpf {

TFormCPFRPT::TFormCPFRPT(db::Database& db, const common::Session& session, ui::Prompt& prompt,
                         CpfReturnFormOptions options, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt), options_(std::move(options))
{
    setObjectName(QStringLiteral("FormCPFRPT"));
    setWindowTitle(QStringLiteral("CPF Return Dialog"));
    auto* layout = new QVBoxLayout(this);
    BitBtn1 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFormCPFRPT::print(const shell::CpfReturnData& data)
{
    data_ = &data;
    BitBtn1Click();
    data_ = nullptr;
}

void TFormCPFRPT::BitBtn1Click()
{
    if (!data_)
        return;
    content_ = BuildCpfReturn(db_, CpfSubmissionContextOf(session_), *data_);
    if (!content_.missingYearMessage.isEmpty())
        prompt_.warning(content_.missingYearMessage);
    const CpfReturnLayoutOptions layout{options_.printedAt};
    document_ = CpfReturnDocument(content_, layout);
    if (options_.maintenanceUser)
        prompt_.info(QStringLiteral(" Papername ") + report::pageLayout(document_.page).pageSize().name());

    if (content_.print) {
        QPrinter printer(QPrinter::HighResolution);
        if (!options_.printerName.isEmpty() && options_.printerName != QLatin1String("Default"))
            printer.setPrinterName(options_.printerName);
        if (content_.duplex)
            printer.setDuplex(QPrinter::DuplexShortSide);
        printer.setFullPage(true);
        printer.setDocName(document_.name);
        report::render(document_, printer);
    }
    if (options_.showPreview) {
        options_.showPreview(document_);
    } else {
        auto preview = report::makePreview(document_, this);
        if (auto* w = preview->findChild<QPrintPreviewWidget*>())
            w->setZoomMode(QPrintPreviewWidget::FitToWidth);
        preview->exec();
    }
    pdfPath_ = common::PrintReportToPdfFile([this] { return document_; }, options_.reportRoot, session_.CompanyCode,
                                            session_.EditPeriod, QStringLiteral("CPFRETURN.pdf"));
}

} // namespace velto::cpf
