// value/scaffold.cpp — making a scaffold from its members.
#include "value/scaffold.h"

// The loop runs before "origin" is bound, so an origin that is itself a func is not turned into a
// method of this scaffold. Setting "origin" replaces any member already of that name.
ValueRef make_scaffold(VariableTable members, ValueRef origin, bool with_parse_cache) {
    static const Name origin_name = intern_name("origin");
    ValueRef scaffold = make_ref<Value>(Tag::Scaffold);
    for (const Binding& member : members) {
        if (member.value->type() == Tag::Func) {
            member.value->set_is_method(true);
            member.value->set_owner(scaffold);
        }
    }
    members.set(origin_name, std::move(origin));
    scaffold->set_attributes(std::move(members));
    if (with_parse_cache) scaffold->set_cache_holder(make_ref<ParseCache>());
    return scaffold;
}
