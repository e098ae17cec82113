#pragma once
// "FREE TEXT REMINDER UTILITY": the user's twelve monthly reminders and
// their preview for the current period.

#include <QDialog>

class QTableWidget;

namespace velto::common {
class Session;
}
namespace velto::db {
class Database;
}

namespace velto::shell {

class TFormReminder : public QDialog {
    Q_OBJECT
public:
    TFormReminder(db::Database& db, common::Session& session, QWidget* parent = nullptr);
    QTableWidget* grid() const { return grid_; }
    // The preview; false when no reminder applies (nothing is shown).
    bool preview();

private:
    void load();
    void rowChanged(int row);

    db::Database& db_;
    common::Session& s_;
    QTableWidget* grid_;
    bool loading_ = false;
};

} // namespace velto::shell
