// A stand-in for the backup library that answers as the company code it is
// given says: "DONE" echoes the block it received, "FAIL" fails with a
// message, "CANCEL" cancels and "SILENT" returns without an answer.

#include "common/files/library_call_block.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" __attribute__((visibility("default"))) void DLLFmPayForm(VeltoLibraryCall* call)
{
    const std::string code = call->texts[2];
    auto say = [call](int result, const std::string& message) {
        std::snprintf(call->message, sizeof call->message, "%s", message.c_str());
        call->result = result;
    };
    if (code == "SILENT")
        return;
    if (code == "FAIL")
        return say(VELTO_LIBRARY_FAILED, "The backup folder /nowhere does not exist.");
    if (code == "CANCEL")
        return say(VELTO_LIBRARY_CANCELLED, "");
    std::string echo = std::to_string(call->version) + "|" +
                       (call->size == sizeof(VeltoLibraryCall) ? "size ok" : "size wrong") + "|" +
                       std::to_string(call->windowHandle);
    for (const char* t : call->texts)
        echo += std::string("|") + t;
    const VeltoLibraryConnection& c = call->connection;
    echo += "|" + std::to_string(int(c.server)) + "|" + c.path + "|" + c.host + "|" + std::to_string(c.port) + "|" +
            c.user + "|" + c.password + "|" + c.database;
    say(VELTO_LIBRARY_DONE, echo);
}
