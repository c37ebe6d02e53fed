// tests/differential/host_features.cpp — files in the scratch folder, the
// codecs, eval, exec, also, standard input, _getvars, list text, and the
// deliberate errors a small share of programs ends with.
//
// Every path is relative and stays inside the folder the program runs in.
// The order of a directory listing is the host's, so listings are only
// counted.
#include <algorithm>

#include "generator.h"

// The text as a string literal, with the quote it does not hold; empty when
// it holds both.
std::string Generator::quoted(const std::string& inner) {
    // Picks whichever quote the text lacks: `a'b` becomes "a'b" and `say "hi"` becomes 'say "hi"';
    // double quotes are tried first.
    if (inner.find('"') == std::string::npos) return "\"" + inner + "\"";
    if (inner.find('\'') == std::string::npos) return "'" + inner + "'";
    return "";
}

void Generator::file_statements() {
    // A random folder made so far, chosen by stepping a uniform index (0 to size-1) through the
    // ordered set; empty when no folder has been made, which cases 4 and 6 treat as a reason to
    // write nothing.
    std::string dir = dirs_.empty() ? "" : *std::next(dirs_.begin(), rng_.between(0, static_cast<int>(dirs_.size()) - 1));
    // Eight cases weighted 4,3,2,2,2,1,2,1 (17 in all), so a plain write is the likeliest at 4 in
    // 17.
    switch (rng_.weighted({4, 3, 2, 2, 2, 1, 2, 1})) {
    case 0: {
        // Half the time the file goes inside the chosen folder; its path is recorded so later
        // reads and existence checks name a file that is really there.
        std::string file = (dir.empty() || rng_.chance(50) ? "" : dir + "/") + fresh("f") + ".txt";
        emit(Stmt::line("$_writefile$(\"" + file + "\" " + any_value(1).text + ")"));
        files_.insert(file);
        break;
    }
    case 1: {
        std::string file = files_.empty() || rng_.chance(20) ? "nothing.txt" : *files_.begin();
        // With nothing written the read names a file never created; otherwise any recorded file
        // may be chosen, uniformly.
        if (!files_.empty()) file = *std::next(files_.begin(), rng_.between(0, static_cast<int>(files_.size()) - 1));
        emit(Stmt::line("$print$($_readfile$(\"" + file + "\"))"));
        break;
    }
    case 2: {
        std::string name = (dir.empty() || rng_.chance(60) ? "" : dir + "/") + fresh("d");
        emit(Stmt::line("$_mkdir$(\"" + name + "\")"));
        // The same folder is made a second time, so both runs meet a folder that already exists.
        if (rng_.chance(30)) emit(Stmt::line("$_mkdir$(\"" + name + "\")"));
        dirs_.insert(name);
        break;
    }
    case 3: {
        std::string path = rng_.pick(std::vector<std::string>{dir.empty() ? "nothing" : dir, "main.VELK", "lib", "."});
        if (!files_.empty() && rng_.chance(40)) path = *files_.begin();
        // Two results folded into one printed number: if each gives 0 or 1, an existing folder
        // prints 11, an existing file 1 and a missing path 0.
        emit(Stmt::line("$print$(($_exists$(\"" + path + "\") + $_isdir$(\"" + path + "\") * 10))"));
        break;
    }
    case 4: {
        if (dir.empty()) return;
        emit(Stmt::line("$print$($size$($_listdir$(\"" + dir + "\")))"));
        emit(Stmt::line("$_rm$(\"" + dir + "\")"));
        emit(Stmt::line("$print$($_exists$(\"" + dir + "\"))"));
        // After the removal the model forgets the folder and everything under it, so no later
        // statement reads or writes inside it; erase returns the next iterator, which is why the
        // loop advances by hand.
        for (auto it = dirs_.begin(); it != dirs_.end();) {
            it = it->rfind(dir, 0) == 0 ? dirs_.erase(it) : std::next(it);
        }
        for (auto it = files_.begin(); it != files_.end();) {
            // Files are matched on the folder name plus a slash, the form they were recorded in by
            // cases 0 and 6.
            it = it->rfind(dir + "/", 0) == 0 ? files_.erase(it) : std::next(it);
        }
        break;
    }
    case 5: {
        std::string file = fresh("b") + ".bin";
        // The binary file is read straight back and printed through encodebytes, so the bytes are
        // compared as text.
        emit(Stmt::line("$_writebinfile$(\"" + file + "\" " + bytes_value().text + ")"));
        emit(Stmt::line("$print$($encodebytes$($_readbinfile$(\"" + file + "\")))"));
        break;
    }
    case 6: {
        if (dir.empty()) return;
        // Into a folder and back: relative paths follow the working folder.
        emit(Stmt::line("$_cd$(\"" + dir + "\")"));
        std::string file = fresh("f") + ".txt";
        emit(Stmt::line("$_writefile$(\"" + file + "\" " + text_value(1).text + ")"));
        // Run from inside the folder, this shows whether a relative path still resolves against
        // the program's own folder.
        emit(Stmt::line("$print$($_exists$(\"main.VELK\"))"));
        if (rng_.chance(20)) emit(Stmt::line("$print$($_whereami)"));
        // One step up per path part: for "d3/d7" the count is one slash plus one, so two cd calls
        // return to the starting folder before any later statement uses a relative path.
        int depth = static_cast<int>(std::count(dir.begin(), dir.end(), '/')) + 1;
        for (int i = 0; i < depth; ++i) emit(Stmt::line("$_cd$(\"..\")"));
        // Recorded with the folder prefix because every path in files_ is relative to the
        // program's folder, not the one the write ran in.
        files_.insert(dir + "/" + file);
        break;
    }
    default:
        emit(Stmt::line("$print$($size$($_listdir$(\".\")))"));
        if (rng_.chance(30)) emit(Stmt::line("$print$($_readfile$(\"data.txt\"))"));
    }
}

void Generator::codec_statements() {
    Expr text = text_value(1);
    // A text whose length bound exceeds 200 is swapped for a short literal, keeping encoded and
    // compressed output small.
    if (text.len > 200) text = string_literal();
    switch (rng_.between(0, 6)) {
    case 0: emit(Stmt::line("$print$($_base64encode$(" + text.text + "))")); break;
    case 1:
        emit(Stmt::line("$print$($_base64decode$(\"" +
                        rng_.pick(std::vector<std::string>{"aGVsbG8=", "YWJj", "YQ==", "", "QUJDREVG", "YR=="}) + "\"))"));
        break;
    case 2: emit(Stmt::line("$print$($_base64encode$($_lz77compress$(" + text.text + ")))")); break;
    // The text is repeated three times before compressing, so the round trip gets repeated runs to
    // work on.
    case 3: emit(Stmt::line("$print$($_lz77decompress$($_lz77compress$((" + text.text + " * 3))))")); break;
    case 4: {
        std::string name = fresh("by");
        emit(Stmt::line(name + " = " + bytes_value().text));
        declare(Var{name, Ty::Bytes});
        emit(Stmt::line("$print$(($encodebytes$(" + name + ") + \" \" + $typeof$(" + name + ")))"));
        break;
    }
    case 5: emit(Stmt::line("$print$(($chr$((65 + " + std::to_string(rng_.between(0, 25)) + ")) + $chr$(" + int_value(0).text + ")))")); break;
    default: emit(Stmt::line("$print$($_base64encode$($_base64decode$($_base64encode$(" + text.text + "))))"));
    }
}

void Generator::eval_statements() {
    // Inside an until body only this branch is allowed, because the binding branch below writes
    // list statements, which are rebindings that such a body must not contain.
    if (rng_.chance(50) || ctx_.until_run) {
        Expr inner = rng_.chance(60) ? numeric_chain(rng_.chance(30), 0) : text_chain(0);
        // When the expression text holds both kinds of quote no literal exists and nothing is
        // written.
        std::string literal = quoted(inner.text);
        if (!literal.empty()) emit(Stmt::line("$print$($eval$(" + literal + "))"));
        return;
    }
    if (rng_.chance(30)) {
        emit(Stmt::line("$print$($eval$(\"$size$('" + safe_word(6) + "')\"))"));
        return;
    }
    // With bindings the expression sees only the bound names.
    std::string pairs = fresh("bp");
    emit(Stmt::line("list " + pairs));
    std::vector<std::string> names;
    // One or two [name value] pairs are built and added to the outer list that eval receives as
    // its bindings.
    for (int i = rng_.between(1, 2); i > 0; --i) {
        std::string pair = fresh("pr");
        std::string bound = fresh("eb");
        emit(Stmt::line("list " + pair));
        emit(Stmt::line("add " + pair + " \"" + bound + "\""));
        emit(Stmt::line("add " + pair + " " + value(rng_.chance(70) ? Ty::Int : Ty::Float, 1).text));
        emit(Stmt::line("add " + pairs + " " + pair));
        names.push_back(bound);
    }
    // The loop above runs at least once, so names[0] exists; with two names and ">" the text reads
    // like "(eb1 > eb2 * 4)".
    std::string expr = "(" + names[0];
    for (std::size_t i = 1; i < names.size(); ++i) expr += " " + rng_.pick(std::vector<std::string>{"+", "-", "*", ">"}) + " " + names[i];
    expr += " * " + std::to_string(rng_.between(1, 5)) + ")";
    emit(Stmt::line("$print$($eval$(\"" + expr + "\" " + pairs + "))"));
}

// Statements written as usual, then run through exec from their text: they
// run in the same scope, so what they define stays known.
void Generator::exec_statement() {
    // A short share runs a fixed text: one ends the program with 5, the other is empty.
    if (rng_.chance(15)) {
        emit(Stmt::line(rng_.chance(50) ? "exec \"end 5\"" : "exec \"\""));
        return;
    }
    // out_ is redirected so one ordinary statement is written into a private block, then restored
    // before anything is emitted.
    Block* saved_out = out_;
    Block inner;
    out_ = &inner;
    statement();
    out_ = saved_out;
    std::string text = render_block(inner);
    std::vector<std::string> lines;
    // The rendered text is cut into lines, each without its newline.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Inside a block body braces in a string would be counted by the block.
    bool braces = text.find('{') != std::string::npos || text.find('}') != std::string::npos;
    std::vector<std::string> literals;
    for (const std::string& line : lines) literals.push_back(quoted(line));
    // Only one to eight lines, each of which fits in some string literal, are run through exec;
    // braces are allowed only at the top.
    bool quotable = !lines.empty() && lines.size() <= 8 && (at_top() || !braces);
    for (const std::string& l : literals) quotable = quotable && !l.empty();
    // Otherwise the captured statements are emitted as they are, so the model's view of declared
    // names still matches the program.
    if (!quotable) {
        for (Stmt& s : inner) emit(std::move(s));
        return;
    }
    if (literals.size() == 1) {
        emit(Stmt::line("exec " + literals[0]));
        return;
    }
    std::string joined = "(" + literals[0];
    // Several lines become one expression with $chr$(10) between each pair of literals.
    for (std::size_t i = 1; i < literals.size(); ++i) joined += " + $chr$(10) + " + literals[i];
    emit(Stmt::line("exec " + joined + ")"));
}

// Statements written as usual, moved into a file that also runs in place.
void Generator::also_statement() {
    if (rng_.chance(10)) {
        // A module name that no file has.
        emit(Stmt::line("also \"nomodule\""));
        return;
    }
    Block* saved_out = out_;
    Block inner;
    out_ = &inner;
    // The module's statements are written through the usual generator, so what they declare enters
    // the model just as if written in place.
    statements(rng_.between(1, 4));
    out_ = saved_out;
    std::string module = fresh("mod");
    bool in_lib = rng_.chance(70);
    program_.files.push_back({(in_lib ? "lib/" : "") + module + ".VELK", render_block(inner)});
    // A second file with the same name at the top prints "not this one", so the output shows which
    // of the two files also runs.
    if (in_lib && rng_.chance(30)) program_.files.push_back({module + ".VELK", "$print$(\"not this one\")\n"});
    // The name is sometimes built by joining two strings split after the second character, e.g.
    // ("mo" + "d5"), so also receives an expression rather than a literal.
    emit(Stmt::line("also " + (rng_.chance(70) ? "\"" + module + "\"" : "(\"" + module.substr(0, 2) + "\" + \"" + module.substr(2) + "\")")));
}

void Generator::read_input() {
    std::string name = fresh("in");
    if (rng_.chance(20)) {
        emit(Stmt::line(name + " = $getchar"));
        emit(Stmt::line("$print$($size$(" + name + "))"));
        emit(Stmt::line("$print$(" + name + ")"));
    } else {
        emit(Stmt::line(name + " = $input"));
        // The brackets make the line's exact ends, such as a trailing carriage return, visible in
        // the output.
        emit(Stmt::line("$print$((\"[\" + " + name + " + \"]\"))"));
    }
    Var v{name, Ty::Str};
    // A length bound of 40 is recorded for the read text.
    v.len = 40;
    declare(v);
}

// _getvars holds the very values of the scope, the variable being assigned
// included; only its list of names is used.
void Generator::getvars_statement() {
    std::string all = fresh("gv");
    std::string names = fresh("gn");
    std::string pos = fresh("w");
    emit(Stmt::line(all + " = $_getvars"));
    // Element 0 of the _getvars result is taken as the list of names.
    emit(Stmt::line("index " + all + " 0 " + names));
    // The wanted name comes from the main program's frame, or is one that was never declared.
    std::string wanted = rng_.chance(70) && !frames_.front().empty() ? rng_.pick(frames_.front()).name : "nosuchname";
    emit(Stmt::line("where " + names + " \"" + wanted + "\" " + pos));
    emit(Stmt::line("$print$(" + pos + ")"));
    if (rng_.chance(40)) emit(Stmt::line("$print$($size$(" + names + "))"));
    if (rng_.chance(20)) emit(Stmt::line("$print$(" + names + ")"));
    // Only the position is declared; the lists stay unknown to the model.
    declare(Var{pos, Ty::Int});
}

// A builtin called with a pass-list sees only the listed names and its
// arguments: _getvars lists them, eval reads them and no builtin name (a
// block run inside eval still sees the builtins, as every block run does).
void Generator::builtin_with_pass_list() {
    std::vector<const Var*> candidates;
    for (Ty type : {Ty::Int, Ty::Float, Ty::Str, Ty::List, Ty::Func}) {
        for (const Var* v : visible(type)) candidates.push_back(v);
    }
    std::string names;
    // Zero to three names, so an empty pass-list is written too.
    for (int i = rng_.between(0, 3); i > 0; --i) {
        // When nothing is visible, or 15% of the time, an undeclared name is listed instead.
        const Var* v = candidates.empty() || rng_.chance(15) ? nullptr : rng_.pick(candidates);
        if (v) note_read(*v);
        names += (names.empty() ? "" : " ") + (v ? v->name : std::string("nosuchname"));
    }
    std::string result = fresh("pb");
    switch (rng_.between(0, 3)) {
    case 0: {
        std::string found = fresh("gn");
        std::string arguments = rng_.chance(40) ? "$(" + int_literal() + " " + string_literal().text + ")" : "";
        emit(Stmt::line(result + " = $_getvars" + arguments + "$L(" + names + ")"));
        emit(Stmt::line("index " + result + " 0 " + found));
        emit(Stmt::line("$print$(" + found + ")"));
        return;
    }
    case 1: {
        const Var* a = pick_var(Ty::Int);
        const Var* b = pick_var(Ty::Int);
        if (!a || !b) return;
        // Both operands are listed because eval sees nothing else; the extra names are listed on
        // top.
        emit(Stmt::line(result + " = $eval$(\"(" + a->name + " - " + b->name + " * 3)\")$L(" + a->name + " " + b->name +
                        (names.empty() ? "" : " " + names) + ")"));
        break;
    }
    case 2: {
        const Var* a = pick_var(Ty::Int);
        if (!a) return;
        // The block run inside eval reads only the one listed name, plus the builtins every block
        // run sees.
        emit(Stmt::line(result + " = $eval$(\"({ end $str$((" + a->name + " + 1)) })\")$L(" + a->name + ")"));
        break;
    }
    default: {
        std::string builtin = rng_.pick(std::vector<std::string>{"size", "typeof", "str"});
        emit(Stmt::line(result + " = $" + builtin + "$(" + text_value(1).text + ")$L(" + names + ")"));
    }
    }
    emit(Stmt::line("$print$(" + result + ")"));
}

void Generator::list_text() {
    switch (rng_.between(0, 3)) {
    case 0: {
        Expr l = list_value(1);
        emit(Stmt::line("$print$($encodelist$(" + l.text + "))"));
        break;
    }
    case 1: {
        // Only data that reads back: 32-bit integers, floats with a point,
        // strings without quotes or brackets, nested lists.
        std::string name = fresh("lt");
        std::string inner = fresh("lt");
        emit(Stmt::line("list " + name));
        emit(Stmt::line("list " + inner));
        // One to four items, each added to the outer list 70% of the time and to the inner one
        // otherwise.
        for (int i = rng_.between(1, 4); i > 0; --i) {
            std::string item;
            switch (rng_.between(0, 3)) {
            case 0: item = int_literal(); break;
            // A float that always has a point, e.g. -3.7, so it reads back as a float.
            case 1: item = std::to_string(rng_.between(-9, 9)) + "." + std::to_string(rng_.between(1, 9)); break;
            case 2: item = std::string(1, '"') + safe_word(6) + "\""; break;
            default: item = "{end " + std::to_string(rng_.between(0, 9)) + "}"; break;
            }
            emit(Stmt::line("add " + (rng_.chance(70) ? name : inner) + " " + item));
        }
        // The inner list is added last, so the outer list always ends with a nested list.
        emit(Stmt::line("add " + name + " " + inner));
        std::string text = fresh("tx");
        std::string back = fresh("lb");
        emit(Stmt::line(text + " = $encodelist$(" + name + ")"));
        emit(Stmt::line("$print$(" + text + ")"));
        emit(Stmt::line(back + " = $decodelist$(" + text + ")"));
        emit(Stmt::line("$print$(" + back + ")"));
        // The decoded list is compared with the original, printing whether the round trip kept it
        // equal.
        emit(Stmt::line("$print$((" + back + " == " + name + "))"));
        break;
    }
    case 2:
        emit(Stmt::line("$print$($decodelist$('(" + std::to_string(rng_.between(0, 99)) + " \"" + safe_word(5) +
                        "\" 1.5 (2 (3)) {x = 1} C((mk 4)))'))"));
        break;
    default: {
        Expr l = list_value(1);
        emit(Stmt::line("$print$(" + std::string(rng_.chance(50) ? "$func$(" : "$list$(") + l.text + "))"));
    }
    }
}

void Generator::deliberate_error() {
    // Marks the program as ended, so generate writes no further end or error, and records the
    // error for whoever runs the program.
    ended_ = true;
    program_.ends_in_error = true;
    // Thirteen cases, chosen uniformly.
    switch (rng_.between(0, 12)) {
    case 0: emit(Stmt::line("$print$((" + int_value(1).text + " + undefinedname))")); break;
    case 1: emit(Stmt::line("x = (1 + no.such)")); break;
    case 2: emit(Stmt::line("$_base64decode$(\"" + rng_.pick(std::vector<std::string>{"abc", "A===", "YW=j", "a b="}) + "\")")); break;
    case 3: emit(Stmt::line("exec \"y = (1 + (2\"")); break;
    case 4: emit(Stmt::line("$decodebytes$(\"06x\")")); break;
    case 5: emit(Stmt::line("$print$($int$(\"abc\"))")); break;
    case 6: emit(Stmt::line("$print$((\"abc\" < 1))")); break;
    case 7: emit(Stmt::line("q = $_readbinfile$(\"missing.bin\")")); break;
    // The callee comes before the argument text is split, the arguments
    // before the pass-list is; a builtin called with a pass-list sees no
    // builtin.
    case 8: emit(Stmt::line("$undefinedfn$(1 \"x)")); break;
    // The inner print runs first and its text shows before the pass-list with its unclosed quote
    // is split.
    case 9: emit(Stmt::line("$print$($print$(\"arguments first\"))$L(a \"b)")); break;
    case 10: emit(Stmt::line("$print$((1 + undefinedname))$L(a 'b)")); break;
    // An empty pass-list leaves eval without the size builtin, so the call inside it fails.
    case 11: emit(Stmt::line("q = $eval$(\"$size$('ab')\")$L()")); break;
    default: emit(Stmt::line("$print$(\"unclosed)")); break;
    }
}
