// The formats of text_jpaccess_s2b_ip.md.
#include "bankfile/bank_format.h"

namespace velto::bankfile {

void AddJpAccessToS2bIpFormats(BankFormats& formats)
{
    BankFormat hl = BankFormat::named("HLBANK");
    hl.writer = BankWriterKind::Sheet;
    formats.add(std::move(hl));
}

} // namespace velto::bankfile
