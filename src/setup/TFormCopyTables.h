#pragma once
// Copy Table Utility: the chosen set-up tables of the logged-on company
// replaced by those of another company. Rules in copy_tables.h.

#include <QDialog>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace velto::common {
class Session;
}

namespace velto::ui {
class Prompt;
}

namespace velto::setup {

class CompanyDirectory;

class TFormCopyTables : public QDialog {
    Q_OBJECT
public:
    TFormCopyTables(common::Session& session, CompanyDirectory& companies, ui::Prompt& prompt, QWidget* parent = nullptr);

    // "&Copy": the two questions, the copy, the closing message.
    bool copy();

private:
    common::Session& session_;
    CompanyDirectory& companies_;
    ui::Prompt& prompt_;
    QComboBox* source_ = nullptr;
    QTreeWidgetItem* allowances_ = nullptr;
    QTreeWidgetItem* codes_ = nullptr;
};

void ShowCopyTables(common::Session& session, CompanyDirectory& companies, ui::Prompt& prompt, QWidget* parent = nullptr);

} // namespace velto::setup
