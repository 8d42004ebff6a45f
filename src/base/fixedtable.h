#pragma once
// Fixed-capacity tables indexed First..Last (one-based for the domain tables).
// A number outside the range names no entry: it throws OutOfRange, never touches memory
// outside the table.

#include "error.h"

#include <array>
#include <cstddef>
#include <string>

namespace kelvo {

template <typename T, long long First, long long Last>
class FixedTable {
    static_assert(Last >= First);

public:
    static constexpr long long first = First;
    static constexpr long long last = Last;
    static constexpr std::size_t capacity = static_cast<std::size_t>(Last - First + 1);

    static constexpr bool contains(long long n) { return n >= First && n <= Last; }

    T& operator[](long long n) { return items_[checked(n)]; }
    const T& operator[](long long n) const { return items_[checked(n)]; }

    void fill(const T& value) { items_.fill(value); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static std::size_t checked(long long n)
    {
        if (!contains(n))
            throw OutOfRange("Indice " + std::to_string(n) + " hors limites (" + std::to_string(First) + ".." +
                             std::to_string(Last) + ")");
        return static_cast<std::size_t>(n - First);
    }

    std::array<T, capacity> items_{};
};

} // namespace kelvo
