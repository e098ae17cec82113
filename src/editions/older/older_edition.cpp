#include "editions/older/older_edition.h"

#include "editions/older/ns_makeup_by_formula.h"
#include "payrun/pay_record_editor.h"

namespace velto::editions {

namespace {

class OlderBuild : public Edition {
public:
    QString programName() const override { return QStringLiteral("LUMIVALE8_WIDTH_NET"); }
    void preparePayRecordEditor(payrun::PayRecordEditor& editor, shell::CommandContext& cc) const override;
};

void OlderBuild::preparePayRecordEditor(payrun::PayRecordEditor& editor, shell::CommandContext&) const
{
    editor.setNsMakeUpPayStep([](payrun::PayComputation& pc) { older::NsMakeUpPayByFormula(pc); });
    editor.setEditionVariants(older::OlderPayRecordVariants());
}

} // namespace

const Edition& OlderEdition()
{
    static const OlderBuild edition;
    return edition;
}

namespace older {

payrun::PayRecordEditor::EditionVariants OlderPayRecordVariants()
{
    payrun::PayRecordEditor::EditionVariants v;
    // The older editor has no CPF information button for the "S" companies.
    v.cpfInformationModes = QStringLiteral("FT");
    v.clearedNotice = QStringLiteral("Please click save button to clear record or cancel to restore back.");
    return v;
}

} // namespace older

} // namespace velto::editions
