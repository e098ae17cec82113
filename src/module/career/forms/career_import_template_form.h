#pragma once
// "Excel Template": the columns of a workbook import's template in a grid
// (sequence, career column chosen from the table's columns, spreadsheet
// column, description column, notes), saved as a whole.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormExcelTemplate : public QDialog {
    Q_OBJECT
public:
    explicit TFormExcelTemplate(ModuleContext& ctx, QWidget* parent = nullptr);

    const QString& templateCode() const { return template_; }
    // The template chooser (label and drop-down) is shown only where the
    // editor serves more than one template.
    void setTemplateChooserVisible(bool visible);
    void appendRow();
    void deleteCurrentRow();
    // Stores the grid's rows; false (after the message) when one is wrong.
    bool save();

    QLabel* Label1 = nullptr;              // "Template:"
    QComboBox* cboTemplate = nullptr;
    QTableWidget* wwDBGrid1 = nullptr;     // SEQ_NO, FIELD_CODE, COLUMN_NO, MAP_COLUMN_NO, MAPDESC
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void load();
    void setFieldChoice(int row, const QString& value);

    ModuleContext& ctx_;
    QString template_ = QStringLiteral("CAREER");
    QStringList choices_;
};

} // namespace velto::module
