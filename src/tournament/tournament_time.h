#pragma once
// The tournament list's date-times: ISO 8601 texts from the server, read to
// the millisecond, and the start countdown's "01D 02H 03M 04S " text.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tournament {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// "2026-12-24T10:30:00Z", with or without fractional seconds, with "Z", an offset
// ("+05:30", "+0530") or none (read like the server's clock, as UTC); "T" or a space between
// date and time. Nothing for any other text.
std::optional<Instant> ParseDateTime(std::string_view text);

// Whole seconds (fraction dropped) from `from` to `to`.
std::int64_t WholeSecondsBetween(Instant from, Instant to);

// The span in whole seconds as "DDD HHH MMM SSS": days only when there is at least one, every
// number with at least two digits, a space after each part (so also at the end).
std::string SpanText(std::int64_t seconds);

}  // namespace tournament
