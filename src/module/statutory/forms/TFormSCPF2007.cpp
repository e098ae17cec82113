/*
 * Lays out the rate dialog that CpfRateFormBase builds, with six wage-band lines, and decides
 * where Enter goes. The layout is consumed while the base constructor runs; enterTarget() is
 * called later, from the base's key filter.
 */
#include "module/statutory/forms/TFormSCPF2007.h"

#include <QLineEdit>

namespace velto::module {

namespace {

CpfRateFormBase::Layout layout2007()
{
    using LC = CpfRateFormBase::LookupColumn;
    CpfRateFormBase::Layout l;
    l.caption = QStringLiteral("SINGAPORE CPF SETUP");
    l.closeQuestion = QStringLiteral("CPF Table Changed, Save Information ?");
    l.fixEmployeeHeading = QStringLiteral("Amount Recoverable");
    l.lookupName = QStringLiteral("wwDBLookupCombo1");
    l.lookupColumns = {{QStringLiteral("CPF Code"), LC::DisplayCode}, {QStringLiteral("Description"), LC::Description}};
    l.lookupShown = LC::DisplayCode;
    l.bandHeadings = {QStringLiteral("Total Wages"), QStringLiteral("Employer"), QStringLiteral("Employee")};
    // Each line's upper limit is the next line's lower one, so SALARY_TO1 to SALARY_TO5 each get
    // two edits on the form. Typing in one edit updates its twin through the shared column name.
    l.bands = {CpfBandLine::none(QStringLiteral("PanelNone"), QStringLiteral("SALARY_TO1")),
               CpfBandLine::formula(QStringLiteral("PanelBand1"), 1, QStringLiteral("SALARY_TO1"), QStringLiteral("SALARY_TO2")),
               CpfBandLine::formula(QStringLiteral("PanelBand2"), 2, QStringLiteral("SALARY_TO2"), QStringLiteral("SALARY_TO3")),
               CpfBandLine::formula(QStringLiteral("PanelBand3"), 3, QStringLiteral("SALARY_TO3"), QStringLiteral("SALARY_TO4")),
               CpfBandLine::formula(QStringLiteral("PanelBand4"), 4, QStringLiteral("SALARY_TO4"), QStringLiteral("SALARY_TO5")),
               CpfBandLine::top(QStringLiteral("PanelTop"), QStringLiteral("SALARY_TO5"))};
    return l;
}

} // namespace

TFormSCPF2007::TFormSCPF2007(ModuleContext& ctx, QWidget* parent)
    : CpfRateFormBase(ctx, CpfEditorKind::From2007, layout2007(), parent)
{
    setObjectName(QStringLiteral("TFormSCPF2007"));
}

QWidget* TFormSCPF2007::enterTarget(QWidget* from)
{
    // Radio buttons, push buttons and the lookup list also pass through the key filter; null
    // leaves their Enter to Qt.
    if (!qobject_cast<QLineEdit*>(from))
        return nullptr;
    // From the band 3 lower limit Enter goes back to the band 2 one.
    if (from == lowerFieldOf(QStringLiteral("SALARY_TO3")))
        return lowerFieldOf(QStringLiteral("SALARY_TO2"));
    // Hidden or disabled edits, such as those of a locked band, are skipped.
    return nextFocusable(from);
}

} // namespace velto::module
