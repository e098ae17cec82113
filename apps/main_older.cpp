// LUMIVALE8_WIDTH_NET: the program with the older users-and-rights,
// employee, pay-record and claim forms.
#include "program_main.h"

#include "editions/older/older_edition.h"

int main(int argc, char** argv)
{
    return velto::app::RunProgram(argc, argv, velto::editions::OlderEdition());
}
