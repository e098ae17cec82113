#pragma once
// Company Parameter: the login year's PAYPARA1 row, the PAYPARA settings,
// the yearly rate tables and the CUSTOM settings, each grid and record
// saved in its own transaction. Rules in company_parameters.h and
// rate_tables.h.

#include "platform/ui/data/record_controller.h"

#include <QDialog>
#include <QHash>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace velto::common {
class Session;
}

namespace velto::setup {

struct PayParamUsers {
    QString masterUserId;        // may edit CUSTOM
    QString maintenanceUserId;   // may edit CUSTOM and sees "Advance Setting"
};

class TFormPayParam : public QDialog {
    Q_OBJECT
public:
    TFormPayParam(common::Session& session, ui::Prompt& prompt, const ui::RecordRights& rights, const PayParamUsers& users,
                  QWidget* parent = nullptr);
    ~TFormPayParam() override;

    // The record and grid controllers by table name ("PAYPARA1", "PAYPARA",
    // "PPARA_OT", "PPARA_SF", "PPARA_RD", "PPARA_DR", "PPARA_PR",
    // "OTCEILING", "ADVANCE", "CUSTOM").
    ui::RecordController* controller(const QString& table) const;
    void loadFormula();
    void saveFormula();
    // The formula editor's helpers: a FORMULA row's FIELD + ".value", or an
    // operator of the operator box, typed in at the editor's cursor.
    void insertFormulaField(int row);
    void insertOperator(int index);
    // The lookup of a code field (CBANK_CODE, CP38_CODE, ANNUALCODE,
    // TRANS_CODE1, TRANS_CODE2, VAR_SERVICE): the chosen row goes into the
    // record. False when nothing was chosen.
    bool lookupField(const QString& column);
    // A bank and branch that PAY_BANK does not hold are offered to the
    // bank-code form; what the user saves there comes back into the record.
    void companyBranchChanged();
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Part {
        QString table;
        std::unique_ptr<db::Table> cursor;
        std::unique_ptr<ui::RecordRules> rules;
        std::unique_ptr<ui::RecordController> controller;
    };
    Part& addPart(const QString& table, const QString& index, QList<ui::GridColumn> columns, std::unique_ptr<ui::RecordRules> rules);
    QWidget* gridOf(Part& part, QWidget* parent, const char* name, bool adds);
    // rights: the grid's own, where the page's differ from the form's.
    QWidget* gridOf(Part& part, QWidget* parent, const char* name, bool adds, const ui::RecordRights& rights);
    QWidget* addPage(const char* name, const char* title);
    void buildProfile(QWidget* page);
    void buildProrate(QWidget* page);
    void buildAdvance(QWidget* page);
    void buildCapping(QWidget* page);
    void buildServicePoints();
    void buildCustom(QWidget* page);
    void buildMisc(QWidget* page);
    void oeaChanged();

    common::Session& session_;
    ui::Prompt& prompt_;
    ui::RecordRights rights_;
    PayParamUsers users_;
    std::vector<std::unique_ptr<Part>> parts_;
    QTabWidget* pages_ = nullptr;
    QCheckBox* midMonthFactor_ = nullptr;
    QLabel* msoMax_ = nullptr;
    QLabel* msoAddMax_ = nullptr;
    QLabel* msoAccount_ = nullptr;
    QPlainTextEdit* formula_ = nullptr;
    QComboBox* operator_ = nullptr;
    QHash<QObject*, QString> lookups_;   // lookup field widget -> column
    bool closing_ = false;
};

ui::RecordRights CompanyParameterFormRights(const common::Session& session);
// The main window's "Company Setup" command.
void ShowCompanySetup(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);

} // namespace velto::setup
