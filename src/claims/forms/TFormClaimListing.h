#pragma once
// "Claim Report dialog": the claim-code range, the date criteria, the sort
// and the detail or summary form of the claim listing, printed to the
// preview.

#include "claims/claim_listing_report.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace velto::ui {
class Prompt;
}

namespace velto::claims {

class TFormClaimListing : public QDialog {
    Q_OBJECT
public:
    TFormClaimListing(const ClaimContext& ctx, ui::Prompt& prompt, QString companyName, QString queryName,
                      std::function<void(const report::Document&)> viewer = {}, QWidget* parent = nullptr);

    ClaimListingParams params() const;
    void PrintClick();

private:
    ClaimContext ctx_;
    ui::Prompt& prompt_;
    QString companyName_, queryName_;
    std::function<void(const report::Document&)> viewer_;
    QLineEdit* codeFrom_ = nullptr;
    QLineEdit* codeTo_ = nullptr;
    QComboBox* criteria_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QCheckBox* byCode_ = nullptr;
    QCheckBox* summary_ = nullptr;
};

} // namespace velto::claims
