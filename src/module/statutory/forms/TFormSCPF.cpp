/*
 * Sets up the provident-scheme variant of the shared CPF rate form. layoutProvident() describes
 * captions, lookup and wage bands as plain data, and the base class receives it together with the
 * Provident editor kind. What remains here is the fixed window size and the path of the Enter key.
 */
#include "module/statutory/forms/TFormSCPF.h"

#include <QLayout>
#include <QLineEdit>

namespace velto::module {

namespace {

CpfRateFormBase::Layout layoutProvident()
{
    using LC = CpfRateFormBase::LookupColumn;
    CpfRateFormBase::Layout l;
    l.caption = QStringLiteral("MPF Table");
    l.closeQuestion = QStringLiteral("CPF Table Changed, Save Information ?");
    l.fixEmployeeHeading = QStringLiteral("Amount Recoverable");
    l.lookupName = QStringLiteral("wwDBLookupComboDlg1");
    l.lookupColumns = {{QStringLiteral("Description"), LC::Description}};
    // Has to name a column that is also in lookupColumns; here there is just the one.
    l.lookupShown = LC::Description;
    l.bandHeadings = {QStringLiteral("Total Wages"), QStringLiteral("Employer's contribution"),
                      QStringLiteral("Amount Recoverable")};
    // Each band gives a panel name and three cell lists, one for each heading above. The digit
    // ending a field name is the band number, so PanelBand2 reads SALARY_TO2 and EMP_R%2, and
    // PanelBand4 the fields ending in 4. Band 2 leaves its third list empty and so shows nothing
    // under Amount Recoverable.
    l.bands = {{QStringLiteral("PanelBand2"),
                {CpfBandCell::caption(QStringLiteral("Less than")), CpfBandCell::field(QStringLiteral("SALARY_TO2"))},
                {CpfBandCell::caption(QStringLiteral("An amount equal to the sum of")),
                 CpfBandCell::field(QStringLiteral("EMP_R%2")),
                 CpfBandCell::caption(QStringLiteral("% of the total MPF wages-"))},
                {}},
               {QStringLiteral("PanelBand4"),
                {CpfBandCell::caption(QStringLiteral("Exceeding")), CpfBandCell::field(QStringLiteral("SALARY_FROM4"))},
                {CpfBandCell::field(QStringLiteral("EMP_R%4")), CpfBandCell::caption(QStringLiteral("% of the total MPF wages-")),
                 CpfBandCell::caption(QStringLiteral("subject to a maximum of")),
                 CpfBandCell::field(QStringLiteral("MAX_CPF1_4"))},
                {CpfBandCell::field(QStringLiteral("EMP_E%4")), CpfBandCell::caption(QStringLiteral("% of the total MPF wages")),
                 CpfBandCell::caption(QStringLiteral(",subject to a maximum of")),
                 CpfBandCell::field(QStringLiteral("MAX_CPF2_4"))}}};
    return l;
}

} // namespace

TFormSCPF::TFormSCPF(ModuleContext& ctx, QWidget* parent)
    : CpfRateFormBase(ctx, CpfEditorKind::Provident, layoutProvident(), parent)
{
    setObjectName(QStringLiteral("TFormSCPF"));
    // A fixed dialog border: the form keeps the size of its layout.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setSizeGripEnabled(false);
}

QWidget* TFormSCPF::enterTarget(QWidget* from)
{
    // Only line edits get a target; for any other widget, or for null, the cast fails and null is
    // returned.
    if (!qobject_cast<QLineEdit*>(from))
        return nullptr;
    // Enter stops at the band 4 limit.
    if (from == fieldOf(QStringLiteral("SALARY_FROM4")))
        return from;
    // From SALARY_TO2, for example, Enter moves on to the next focusable widget, while
    // SALARY_FROM4 has already returned itself above and keeps the focus.
    return nextFocusable(from);
}

} // namespace velto::module
