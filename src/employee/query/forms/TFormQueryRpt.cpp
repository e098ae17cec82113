/*
 * Lays out the listing and shows it, with the result of show() as the answer.
 */
#include "employee/query/forms/TFormQueryRpt.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"

namespace velto::employee {

bool TFormQueryRpt::print(QWidget* parent)
{
    const report::Document doc = report::layout(listing_);
    return report::show(doc, viewer_, parent);
}

} // namespace velto::employee
