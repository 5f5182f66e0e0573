#pragma once
// Equal JSON values of equal kinds all the way down: 1, 1u and 1.0 differ here,
// where nlohmann's == calls them equal.
#include <nlohmann/json.hpp>

namespace testing_support {

inline bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_discarded()) return true;  // both failed
    switch (a.type()) {
        case nlohmann::json::value_t::array:
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!SameJson(a[i], b[i])) return false;
            return true;
        case nlohmann::json::value_t::object:
            if (a.size() != b.size()) return false;
            for (auto it = a.begin(); it != a.end(); ++it) {
                auto other = b.find(it.key());
                if (other == b.end() || !SameJson(it.value(), *other)) return false;
            }
            return true;
        default:
            return a == b;
    }
}

}  // namespace testing_support
