#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

// Rules for what an exposed field may hold, stated beside the field in its exposure
// table. A rule is a callable that takes the value (or the record and the value) and
// returns what is wrong with it, or an empty text when the value may stand.
namespace hw::rules {

// A number as the shortest text that reads back to it.
inline std::string NumberText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Every number of the value is finite: no NaN, no infinity.
struct Finite {
    std::string operator()(double v) const {
        return std::isfinite(v) ? std::string() : "is " + NumberText(v) + ", not a finite number";
    }
    template <class V>
    requires requires(const V& v) { v[0]; }
    std::string operator()(const V& v) const {
        std::size_t n;
        if constexpr (requires { v.size(); })
            n = v.size();
        else
            n = static_cast<std::size_t>(V::length());
        for (std::size_t i = 0; i < n; ++i)
            if (!std::isfinite(static_cast<double>(v[static_cast<int>(i)])))
                return "holds " + NumberText(static_cast<double>(v[static_cast<int>(i)])) + " at " +
                       std::to_string(i) + ", not a finite number";
        return {};
    }
    std::string operator()(const Quat& q) const { return (*this)(Vec4(q.x, q.y, q.z, q.w)); }
};

// A number from `min` to `max`, both included.
template <class N>
struct Between {
    N min, max;
    std::string operator()(const N& v) const {
        if (v < min) return "is " + NumberText(v) + ", below the least allowed " + NumberText(min);
        if (v > max) return "is " + NumberText(v) + ", above the most allowed " + NumberText(max);
        return {};
    }
};

// A number of at least `min`.
template <class N>
struct AtLeast {
    N min;
    std::string operator()(const N& v) const {
        return v < min ? "is " + NumberText(v) + ", below the least allowed " + NumberText(min)
                       : std::string();
    }
};

// A finite number above zero.
struct Positive {
    std::string operator()(double v) const {
        return std::isfinite(v) && v > 0 ? std::string()
                                         : "is " + NumberText(v) + ", not a number above 0";
    }
};

// A vector no longer than `max`: a velocity within what a body can reach.
struct LengthAtMost {
    double max;
    std::string operator()(const Vec3& v) const {
        const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
        return length > max ? "has a length of " + NumberText(length) +
                                  ", more than the most allowed " + NumberText(max)
                            : std::string();
    }
};

// A vector each of whose numbers lies from `min` to `max`: a place or a size in metres.
struct ComponentsBetween {
    double min, max;
    std::string operator()(const Vec3& v) const {
        for (int i = 0; i < 3; ++i) {
            if (v[i] < min)
                return "holds " + NumberText(v[i]) + " at " + std::to_string(i) +
                       ", below the least allowed " + NumberText(min);
            if (v[i] > max)
                return "holds " + NumberText(v[i]) + " at " + std::to_string(i) +
                       ", above the most allowed " + NumberText(max);
        }
        return {};
    }
};

// A vector that points somewhere: not (nearly) the zero vector.
struct Direction {
    std::string operator()(const Vec3& v) const {
        return double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z > 1e-12
                   ? std::string()
                   : "is the zero vector, not a direction";
    }
};

// A list of `min` to `max` elements.
struct Length {
    std::size_t min, max = std::numeric_limits<std::size_t>::max();
    template <class E>
    std::string operator()(const std::vector<E>& v) const {
        if (v.size() < min)
            return "holds " + std::to_string(v.size()) + " elements, fewer than " +
                   std::to_string(min);
        if (v.size() > max)
            return "holds " + std::to_string(v.size()) + " elements, more than " +
                   std::to_string(max);
        return {};
    }
};

// A text that is not empty.
struct NotEmpty {
    std::string operator()(const std::string& s) const {
        return s.empty() ? "is empty" : std::string();
    }
};

// A text of at most `max` bytes, or a list of such texts: a name or a cargo type, which
// every save writes and every screen that shows it must hold.
struct TextLength {
    std::size_t max;
    std::string operator()(const std::string& s) const {
        return s.size() > max ? "is a text of " + std::to_string(s.size()) + " bytes, more than " +
                                    std::to_string(max)
                              : std::string();
    }
    std::string operator()(const std::vector<std::string>& list) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].size() > max)
                return "holds a text of " + std::to_string(list[i].size()) + " bytes at " +
                       std::to_string(i) + ", more than " + std::to_string(max);
        return {};
    }
};

// A rotation: finite, and not the zero quaternion (which turns nothing into NaN).
struct Rotation {
    template <class V>
    std::string operator()(const V& v) const {
        if (std::string f = Finite{}(v); !f.empty()) return f;
        double sum = 0;
        if constexpr (std::is_same_v<V, Quat>)
            sum = double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z + double(v.w) * v.w;
        else
            for (std::size_t i = 0; i < v.size(); ++i)
                sum += double(v[i]) * v[i];
        return sum > 1e-12 ? std::string() : "is the zero quaternion, not a rotation";
    }
};

// An index into the list that `list` gives of the record: from 0 to its size - 1.
template <class T, class E>
struct IndexInto {
    const std::vector<E> T::*list;
    const char* listName;
    std::string operator()(const T& record, int v) const {
        const std::size_t n = (record.*list).size();
        if (v < 0 || static_cast<std::size_t>(v) >= n)
            return "is " + std::to_string(v) + ", not an index of " + listName + " (" +
                   std::to_string(n) + " elements)";
        return {};
    }
};

}  // namespace hw::rules
