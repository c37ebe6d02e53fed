// builtins/value_text_builtins.cpp — encodelist, decodelist, saveclass and
// reconstructclass: list text and object text for scripts.
#include "builtins/registry.h"
#include "value/convert.h"
#include "value/value_text.h"

namespace {

// The argument is not converted: whatever it is, its items are written.
Value encode_list(VariableTable& table) { return make_string(encode_list_text(arg(table, 0).items())); }

Value decode_list(VariableTable& table) { return make_list(parse_list_text(arg_text(table, 0))); }

Value save_class(VariableTable& table) { return make_string(encode_class_text(arg(table, 0))); }

Value reconstruct_class(VariableTable& table) { return read_class_text(arg_text(table, 0)); }

const BuiltinEntry entries[] = {
    {"saveclass", save_class},
    {"reconstructclass", reconstruct_class},
    {"encodelist", encode_list},
    {"decodelist", decode_list},
};

}  // namespace

std::span<const BuiltinEntry> value_text_builtins() { return entries; }
