#pragma once
// The parameter block handed to a module library: the host's side and the
// library's side include this one definition.
//
// The block keeps the twenty slots of the module protocol, in slot order,
// but each slot is a 64-bit-safe field: texts are pointers to UTF-8 texts
// (never null; an unset text is ""), numbers are 64-bit. A library reads
// `version` and `size` first and refuses a block it does not know.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VELTO_MODULE_BLOCK_VERSION 1

typedef struct VeltoModuleBlock {
    uint32_t version;            /* VELTO_MODULE_BLOCK_VERSION */
    uint32_t size;               /* sizeof(VeltoModuleBlock) */
    int64_t windowHandle;        /* 1: the application's main window id (0 when none) */
    int64_t printerIndex;        /* 2: the user's printer, -1 none */
    const char* hideWage;        /* 3 */
    uint8_t viewOnly;            /* 4: 1 when the user may only view data */
    const char* auditFlag;       /* 5 */
    const char* employeeFilter;  /* 6: SQL text of the employee filter */
    const char* queryProfile;    /* 7 */
    const char* queryTitle;      /* 8 */
    const char* userEmployeeSql; /* 9 */
    const char* hideWageCondition; /* 10 */
    const char* userId;          /* 11 */
    int64_t year;                /* 12 */
    int64_t month;               /* 13 */
    int64_t reserved14;          /* 14: always 0 */
    const char* formCode;        /* 15 */
    const char* option1;         /* 16 */
    const char* option2;         /* 17 */
    int64_t period;              /* 18: YYYYMM as a number */
    int64_t cycle;               /* 19: "1".."5" -> 11..15, "E" -> 0, other -> 1 */
    const char* companyName;     /* 20 */
} VeltoModuleBlock;

/* Entries a module library may export. */
typedef void (*VeltoDLLInitProc)(void* application, void* screen);
typedef void (*VeltoDLLFmPayForm)(const VeltoModuleBlock* block, const char* connectPath);

#ifdef __cplusplus
}
#endif
