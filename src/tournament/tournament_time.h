#pragma once
// The tournament list's spans between the server's date-times and the start countdown's
// "01D 02H 03M 04S " text.
#include <cstdint>
#include <string>

#include "kit/server_time.h"
#include "ui/texts.h"

namespace tournament {

// Read with kit::ReadServerTime, as every date of the app.
using Instant = kit::ServerInstant;

// Whole seconds (fraction dropped) from `from` to `to`.
std::int64_t WholeSecondsBetween(Instant from, Instant to);

// The span in whole seconds as "DDD HHH MMM SSS": days only when there is at least one, every
// number with at least two digits, a space after each part (so also at the end).
ui::AppText SpanText(std::int64_t seconds);

}  // namespace tournament
