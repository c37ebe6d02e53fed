// interp/inclusion.cpp — `also` (run a .VELK file) and `exec` (run a text), both in
// the scope of the statement itself.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "base/error.h"
#include "base/output.h"
#include "base/run_limits.h"
#include "base/stack_guard.h"
#include "interp/builtin_shell.h"
#include "interp/error_context.h"
#include "interp/evaluate.h"
#include "interp/executor.h"
#include "syntax/splitter.h"
#include "value/convert.h"

namespace {

bool path_exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Reads the file line by line, reporting each line number; a missing file or
// a directory reads as empty.
std::string read_included_file(const std::string& path) {
    write_out("reading file...\n");
    std::string content;
    std::FILE* file = std::fopen(path.c_str(), "r");
    struct stat info;
    if (file && (::fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode))) {
        std::fclose(file);
        file = nullptr;
    }
    if (file) {
        // The content is about the file's size: a line end may be added at the end.
        if (S_ISREG(info.st_mode) && info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size) + 1);
        std::string line;
        long count = 0;
        auto finish_line = [&] {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            write_out("line " + std::to_string(count++) + "\r");
            content += line;
            content += '\n';
            line.clear();
        };
        int c;
        bool pending = false;
        std::size_t bytes = 0;
        while ((c = std::getc(file)) != EOF) {
            if (++bytes > kLargestFileRead) {
                std::fclose(file);
                raise_file_too_large(path);
            }
            pending = true;
            if (c == '\n') {
                finish_line();
                pending = false;
            } else {
                line += static_cast<char>(c);
            }
        }
        if (pending) finish_line();
        std::fclose(file);
    }
    write_out("\nOK.\n");
    return content;
}

// Files that include each other without end stop here rather than after
// reading the same file a million times.
constexpr int max_inclusion_depth = 10000;
int inclusion_depth = 0;

// The text runs as a block of its own (its `end` ends only it) on the run's
// own names: the same tables, or on the compiled form the same frames.
void run_on_names_of(Run& run, const StatementList& statements) {
    if (!run.stacked()) {
        run_block(statements, run.shared(), run.created());
        return;
    }
    check_stack_depth();
    run.scope.shared->drop_global_names();  // the text's run enters the GlobalTable on top of the run's names
    Run inner(run.view(), run.scope);
    run_compiled_pass_of_any(inner, statements);
}

}  // namespace

namespace {

void run_list_in_scope(Run& run, const StatementList& statements) {
    try {
        run_on_names_of(run, statements);
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
}

}  // namespace

void run_text_in_scope(Run& run, std::string_view text, std::string_view name) {
    run_list_in_scope(run, *split_source(text, name));
}

void run_also(Run& run, const Statement& statement) {
    require_operands(statement, 1, "also name");
    std::string name = text_of(evaluate_token(*statement.words[1], run.view(), true)) + ".VELK";
    std::string library_path = "lib/" + name;
    std::string path = path_exists(library_path) ? library_path : name;
    if (inclusion_depth >= max_inclusion_depth) raise_error("recursion too deep");
    std::string content = read_included_file(path);
    ++inclusion_depth;
    try {
        // Lines the shell reads with `input` outside its `exec` answer its questions.
        LineForScope reading(is_builtin_shell_text(content) ? LineFor::answer : g_line_for);
        // A file's text runs once here: it is split a statement at a time.
        run_list_in_scope(run, *split_per_statement(std::move(content), path));
    } catch (...) {
        --inclusion_depth;
        throw;
    }
    --inclusion_depth;
}

void run_exec(Run& run, const Statement& statement) {
    require_operands(statement, 1, "exec text");
    if (is_shell_statement(statement)) return run_shell_exec(run, statement);
    Value operand = evaluate_token(*statement.words[1], run.view(), true);
    run_text_in_scope(run, text_of(operand), is_typed_line(operand) ? "<input>" : "<exec>");
}
