#pragma once
// The CPF variance report dialog: its command previews "Report 2" without
// showing the dialog.

#include "cpf/cpf_variance.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
}
namespace velto::ui {
class Progress;
}

namespace velto::cpf {

class TFormVariance : public QDialog {
    Q_OBJECT
public:
    TFormVariance(db::Database& db, const common::Session& session, ui::Progress* progress,
                  std::function<void(const report::Document&)> showPreview = {}, QWidget* parent = nullptr);

    // "&Preview": the chosen layout over the year's employee rows.
    void btn2Click();
    const report::Document& lastDocument() const { return document_; }
    const QList<CpfVarianceRow>& rows() const { return *rows_; }

private:
    db::Database& db_;
    const common::Session& session_;
    ui::Progress* progress_;
    std::function<void(const report::Document&)> showPreview_;
    QComboBox* cboOption = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    std::optional<QList<CpfVarianceRow>> rows_;
    report::Document document_;
};

} // namespace velto::cpf
