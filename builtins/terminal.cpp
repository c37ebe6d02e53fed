// builtins/terminal.cpp — reading one key from standard input in raw mode.
//
// While a key is awaited the terminal runs without line buffering and echo,
// and without turning carriage return into line feed, so Enter arrives as 13.
// Ctrl-C and the other signal keys keep working: the handlers installed for
// the wait put the saved settings back and re-raise the signal, so an
// interrupted program never leaves the terminal in raw mode; when the signal
// is caught instead (a line typed at the shell's prompt runs), the wait ends
// with the error "interrupted". Ctrl-Z restores
// the settings before the process stops and re-enters raw mode when it
// continues. On a terminal the key is read from the terminal itself, one byte
// per read, so the rest of a key sequence stays with the terminal for the next
// read, by getchar or by the line editor behind `input`; otherwise bytes are
// read through stdin's stdio buffer, which `input` reads from too, so neither
// loses bytes the other has buffered.
#include "builtins/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/interrupt.h"
#include "base/output.h"

namespace {

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kRestoringSignals / sizeof kRestoringSignals[0];

// Read by the signal handlers, so plain globals set before they are installed.
termios g_saved_settings;
termios g_raw_settings;
struct sigaction g_previous[kSignalCount];
struct sigaction g_previous_stop;

int signal_slot(int signal_number) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kRestoringSignals[i] == signal_number) return i;
    }
    return -1;
}

void restore_and_reraise(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_settings);
    int slot = signal_slot(signal_number);
    if (slot >= 0) sigaction(signal_number, &g_previous[slot], nullptr);
    raise(signal_number);  // delivered when this handler returns
}

void stop_and_resume(int) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_settings);
    struct sigaction ours;
    sigaction(SIGTSTP, &g_previous_stop, &ours);
    sigset_t stop_set;
    sigemptyset(&stop_set);
    sigaddset(&stop_set, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop_set, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    pthread_sigmask(SIG_BLOCK, &stop_set, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_settings);
}

void install(int signal_number, void (*handler)(int), struct sigaction& previous) {
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;  // an ignored signal stays ignored
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read cut by a signal that does not end the run comes
    // back, so that an interrupt caught meanwhile is seen (read_key).
    action.sa_flags = 0;
    sigaction(signal_number, &action, nullptr);
}

// Raw mode for the duration of one read: entered by the constructor, left by
// the destructor, with the signal handlers installed in between.
struct RawModeScope {
    bool saved = false;

    RawModeScope() {
        if (tcgetattr(STDIN_FILENO, &g_saved_settings) != 0) return;
        saved = true;
        g_raw_settings = g_saved_settings;
        g_raw_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
        g_raw_settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
        g_raw_settings.c_cc[VMIN] = 1;
        g_raw_settings.c_cc[VTIME] = 0;
        for (int i = 0; i < kSignalCount; ++i) install(kRestoringSignals[i], restore_and_reraise, g_previous[i]);
        install(SIGTSTP, stop_and_resume, g_previous_stop);
        tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_settings);
    }

    ~RawModeScope() {
        if (!saved) return;
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_settings);
        for (int i = 0; i < kSignalCount; ++i) sigaction(kRestoringSignals[i], &g_previous[i], nullptr);
        sigaction(SIGTSTP, &g_previous_stop, nullptr);
    }

    RawModeScope(const RawModeScope&) = delete;
    RawModeScope& operator=(const RawModeScope&) = delete;
};

}  // namespace

int read_key() {
    flush_out();
    if (!isatty(STDIN_FILENO)) {
        int byte = std::getc(stdin);
        return byte == EOF ? -1 : byte;
    }
    RawModeScope raw;
    unsigned char byte = 0;
    ssize_t got;
    do {
        got = read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR && take_interrupt()) raise_interrupted();
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}
