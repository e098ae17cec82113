#pragma once
// "Print Code parameter dialog": the listing of one code-table category,
// or of the login year's allowance and deduction codes, from one code to
// another, sorted by code or by description, previewed on demand; the
// dialog stays open for further runs.
#include "shell/main/code_listing.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QRadioButton;

namespace velto::common {
class Session;
}
namespace velto::ui {
class Prompt;
}
namespace velto::report {
struct Document;
}

namespace velto::shell {

class TRptParamCode : public QDialog {
    Q_OBJECT
public:
    // Lists the category's codes in "From" and "To" and puts the first and
    // the last code into them.
    TRptParamCode(db::Database& company, const common::Session& session, ui::Prompt& prompt,
                  const QString& category, QWidget* parent = nullptr);
    // The allowance and deduction listing of the login year: its codes in
    // "From" and "To".
    static std::unique_ptr<TRptParamCode> allowanceListing(db::Database& company, const common::Session& session,
                                                           ui::Prompt& prompt, QWidget* parent = nullptr);

    // The listing as "Preview" lays it out (empty boxes get their defaults
    // and show them).
    report::Document listing();
    // "Preview": the listing in the preview window; an error that stops
    // the listing is shown and the dialog stays open.
    void preview();

    QComboBox* from() const { return from_; }
    QComboBox* to() const { return to_; }
    QRadioButton* byDescription() const { return byDescription_; }

private:
    struct AllowanceMode {};
    TRptParamCode(db::Database& company, const common::Session& session, ui::Prompt& prompt, AllowanceMode,
                  QWidget* parent);
    void build(const QList<CategoryCode>& codes, const QString& first, const QString& last);

    db::Database& company_;
    const common::Session& session_;
    ui::Prompt& prompt_;
    QString category_;
    bool allowances_ = false;
    QComboBox* from_;
    QComboBox* to_;
    QRadioButton* byCode_;
    QRadioButton* byDescription_;
};

} // namespace velto::shell
