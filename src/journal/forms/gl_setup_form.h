#pragma once
// The GL set-up forms' common shape: one or two grids over GL set-up tables
// on the data-aware grid layer, each with its record navigator, the user's
// write right (without it, or in view-only mode, the rows only show), and a
// Close button that first asks about a row still in edit.

#include "platform/db/value.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/record_rules.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTableView;
class QVBoxLayout;
class QPushButton;

namespace velto::db {
class Database;
class Table;
}
namespace velto::ui {
class Prompt;
class RecordNavigator;
class DetailLink;
}

namespace velto::journal {

struct GlGridSpec {
    QString table;
    QString index = QStringLiteral("PRIMARY");
    QList<ui::GridColumn> columns;
    // Columns a row is not saved without (their titles name them).
    QStringList required;
    // The leading index columns held to these values: the rows shown, and
    // the values of a new row.
    QList<std::pair<QString, db::Value>> fixed;
    // Last work on a row about to be written, after the checks; may raise
    // velto::Error to refuse it.
    std::function<void(db::Table&)> beforeWrite;
    QString gridName = QStringLiteral("wwDBGrid1");
    QString navigatorName = QStringLiteral("wwDBNavigator1");
};

// A grid column of a code typed in upper case.
ui::GridColumn CodeColumn(const char* field, const char* title, int width);
// A grid column of free text.
ui::GridColumn TextColumn(const char* field, const char* title, int width);
// A grid column of one of the fixed values.
ui::GridColumn ChoiceColumn(const char* field, const char* title, const QStringList& values);

class GlSetupForm : public QDialog {
    Q_OBJECT
public:
    GlSetupForm(db::Database& db, ui::Prompt& prompt, bool writable, const QString& objectName, const QString& caption,
                QWidget* parent = nullptr);
    ~GlSetupForm() override;

    bool writable() const { return writable_; }
    int gridCount() const { return int(grids_.size()); }
    ui::RecordController& rows(int grid = 0);
    QTableView* grid(int grid = 0) const;
    ui::RecordNavigator* navigator(int grid = 0) const;

    // A row still in edit is saved or dropped as the user answers
    // "Data Changed , Save?".
    void done(int result) override;

protected:
    // Adds a grid (with its caption above it when given).
    ui::RecordController& addGrid(const GlGridSpec& spec, const QString& caption = QString());
    // The detail grid shows the rows of the master's current row.
    void linkGrids(int master, int detail, const QStringList& masterFields, const QStringList& detailFields);
    // A button on the row above Close.
    QPushButton* addButton(const QString& objectName, const QString& text);
    // A widget below the grids.
    void addBodyWidget(QWidget* widget);
    db::Database& database() const { return db_; }
    ui::Prompt& prompt() const { return prompt_; }

private:
    struct Grid;
    db::Database& db_;
    ui::Prompt& prompt_;
    bool writable_;
    bool closing_ = false;
    QVBoxLayout* body_ = nullptr;
    QWidget* buttons_ = nullptr;
    std::vector<std::unique_ptr<Grid>> grids_;
    std::vector<std::unique_ptr<ui::DetailLink>> links_;
};

} // namespace velto::journal
