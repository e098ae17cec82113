#pragma once
// The bank listing dialog ("Report Period Parameter"): the pay runs, the
// sort and filter, the subtotal and print options of one listing kind. It
// only gathers the choices; the run (bank_listing_run.h) rebuilds the split
// rows and prints.

#include "reports/bank/bank_listing.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace velto::reports {

class CycleBoxes;

class TRptBankDialog : public QDialog {
    Q_OBJECT
public:
    // The current cycle of the logon preselects the run ("E" End Month,
    // "M" Mid Month, any other Full Month).
    TRptBankDialog(BankListingKind kind, const QString& period, const QString& currentCycle, bool claimCycles,
                   QWidget* parent = nullptr);

    // 'V' view, 'P' print, 'C' cancel; 0 while no button set it (closing
    // the window: treated like 'V').
    char outcome() const { return outcome_; }
    BankSplitChoices choices() const;
    BankListingOptions options() const;
    QDate valueDate() const;

private:
    BankListingKind kind_;
    QString period_;
    char outcome_ = 0;
    CycleBoxes* cycle_ = nullptr;
    QComboBox *sort_ = nullptr, *filter_ = nullptr, *format_ = nullptr;
    QCheckBox *branch_ = nullptr, *bank_ = nullptr, *footer_ = nullptr, *sign_ = nullptr, *name_ = nullptr, *nric_ = nullptr,
              *percent_ = nullptr;
    QDateEdit* date_ = nullptr;
};

} // namespace velto::reports
