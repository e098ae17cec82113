// A module library for the host tests: it writes every value of the block
// it receives, one "name=value" line each, to the file that the variable
// VELTO_TEST_MODULE_OUT names, and counts the calls of DLLInitProc.

#include "shell/modules/module_block.h"

#include <cstdio>
#include <cstdlib>

namespace {
int initCalls = 0;
}

extern "C" __attribute__((visibility("default"))) void DLLInitProc(void*, void*)
{
    ++initCalls;
}

extern "C" __attribute__((visibility("default"))) void DLLFmPayForm(const VeltoModuleBlock* b, const char* connectPath)
{
    const char* path = std::getenv("VELTO_TEST_MODULE_OUT");
    if (!path)
        return;
    FILE* f = std::fopen(path, "w");
    if (!f)
        return;
    std::fprintf(f, "version=%u\nsize=%u\ninit=%d\n", b->version, b->size, initCalls);
    std::fprintf(f, "windowHandle=%lld\nprinterIndex=%lld\n", (long long)b->windowHandle, (long long)b->printerIndex);
    std::fprintf(f, "hideWage=%s\nviewOnly=%d\nauditFlag=%s\n", b->hideWage, int(b->viewOnly), b->auditFlag);
    std::fprintf(f, "employeeFilter=%s\nqueryProfile=%s\nqueryTitle=%s\n", b->employeeFilter, b->queryProfile,
                 b->queryTitle);
    std::fprintf(f, "userEmployeeSql=%s\nhideWageCondition=%s\nuserId=%s\n", b->userEmployeeSql,
                 b->hideWageCondition, b->userId);
    std::fprintf(f, "year=%lld\nmonth=%lld\nreserved14=%lld\n", (long long)b->year, (long long)b->month,
                 (long long)b->reserved14);
    std::fprintf(f, "formCode=%s\noption1=%s\noption2=%s\n", b->formCode, b->option1, b->option2);
    std::fprintf(f, "period=%lld\ncycle=%lld\ncompanyName=%s\nconnectPath=%s\n", (long long)b->period,
                 (long long)b->cycle, b->companyName, connectPath);
    std::fclose(f);
}
