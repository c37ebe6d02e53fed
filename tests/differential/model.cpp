// tests/differential/model.cpp — small questions about types.
#include "model.h"

bool is_numeric(Ty type) { return type == Ty::Int || type == Ty::Float || type == Ty::NumStr; }

bool is_text(Ty type) { return type == Ty::Str || type == Ty::NumStr; }
