// LUMIVALE8: the main program. Starts on the company window.
#include "program_main.h"

#include "editions/edition.h"

int main(int argc, char** argv)
{
    return velto::app::RunProgram(argc, argv, velto::editions::MainEdition());
}
