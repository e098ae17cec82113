#pragma once
// The system information window: the program's files and, on a database
// server, the tables that connections hold with their users.
#include "shell/system_info.h"

#include <QDialog>

class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace velto::ui {
class Prompt;
}

namespace velto::shell {

class TFormSysInfo : public QDialog {
    Q_OBJECT
public:
    // company: the database whose server is shown (none: the file list only).
    // Errors of the listings are shown through the prompt.
    TFormSysInfo(const QString& programFile, db::Database* company, ui::Prompt& prompt, QWidget* parent = nullptr);

    void refreshFiles();
    const QString& printableText() const { return printable_; }
    QTreeWidget* fileList() const { return files_; }
    QTableWidget* openTables() const { return tables_; }
    QTableWidget* tableUsers() const { return users_; }
    QTabWidget* pages() const { return pages_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void listFiles();
    void listOpenTables();
    void loadUsers();
    void print();

    QString programFile_;
    db::Database* company_;
    ui::Prompt& prompt_;
    QString printable_;
    QTabWidget* pages_;
    QTreeWidget* files_;
    QTableWidget* tables_;
    QTableWidget* users_;
};

} // namespace velto::shell
