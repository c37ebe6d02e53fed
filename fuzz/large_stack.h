// fuzz/large_stack.h — runs a target's work on one thread with a stack as
// large as the interpreter's (app/main.cpp runs programs on a 1 GB thread).
// On the 8 MB main stack, with the sanitizers' larger frames, "recursion too
// deep" stops a program's nested calls, lists and object text at a few
// thousand levels, far short of what a program reaches. The stack guard finds
// its limit on the thread it first runs on, so every input of a process runs
// on the same thread. Handing an input over costs some 70 us, so the text
// readers' targets stay on the main thread, where a text still reads some
// 40,000 levels deep.
#pragma once
#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace large_stack {

constexpr std::size_t kStackSize = std::size_t(1) << 30;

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

inline void* serve(void*) {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.changed.wait(lock, [&] { return w.busy; });
        w.work();
        w.busy = false;
        w.changed.notify_all();
    }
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
