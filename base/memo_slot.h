// base/memo_slot.h — a slot in a record of a lower layer that holds a memo
// made by a higher layer (a token keeps its compiled form, for instance,
// although the compiler lives above the token's layer). The slot owns the
// memo and frees it through the function the higher layer gave with it.
#pragma once

struct MemoSlot {
    void* memo = nullptr;
    void (*free_memo)(void*) = nullptr;

    MemoSlot() = default;
    MemoSlot(const MemoSlot&) = delete;
    MemoSlot& operator=(const MemoSlot&) = delete;
    MemoSlot(MemoSlot&& other) noexcept : memo(other.memo), free_memo(other.free_memo) { other.memo = nullptr; }
    MemoSlot& operator=(MemoSlot&& other) noexcept {
        if (this != &other) {
            if (memo) free_memo(memo);
            memo = other.memo;
            free_memo = other.free_memo;
            other.memo = nullptr;
        }
        return *this;
    }
    ~MemoSlot() {
        if (memo) free_memo(memo);
    }

    template <typename T>
    T* get() const {
        return static_cast<T*>(memo);
    }
    template <typename T>
    T& put(T* made) {
        memo = made;
        free_memo = [](void* record) { delete static_cast<T*>(record); };
        return *made;
    }
};
