// interp/error_context.h — where an error happened, added to it on its way out.
//
// Nothing here runs unless an error is raised: the executor and the calls
// catch an error only to add a line and throw it on. The failing statement
// gives "at FILE:LINE: STATEMENT"; every call, inclusion or `exec` the error
// leaves marks the next statement met as the caller's ("called from ..."); the
// statements around the failing one inside the same body add nothing. FILE and
// LINE come from the source text the statement is a view into: a file for
// programs, libraries and the functions and classes written in them, or a name
// such as "<exec>" for text made at run time.
#pragma once
#include <string>
#include <string_view>

#include "base/error.h"
#include "syntax/statement.h"
#include "value/operators.h"
#include "value/value.h"
#include "value/view.h"

void note_statement(ErrorTrace& trace, const Statement& statement);
void note_leaving_call(ErrorTrace& trace);
// Memory ran out while the statement ran: raises "out of memory" as an error
// with its place, so it travels out as every other error does.
[[noreturn]] void raise_out_of_memory(const Statement& statement);

// Words for an operand that no form accepts and that failed to read as a
// number: a name not visible here (with a visible name of similar spelling,
// if any), or an operator written against a name.
std::string operand_hint(std::string_view operand, const View& view);

// An operation that raised: when it failed to read a text operand as a
// number, the error gets a hint saying so (unless it has one already).
void note_failed_operation(VelkError& error, const Value& left, const Value& right, Op op);
