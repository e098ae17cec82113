#pragma once
// The rate editor of the oldest CPF table (CPF): the rates of the periods
// before July 2007 and the provident and pension schemes' rows (MPF, ORSO,
// voluntary, pension fund), which it makes for the year when they are
// missing. Enter moves to the next edit.

#include "module/statutory/forms/TFormSCPF2016.h"

namespace velto::module {

class TFormSCPF : public CpfRateFormBase {
    Q_OBJECT
public:
    explicit TFormSCPF(ModuleContext& ctx, QWidget* parent = nullptr);

protected:
    QWidget* enterTarget(QWidget* from) override;
};

} // namespace velto::module
