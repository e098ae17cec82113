#pragma once
// The parameters of the CPF EDI file: interest, levy, advice code, date
// identifier, Community Chest factor and the output file.

#include "cpf/cpf_submission_params.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::cpf {

class TFormCPFlineDlg : public QDialog {
    Q_OBJECT
public:
    // kind: "", "MSO" or "VOL"; the levy fields are open to the ordinary
    // kind only.
    TFormCPFlineDlg(db::Database& company, ui::Prompt& prompt, const QString& kind, QWidget* parent = nullptr);

    void setOutputPath(const QString& path);
    // The dialog's values over the given period and day; the output path
    // without double quotes.
    CpfSubmissionParams params(const QString& period, const QDate& today) const;

    // "&Ok": every amount filled in, the file name without brackets, the
    // levy choice remembered; then the dialog closes accepted.
    void confirm();

private:
    bool checkFilled(QLineEdit* edit, const char* message);

    db::Database& db_;
    ui::Prompt& prompt_;
    QString kind_;
    QLineEdit* interest_ = nullptr;
    QLineEdit* fwlInterest_ = nullptr;
    QLineEdit* additionalFwl_ = nullptr;
    QLineEdit* adviceCode_ = nullptr;
    QComboBox* dateId_ = nullptr;
    QLineEdit* factor_ = nullptr;
    QCheckBox* excludeFwl_ = nullptr;
    QLineEdit* fileName_ = nullptr;
};

} // namespace velto::cpf
