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
//
// The record is 32 bytes. The slots the tag uses live inline: the number (an
// integer, the ten bytes of a float, or for a func its owner and for a scaffold
// its parse cache) and one payload handle (text, bytes, items, members or the
// native function). Every other slot — foreign payload, parameter names, and
// an owner or parse cache kept under another tag — lives in an extension
// record that exists only while one of them is filled. The accessors hide
// where a slot lives: each reads and writes the same independent slot
// whatever the tag.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/ref.h"
#include "syntax/shared_text.h"
#include "syntax/statement.h"
#include "value/ref_vector.h"
#include "value/table.h"
#include "value/value_heap.h"

// The tags whose payload holds no counted reference come first, so that
// telling them apart is one comparison.
enum class Tag : std::uint8_t {
    Unspecified,
    Integer,
    Float,
    Cfunc,
    Cleared,  // the empty tag left by `delete`: matches no other tag
    String,   // string and func, side by side, keep their text in one slot
    Func,
    List,
    Bytes,
    Scaffold,
};

const std::string& tag_name(Tag tag);

struct Value;
using ValueRef = Ref<Value>;
using NativeFunction = Value (*)(VariableTable& call_table);

// Copy-on-write sequence of element references: copying a list shares the
// vector until one of the copies changes its sequence.
struct ItemData : RefCounted {
    RefVector refs;
    bool in_collection = false;  // taken into the cycle collector's graph

    ItemData() = default;
    ItemData(const ItemData&) = default;
    ~ItemData();  // value/release.cpp: frees nested items in bounded stack depth
    // value/release.cpp: the storage of a record whose items were set aside
    // holds them until they are released.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
};

struct ItemList {
    Ref<ItemData> data;

    std::size_t size() const { return data ? data->refs.size() : 0; }
    bool empty() const { return size() == 0; }
    const ValueRef& operator[](std::size_t i) const { return data->refs[i]; }
    const ValueRef* begin() const { return data ? data->refs.data() : nullptr; }
    const ValueRef* end() const { return data ? data->refs.data() + data->refs.size() : nullptr; }
    RefVector& mutate();  // unshares, then gives the vector to change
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
};

// The parse cache of a scaffold: a memo of splitting a class body. It lives in a
// record shared by a Value and its copies, so it never outlives its users.
struct ParseCache : RefCounted {
    std::string cached_code;
    Ref<StatementList> cached_body;
    // The text buffer cached_code was read from, when there was one: the same
    // buffer is the same text (held here, a change to it makes a new one), so
    // an instantiation can skip reading and comparing the text.
    Ref<TextBuffer> cached_origin;
};

// The slots of a Value that are not at home under its tag (value.cpp).
struct ValueExtension;

struct Value : RefCounted {
    Value() : payload_() {}
    explicit Value(Tag tag);  // an empty Value of that tag
    Value(const Value& other) : RefCounted(), payload_() {
        if (other.holds_no_reference()) {
            copy_raw(other);
        } else {
            copy_contents(other);
        }
    }
    Value(Value&& other) noexcept : RefCounted(), payload_() {
        if (other.holds_no_reference()) {
            copy_raw(other);
            other.tag_ = Tag::Unspecified;
        } else {
            take_contents(other);
        }
    }
    Value& operator=(const Value& other) {
        if (holds_no_reference() && other.holds_no_reference()) {
            copy_raw(other);
            return *this;
        }
        return assign_copy(other);
    }
    Value& operator=(Value&& other) noexcept {
        if (holds_no_reference() && other.holds_no_reference()) {
            copy_raw(other);
            return *this;
        }
        return assign_moved(other);
    }
    ~Value() {
        if (!holds_no_reference()) destroy();
    }

    static void* operator new(std::size_t) { return take_value_block(); }
    static void operator delete(void* block) { give_back_value_block(block); }

    Tag type() const { return tag_; }
    bool is_method() const { return flags_ & method_flag; }
    bool foreign() const { return flags_ & foreign_flag; }
    // True when no slot outside the tag's own is filled and no flag is set:
    // for a number, string or list, the Value equals a fresh one of its tag
    // holding the same own payload.
    bool is_plain() const { return ext_ == nullptr && flags_ == 0; }

    std::int64_t int_value() const { return tag_ == Tag::Integer ? load_integer() : ext_int_value(); }
    long double real_value() const { return tag_ == Tag::Float ? load_real() : ext_real_value(); }
    const SharedText& text() const {
        return tag_ == Tag::String || tag_ == Tag::Func ? payload_.text : ext_text();
    }
    const SharedText& byte_data() const { return tag_ == Tag::Bytes ? payload_.text : ext_byte_data(); }
    const ItemList& items() const { return tag_ == Tag::List ? payload_.items : ext_items(); }
    const VariableTable& attributes() const { return tag_ == Tag::Scaffold ? payload_.table : ext_attributes(); }
    NativeFunction native() const { return tag_ == Tag::Cfunc ? payload_.native : ext_native(); }
    Value* owner() const { return tag_ == Tag::Func ? load_pointer<Value>() : ext_owner(); }
    ParseCache* cache_holder() const { return tag_ == Tag::Scaffold ? load_pointer<ParseCache>() : ext_cache_holder(); }
    const NameList& arg_names() const;
    bool names_no_parameters() const { return !ext_ || arg_names().empty(); }  // arguments bind arg0, arg1, ...

    // Writers. Each changes one slot wherever it lives; a slot written away
    // from its tag's home is foreign payload and marked so.
    void set_int_value(std::int64_t number) {
        if (tag_ == Tag::Integer) return store_integer(number);
        set_foreign_int_value(number);
    }
    void set_real_value(long double number);
    // Makes the Value what assigning a fresh integer Value to it makes; in
    // place when it holds nothing to release.
    void become_integer(std::int64_t number) {
        if (!holds_no_reference()) return become_integer_by_assignment(number);
        tag_ = Tag::Integer;
        flags_ = 0;
        number_[0] = number_[1] = 0;
        store_integer(number);
        payload_.native = nullptr;
    }
    // Makes the Value what assigning a fresh float Value to it makes; in
    // place when it holds nothing to release.
    void become_float(long double number) {
        if (!holds_no_reference()) return become_float_by_assignment(number);
        tag_ = Tag::Float;
        flags_ = 0;
        store_real(number);
        payload_.native = nullptr;
    }
    void set_text(SharedText text);
    // The text slot itself.
    SharedText& text_to_change() {
        if (tag_ == Tag::String || tag_ == Tag::Func) return payload_.text;
        return foreign_text_to_change();
    }
    void set_byte_data(SharedText bytes);
    // The items to change, unshared first. A list's own sequence that no
    // copy shares is given at once.
    RefVector& items_to_change() {
        if (tag_ == Tag::List && payload_.items.data.unique()) return payload_.items.data->refs;
        return items_to_change_apart();
    }
    void set_items(ItemList items);
    VariableTable& attributes_to_change();
    void set_attributes(VariableTable members);
    void set_native(NativeFunction function);
    void set_owner(ValueRef owner);
    void set_is_method(bool method);
    void set_arg_names(NameList names);
    void set_cache_holder(Ref<ParseCache> cache);

    // The counted references this Value holds that can lead to other Values:
    // its list items and members (own or foreign) and a method's owner.
    // visit is called with an ItemData*, a TableData* or a Value*.
    template <typename Visit>
    void for_each_reference(Visit&& visit) const;
    bool may_refer_to_values() const;
    // Drops everything the Value holds and leaves it "unspecified" (the cycle
    // collector's way of breaking a cycle of unreachable Values).
    void drop_contents() { release_contents(); }
    // Whether the cycle collector has taken this Value into its graph.
    bool in_collection() const { return flags_ & collection_flag; }
    void set_in_collection(bool taken) {
        flags_ = static_cast<std::uint8_t>(taken ? flags_ | collection_flag : flags_ & ~collection_flag);
    }

    // Changes the tag; every slot keeps its content.
    void retag(Tag tag);
    // Empties every payload slot that the tag does not use.
    void normalise();
    // Empties every slot and leaves the empty tag of `delete`, which matches no
    // other tag. The parse cache is emptied, not dropped.
    void clear();

private:
    friend struct ValueSlots;
    static constexpr std::uint8_t method_flag = 1;
    static constexpr std::uint8_t foreign_flag = 2;
    static constexpr std::uint8_t collection_flag = 4;

    union Payload {
        NativeFunction native;  // cfunc; null while no handle is held
        SharedText text;        // string, func (text) and bytes (byte_data)
        ItemList items;         // list
        VariableTable table;    // scaffold
        Payload() : native(nullptr) {}
        ~Payload() {}
    };

    // Tag 4, flags 5, number 6..15 (a float's ten bytes; an integer or a
    // pointer in 8..15), payload 16..23, extension 24..31.
    Tag tag_ = Tag::Unspecified;
    std::uint8_t flags_ = 0;
    unsigned char number_[10] = {};
    Payload payload_;
    ValueExtension* ext_ = nullptr;

    // Numbers, builtins and the empty tags (the first ones) hold no counted
    // reference while they have no extension: copying them copies bytes,
    // dropping them is free.
    bool holds_no_reference() const { return !ext_ && tag_ <= Tag::Cleared; }
    // The tag, the flags (no extension: no foreign payload either), the
    // number and the payload handle, which lie side by side: one copy.
    void copy_raw(const Value& other) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        static_assert(offsetof(Value, tag_) == 4 && offsetof(Value, payload_) == 16 && offsetof(Value, ext_) == 24);
#pragma GCC diagnostic pop
        std::memcpy(reinterpret_cast<char*>(this) + 4, reinterpret_cast<const char*>(&other) + 4, 20);
    }
    void destroy();
    void become_integer_by_assignment(std::int64_t number);
    void become_float_by_assignment(long double number);
    SharedText& foreign_text_to_change();
    RefVector& items_to_change_apart();
    Value& assign_copy(const Value& other);
    Value& assign_moved(Value& other) noexcept;

    std::int64_t load_integer() const {
        std::int64_t number;
        std::memcpy(&number, number_ + 2, sizeof number);
        return number;
    }
    void store_integer(std::int64_t number) { std::memcpy(number_ + 2, &number, sizeof number); }
    // A float's ten bytes are read and written where they lie, as the one
    // long double they hold: the x87 loads and stores exactly ten bytes, at
    // any alignment, and the rest of a long double's storage is padding.
    struct [[gnu::packed, gnu::may_alias]] RealBytes {
        long double number;
    };
    static_assert(std::numeric_limits<long double>::digits == 64, "the ten-byte x87 format");
    long double load_real() const { return reinterpret_cast<const RealBytes*>(number_)->number; }
    void store_real(long double number) { reinterpret_cast<RealBytes*>(number_)->number = number; }
    template <typename T>
    T* load_pointer() const {
        T* pointer;
        std::memcpy(&pointer, number_ + 2, sizeof pointer);
        return pointer;
    }
    template <typename T>
    void store_pointer(T* pointer) { std::memcpy(number_ + 2, &pointer, sizeof pointer); }

    std::int64_t ext_int_value() const;
    void set_foreign_int_value(std::int64_t number);  // the slot away from its tag's home
    long double ext_real_value() const;
    const SharedText& ext_text() const;
    const SharedText& ext_byte_data() const;
    const ItemList& ext_items() const;
    const VariableTable& ext_attributes() const;
    NativeFunction ext_native() const;
    Value* ext_owner() const;
    ParseCache* ext_cache_holder() const;
    ValueExtension& extension();
    void set_foreign(bool foreign);
    void note_foreign();
    void drop_empty_extension();
    void become(Tag tag);
    void release_contents();
    // Moves everything out of `from` into this Value, which must be fresh:
    // every payload handle is one counted pointer, so the record's bytes
    // move as they are and `from` is left empty.
    void take_contents(Value& from) noexcept {
        std::memcpy(reinterpret_cast<char*>(this) + 4, reinterpret_cast<const char*>(&from) + 4, 28);
        std::memset(reinterpret_cast<char*>(&from) + 4, 0, 28);
    }
    // Copies everything of `from` into this Value, which must be fresh.
    void copy_contents(const Value& from) {
        if (from.ext_) return copy_with_extension(from);
        copy_raw(from);
        flags_ = static_cast<std::uint8_t>(flags_ & ~foreign_flag);
        switch (tag_) {  // the handles copied as bytes are counted once more
        case Tag::String:
        case Tag::Bytes: payload_.text.shared.retain(); break;
        case Tag::Func:
            payload_.text.shared.retain();
            if (Value* owner = load_pointer<Value>()) ++owner->ref_count;
            break;
        case Tag::List: payload_.items.data.retain(); break;
        case Tag::Scaffold:
            payload_.table.data.retain();
            if (ParseCache* cache = load_pointer<ParseCache>()) ++cache->ref_count;
            break;
        default: break;
        }
    }
    void copy_with_extension(const Value& from);
};

template <typename Visit>
void Value::for_each_reference(Visit&& visit) const {
    if (tag_ == Tag::List && payload_.items.data) visit(payload_.items.data.get());
    if (tag_ == Tag::Scaffold && payload_.table.data) visit(payload_.table.data.get());
    if (tag_ == Tag::Func) {
        if (Value* owner = load_pointer<Value>()) visit(owner);
    }
    if (ext_) {
        if (ItemData* items = ext_items().data.get()) visit(items);
        if (TableData* table = ext_attributes().data.get()) visit(table);
        if (Value* owner = ext_owner()) visit(owner);
    }
}

inline bool Value::may_refer_to_values() const {
    bool refers = false;
    for_each_reference([&refers](const auto*) { refers = true; });
    return refers;
}

// Number of live Values that may carry foreign payload; while it is 0 the
// per-statement clean-up has nothing to do.
extern long g_foreign_values;

// Makes target equal to source, slot by slot; assigning a Value to itself
// changes nothing. The target keeps its identity.
inline void assign_value(Value& target, const Value& source) { target = source; }
inline void assign_value(Value& target, Value&& source) { target = std::move(source); }

// Empties every payload slot that the tag does not use.
inline void normalise_value(Value& value) {
    if (value.foreign()) value.normalise();
}

// Constructors for the common cases.
Value make_string(std::string text);
Value make_string(SharedText text);
// A string of one byte (its text shared with every other string of that byte).
Value make_byte_string(unsigned char byte);
inline Value make_integer(std::int64_t number) {
    Value v;
    v.become_integer(number);
    return v;
}
Value make_float(long double number);
Value make_list(RefVector refs);
Value make_bytes(std::string bytes);
Value make_func(SharedText source);
inline ValueRef new_ref(Value&& value) { return make_ref<Value>(std::move(value)); }
inline ValueRef new_ref(const Value& value) { return make_ref<Value>(value); }
