// tests/differential/model.h — what the generator knows about the program it
// is writing: the type of every visible name, the signature of every
// function, the members of every class.
//
// Each name keeps one type for its whole life, so an expression chosen for a
// type stays well defined wherever the name is read later, also through the
// caller's variables that a function body sees.
#pragma once

#include <set>
#include <string>
#include <vector>

enum class Ty {
    Int,
    Float,
    Str,
    NumStr,  // a string whose text reads as a 32-bit integer and as a float
    List,
    Func,
    Obj,
    Bytes,
};

// What the elements of a list hold.
enum class Elem {
    Int,
    Str,
    Num,    // integers, floats and number strings mixed
    Lists,  // lists of the kinds above, never lists of lists
};

// Upper bound for text that may grow in a loop or a function: such text is
// printed and measured but never used to build further text.
constexpr int kUnbounded = 1 << 20;

struct Var {
    std::string name;
    Ty type = Ty::Int;
    Elem elem = Elem::Int;  // lists
    int len = 0;            // strings and lists: bound on the length of the text
    int func = -1;          // functions: index into Model::funcs
    int shape = -1;         // objects and classes: index into Model::shapes
    bool counter = false;   // a loop counter: only its own loop reads and changes it
    bool pinned = false;    // read by a function body: never deleted
    bool deletable = false; // made to be deleted
};

struct FuncSig {
    int arity = 0;
    Ty ret = Ty::Int;
    std::vector<std::string> params;  // names set by setargmap; empty: arg0, arg1, ...
    std::set<std::string> needs;      // outer names the body reads, the callees' included
    std::set<std::string> changes;    // outer names the body changes, the callees' included
    bool cheap = true;                // no loop and no call in the body: fine to call anywhere
    std::vector<Ty> arg_types;
    int max_arg = -1;                 // recursive: the one argument is a literal 0 to max_arg
};

struct Member {
    std::string name;
    Ty type;
};

struct MethodSig {
    std::string name;
    int arity;
    Ty ret;
};

struct Shape {
    std::vector<Member> members;  // data members (Int, Float or Str)
    std::vector<MethodSig> methods;
    int origin = -1;  // the shape its class text makes: what instantiating it gives
};

struct Model {
    std::vector<FuncSig> funcs;
    std::vector<Shape> shapes;
};

bool is_numeric(Ty type);
bool is_text(Ty type);
