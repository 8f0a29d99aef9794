// Where the running program's own file lies, for the files that belong to
// the program rather than to the data (the editor's key configuration).
#pragma once

#include <string>

// The directory of the program file, ending with its "/"; "" (the current
// directory) when the system cannot tell.
std::string ProgramDirectory();
