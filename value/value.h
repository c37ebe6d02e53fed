// value/value.h — the one record for every VELK value, and the operations on it.
//
// A Value is told apart by its tag. Each tag uses a few payload slots:
//   unspecified: none           string: text          integer: int_value
//   float: real_value           list: items           bytes: byte_data
//   func: text (the source with its braces), arg_names, is_method, owner
//   cfunc: native               scaffold: attributes, arg_names, cache_holder
// A conversion changes the tag and fills the target slot but leaves the other
// slots as they were ("foreign payload"); normalise_value empties them. The
// executor normalises every visible Value before each statement, so foreign
// payload is observable only within one statement or in Values no variable names.
//
// Values are shared by reference (Ref<Value>): tables, list items and object
// members refer to Value objects, and assignment writes into the object, so all
// holders see it. Copying a Value duplicates the record but shares its list
// elements and object members (both are copy-on-write containers).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ref.h"
#include "syntax/shared_text.h"
#include "syntax/statement.h"
#include "value/table.h"

enum class Tag : std::uint8_t {
    Unspecified,
    String,
    Integer,
    Float,
    List,
    Bytes,
    Func,
    Cfunc,
    Scaffold,
    Cleared,  // the empty tag left by `delete`: matches no other tag
};

const std::string& tag_name(Tag tag);

struct Value;
using ValueRef = Ref<Value>;
using NativeFunction = Value (*)(VariableTable& call_table);

// Copy-on-write sequence of element references: copying a list shares the
// vector until one of the copies changes its sequence.
struct ItemData : RefCounted {
    std::vector<ValueRef> refs;

    ItemData() = default;
    ItemData(const ItemData&) = default;
    ~ItemData();  // value/release.cpp: frees nested items in bounded stack depth
};

struct ItemList {
    Ref<ItemData> data;

    std::size_t size() const { return data ? data->refs.size() : 0; }
    bool empty() const { return size() == 0; }
    const ValueRef& operator[](std::size_t i) const { return data->refs[i]; }
    const ValueRef* begin() const { return data ? data->refs.data() : nullptr; }
    const ValueRef* end() const { return data ? data->refs.data() + data->refs.size() : nullptr; }
    std::vector<ValueRef>& mutate();  // unshares, then gives the vector to change
    void push_back(ValueRef ref) { mutate().push_back(std::move(ref)); }
    void clear() { data = nullptr; }
};

// Copy-on-write parameter names, kept with their interned forms so a call
// binds its arguments without looking the names up again.
struct NameListData : RefCounted {
    std::vector<std::string> texts;
    std::vector<Name> names;
};

struct NameList {
    Ref<NameListData> data;

    std::size_t size() const { return data ? data->texts.size() : 0; }
    bool empty() const { return size() == 0; }
    const std::string& operator[](std::size_t i) const { return data->texts[i]; }
    Name name(std::size_t i) const { return data->names[i]; }
    NameList& operator=(std::vector<std::string> texts);
    void clear() { data = nullptr; }
    void swap(NameList& other) noexcept { std::swap(data, other.data); }
};

// The parse cache of a scaffold: a memo of splitting a class body. It lives in a
// record shared by a Value and its copies, so it never outlives its users.
struct ParseCache : RefCounted {
    std::string cached_code;
    Ref<StatementList> cached_body;
};

struct Value : RefCounted {
    // Declared so that the record packs tightly; the slots are independent.
    Tag type = Tag::Unspecified;
    bool is_method = false;           // a func bound to a scaffold: calls get "self"
    bool foreign = false;             // may carry payload its tag does not use
    ValueRef owner;                   // the scaffold of a bound method
    SharedText byte_data;             // bytes payload (any byte values)
    SharedText text;                  // string payload; func source with braces
    NameList arg_names;               // parameter names set by setargmap
    std::int64_t int_value = 0;       // integer payload
    long double real_value = 0.0L;    // float payload (x87 extended precision)
    ItemList items;                   // list payload
    VariableTable attributes;         // scaffold members by name
    NativeFunction native = nullptr;  // cfunc payload
    Ref<ParseCache> cache_holder;     // shared parse cache (scaffolds only)

    Value() = default;
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();
};

// Number of live Values that may carry foreign payload; while it is 0 the
// per-statement clean-up has nothing to do.
extern long g_foreign_values;

// Changing a Value that may already be visible. These keep the foreign-payload
// mark right: code that writes a slot of another tag, or changes the tag over
// a filled slot, goes through them.
void retag(Value& value, Tag type);                     // the slots stay as they are
void set_int_value(Value& value, std::int64_t number);  // whatever the tag
std::vector<ValueRef>& items_to_change(Value& value);   // unshared, whatever the tag
VariableTable& attributes_to_change(Value& value);      // whatever the tag
// Empties every slot and leaves the empty tag of `delete`, which matches no
// other tag. The parse cache is emptied, not dropped.
void clear_value(Value& value);

// Makes target equal to source, field by field; assigning a Value to itself
// changes nothing. The target keeps its identity.
void assign_value(Value& target, const Value& source);
void assign_value(Value& target, Value&& source);

// Empties every payload slot that the tag does not use.
void normalise_value(Value& value);

// Constructors for the common cases.
Value make_string(std::string text);
Value make_integer(std::int64_t number);
Value make_float(long double number);
Value make_list(std::vector<ValueRef> refs);
Value make_bytes(std::string bytes);
ValueRef new_ref(Value&& value);
ValueRef new_ref(const Value& value);
