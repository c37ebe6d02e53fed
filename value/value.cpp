// value/value.cpp — the compact Value: where each slot lives, copying,
// assigning, retagging, normalising, releasing, and the common constructors.
#include "value/value.h"

#include <new>
#include <utility>

#include "base/small_pool.h"
#include "value/cycle_collector.h"
#include "value/value_heap.h"

static_assert(sizeof(Value) == 32, "a Value record is 32 bytes");
static_assert(sizeof(SharedText) == sizeof(void*) && sizeof(ItemList) == sizeof(void*) &&
                  sizeof(VariableTable) == sizeof(void*),
              "each payload handle is one pointer, which take_contents moves as bytes");

long g_foreign_values = 0;

const std::string& tag_name(Tag tag) {
    static const std::string names[] = {"unspecified", "integer", "float", "cfunc", "",
                                        "string",      "func",    "list",  "bytes", "scaffold"};
    return names[static_cast<int>(tag)];
}

RefVector& ItemList::mutate() { return unshare(data).refs; }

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

// Every slot that is not at home under the Value's tag.
struct ValueExtension {
    static void* operator new(std::size_t size) { return small_allocate(size); }
    static void operator delete(void* block) { small_free(block, sizeof(ValueExtension)); }

    NameList arg_names;
    SharedText text;          // the text of a Value that is neither string nor func
    SharedText byte_data;     // the bytes of a Value that is not bytes
    std::int64_t int_value = 0;
    long double real_value = 0.0L;
    ItemList items;
    VariableTable attributes;
    NativeFunction native = nullptr;
    ValueRef owner;
    Ref<ParseCache> cache_holder;

    // The slots normalisation empties.
    bool holds_foreign_payload() const {
        return !text.empty() || !byte_data.empty() || int_value != 0 || real_value != 0.0L || !items.empty() ||
               !attributes.empty();
    }
    bool empty() const {
        return !holds_foreign_payload() && arg_names.empty() && !native && !owner && !cache_holder;
    }
};

namespace {

const SharedText empty_text;
const ItemList empty_items;
const VariableTable empty_table;
const NameList empty_names;

// Which member of the payload union a tag uses; tags without a handle keep
// the native member, null.
enum class PayloadKind { Native, Text, Items, Table };

PayloadKind payload_kind(Tag tag) {
    switch (tag) {
    case Tag::String:
    case Tag::Func:
    case Tag::Bytes: return PayloadKind::Text;
    case Tag::List: return PayloadKind::Items;
    case Tag::Scaffold: return PayloadKind::Table;
    default: return PayloadKind::Native;
    }
}

}  // namespace

// All slots of a Value taken out of it, wherever they lived: what retagging
// moves from the old homes to the new ones.
struct ValueSlots {
    SharedText text;
    SharedText byte_data;
    std::int64_t int_value = 0;
    long double real_value = 0.0L;
    ItemList items;
    VariableTable attributes;
    NativeFunction native = nullptr;
    ValueRef owner;
    Ref<ParseCache> cache_holder;

    static ValueSlots take(Value& v);
    void put(Value& v);
};

// ---- reading slots that are away from home

std::int64_t Value::ext_int_value() const { return ext_ ? ext_->int_value : 0; }
long double Value::ext_real_value() const { return ext_ ? ext_->real_value : 0.0L; }
const SharedText& Value::ext_text() const { return ext_ ? ext_->text : empty_text; }
const SharedText& Value::ext_byte_data() const { return ext_ ? ext_->byte_data : empty_text; }
const ItemList& Value::ext_items() const { return ext_ ? ext_->items : empty_items; }
const VariableTable& Value::ext_attributes() const { return ext_ ? ext_->attributes : empty_table; }
NativeFunction Value::ext_native() const { return ext_ ? ext_->native : nullptr; }
Value* Value::ext_owner() const { return ext_ ? ext_->owner.get() : nullptr; }
ParseCache* Value::ext_cache_holder() const { return ext_ ? ext_->cache_holder.get() : nullptr; }
const NameList& Value::arg_names() const { return ext_ ? ext_->arg_names : empty_names; }

ValueExtension& Value::extension() {
    if (!ext_) ext_ = new ValueExtension();
    return *ext_;
}

void Value::set_foreign(bool foreign) {
    if (this->foreign() == foreign) return;
    flags_ = static_cast<std::uint8_t>(foreign ? flags_ | foreign_flag : flags_ & ~foreign_flag);
    g_foreign_values += foreign ? 1 : -1;
}

void Value::note_foreign() { set_foreign(ext_ && ext_->holds_foreign_payload()); }

void Value::drop_empty_extension() {
    if (ext_ && ext_->empty()) {
        delete ext_;
        ext_ = nullptr;
    }
}

// ---- construction, copying, release

Value::Value(Tag tag) : payload_() { become(tag); }

// Gives a fresh Value its tag and the empty handle that tag uses.
void Value::become(Tag tag) {
    tag_ = tag;
    switch (payload_kind(tag)) {
    case PayloadKind::Text: new (&payload_.text) SharedText(); break;
    case PayloadKind::Items: new (&payload_.items) ItemList(); break;
    case PayloadKind::Table: new (&payload_.table) VariableTable(); break;
    case PayloadKind::Native: break;
    }
}

// Releases everything this Value holds and leaves it a fresh "unspecified".
void Value::release_contents() {
    switch (payload_kind(tag_)) {
    case PayloadKind::Text: payload_.text.~SharedText(); break;
    case PayloadKind::Items: payload_.items.~ItemList(); break;
    case PayloadKind::Table: release_object_table(payload_.table); break;
    case PayloadKind::Native: break;
    }
    payload_.native = nullptr;
    if (tag_ == Tag::Func) {
        if (Value* owner = load_pointer<Value>()) Ref<Value>::drop(owner);
    } else if (tag_ == Tag::Scaffold) {
        if (ParseCache* cache = load_pointer<ParseCache>()) Ref<ParseCache>::drop(cache);
    }
    std::memset(number_, 0, sizeof number_);
    set_foreign(false);
    delete ext_;
    ext_ = nullptr;
    flags_ = 0;
    tag_ = Tag::Unspecified;
}

void Value::copy_with_extension(const Value& from) {
    tag_ = from.tag_;
    flags_ = static_cast<std::uint8_t>(from.flags_ & ~foreign_flag);
    std::memcpy(number_, from.number_, sizeof number_);
    switch (payload_kind(tag_)) {
    case PayloadKind::Text: new (&payload_.text) SharedText(from.payload_.text); break;
    case PayloadKind::Items: new (&payload_.items) ItemList(from.payload_.items); break;
    case PayloadKind::Table: new (&payload_.table) VariableTable(from.payload_.table); break;
    case PayloadKind::Native: payload_.native = from.payload_.native; break;
    }
    if (tag_ == Tag::Func) {
        if (Value* owner = load_pointer<Value>()) ++owner->ref_count;
    } else if (tag_ == Tag::Scaffold) {
        if (ParseCache* cache = load_pointer<ParseCache>()) ++cache->ref_count;
    }
    if (from.ext_) ext_ = new ValueExtension(*from.ext_);
    set_foreign(from.foreign());
}

// The new content is complete before the old one is released, so `other`
// may be a Value that this one keeps alive (an element of its own list).
Value& Value::assign_copy(const Value& other) {
    if (this == &other) return *this;
    if (holds_no_reference()) {  // nothing to release, so nothing `other` could live in
        copy_contents(other);
        return *this;
    }
    if (!other.ext_) {  // a copy that allocates nothing cannot fail halfway
        Value old(std::move(*this));
        copy_contents(other);
        return *this;
    }
    Value copy(other);
    Value old(std::move(*this));
    take_contents(copy);
    return *this;
}

Value& Value::assign_moved(Value& other) noexcept {
    if (this == &other) return *this;
    if (holds_no_reference()) {  // nothing to release, so nothing `other` could live in
        take_contents(other);
        return *this;
    }
    // The old content stays alive until the new one is in: `other` may live
    // inside it (an element of this Value's own list).
    Value old(std::move(*this));
    take_contents(other);
    return *this;
}

// Deeply nested lists and tables free in bounded stack depth through their
// own destructors (value/release.cpp).
void Value::destroy() {
    if (ext_) return release_contents();  // the extension, and the count of foreign Values
    // A Value at its end only lets go of its handles: nothing reads it again.
    switch (tag_) {
    case Tag::String:
    case Tag::Bytes: payload_.text.~SharedText(); break;
    case Tag::Func:
        payload_.text.~SharedText();
        if (Value* owner = load_pointer<Value>()) Ref<Value>::drop(owner);
        break;
    case Tag::List: payload_.items.~ItemList(); break;
    case Tag::Scaffold:
        if (TableData* members = payload_.table.data.get(); members && members->ref_count > 2) {
            --members->ref_count;  // two holders stay: nothing of the cycle check applies
        } else {
            release_object_table(payload_.table);
        }
        if (ParseCache* cache = load_pointer<ParseCache>()) Ref<ParseCache>::drop(cache);
        break;
    default: break;
    }
}



// ---- writing slots

void Value::set_foreign_int_value(std::int64_t number) {
    if (!ext_ && number == 0) return;
    extension().int_value = number;
    note_foreign();
    drop_empty_extension();
}

void Value::set_real_value(long double number) {
    if (tag_ == Tag::Float) return store_real(number);
    if (!ext_ && number == 0.0L) return;
    extension().real_value = number;
    note_foreign();
    drop_empty_extension();
}

SharedText& Value::foreign_text_to_change() {
    set_foreign(true);  // pessimistic: the caller is about to fill it
    return extension().text;
}

void Value::set_text(SharedText text) {
    if (tag_ == Tag::String || tag_ == Tag::Func) {
        payload_.text = std::move(text);
        return;
    }
    if (!ext_ && text.empty()) return;
    extension().text = std::move(text);
    note_foreign();
    drop_empty_extension();
}

void Value::set_byte_data(SharedText bytes) {
    if (tag_ == Tag::Bytes) {
        payload_.text = std::move(bytes);
        return;
    }
    if (!ext_ && bytes.empty()) return;
    extension().byte_data = std::move(bytes);
    note_foreign();
    drop_empty_extension();
}

RefVector& Value::items_to_change_apart() {
    if (tag_ == Tag::List) return payload_.items.mutate();
    set_foreign(true);
    return extension().items.mutate();
}

void Value::set_items(ItemList items) {
    if (tag_ == Tag::List) {
        payload_.items = std::move(items);
        return;
    }
    if (!ext_ && items.empty()) return;
    extension().items = std::move(items);
    note_foreign();
    drop_empty_extension();
}

VariableTable& Value::attributes_to_change() {
    if (tag_ == Tag::Scaffold) return payload_.table;
    set_foreign(true);
    return extension().attributes;
}

void Value::set_attributes(VariableTable members) {
    if (tag_ == Tag::Scaffold) {
        payload_.table = std::move(members);
        return;
    }
    if (!ext_ && members.empty()) return;
    extension().attributes = std::move(members);
    note_foreign();
    drop_empty_extension();
}

void Value::set_native(NativeFunction function) {
    if (tag_ == Tag::Cfunc) {
        payload_.native = function;
        return;
    }
    if (!ext_ && !function) return;
    extension().native = function;
    drop_empty_extension();
}

void Value::set_owner(ValueRef owner) {
    if (tag_ == Tag::Func) {
        Value* old = load_pointer<Value>();
        store_pointer(owner.ptr);
        owner.ptr = nullptr;  // the slot keeps the reference
        if (old) Ref<Value>::drop(old);
        return;
    }
    if (!ext_ && !owner) return;
    extension().owner = std::move(owner);
    drop_empty_extension();
}

void Value::set_is_method(bool method) {
    flags_ = static_cast<std::uint8_t>(method ? flags_ | method_flag : flags_ & ~method_flag);
}

void Value::set_arg_names(NameList names) {
    if (!ext_ && names.empty()) return;
    extension().arg_names = std::move(names);
    drop_empty_extension();
}

void Value::set_cache_holder(Ref<ParseCache> cache) {
    if (tag_ == Tag::Scaffold) {
        ParseCache* old = load_pointer<ParseCache>();
        store_pointer(cache.ptr);
        cache.ptr = nullptr;
        if (old) Ref<ParseCache>::drop(old);
        return;
    }
    if (!ext_ && !cache) return;
    extension().cache_holder = std::move(cache);
    drop_empty_extension();
}

// ---- retagging, normalising, clearing

ValueSlots ValueSlots::take(Value& v) {
    ValueSlots s;
    s.text = v.text();
    s.byte_data = v.byte_data();
    s.int_value = v.int_value();
    s.real_value = v.real_value();
    s.items = v.items();
    s.attributes = v.attributes();
    s.native = v.native();
    s.owner = ValueRef(v.owner());
    if (ParseCache* cache = v.cache_holder()) s.cache_holder = Ref<ParseCache>(cache);
    return s;
}

void ValueSlots::put(Value& v) {
    v.set_text(std::move(text));
    v.set_byte_data(std::move(byte_data));
    v.set_int_value(int_value);
    v.set_real_value(real_value);
    v.set_items(std::move(items));
    v.set_attributes(std::move(attributes));
    v.set_native(native);
    v.set_owner(std::move(owner));
    v.set_cache_holder(std::move(cache_holder));
}

void Value::retag(Tag tag) {
    if (tag == tag_) return;
    if (tag_ == Tag::Unspecified && !ext_ && flags_ == 0) return become(tag);  // nothing to move
    bool method = is_method();
    NameList names = arg_names();
    ValueSlots slots = ValueSlots::take(*this);
    release_contents();
    become(tag);
    set_is_method(method);
    set_arg_names(std::move(names));
    slots.put(*this);
    drop_empty_extension();
    note_foreign();
}

void Value::normalise() {
    if (ext_) {
        ext_->text.clear();
        ext_->byte_data.clear();
        ext_->int_value = 0;
        ext_->real_value = 0.0L;
        ext_->items.clear();
        release_table(ext_->attributes);
        drop_empty_extension();
    }
    set_foreign(false);
}

void Value::clear() {
    if (ParseCache* cache = cache_holder()) {
        cache->cached_code.clear();
        cache->cached_body = nullptr;
        cache->cached_origin = nullptr;
    }
    Ref<ParseCache> kept_cache(cache_holder());
    release_contents();
    tag_ = Tag::Cleared;
    if (kept_cache) extension().cache_holder = std::move(kept_cache);
}

// ---- constructors for the common cases

Value make_string(std::string text) {
    if (text.size() == 1) return make_byte_string(static_cast<unsigned char>(text[0]));
    Value v(Tag::String);
    v.set_text(SharedText(std::move(text)));
    return v;
}

Value make_byte_string(unsigned char byte) {
    Value v(Tag::String);
    v.set_text(SharedText::of_byte(byte));
    return v;
}

Value make_string(SharedText text) {
    Value v(Tag::String);
    v.set_text(std::move(text));
    return v;
}


void Value::become_integer_by_assignment(std::int64_t number) { *this = make_integer(number); }
void Value::become_float_by_assignment(long double number) { *this = make_float(number); }

Value make_float(long double number) {
    Value v(Tag::Float);
    v.set_real_value(number);
    return v;
}

Value make_list(RefVector refs) {
    Value v(Tag::List);
    if (!refs.empty()) v.items_to_change() = std::move(refs);
    return v;
}

Value make_bytes(std::string bytes) {
    Value v(Tag::Bytes);
    v.set_byte_data(SharedText(std::move(bytes)));
    return v;
}

Value make_func(SharedText source) {
    Value v(Tag::Func);
    v.set_text(std::move(source));
    return v;
}

