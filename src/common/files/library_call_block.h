#pragma once
/* The block the generic library loader hands to a library's DLLFmPayForm:
 * the host's side and the library's side include this one definition.
 *
 * It keeps the loader's argument list (the window handle and six texts) and
 * adds what a library cannot find out for itself: the company connection it
 * works on, and room for its answer. Texts are UTF-8 and never null (an
 * unset text is ""). A library reads `version` and `size` first and refuses
 * a block it does not know. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VELTO_LIBRARY_CALL_VERSION 1

/* What the library answers in `result`. The host sets NO_ANSWER before the
 * call, so a library that returns without answering is not taken for one
 * that finished. */
#define VELTO_LIBRARY_NO_ANSWER (-1)
#define VELTO_LIBRARY_DONE 0
#define VELTO_LIBRARY_FAILED 1
#define VELTO_LIBRARY_CANCELLED 2

#define VELTO_LIBRARY_MESSAGE_SIZE 2048

typedef struct VeltoLibraryConnection {
    uint8_t server;           /* 0: SQLite file, 1: PostgreSQL server */
    const char* path;         /* SQLite: the database file */
    const char* host;         /* PostgreSQL: host name or socket folder */
    int64_t port;
    const char* user;
    const char* password;     /* never written anywhere by the library */
    const char* database;
} VeltoLibraryConnection;

typedef struct VeltoLibraryCall {
    uint32_t version;         /* VELTO_LIBRARY_CALL_VERSION */
    uint32_t size;            /* sizeof(VeltoLibraryCall) */
    int64_t windowHandle;     /* the application's main window id (0 when none) */
    const char* texts[6];
    VeltoLibraryConnection connection;
    /* The library's answer. */
    int32_t result;
    char message[VELTO_LIBRARY_MESSAGE_SIZE];   /* UTF-8, zero-terminated */
} VeltoLibraryCall;

typedef void (*VeltoLibraryEntry)(VeltoLibraryCall* call);

#ifdef __cplusplus
}
#endif
