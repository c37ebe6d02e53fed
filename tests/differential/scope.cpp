// tests/differential/scope.cpp — the names the generator has made, and which
// of them the statement being written may read or change.
#include <algorithm>
#include <cctype>

#include "generator.h"

std::string Generator::fresh(const char* prefix) { return prefix + std::to_string(next_name_++); }

namespace {

bool name_seen(const std::vector<const Var*>& found, const std::string& name) {
    for (const Var* v : found) {
        if (v->name == name) return true;
    }
    return false;
}

}  // namespace

// Innermost first, so a nested `element` hides the outer one.
std::vector<const Var*> Generator::visible(Ty type, bool for_change) {
    std::vector<const Var*> found;
    std::vector<const Var*> shadowed;
    for (std::size_t f = frames_.size(); f-- > ctx_.first_frame;) {
        bool outer = f < ctx_.outer_end;
        for (const Var& v : frames_[f]) {
            if (name_seen(shadowed, v.name)) continue;
            shadowed.push_back(&v);
            if (v.type != type || v.counter) continue;
            if (outer && v.deletable) continue;
            if (for_change && v.deletable) continue;
            // A function changes only numbers and text of its callers: lists,
            // functions and objects stay as their other readers expect.
            if (outer && for_change && !(is_numeric(type) || type == Ty::Str)) continue;
            found.push_back(&v);
        }
    }
    return found;
}

const Var* Generator::pick_var(Ty type, bool for_change) {
    std::vector<const Var*> found = visible(type, for_change);
    if (found.empty()) return nullptr;
    const Var* chosen = rng_.pick(found);
    note_read(*chosen);
    return chosen;
}

const Var* Generator::pick_list(Elem elem, bool any_kind) {
    std::vector<const Var*> found;
    for (const Var* v : visible(Ty::List)) {
        if (any_kind || v->elem == elem) found.push_back(v);
    }
    if (found.empty()) return nullptr;
    const Var* chosen = rng_.pick(found);
    note_read(*chosen);
    return chosen;
}

const Var* Generator::find(const std::string& name) { return find_mutable(name); }

Var* Generator::find_mutable(const std::string& name) {
    for (std::size_t f = frames_.size(); f-- > ctx_.first_frame;) {
        for (Var& v : frames_[f]) {
            if (v.name == name) return &v;
        }
    }
    return nullptr;
}

void Generator::declare(Var var) { frames_.back().push_back(std::move(var)); }

// A function body that reads an outer name needs it at every call: the name
// is recorded (a pass-list must hand it on) and never deleted.
void Generator::note_read(const Var& var) {
    if (!ctx_.needs) return;
    for (std::size_t f = 0; f < ctx_.outer_end && f < frames_.size(); ++f) {
        for (Var& v : frames_[f]) {
            if (v.name != var.name) continue;
            v.pinned = true;
            ctx_.needs->insert(v.name);
            if (v.type == Ty::Func && v.func >= 0) {
                const std::set<std::string>& more = model_.funcs[static_cast<std::size_t>(v.func)].needs;
                ctx_.needs->insert(more.begin(), more.end());
            }
        }
    }
}

// Text or lists changed where statements repeat may grow without a bound the
// generator can see; they are no longer used to build other text.
void Generator::note_assigned(Var& var, int len) {
    if (var.type != Ty::Str && var.type != Ty::List) return;
    var.len = ctx_.repeats ? kUnbounded : std::min(len, kUnbounded);
}

std::vector<const Var*> Generator::callable_functions(Ty ret) {
    std::vector<const Var*> found;
    for (const Var* v : visible(Ty::Func)) {
        if (v->func < 0) continue;
        if (model_.funcs[static_cast<std::size_t>(v->func)].ret == ret) found.push_back(v);
    }
    return found;
}

// Whether the text reads the name, directly or through a function whose body
// reads it.
bool Generator::mentions(const std::string& text, const std::string& name) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!(std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
        std::string word = text.substr(start, i - start);
        if (word == name) return true;
        const Var* v = find(word);
        if (v && v->type == Ty::Func && v->func >= 0 &&
            model_.funcs[static_cast<std::size_t>(v->func)].needs.count(name)) {
            return true;
        }
    }
    return false;
}

// Text that may be stored into the target: short enough to build on, and,
// where statements repeat, not made from the target itself (which would
// double it on every pass).
bool Generator::text_ok_for(const Expr& e, const std::string& target) {
    if (e.len > 300) return false;
    return !ctx_.repeats || !mentions(e.text, target);
}

// Whether the statement being written may change the name: not while an
// enclosing each walks a collection read from it, since the walk of an inner
// loop would then grow with every pass of the outer one. A function body
// records the outer names it changes, so its calls follow the same rule.
bool Generator::may_change(const std::string& name) {
    if (iterating_.count(name)) return false;
    if (!ctx_.changes) return true;
    for (std::size_t f = frames_.size(); f-- > ctx_.first_frame;) {
        for (const Var& v : frames_[f]) {
            if (v.name != name) continue;
            if (f < ctx_.outer_end) ctx_.changes->insert(name);
            return true;
        }
    }
    return true;
}

// The names an each collection reads, directly or through the functions it
// calls.
std::set<std::string> Generator::walked_names(const std::string& collection) {
    std::set<std::string> names;
    std::size_t i = 0;
    while (i < collection.size()) {
        if (!(std::isalnum(static_cast<unsigned char>(collection[i])) || collection[i] == '_')) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < collection.size() && (std::isalnum(static_cast<unsigned char>(collection[i])) || collection[i] == '_')) ++i;
        const Var* v = find(collection.substr(start, i - start));
        if (!v) continue;
        names.insert(v->name);
        if (v->type == Ty::Func && v->func >= 0) {
            const std::set<std::string>& needs = model_.funcs[static_cast<std::size_t>(v->func)].needs;
            names.insert(needs.begin(), needs.end());
        }
    }
    return names;
}
