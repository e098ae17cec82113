/*
 * Keeps one process-wide catalogue pointer, null at first; the setter hands back the previous one
 * for later restoring.
 */
#include "shell/main/printer_catalog.h"

namespace velto::shell {

namespace {
PrinterCatalog* g_printerCatalog = nullptr;
}

PrinterCatalog* printerCatalog()
{
    return g_printerCatalog;
}

PrinterCatalog* setPrinterCatalog(PrinterCatalog* c)
{
    PrinterCatalog* old = g_printerCatalog;
    g_printerCatalog = c;
    return old;
}

} // namespace velto::shell
