// builtins/logo.cpp — the logo text that `werhatdasgemacht` prints: three
// empty lines, then 23 lines of art drawn with punctuation and spaces, each
// ending in a line feed (1,243 bytes in all).
#include "builtins/logo.h"

namespace {

// The line break right after the opening delimiter and the one before the closing delimiter both
// belong to the text. The leading empty lines and the final line feed therefore come from the
// layout of this literal itself. Changing any indentation, trailing space or line here changes the
// bytes printed.
constexpr char kLogo[] = R"LOGO(


+==================================================+
|                                                  |
|   .  *  .  *  .  *  .  *  .  *  .  *  .  *  .    |:
|                                                  |:
|    ##     ##   ########   ##         ##    ##    |:
|    ##     ##   ##         ##         ##   ##     |:
|     ##   ##    ##         ##         ##  ##      |:
|     ##   ##    ######     ##         #####       |:
|      ## ##     ##         ##         ##  ##      |:
|      ## ##     ##         ##         ##   ##     |:
|       ###      ########   ########   ##    ##    |:
|                                                  |:
|    -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-     |:
|                                                  |:
|        .-.     .-.     .-.     .-.               |:
|       /   \   /   \   /   \   /   \    .--.      |:
|   ~--'     '-'     '-'     '-'     '--( '' )=<   |:
|                                        '--'      |:
|                                                  |:
|   .  *  .  *  .  *  .  *  .  *  .  *  .  *  .    |:
|                                                  |:
+==================================================+:
 ::::::::::::::::::::::::::::::::::::::::::::::::::::
)LOGO";

// The sizeof counts the terminating NUL, hence the minus one. Any edit to the art must update this
// count or the build stops here.
static_assert(sizeof kLogo - 1 == 1243, "the logo text is 1,243 bytes");

}  // namespace

// The explicit length keeps the NUL out of the view. The array has static storage, so the view
// stays valid for the whole run.
std::string_view logo_text() { return {kLogo, sizeof kLogo - 1}; }
