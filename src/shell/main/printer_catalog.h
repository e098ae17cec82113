#pragma once
// The printers of the workstation, as far as the logon needs them: the
// list of installed printer names and the choice of the current one. The
// program installs the implementation over the platform's printer list at
// start; without one, no printer is known.

#include <QStringList>

namespace velto::shell {

class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList printerNames() const = 0;
    virtual void setCurrentPrinter(int index) = 0;
};

// The installed catalogue (not owned), or nullptr.
PrinterCatalog* printerCatalog();
// Installs c (not owned) and returns the one it replaces.
PrinterCatalog* setPrinterCatalog(PrinterCatalog* c);

} // namespace velto::shell
