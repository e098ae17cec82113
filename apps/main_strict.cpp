// LUMIVALE8QELMAR: the program with the strict logon and password policy.
#include "program_main.h"

#include "editions/strict/strict_edition.h"

int main(int argc, char** argv)
{
    return velto::app::RunProgram(argc, argv, velto::editions::StrictEdition());
}
