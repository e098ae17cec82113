#pragma once
// "Print Code parameter dialog": the listing of one code-table category
// from one code to another, sorted by code or by description, previewed
// on demand; the dialog stays open for further runs.
#include "shell/code_listing.h"

#include <QDialog>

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
    db::Database& company_;
    const common::Session& session_;
    ui::Prompt& prompt_;
    QString category_;
    QComboBox* from_;
    QComboBox* to_;
    QRadioButton* byCode_;
    QRadioButton* byDescription_;
};

} // namespace velto::shell
