// syntax/call_shape.h — cutting a call token ("$callee$(args)$L(names)") into
// its callee, its argument text and its pass-list text, and splitting those
// texts when the call needs them.
//
// A call text is cut at every "$" byte into pieces: the first is the callee,
// a later one that begins with "L" is a pass-list piece, every other one an
// argument piece. The argument text is the argument pieces joined, each after
// a "$", without the first two bytes ("$(") and the last (")"); the pass-list
// text likewise without "$L(" and ")".
#pragma once
#include "syntax/statement.h"

// The cut as the pieces give it: every "$" of the text is looked at.
Ref<CallShape> cut_call_at_every_dollar(const Token& call);
// The same cut, found without looking at the bytes past the callee when no
// pass-list piece stands in the text (the source knows where "$L" stands):
// then the argument pieces lie side by side and the argument text is a
// stretch of the token. A call holding nested calls is cut in a time that
// does not grow with them.
Ref<CallShape> cut_call(const Token& call);

// The split of a call's argument or pass-list text; a stretch of the token is
// split in place. Raises the splitter's error.
Ref<StatementList> split_call_text(const CallShape& shape, const CallText& text);
