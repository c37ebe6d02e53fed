// base/ref.h — intrusive reference counting for the interpreter's shared records.
// The interpreter runs on one thread, so counts are plain integers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

// A copy of a counted record is a new record: it starts with no references.
struct RefCounted {
    std::uint32_t ref_count = 0;

    RefCounted() = default;
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
};

template <typename T>
struct Ref {
    T* ptr = nullptr;

    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* raw) : ptr(raw) { retain(); }
    Ref(const Ref& other) : ptr(other.ptr) { retain(); }
    Ref(Ref&& other) noexcept : ptr(other.ptr) { other.ptr = nullptr; }
    ~Ref() {
        if (ptr && --ptr->ref_count == 0) delete ptr;
    }

    Ref& operator=(const Ref& other) {
        if (other.ptr) ++other.ptr->ref_count;
        release();
        ptr = other.ptr;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            release();
            ptr = other.ptr;
            other.ptr = nullptr;
        }
        return *this;
    }

    T* get() const { return ptr; }
    T& operator*() const { return *ptr; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const Ref& other) const { return ptr == other.ptr; }
    bool unique() const { return ptr && ptr->ref_count == 1; }

    void retain() {
        if (ptr) ++ptr->ref_count;
    }
    void release() {
        if (ptr && --ptr->ref_count == 0) delete ptr;
        ptr = nullptr;
    }
    // Drops one reference held by a raw pointer.
    static void drop(T* raw) {
        if (--raw->ref_count == 0) delete raw;
    }
};

template <typename T, typename... Args>
Ref<T> make_ref(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// Copy-on-write: makes the record behind `ref` one that only `ref` holds
// (a fresh one when there is none, a copy when it is shared) and gives it to
// be changed.
template <typename T>
T& unshare(Ref<T>& ref) {
    if (!ref) {
        ref = make_ref<T>();
    } else if (!ref.unique()) {
        ref = make_ref<T>(*ref);
    }
    return *ref;
}
