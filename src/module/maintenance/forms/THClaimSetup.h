#pragma once
// "Claim Setup": the scheme rows of the claim codes and sub claims, their
// maximum claims by service years, the employees' entitlement adjustments
// of the year, the GST codes and rate, the year's claim switches and the
// copy of a scheme. The rules are ClaimSchemeSetup's; the form moves values.

#include "module/forms/module_openers.h"
#include "module/maintenance/claim_scheme_setup.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace velto::module {

struct ModuleContext;

class THClaimSetup : public QDialog {
    Q_OBJECT
public:
    explicit THClaimSetup(ModuleContext& ctx, QWidget* parent = nullptr);
    ~THClaimSetup() override;

    ClaimSchemeSetup& service() { return service_; }
    // How the code maintenance for a typed code is shown (modally when
    // empty).
    void setCodeFormShow(ShowForm show) { codeFormShow_ = std::move(show); }

    enum class Mode { Browse, Insert, Edit };
    Mode mode() const { return mode_; }
    // The claim row the grid stands on (nothing while the list is empty).
    const ClaimSchemeRow* currentRow() const;

    // The buttons' actions.
    void newRow();
    void editRow();
    bool saveRow();
    void cancelRow();
    void deleteRow();
    void copyScheme();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildSetupPage(QWidget* page);
    void buildAllocationPage(QWidget* page);
    void buildGstPage(QWidget* page);
    void buildAdjustmentPage(QWidget* page);
    void buildOtherPage(QWidget* page);
    void buildCopyPage(QWidget* page);
    void reloadRows(qint64 keepRid = 0);
    void showRow(int index);
    void showDraft(const ClaimSchemeRow& row);
    ClaimSchemeRow draftFromFields() const;
    void reloadAllocations(qint64 trnNo);
    void reloadAdjustments();
    void reloadGst();
    void applyClaimType(int index);
    void schemeFilterChosen();
    void updateState();
    void fillCodes(QComboBox* box, const QString& category);
    // A typed code not in the box's list: the code maintenance of the
    // category; true when the code exists afterwards (the list reloaded
    // and the code put in the box).
    bool acceptTypedCode(QComboBox* box, const QString& category, const QString& caption);
    void allocationEdited(int row, int column);
    void adjustmentEdited(int row, int column);
    void gstEdited(int row, int column);
    void appendAdjustment();
    void appendGst();
    void deleteAdjustment();
    void deleteGst();
    // F4 on a grid of its own rows: the right, the question, then the
    // service's delete of the row and a fresh read.
    void deleteGridRow(QTableWidget* grid, const std::function<void(qint64)>& remove, const std::function<void()>& reload);
    void tabChanged(int index);
    void commitEditors();

    ModuleContext& ctx_;
    ClaimSchemeSetup service_;
    ShowForm codeFormShow_;
    QList<ClaimSchemeRow> rows_;
    int current_ = -1;
    Mode mode_ = Mode::Browse;
    ClaimSchemeRow draft_;
    int claimTypeIndex_ = 0;
    QString typeFilter_ = QStringLiteral("0");   // "" while the scheme filter was cleared
    QString schemeFilter_;
    bool filling_ = false;
    bool askingCode_ = false;

public:
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbClaim = nullptr;
    QRadioButton* rbSubClaim = nullptr;
    QComboBox* cbProrate = nullptr;
    QComboBox* cbOverwrite = nullptr;
    QTableWidget* gridClaims = nullptr;
    QWidget* navClaims = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSetup = nullptr;
    QWidget* TabAllocation = nullptr;
    QWidget* TabGst = nullptr;
    QWidget* TabAdjustment = nullptr;
    QWidget* TabOther = nullptr;
    QWidget* TabCopy = nullptr;
    // Setup page.
    QComboBox* cbScheme = nullptr;
    QComboBox* cbClaimCode = nullptr;
    QComboBox* cbSubClaim = nullptr;
    QLabel* lblSubClaim = nullptr;
    QSpinBox* spOutEe = nullptr;
    QSpinBox* spOutDep = nullptr;
    QSpinBox* spInEe = nullptr;
    QSpinBox* spInDep = nullptr;
    QLineEdit* edLimitPte = nullptr;
    QLabel* lblSubLimit = nullptr;
    QLineEdit* edSubLimit = nullptr;
    QCheckBox* chkPreIllness = nullptr;
    QCheckBox* chkItemType = nullptr;
    QComboBox* cbFilter = nullptr;
    // The other pages.
    QTableWidget* gridAllocation = nullptr;
    QTableWidget* gridGst = nullptr;
    QLabel* lblGstRate = nullptr;
    QLineEdit* edGstRate = nullptr;
    QTableWidget* gridAdjustment = nullptr;
    QCheckBox* chkProbation = nullptr;
    QCheckBox* chkToBill = nullptr;
    QCheckBox* chkToPay = nullptr;
    QComboBox* cbLimitType = nullptr;
    QLineEdit* edAnnualLimit = nullptr;
    QComboBox* cbSubLimitType = nullptr;
    QLineEdit* edAnnualLimit2 = nullptr;
    QComboBox* cbCopyFrom = nullptr;
    QComboBox* cbCopyTo = nullptr;
    QPushButton* btnCopy = nullptr;
};

} // namespace velto::module
