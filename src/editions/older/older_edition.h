#pragma once
// The edition of LUMIVALE8_WIDTH_NET: the older users-and-rights, employee,
// pay-record and claim functions.

#include "editions/edition.h"
#include "payrun/pay_record_editor.h"

namespace velto::editions {

const Edition& OlderEdition();

namespace older {

// How the older pay-record editor shows itself besides its NS step.
payrun::PayRecordEditor::EditionVariants OlderPayRecordVariants();

} // namespace older

} // namespace velto::editions
