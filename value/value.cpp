// value/value.cpp — copying, assigning, normalising and constructing Values.
#include "value/value.h"

#include <utility>

long g_foreign_values = 0;

const std::string& tag_name(Tag tag) {
    static const std::string names[] = {"unspecified", "string", "integer", "float",   "list",
                                        "bytes",       "func",   "cfunc",   "scaffold", ""};
    return names[static_cast<int>(tag)];
}

std::vector<ValueRef>& ItemList::mutate() { return unshare(data).refs; }

NameList& NameList::operator=(std::vector<std::string> texts) {
    if (texts.empty()) {
        data = nullptr;
        return *this;
    }
    auto fresh = make_ref<NameListData>();
    for (const std::string& text : texts) fresh->names.push_back(intern_name(text));
    fresh->texts = std::move(texts);
    data = std::move(fresh);
    return *this;
}

namespace {

bool holds_foreign_payload(const Value& v) {
    if (v.type != Tag::Bytes && !v.byte_data.empty()) return true;
    if (v.type != Tag::String && v.type != Tag::Func && !v.text.empty()) return true;
    if (v.type != Tag::Integer && v.int_value != 0) return true;
    if (v.type != Tag::Float && v.real_value != 0.0L) return true;
    if (v.type != Tag::List && !v.items.empty()) return true;
    if (v.type != Tag::Scaffold && !v.attributes.empty()) return true;
    return false;
}

void set_foreign(Value& v, bool foreign) {
    if (v.foreign == foreign) return;
    v.foreign = foreign;
    g_foreign_values += foreign ? 1 : -1;
}

// Copies every field. The reference fields are taken first and the old ones
// released last, so `from` may be a Value that `to` itself keeps alive.
void copy_fields(Value& to, const Value& from) {
    ValueRef owner = from.owner;
    ItemList items = from.items;
    VariableTable attributes = from.attributes;
    Ref<ParseCache> cache_holder = from.cache_holder;
    to.is_method = from.is_method;
    to.byte_data = from.byte_data;
    to.text = from.text;
    to.arg_names = from.arg_names;
    to.int_value = from.int_value;
    to.real_value = from.real_value;
    to.native = from.native;
    to.type = from.type;
    set_foreign(to, from.foreign);
    std::swap(to.owner, owner);
    std::swap(to.items, items);
    std::swap(to.attributes, attributes);
    std::swap(to.cache_holder, cache_holder);
}

void swap_fields(Value& a, Value& b) noexcept {
    std::swap(a.is_method, b.is_method);
    std::swap(a.owner, b.owner);
    a.byte_data.swap(b.byte_data);
    a.text.swap(b.text);
    a.arg_names.swap(b.arg_names);
    std::swap(a.int_value, b.int_value);
    std::swap(a.real_value, b.real_value);
    std::swap(a.items, b.items);
    std::swap(a.attributes, b.attributes);
    std::swap(a.native, b.native);
    std::swap(a.cache_holder, b.cache_holder);
    std::swap(a.type, b.type);
    std::swap(a.foreign, b.foreign);
}

}  // namespace

Value::Value(const Value& other) : RefCounted() { copy_fields(*this, other); }

Value::Value(Value&& other) noexcept
    : RefCounted(),
      type(other.type),
      is_method(other.is_method),
      foreign(other.foreign),
      owner(std::move(other.owner)),
      byte_data(std::move(other.byte_data)),
      text(std::move(other.text)),
      arg_names(std::move(other.arg_names)),
      int_value(other.int_value),
      real_value(other.real_value),
      items(std::move(other.items)),
      attributes(std::move(other.attributes)),
      native(other.native),
      cache_holder(std::move(other.cache_holder)) {
    other.foreign = false;  // the mark moves with the payload
}

Value& Value::operator=(const Value& other) {
    if (this != &other) copy_fields(*this, other);
    return *this;
}

// The old content ends up in `other`, which its owner releases.
Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) swap_fields(*this, other);
    return *this;
}

Value::~Value() { set_foreign(*this, false); }

void retag(Value& value, Tag type) {
    value.type = type;
    set_foreign(value, holds_foreign_payload(value));
}

void set_int_value(Value& value, std::int64_t number) {
    value.int_value = number;
    set_foreign(value, holds_foreign_payload(value));
}

// The items are about to change: outside lists that may leave foreign payload.
std::vector<ValueRef>& items_to_change(Value& value) {
    if (value.type != Tag::List) set_foreign(value, true);
    return value.items.mutate();
}

VariableTable& attributes_to_change(Value& value) {
    if (value.type != Tag::Scaffold) set_foreign(value, true);
    return value.attributes;
}

void clear_value(Value& value) {
    value.type = Tag::Cleared;
    value.text.clear();
    value.byte_data.clear();
    value.int_value = 0;
    value.real_value = 0.0L;
    value.items.clear();
    release_table(value.attributes);
    value.arg_names.clear();
    value.is_method = false;
    value.owner = nullptr;
    value.native = nullptr;
    if (value.cache_holder) {
        value.cache_holder->cached_code.clear();
        value.cache_holder->cached_body = nullptr;
    }
    set_foreign(value, false);
}

void assign_value(Value& target, const Value& source) { target = source; }

void assign_value(Value& target, Value&& source) { target = std::move(source); }

void normalise_value(Value& value) {
    if (!value.foreign) return;
    if (value.type != Tag::Bytes) value.byte_data.clear();
    if (value.type != Tag::String && value.type != Tag::Func) value.text.clear();
    if (value.type != Tag::Integer) value.int_value = 0;
    if (value.type != Tag::Float) value.real_value = 0.0L;
    if (value.type != Tag::List) value.items.clear();
    if (value.type != Tag::Scaffold) release_table(value.attributes);
    set_foreign(value, false);
}

Value make_string(std::string text) {
    Value v;
    v.type = Tag::String;
    v.text = std::move(text);
    return v;
}

Value make_integer(std::int64_t number) {
    Value v;
    v.type = Tag::Integer;
    v.int_value = number;
    return v;
}

Value make_float(long double number) {
    Value v;
    v.type = Tag::Float;
    v.real_value = number;
    return v;
}

Value make_list(std::vector<ValueRef> refs) {
    Value v;
    v.type = Tag::List;
    if (!refs.empty()) v.items.mutate() = std::move(refs);
    return v;
}

Value make_bytes(std::string bytes) {
    Value v;
    v.type = Tag::Bytes;
    v.byte_data = std::move(bytes);
    return v;
}

ValueRef new_ref(Value&& value) { return make_ref<Value>(std::move(value)); }

ValueRef new_ref(const Value& value) { return make_ref<Value>(value); }
