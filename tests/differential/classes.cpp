// tests/differential/classes.cpp — classes, objects, members, methods and
// self, attribute paths, the attribute builtins and delete.
//
// A class body and its methods are written with single quotes only: the
// class text becomes the member "origin", and object text writes it between
// double quotes, so it must read back. Member names are never used for
// variables: at instantiation the body runs with the caller's variables, and
// a member name that was one of them would change that variable instead.
#include "generator.h"

namespace {

// Float text joins two integers, so whole -3 and fraction 7 give "-3.7" and fraction 70 gives
// "-3.70", the same value; texts are single-quoted to suit class bodies.
std::string member_literal(Rng& rng, Ty type) {
    switch (type) {
    case Ty::Int: return std::to_string(rng.between(-5, 20));
    case Ty::Float: return std::to_string(rng.between(-9, 9)) + "." + std::to_string(rng.between(0, 99));
    default: return "'" + rng.pick(std::vector<std::string>{"", "a", "box", "x y", "42", "hi there"}) + "'";
    }
}

// Gives null when the shape has no member of that type; callers check for it before building a
// method around the member.
const Member* member_of(const Shape& shape, Ty type, Rng& rng) {
    std::vector<const Member*> found;
    for (const Member& m : shape.members) {
        if (m.type == type) found.push_back(&m);
    }
    return found.empty() ? nullptr : rng.pick(found);
}

}  // namespace

void Generator::define_class() {
    std::string name = fresh("Kl");
    Shape shape;
    Block body;
    int members = rng_.between(1, 3);
    for (int i = 0; i < members; ++i) {
        // Int appears twice among the four choices, so integer members come up more often than
        // float or text ones.
        Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::Str});
        std::string member = fresh("m");
        std::string init = member_literal(rng_, type);
        // A later member may be computed from an earlier one of the body.
        if (type == Ty::Int && !shape.members.empty() && shape.members.back().type == Ty::Int && rng_.chance(40)) {
            // With a previous integer member m4 this gives "(m4 * 2 + 1)"; the parentheses keep
            // the initialiser one token for the splitter.
            init = "(" + shape.members.back().name + " * 2 + 1)";
        }
        body.push_back(Stmt::line(member + " = " + init));
        shape.members.push_back(Member{member, type});
    }
    if (rng_.chance(15)) body.push_back(Stmt::line("$print$('making " + name + "')"));
    // Either may be null, and the method kinds that need them then fall to the last branch.
    const Member* counter = member_of(shape, Ty::Int, rng_);
    const Member* text = member_of(shape, Ty::Str, rng_);
    std::string bump;
    int methods = rng_.between(1, 3);
    for (int i = 0; i < methods; ++i) {
        std::string method = fresh("m");
        Block mb;
        MethodSig sig{method, 0, Ty::Int};
        // Kinds 0, 1, 2 and 4 need a counter, text member or earlier bump method; when that is
        // missing, as for kind 5, the method prints its single argument.
        int kind = rng_.between(0, 5);
        if (kind == 0 && counter) {
            mb.push_back(Stmt::line("(self " + counter->name + ") += " + std::to_string(rng_.between(1, 4))));
            // Adds to the counter through an attribute path, then returns its new value; bump
            // records this method so a later kind 4 method can call it.
            mb.push_back(Stmt::line("end (self -> '" + counter->name + "')"));
            bump = method;
        } else if (kind == 1 && counter) {
            sig.arity = 1;
            mb.push_back(Stmt::line("end ((self -> '" + counter->name + "') * 2 + arg0)"));
        } else if (kind == 2 && text) {
            sig.ret = Ty::Str;
            mb.push_back(Stmt::line("(self " + text->name + ") += '" + rng_.pick(std::vector<std::string>{"a", "-", "xy"}) + "'"));
            mb.push_back(Stmt::line("end (self -> '" + text->name + "')"));
        } else if (kind == 3) {
            const Member& any = rng_.pick(shape.members);
            sig.ret = Ty::Str;
            mb.push_back(Stmt::line("end ('<' + $str$((self -> '" + any.name + "')) + '>')"));
        } else if (kind == 4 && !bump.empty() && counter) {
            // Calls the bump method of the same object, so the counter grows before the value plus
            // 100 is returned.
            mb.push_back(Stmt::line("$(self -> '" + bump + "')"));
            mb.push_back(Stmt::line("end ((self -> '" + counter->name + "') + 100)"));
        } else {
            sig.arity = 1;
            mb.push_back(Stmt::line("$print$(('arg ' + $str$(arg0)))"));
        }
        // Each method is a member holding a brace literal, closed by the default "}".
        body.push_back(Stmt::block(method + " = {", std::move(mb)));
        shape.methods.push_back(sig);
    }
    emit(Stmt::block("class " + name + " {", std::move(body)));
    // origin is the shape's own index; grown copies made by setattr keep it, which lets
    // instantiate go back to the members the class text defines.
    shape.origin = static_cast<int>(model_.shapes.size());
    model_.shapes.push_back(shape);
    // The class itself is declared as an object variable carrying its shape, so instantiate can
    // pick classes and objects alike.
    Var k{name, Ty::Obj};
    k.shape = shape.origin;
    declare(k);
    if (rng_.chance(60)) instantiate();
}

// A new object from a class, or from an object (which runs its origin).
void Generator::instantiate() {
    std::vector<const Var*> found;
    for (const Var* v : visible(Ty::Obj)) {
        // Only object variables with a shape index are candidates.
        if (v->shape >= 0) found.push_back(v);
    }
    if (found.empty()) return;
    const Var* source = rng_.pick(found);
    note_read(*source);
    std::string name = fresh("o");
    Var o{name, Ty::Obj};
    // The body runs again from the class text: members added later by
    // setattr are not part of it.
    o.shape = model_.shapes[static_cast<std::size_t>(source->shape)].origin;
    // For example "o3 = $Kl1" runs the class or object as a call to make a new object.
    emit(Stmt::line(name + " = $" + source->name));
    declare(o);
    if (rng_.chance(50)) emit(Stmt::line("$print$(" + name + ")"));
}

// A member read, or a method call whose result has the wanted type.
Expr Generator::member_expression(Ty type) {
    // Each candidate keeps its object variable with the expression text, so the chosen read can be
    // noted against that variable.
    std::vector<std::pair<const Var*, std::string>> reads;
    for (const Var* v : visible(Ty::Obj)) {
        if (v->shape < 0) continue;
        const Shape& shape = model_.shapes[static_cast<std::size_t>(v->shape)];
        for (const Member& m : shape.members) {
            if (m.type != type) continue;
            // Seventy percent attribute paths, the rest getattr calls; outside class bodies double
            // quotes are used.
            reads.push_back({v, rng_.chance(70) ? "(" + v->name + " -> \"" + m.name + "\")"
                                                : "$getattr$(" + v->name + " \"" + m.name + "\")"});
        }
        for (const MethodSig& m : shape.methods) {
            if (m.ret != type) continue;
            // An object being iterated is never called on, since a method can change it.
            if (iterating_.count(v->name)) continue;
            std::string call = "$(" + v->name + " -> \"" + m.name + "\")";
            if (m.arity == 1) call += "$(" + std::to_string(rng_.between(0, 9)) + ")";
            reads.push_back({v, call});
        }
    }
    if (reads.empty()) return Expr{};
    const auto& chosen = rng_.pick(reads);
    note_read(*chosen.first);
    // For example "$(o2 -> \"m5\")$(3)" calls a one-argument method with a literal argument.
    return Expr{chosen.second, type == Ty::Str ? kUnbounded : 0};
}

void Generator::use_object() {
    std::vector<const Var*> found;
    for (const Var* v : visible(Ty::Obj)) {
        if (v->shape >= 0) found.push_back(v);
    }
    if (found.empty()) return;
    const Var* o = rng_.pick(found);
    note_read(*o);
    std::string name = o->name;
    // Kept by value, so it stays valid however model_.shapes grows while the statements below are
    // made.
    const Shape shape = model_.shapes[static_cast<std::size_t>(o->shape)];
    // Methods and attribute paths change the object.
    if (!may_change(name)) return;
    switch (rng_.between(0, 5)) {
    case 0: {
        // Shapes from define_class have at least one method and one member, and grown copies keep
        // them, so these picks have a choice.
        const MethodSig& m = rng_.pick(shape.methods);
        std::string call = "$(" + name + " -> \"" + m.name + "\")";
        if (m.arity == 1) call += "$(" + int_value(1).text + ")";
        emit(Stmt::line(rng_.chance(50) ? call : "$print$(" + call + ")"));
        break;
    }
    case 1: {
        const Member& m = rng_.pick(shape.members);
        std::string value = member_literal(rng_, m.type);
        // Text members only take +=; numeric ones take =, += or -=, and the member is printed
        // right after.
        std::string op = m.type == Ty::Str ? "+=" : rng_.pick(std::vector<std::string>{"=", "+=", "-="});
        emit(Stmt::line("(" + name + " " + m.name + ") " + op + " " + value));
        emit(Stmt::line("$print$((" + name + " -> \"" + m.name + "\"))"));
        break;
    }
    case 2: emit(Stmt::line("$print$(" + name + ")")); break;
    case 3: {
        Expr other = obj_value(0);
        // Compares the object with some object expression, printing the result of ==.
        emit(Stmt::line("$print$((" + name + " == " + other.text + "))"));
        break;
    }
    // origin reads back the class text the object was made from.
    case 4: emit(Stmt::line("$print$((" + name + " -> \"origin\"))")); break;
    default: {
        Expr read = member_expression(rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::Str}));
        // member_expression gives empty text when no visible member or method fits the type, and
        // then nothing is printed.
        if (!read.text.empty()) emit(Stmt::line("$print$(" + read.text + ")"));
    }
    }
}

void Generator::attribute_builtins() {
    std::vector<const Var*> found;
    for (const Var* v : visible(Ty::Obj)) {
        if (v->shape >= 0) found.push_back(v);
    }
    if (found.empty()) return;
    const Var* o = rng_.pick(found);
    note_read(*o);
    std::string name = o->name;
    int shape_index = o->shape;
    const Shape& shape = model_.shapes[static_cast<std::size_t>(shape_index)];
    // setattr changes which members the object has: only where it surely runs.
    switch (rng_.between(0, at_top() ? 2 : 1)) {
    case 0: {
        // Sixty percent ask about a member the shape has, the rest about a freshly made name.
        std::string member = rng_.chance(60) ? rng_.pick(shape.members).name : fresh("m");
        emit(Stmt::line("$print$($hasattr$(" + name + " \"" + member + "\"))"));
        break;
    }
    case 1:
        emit(Stmt::line("$print$($getattr$(" + name + " \"" + rng_.pick(shape.members).name + "\"))"));
        break;
    default: {
        // setattr returns a changed copy; only the assignment keeps it.
        Ty type = rng_.chance(50) ? Ty::Int : Ty::Str;
        std::string member = fresh("m");
        // For example "o2 = $setattr$(o2 \"m7\" 3)" replaces the object with its grown copy.
        emit(Stmt::line(name + " = $setattr$(" + name + " \"" + member + "\" " + member_literal(rng_, type) + ")"));
        // The grown shape is a new entry and the variable moves to it; its origin stays that of
        // the class, so instances rebuilt from it lack the new member.
        Shape grown = shape;
        grown.members.push_back(Member{member, type});
        model_.shapes.push_back(grown);
        if (Var* v = find_mutable(name)) v->shape = static_cast<int>(model_.shapes.size()) - 1;
        emit(Stmt::line("$print$(" + name + ")"));
    }
    }
}

// delete empties a value in place for every binding of it; the name can be
// assigned again afterwards.
void Generator::delete_statement() {
    std::string name = fresh("dl");
    if (rng_.chance(30)) {
        std::string element = fresh("e");
        emit(Stmt::line("list " + name));
        emit(Stmt::line("add " + name + " " + int_literal()));
        emit(Stmt::line("add " + name + " " + string_literal().text));
        // Binds element 0 or 1 of the two-element list to a new name, deletes that binding, then
        // prints the list and its size.
        emit(Stmt::line("index " + name + " " + std::to_string(rng_.between(0, 1)) + " " + element));
        emit(Stmt::line("delete " + element));
        emit(Stmt::line("$print$(" + name + ")"));
        emit(Stmt::line("$print$($size$(" + name + "))"));
        return;
    }
    Ty type;
    Expr e = any_value(1, &type);
    emit(Stmt::line(name + " = " + e.text));
    emit(Stmt::line("delete " + name));
    // The brackets make the type name visible even when it is empty.
    emit(Stmt::line("$print$((\"[\" + $typeof$(" + name + ") + \"]\"))"));
    emit(Stmt::line("$print$(" + name + ")"));
    std::string again = int_literal();
    // After delete the name is assigned an integer, printed plus one, and declared as an Int
    // variable for later statements.
    emit(Stmt::line(name + " = " + again));
    emit(Stmt::line("$print$((" + name + " + 1))"));
    declare(Var{name, Ty::Int});
}

void Generator::object_text() {
    std::vector<const Var*> found;
    for (const Var* v : visible(Ty::Obj)) {
        if (v->shape >= 0) found.push_back(v);
    }
    if (found.empty() || rng_.chance(20)) {
        // A fixed object text with integer, text, float and function members, used when no object
        // is visible and in a fifth of the other cases.
        emit(Stmt::line("$print$($reconstructclass$('C((ma 1) (mb \"x y\") (mc 2.5) (md {end 7}))'))"));
        return;
    }
    const Var* o = rng_.pick(found);
    note_read(*o);
    std::string source = o->name;
    int shape = o->shape;
    std::string name = fresh("o");
    emit(Stmt::line("$print$($saveclass$(" + source + "))"));
    emit(Stmt::line(name + " = $reconstructclass$($saveclass$(" + source + "))"));
    Var r{name, Ty::Obj};
    // The reconstructed object takes the source's shape index, so it is used as having the same
    // members and methods.
    r.shape = shape;
    declare(r);
    emit(Stmt::line("$print$((" + name + " == " + source + "))"));
    // Often followed by a use of some visible object, possibly the new copy.
    if (rng_.chance(60)) use_object();
}
