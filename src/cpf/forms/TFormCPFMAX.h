#pragma once
// The CPF MAX checking report dialog; its shortfall report runs without
// the dialog being shown.

#include "cpf/cpf_max_check.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
}

namespace velto::cpf {

class TFormCPFMAX : public QDialog {
    Q_OBJECT
public:
    TFormCPFMAX(db::Database& db, const common::Session& session,
                std::function<void(const report::Document&)> showPreview = {}, QWidget* parent = nullptr);

    // "&Preview": the checking report with the dialog's choices.
    void BitBtn1Click();
    void RunShortfallReport();
    const report::Document& lastDocument() const { return document_; }

private:
    void show(const report::Document& doc);

    db::Database& db_;
    const common::Session& session_;
    std::function<void(const report::Document&)> showPreview_;
    CpfMaxCheck check_;
    QRadioButton* rbSummary = nullptr;
    QRadioButton* rbDetailed = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    report::Document document_;
};

} // namespace velto::cpf
