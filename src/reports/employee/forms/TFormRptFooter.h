#pragma once
// "Report Footer's Message": edits the employee profile's footer message
// kept in the company parameters as formatted text (HTML); saving needs the
// write right, which the service checks.

#include <QDialog>
#include <memory>

class QTextEdit;

namespace velto::common {
struct Actor;
}
namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

class TFormRptFooter : public QDialog {
    Q_OBJECT
public:
    // mayWrite: the user holds the write right (else the text is read only).
    TFormRptFooter(db::Database& db, const common::Actor& actor, bool mayWrite, ui::Prompt& prompt,
                   QWidget* parent = nullptr);
    ~TFormRptFooter() override;

    QTextEdit* editor() const { return edit_; }
    // Saves the text; false (and shown) when it was refused.
    bool save();

protected:
    void done(int r) override;

private:
    db::Database& db_;
    std::unique_ptr<common::Actor> actor_;
    ui::Prompt& prompt_;
    QTextEdit* edit_;
    bool saved_ = true;
};

} // namespace velto::reports
