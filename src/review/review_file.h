// Where the review finds its games: a file of its own beside the player's
// record, one line per finished game appended when the game ends, the last
// readable line being the last finished game.  The line format is pure; the
// file goes through the record's file functions.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "record/record.h"
#include "review/review.h"

namespace spiraletto {

// The file's name in the record's folder.
inline constexpr std::string_view kReviewFile = "mosse";

// The version written first in every line; a line of another is skipped.
inline constexpr int kGameLogVersion = 1;

// One whole line, "\n" included: tab-separated fields, the version, the
// time, the seed, the level, the calibration (0 or 1), the two totals, then
// one field per move: "passo", or the word, ":" and its Positions separated
// by ","; last, when the game has one, its identity (as in the record), by
// which a game kept again is kept once.  REQUIRES: the moves' words are
// capital letters, as played words are.
std::string format_game_log(const GameLog& log, std::uint64_t identity = 0);

// The log of one line (without its line end); nullopt when it cannot be read.
std::optional<GameLog> parse_game_log(std::string_view line);

// The log a finished game's record carries.
GameLog game_log_of(const GameRecord& record);

// The review's file beside the record's file at `record_path`.
std::string review_path(const std::string& record_path);

// Wraps the record's sink: a finished game's record gets its review share
// (unless it carries one already, as the game loop's records do), and its
// moves are appended to the review's file before the record line is kept.  Recording off (an empty
// `inner`) keeps nothing here either.
RecordSink keeping_reviews(RecordSink inner, const RecordPlace& place);

// --rivedi: prints the review of the last finished game on `out`, or one
// line saying why there is none to show.  Gives nullopt, or why the files
// could not be read (Italian).
std::optional<std::string> run_review(const RecordPlace& place, std::ostream& out);

}  // namespace spiraletto
