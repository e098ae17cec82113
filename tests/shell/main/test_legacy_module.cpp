// A custom-program library with the older six-argument entry: it writes each
// argument ("(null)" for a null text) to the file VELTO_TEST_MODULE_OUT names.

#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void DLLFmPayForm(long long windowHandle, const char* connectPath,
                                                                   const char* userId, const char* period,
                                                                   const char* employeeFilter, const char* companyName)
{
    const char* path = std::getenv("VELTO_TEST_MODULE_OUT");
    if (!path)
        return;
    FILE* f = std::fopen(path, "w");
    if (!f)
        return;
    const auto text = [](const char* t) { return t ? t : "(null)"; };
    std::fprintf(f, "windowHandle=%lld\nconnectPath=%s\nuserId=%s\nperiod=%s\nemployeeFilter=%s\ncompanyName=%s\n",
                 windowHandle, text(connectPath), text(userId), text(period), text(employeeFilter), text(companyName));
    std::fclose(f);
}
