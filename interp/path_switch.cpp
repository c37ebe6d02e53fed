// interp/path_switch.cpp — the switch between the compiled form and the plain path.
#include "interp/path_switch.h"

bool g_compiled_form = true;
