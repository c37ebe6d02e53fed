// fuzz/large_stack.h — runs a target's work on one thread with a stack as
// large as the interpreter's (app/main.cpp runs programs on a 1 GB thread).
// On the 8 MB main stack, with the sanitizers' larger frames, "recursion too
// deep" stops a program's nested calls, lists and object text at a few
// thousand levels, far short of what a program reaches. The stack guard finds
// its limit on the thread it first runs on, so every input of a process runs
// on the same thread. Handing an input over and clearing after it cost some
// 100 us, so the text readers' targets stay on the main thread, where a text
// still reads some 40,000 levels deep.
//
// Past 64 MB below the stack's top AddressSanitizer leaves the frames an
// exception unwinds as they were. The interpreter clears them where it raises
// an error, but a handler that adds a line to the error's trace and throws it
// on leaves its own frame's poison behind; in the interpreter the run then
// ends, here the next input would trip over it (a false report of a use after
// scope). So after each input the stack below the thread's waiting frame is
// cleared.
#pragma once
#include <alloca.h>
#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

#include "base/stack_guard.h"
#include "fuzz/fuzz_support.h"

#ifdef VELK_ASAN
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace large_stack {

constexpr std::size_t kStackSize = std::size_t(1) << 30;
constexpr std::size_t kSanitizerClearsUpTo = std::size_t(64) << 20;

struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> work;
    bool busy = false;
};

// Never destroyed: at exit the thread still waits on it.
inline Worker& worker() {
    static Worker* shared = new Worker;
    return *shared;
}

// Clears the poison of every frame below the caller's, down to the stack's
// end: the shadow's whole pages are dropped (they read as zero, unpoisoned,
// and cost nothing while unused), the parts at either end cleared. Its own
// locals lie below its frame address too; they only lose their checks.
[[gnu::noinline]] inline void clear_stack_below_here() {
#ifdef VELK_ASAN
    char* bottom = nullptr;
    std::size_t size = 0;
    if (!thread_stack_extent(bottom, size)) return;
    char* below = static_cast<char*>(__builtin_frame_address(0));
    if (below <= bottom) return;
    std::size_t scale = 0, offset = 0;
    __asan_get_shadow_mapping(&scale, &offset);
    auto shadow_of = [&](const char* at) { return (reinterpret_cast<std::uintptr_t>(at) >> scale) + offset; };
    auto memory_of = [&](std::uintptr_t shadow) { return reinterpret_cast<char*>((shadow - offset) << scale); };
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (shadow_of(bottom) + page - 1) & ~(page - 1);
    const std::uintptr_t last = shadow_of(below) & ~(page - 1);
    if (first >= last) {
        __asan_unpoison_memory_region(bottom, below - bottom);
        return;
    }
    __asan_unpoison_memory_region(bottom, memory_of(first) - bottom);
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    __asan_unpoison_memory_region(memory_of(last), below - memory_of(last));
#endif
}

[[gnu::noinline]] inline void serve_inputs() {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.changed.wait(lock, [&] { return w.busy; });
        w.work();
        clear_stack_below_here();
        w.busy = false;
        w.changed.notify_all();
    }
}

// AddressSanitizer clears the stack from a throw up to the stack's top at
// every throw and rethrow less than 64 MB below the top; an error unwinding
// deep recursion, rethrown at every level on its way up, then costs it time
// that grows as the square of the depth (0.7 s for 20,000 calls). Inputs run
// more than 64 MB below the top, where it leaves that to the interpreter,
// which clears the stack once where it raises an error, and to the clearing
// after each input.
inline void* serve(void*) {
#ifdef VELK_ASAN
    void* skipped = alloca(kSanitizerClearsUpTo + (std::size_t(1) << 20));
    asm volatile("" : : "r"(skipped) : "memory");
#endif
    serve_inputs();
    return nullptr;
}

inline bool start() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    bool made = pthread_create(&thread, &attributes, serve, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (made) pthread_detach(thread);
    return made;
}

}  // namespace large_stack

// Runs `work` on the large-stack thread and waits for it to end; on the
// calling thread when no such thread can be made.
inline void on_large_stack(std::function<void()> work) {
    static const bool started = large_stack::start();
    if (!started) return work();
    large_stack::Worker& w = large_stack::worker();
    std::unique_lock lock(w.mutex);
    w.work = std::move(work);
    w.busy = true;
    w.changed.notify_all();
    w.changed.wait(lock, [&] { return !w.busy; });
}
