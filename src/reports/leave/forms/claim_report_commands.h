#pragma once
// "Claim Report " of the claim menu: the HR report criteria window in its
// claim mode, printing the claim listing.

namespace velto::shell {
class CommandTable;
}

namespace velto::reports {

void registerClaimReportCommands(shell::CommandTable& commands);

} // namespace velto::reports
