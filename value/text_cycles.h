// value/text_cycles.h — stops the text writers on Values that hold themselves.
//
// A list can hold itself (through an element that shares its sequence) and an
// object can hold itself (through a member); their text would never end. Each
// writer marks the sequence or member table it is writing while it writes it;
// meeting a marked one again means a cycle, which ends with a clear error at
// once instead of after a deep, ever-growing walk.
#pragma once

struct TextCycleGuard {
    explicit TextCycleGuard(const void* container);
    ~TextCycleGuard();
    TextCycleGuard(const TextCycleGuard&) = delete;
    TextCycleGuard& operator=(const TextCycleGuard&) = delete;

    const void* container;
};
