// builtins/logo.h — the fixed logo text of the credits.
#pragma once
#include <string_view>

std::string_view logo_text();
