#pragma once
// Leaving a match, shared by the leave question, the result screens and the no-connection
// dialog: the removal requests to the game servers and the way back to the lobby.
#include <functional>
#include <string>

#include "engine/hooks.h"

namespace leave_match {

// Whether the player is waiting for a match or playing one, on either game server.
bool InMatchOrWaiting();
// Whether a tournament waiting or table screen is open.
bool InTournament();
// The match client's removal ("removePlayer"); false when there is no match client.
bool SendMatchRemoval();
// The tournament client's share, which it joins while it lives (it lies above the table): its
// removal, its reconnect-and-rejoin for the no-connection dialog at the tournament table, and
// the tournament's entry fee as the list gave it ("" when none is selected). Without a
// tournament client these do nothing and the fee is "".
void SendTournamentRemoval();
void ReconnectTournament();
std::string TournamentEntryFee();
[[nodiscard]] eng::Subscription OnTournamentRemoval(std::function<void()> send);
[[nodiscard]] eng::Subscription OnTournamentReconnect(std::function<void()> reconnect);
[[nodiscard]] eng::Subscription OnTournamentEntryFee(std::function<std::string()> fee);
// The entry fee a player gives up by leaving now: the table of a match that still runs, on
// either game server; "" when none is at stake (no table, a match that is over, no fee).
std::string EntryFeeAtStake();
// The removal of the match client when there is one, then the dashboard.
void GoHome();
// Leaving a finished match: over a tournament table the tournament's removal and its list,
// otherwise GoHome().
void LeaveFinishedMatch();

}  // namespace leave_match
