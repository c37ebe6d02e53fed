// builtins/line_editor.cpp — the terminal line editor, built on libedit: emacs
// keys (cursor keys, Home/End, Ctrl-A/E/K/U/W), Up/Down through the history,
// the history file, and the prompt taken over from the text print left on the
// line.
//
// The editor is set up by the first edited read only, so a run that never
// reads a line at a terminal never touches libedit. It handles characters as
// UTF-8 (the text of VELK programs) through a locale used by this thread only
// while it runs, so the rest of the interpreter keeps the C locale. During a
// read libedit's own signal handlers put the terminal back before Ctrl-C or
// another terminating signal takes effect, and redraw the line after Ctrl-Z
// and after the window changes size.
#include "builtins/line_editor.h"

#include <histedit.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "base/interrupt.h"
#include "base/output.h"
#include "base/run_end.h"
#include "builtins/editor_prompt.h"
#include "builtins/history_file.h"
#include "builtins/line_tail.h"

namespace {

// Brackets the colour sequences in the prompt; the terminal never sees it.
constexpr char prompt_marker = '\1';

struct Editor {
    EditLine* line = nullptr;
    History* history = nullptr;
    HistoryFile file;
    locale_t utf8 = static_cast<locale_t>(0);  // none: the C locale, ASCII only
    std::string prompt;
};

Editor* g_editor = nullptr;

// The editor's locale for this thread while an object of this type lives.
struct LocaleScope {
    locale_t previous = static_cast<locale_t>(0);

    explicit LocaleScope(locale_t locale) {
        if (locale) previous = uselocale(locale);
    }
    ~LocaleScope() {
        if (previous) uselocale(previous);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

char* current_prompt(EditLine*) { return g_editor->prompt.data(); }

// Ctrl-D: the end of input on an empty line, otherwise the character under
// the cursor is deleted.
unsigned char delete_or_end(EditLine* line, int) {
    const LineInfoW* info = el_wline(line);
    if (info->buffer == info->lastchar) return CC_EOF;
    if (info->cursor == info->lastchar) return CC_NORM;
    el_cursor(line, 1);
    el_wdeletestr(line, 1);
    return CC_REFRESH;
}

// Waits until standard input has a byte to read; false when a caught
// interrupt came first. A signal always cuts ppoll short (SA_RESTART or not),
// and SIGINT is held back except during the wait, so none can slip in between
// the look at the interrupt and the wait.
bool wait_for_input() {
    sigset_t interrupt;
    sigset_t before;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &before);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!interrupt_noted() && ppoll(&input, 1, nullptr, &before) < 0 && errno == EINTR) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return !interrupt_noted();
}

// The editor's read of one character (UTF-8 in the editor's locale), with
// one difference from libedit's own: a caught interrupt (Ctrl-C at the
// shell's prompt or while a typed line runs) ends the edit at once. A byte
// that does not begin a character is given as it is.
int read_character(EditLine*, wchar_t* character) {
    std::mbstate_t state{};
    for (;;) {
        if (!wait_for_input()) return -1;
        char byte = 0;
        ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        std::size_t used = std::mbrtowc(character, &byte, 1, &state);
        if (used == static_cast<std::size_t>(-2)) continue;
        if (used == static_cast<std::size_t>(-1)) *character = static_cast<unsigned char>(byte);
        return 1;
    }
}

// libedit's completion, which its readline emulation uses too: it finds the
// word before the cursor, asks for the words that fit, puts in their common
// start, and lists them at a second Tab. Its header is not installed, so the
// declaration is here.
extern "C" int fn_complete(EditLine*, char* (*)(const char*, int), char** (*)(const char*, int, int),
                           const wchar_t*, const wchar_t*, const char* (*)(const char*), std::size_t, int*, int*,
                           int*, int*);

CompletionWords g_completion_words = nullptr;
// Names are made of letters, digits and "_"; everything else ends a word.
const wchar_t word_breaks[] = L" \t\n\"'`$(){}[]+-*/=<>!?,;:.\\|&^~#%@";

char* copy_for_editor(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The words that fit the word `text`, starting at `start` in the line, as
// libedit wants them: their common start first, then each word, then null;
// null for none.
char** matching_words(const char* text, int start, int) {
    if (!g_completion_words) return nullptr;
    const LineInfoW* line = el_wline(g_editor->line);
    bool call = start > 0 && line->buffer[start - 1] == L'$';
    std::string prefix(text);
    std::vector<std::string> fitting;
    for (std::string& word : g_completion_words(call)) {
        if (word.compare(0, prefix.size(), prefix) == 0) fitting.push_back(std::move(word));
    }
    std::sort(fitting.begin(), fitting.end());
    fitting.erase(std::unique(fitting.begin(), fitting.end()), fitting.end());
    if (fitting.empty()) return nullptr;
    std::string common = fitting.front();
    for (const std::string& word : fitting) {
        std::size_t same = 0;
        while (same < common.size() && same < word.size() && common[same] == word[same]) ++same;
        common.resize(same);
    }
    auto** words = static_cast<char**>(std::calloc(fitting.size() + 2, sizeof(char*)));
    if (!words) return nullptr;
    words[0] = copy_for_editor(common);
    for (std::size_t i = 0; i < fitting.size(); ++i) words[i + 1] = copy_for_editor(fitting[i]);
    return words;
}

// Nothing is added after a completed word.
const char* nothing_after(const char*) { return ""; }

unsigned char complete_word(EditLine* line, int) {
    return static_cast<unsigned char>(fn_complete(line, nullptr, matching_words, word_breaks, nullptr, nothing_after,
                                                  100, nullptr, nullptr, nullptr, nullptr));
}

void bind(EditLine* line, const char* keys, const char* command) { el_set(line, EL_BIND, keys, command, nullptr); }

// The emacs map with the keys terminals send for Home, End and Delete in their
// various forms, Ctrl-U and Ctrl-W as shells have them, and Ctrl-D as above.
void bind_keys(EditLine* line) {
    el_set(line, EL_EDITOR, "emacs");
    el_set(line, EL_ADDFN, "velk-delete-or-end", "Delete the character under the cursor; end of input on an empty line",
           delete_or_end);
    bind(line, "^D", "velk-delete-or-end");
    el_set(line, EL_ADDFN, "velk-complete", "Complete the name before the cursor", complete_word);
    bind(line, "^I", "velk-complete");
    bind(line, "^U", "vi-kill-line-prev");
    bind(line, "^W", "ed-delete-prev-word");
    for (const char* home : {"\\e[H", "\\eOH", "\\e[1~", "\\e[7~"}) bind(line, home, "ed-move-to-beg");
    for (const char* end : {"\\e[F", "\\eOF", "\\e[4~", "\\e[8~"}) bind(line, end, "ed-move-to-end");
    bind(line, "\\e[3~", "ed-delete-next-char");
    bind(line, "\\e[1;5D", "ed-prev-word");
    bind(line, "\\e[1;5C", "em-next-word");
}

Editor* open_editor() {
    auto* editor = new Editor;
    editor->utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    LocaleScope scope(editor->utf8);
    editor->line = el_init("velk", stdin, stdout, stderr);
    if (!editor->line) {
        if (editor->utf8) freelocale(editor->utf8);
        delete editor;
        return nullptr;
    }
    editor->file = open_history(std::getenv("HOME"));
    editor->history = history_init();
    HistEvent event;
    history(editor->history, &event, H_SETSIZE, static_cast<int>(history_limit));
    for (const std::string& text : editor->file.lines) history(editor->history, &event, H_ENTER, text.c_str());
    el_set(editor->line, EL_SIGNAL, 1);
    el_set(editor->line, EL_GETCFN, read_character);
    el_set(editor->line, EL_HIST, history, editor->history);
    el_set(editor->line, EL_PROMPT_ESC, current_prompt, prompt_marker);
    bind_keys(editor->line);
    return editor;
}

std::size_t terminal_columns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

// The text print left before the cursor becomes the prompt. The editor writes
// its prompt from the start of the line, so the cursor goes back there first
// (up over the rows a long text wrapped onto) and the editor writes the same
// text over itself. When that text cannot be known or repeated the editor
// starts with no prompt where the cursor is.
void take_over_prompt(Editor& editor) {
    editor.prompt.clear();
    std::optional<std::string_view> before = line_before_cursor();
    if (!before) return;
    std::optional<EditorPrompt> prompt = editor_prompt(*before, prompt_marker, editor.utf8 != nullptr);
    if (!prompt) return;
    editor.prompt = std::move(prompt->text);
    if (prompt->columns == 0) return;
    std::size_t columns = terminal_columns();
    std::size_t rows_up = columns ? (prompt->columns - 1) / columns : 0;
    write_out("\r");
    if (rows_up > 0) write_out("\x1b[" + std::to_string(rows_up) + "A");
}

void add_to_history(Editor& editor, const std::string& text) {
    if (text.empty()) return;
    HistEvent event;
    history(editor.history, &event, H_ENTER, text.c_str());
    remember_line(editor.file, text);
}

}  // namespace

bool line_editing_available() {
    static const bool available = [] {
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
        g_editor = open_editor();
        return g_editor != nullptr;
    }();
    return available;
}

namespace {

// One el_gets with the editor's prompt as it stands: the line without its
// line end, or nothing at the end of input or when a signal cut the read.
std::optional<std::string> edit_one_line(Editor& editor) {
    int count = 0;
    const char* typed = el_gets(editor.line, &count);
    if (typed == nullptr || count <= 0) return std::nullopt;
    note_line_start();
    std::string text(typed, static_cast<std::size_t>(count));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Ctrl-C while a line is edited: the cursor goes to a fresh line below it.
void show_cancelled() {
    write_out("^C\n");
    flush_out();
    note_line_start();
}

}  // namespace

std::optional<std::string> read_edited_line(LineFor use) {
    Editor& editor = *g_editor;
    LocaleScope scope(editor.utf8);
    el_resize(editor.line);  // the window may have changed size since the last read
    take_over_prompt(editor);
    std::optional<std::string> text = edit_one_line(editor);
    if (take_interrupt()) {
        show_cancelled();
        if (use != LineFor::prompt) raise_interrupted();
        return std::string();  // Ctrl-C at the prompt: the line is dropped
    }
    if (!text) return std::nullopt;  // Ctrl-D on an empty line
    if (use == LineFor::program) add_to_history(editor, *text);
    return text;
}

ContinuationLine read_edited_continuation(std::string_view prompt) {
    Editor& editor = *g_editor;
    LocaleScope scope(editor.utf8);
    el_resize(editor.line);
    editor.prompt.assign(prompt);
    std::optional<std::string> text = edit_one_line(editor);
    if (take_interrupt()) {
        show_cancelled();
        return ContinuationLine{std::string(), false, true};
    }
    if (!text) {
        write_out("\n");
        note_line_start();
        return ContinuationLine{std::string(), true, false};
    }
    return ContinuationLine{std::move(*text), false, false};
}

void set_completion_words(CompletionWords words) { g_completion_words = words; }

void remember_typed_block(const std::string& text) {
    if (line_editing_available()) add_to_history(*g_editor, text);
}

void end_run_at_end_of_input() {
    if (isatty(STDOUT_FILENO)) {
        std::fputc('\n', stdout);
        note_line_start();
    }
    std::fflush(stdout);
    end_run();
}
