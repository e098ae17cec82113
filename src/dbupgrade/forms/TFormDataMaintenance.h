#pragma once
// The database maintenance screen: a thin view over DataMaintenance.

#include "dbupgrade/data_maintenance.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace velto::dbupgrade {

class TFormZip2;

class TFormDataMaintenance : public QDialog {
    Q_OBJECT
public:
    TFormDataMaintenance(DataMaintenance& service, ui::Prompt& prompt, QWidget* parent = nullptr);
    ~TFormDataMaintenance() override;

    TFormZip2& zipForm() { return *zip_; }

protected:
    void showEvent(QShowEvent* e) override;

private slots:
    void Button1Click();
    void BitBtnBackupClick();
    void ButtonUserClick();

private:
    DataMaintenance& service_;
    ui::Prompt& prompt_;
    std::unique_ptr<TFormZip2> zip_;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* Button1;
    QPushButton* BitBtnBackup;
    QPushButton* BitBtnRestore;
    QPushButton* ButtonUser;
    QPushButton* BitBtnClose;
};

} // namespace velto::dbupgrade
