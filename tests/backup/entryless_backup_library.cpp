// A stand-in for the backup library that exports no entry.

extern "C" __attribute__((visibility("default"))) int VeltoEntrylessLibraryMarker()
{
    return 1;
}
