// base/function_allocator.h — a standard allocator over a pair of functions
// that take and give back blocks by size: the pools' allocators are this one
// with their own functions.
#pragma once
#include <cstddef>

template <typename T, void* (*Allocate)(std::size_t), void (*Free)(void*, std::size_t)>
struct FunctionAllocator {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = FunctionAllocator<U, Allocate, Free>;
    };
    FunctionAllocator() = default;
    template <typename U>
    FunctionAllocator(const FunctionAllocator<U, Allocate, Free>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { Free(block, count * sizeof(T)); }
    template <typename U>
    bool operator==(const FunctionAllocator<U, Allocate, Free>&) const { return true; }
};
