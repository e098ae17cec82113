#pragma once
// "Query Generator": named employee queries made of condition rows, and (in
// profile mode) a user's login employee filter or hide-wage list. Closing
// it can make the chosen query the session's employee query; the caller
// reads activation() and applies it.

#include "employee/query/query_definitions.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace velto::employee {

struct QueryFormOptions {
    QueryTables tables = QueryTables::Named;
    QString profileUserId;          // Profile and HideWage: the user edited
    QString companyName;            // the listing's first header line
    QString sqlCopyPath;            // the maintenance user's copy of the listing's SQL; empty: none
};

class TFormQuery : public QDialog {
    Q_OBJECT
public:
    TFormQuery(db::Database& db, QueryEditorContext ctx, ui::Prompt& prompt, QueryFormOptions options = {},
               QWidget* parent = nullptr);

    // After the window closed with "Use Query": the query chosen.
    const std::optional<QueryActivation>& activation() const { return activation_; }
    // A test's viewer for the listing instead of the preview window.
    void setListingViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }

    void BtnNewClick();
    void BtnDeleteClick();
    bool BtnSaveClick();
    void BtnSaveAsClick();
    void BtnCancelClick();
    bool BtnPreviewClick();
    // The value picker of the current row.
    void PickConditionValue();
    // Copies a dictionary field into the current row (a new row when there
    // is none) and stores it.
    void assignField(int fieldNo);

    QTableWidget* FieldList = nullptr;
    QComboBox* CodeBox = nullptr;
    QLineEdit* Description = nullptr;
    QRadioButton* Exclusive = nullptr;
    QRadioButton* Shared = nullptr;
    QRadioButton* OrderByNumber = nullptr;
    QRadioButton* OrderByName = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* BtnNew = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnSaveAs = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnPreview = nullptr;
    QPushButton* BtnClose = nullptr;

    enum Column { ColOpen, ColNo, ColDescription, ColOp, ColValue, ColClose, ColRelation, ColumnCount };

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool named() const { return options_.tables == QueryTables::Named; }
    QString code() const;
    void refreshHeaders();
    void chooseQuery(const QString& code);
    void codeEntered();
    void loadRows();
    void showRow(int r);
    void cellEdited(int r, int c);
    bool postPending();
    void deleteCurrentRow();
    void enableGrid(bool on);

    db::Database& db_;
    ui::Prompt& prompt_;
    QueryFormOptions options_;
    QueryDefinitions service_;
    QString currentCode_;          // the stored query the grid shows
    bool newPending_ = false;      // "&New" until a code is entered
    QList<QueryRow> rows_;
    int dirtyRow_ = -1;
    bool loading_ = false;
    bool closing_ = false;
    std::optional<QueryActivation> activation_;
    std::function<void(const report::Document&)> viewer_;
};

} // namespace velto::employee
