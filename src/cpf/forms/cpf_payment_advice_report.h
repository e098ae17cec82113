#pragma once
// The printed CPF payment advice: page 1 the Board's payment advice form,
// page 2 the return summary with the same totals; and the advice as the
// CPF submission run and the "CPF-Payment Advice" command print it.

#include "cpf/cpf_pal_run.h"
#include "cpf/cpf_payment_advice.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <functional>

class QWidget;

namespace velto::common {
class Session;
}

namespace velto::cpf {

report::Document CpfPaymentAdviceDocument(const CpfPaymentAdviceTotals& t, const QDateTime& printedAt = {},
                                          const CpfBoardContact& board = {});

class CpfPaymentAdviceReport : public CpfPaymentAdvice {
public:
    // reportRoot: the report folder of the PDF copy ("CPF_ADVISE.pdf");
    // showPreview: empty shows the preview window.
    CpfPaymentAdviceReport(db::Database& db, const common::Session& session, ui::Prompt& prompt, QString reportRoot,
                           std::function<void(const report::Document&)> showPreview = {}, QWidget* parent = nullptr);

    // Previews the advice of the kind with the dialog's values, then files
    // its PDF copy.
    void PrintAdvice(const CpfPalParams& params, const QString& kind, const QString& mode) override;

    void setPrintedAt(const QDateTime& at) { printedAt_ = at; }
    void setBoardContact(const CpfBoardContact& board) { board_ = board; }
    const report::Document& lastDocument() const { return document_; }
    const CpfPaymentAdviceTotals& lastTotals() const { return totals_; }
    const QString& pdfPath() const { return pdfPath_; }

private:
    db::Database& db_;
    const common::Session& session_;
    ui::Prompt& prompt_;
    QString reportRoot_;
    std::function<void(const report::Document&)> showPreview_;
    QWidget* parent_;
    QDateTime printedAt_;
    CpfBoardContact board_;
    report::Document document_;
    CpfPaymentAdviceTotals totals_;
    QString pdfPath_;
};

} // namespace velto::cpf
