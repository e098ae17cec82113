#pragma once
// Employee's Calendar: the month grid of one pay group and year, filled
// from its day calendar and edited by hand. Rules in pay_groups.h.

#include "platform/ui/data/record_controller.h"

#include <QDate>
#include <QDialog>
#include <memory>

namespace velto::common {
class Session;
}

namespace velto::setup {

class TFormPayGroup : public QDialog {
    Q_OBJECT
public:
    TFormPayGroup(common::Session& session, ui::Prompt& prompt, const QString& payGroup, int year, QDate start,
                  const ui::RecordRights& rights, QWidget* parent = nullptr);
    ~TFormPayGroup() override;

    ui::RecordController& controller() { return *controller_; }
    void regenerate();
    void removePattern();
    void done(int r) override;

    // The day columns' captions for the row's month: "Mon~1" ...
    void captionDays(int row);

private:
    void reload();
    common::Session& session_;
    ui::Prompt& prompt_;
    QString group_;
    int year_;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<ui::RecordController> controller_;
};

} // namespace velto::setup
