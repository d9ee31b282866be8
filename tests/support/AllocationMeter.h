#pragma once
// Measures the heap blocks that a stretch of code takes, where the address sanitizer's allocator
// hooks let a test see them (the test build): the largest single block and the bytes of all
// blocks together. Elsewhere Available() is false and a test skips what needs it.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

// Adds a pair of hooks that the allocator calls for every block taken and given back, for the
// rest of the run; false where the build has no such hooks.
inline bool InstallAllocationHooks(void (*taken)(const volatile void*, std::size_t),
                                   void (*given)(const volatile void*))
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_install_malloc_and_free_hooks(taken, given) != 0;
#else
    (void)taken;
    (void)given;
    return false;
#endif
}

class TAllocationMeter {
public:
    static bool Available()
    {
        // Installed once for the whole run; the hooks count only while a meter is armed.
        static const bool installed = InstallAllocationHooks(Taken, Given);
        return installed;
    }

    TAllocationMeter()
    {
        State().Largest = 0;
        State().Total = 0;
        State().Armed = Available();
    }
    ~TAllocationMeter() { State().Armed = false; }
    TAllocationMeter(const TAllocationMeter&) = delete;
    TAllocationMeter& operator=(const TAllocationMeter&) = delete;

    std::size_t Largest() const { return State().Largest; }
    std::size_t Total() const { return State().Total; }

private:
    struct TState {
        std::atomic<bool> Armed{false};
        std::atomic<std::size_t> Largest{0};
        std::atomic<std::size_t> Total{0};
    };
    static TState& State()
    {
        static TState state;
        return state;
    }
    static void Taken(const volatile void*, std::size_t size)
    {
        TState& s = State();
        if (!s.Armed)
            return;
        s.Total += size;
        std::size_t largest = s.Largest;
        while (size > largest && !s.Largest.compare_exchange_weak(largest, size)) {}
    }
    static void Given(const volatile void*) {}
};
