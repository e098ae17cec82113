#pragma once
// The CPF contribution-rate editor of the periods July 2007 to December
// 2015: the rows of CPFNEW (CPFNEW2 from September 2010) with all five wage
// bands. Enter moves to the next edit.

#include "module/statutory/forms/TFormSCPF2016.h"

namespace velto::module {

class TFormSCPF2007 : public CpfRateFormBase {
    Q_OBJECT
public:
    explicit TFormSCPF2007(ModuleContext& ctx, QWidget* parent = nullptr);

protected:
    QWidget* enterTarget(QWidget* from) override;
};

} // namespace velto::module
