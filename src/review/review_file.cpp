// The review's file.  Written and read only through append_line and
// read_lines of the record's file code: one place for the disk.
#include "review/review_file.h"

#include <ostream>
#include <vector>

#include "clock/clock.h"

namespace spiraletto {

namespace {

// The last field of a strict game's line (no move is written in small letters).
constexpr std::string_view kStrictMark = "rigorosa";

// Gives one part more than there are separators, empty parts included: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty part. The result is therefore never empty, which lets
// parse_game_log call back() on it unchecked. The parts are views into `text` and must not outlive
// it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Reads one move field: "passo" alone, or a word and its Positions as in "CASA:12,13,23,22". Only
// the form is checked here; whether the Board holds those letters on those cells comes out when
// review_game plays the move.
std::optional<PlayedMove> parse_move(std::string_view field) {
  if (field == kPass) return PlayedMove{std::string(kPass), {}};
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  PlayedMove move{std::string(field.substr(0, colon)), {}};
  const std::vector<std::string_view> numbers = split(field.substr(colon + 1), ',');
  // One Position per letter: "CASA:12,13,23" has four letters and three numbers, so it is refused.
  if (move.move.size() < kMinWordLength || move.move.size() > kMaxWordLength ||
      numbers.size() != move.move.size()) {
    return std::nullopt;
  }
  for (const char c : move.move) {
    if (!is_upper_letter(c)) return std::nullopt;
  }
  for (const std::string_view number : numbers) {
    // The bound is the last cell's number, so the cast to Position below stays on the Board.
    const std::optional<unsigned> p = parse_decimal(number, kBoardCells - 1);
    if (!p) return std::nullopt;
    move.positions.push_back(static_cast<Position>(*p));
  }
  return move;
}

// The last readable line of the review's file; nullopt when there is none.
struct LastLog {
  std::optional<GameLog> log;
  ReadStatus status = ReadStatus::Missing;
  std::string why;
};

LastLog last_log(const std::string& path) {
  LastLog last;
  last.status = read_lines(
      path,
      [&last](std::string_view line) {
        // A line that does not parse leaves the earlier log in place, so a damaged last line falls
        // back to the game before it.
        if (std::optional<GameLog> log = parse_game_log(line)) last.log = std::move(log);
      },
      last.why);
  return last;
}

// The last finished game in the record; nullopt when none.
std::optional<GameRecord> last_finished_in_record(const std::string& path) {
  std::optional<GameRecord> last;
  std::string why;
  read_lines(
      path,
      [&last](std::string_view line) {
        std::optional<GameRecord> record = parse_record(line);
        // Games given up are passed over because keeping_reviews writes no moves for them;
        // counting one here would make run_review report a finished game whose moves are absent.
        if (record && record->outcome != Outcome::GivenUp) last = std::move(record);
      },
      why);
  return last;
}

}  // namespace

std::string format_game_log(const GameLog& log, std::uint64_t identity) {
  std::string line = std::to_string(kGameLogVersion) + '\t' + std::to_string(log.time) + '\t' +
                     std::to_string(log.seed) + '\t' + std::to_string(log.level) + '\t' +
                     (log.calibration ? "1" : "0") + '\t' + std::to_string(log.player_total) +
                     '\t' + std::to_string(log.computer_total);
  // A move's first number follows ':' and the later ones ',', so CASA on 12, 13, 23 and 22 becomes
  // "CASA:12,13,23,22"; a pass is its bare word.
  for (const PlayedMove& move : log.moves) {
    line += '\t';
    line += move.move;
    if (move.move == kPass) continue;
    char separator = ':';
    for (const Position p : move.positions.view()) {
      line += separator;
      line += std::to_string(p);
      separator = ',';
    }
  }
  if (identity != 0) line += '\t' + format_identity(identity);
  // Added at the end, and only for a strict game: every other line stays
  // as older releases wrote it.
  if (log.strict) line += '\t' + std::string(kStrictMark);
  return line + '\n';
}

std::optional<GameLog> parse_game_log(std::string_view line) {
  std::vector<std::string_view> fields = split(line, '\t');
  const bool strict = fields.back() == kStrictMark;
  // Optional fields come off in the reverse of the order format_game_log adds them: the strict
  // mark is last, so it must go before the identity can be seen at the end.
  if (strict) fields.pop_back();
  // The game's identity, which no move can be mistaken for, says nothing
  // to the review.
  if (parse_identity(fields.back())) fields.pop_back();
  constexpr std::size_t kHead = 7;
  // The size test comes first, as it guards every index up to fields[6] below. A line with the
  // seven head fields and no move is refused too.
  if (fields.size() <= kHead || fields[0] != std::to_string(kGameLogVersion)) return std::nullopt;
  const std::optional<unsigned> seed = parse_decimal(fields[2]);
  const std::optional<unsigned> level = parse_decimal(fields[3], kLevelCount);
  // The upper bound keeps both totals within int for the casts below.
  const std::optional<unsigned> player = parse_decimal(fields[5], 1000000);
  const std::optional<unsigned> computer = parse_decimal(fields[6], 1000000);
  const std::optional<std::int64_t> time = parse_decimal(fields[1]);
  // Level 0 passes the upper bound given to parse_decimal, so it needs its own test.
  if (!seed || !level || *level == 0 || !player || !computer || !time ||
      (fields[4] != "0" && fields[4] != "1")) {
    return std::nullopt;
  }
  // The values follow the order in which GameLog declares its members; `strict`, declared after
  // the moves, is set at the end.
  GameLog log{*time,
              *seed,
              static_cast<int>(*level),
              fields[4] == "1",
              static_cast<int>(*player),
              static_cast<int>(*computer),
              {}};
  for (std::size_t i = kHead; i < fields.size(); ++i) {
    std::optional<PlayedMove> move = parse_move(fields[i]);
    if (!move) return std::nullopt;
    log.moves.push_back(std::move(*move));
  }
  log.strict = strict;
  return log;
}

GameLog game_log_of(const GameRecord& record) {
  return {record.time,         record.seed,           record.level, record.calibration,
          record.player_total, record.computer_total, record.moves, record.strict};
}

// "games/record" gives "games/mosse"; a path without a slash gives "./mosse", and "/record" gives
// "/mosse".
std::string review_path(const std::string& record_path) {
  const std::size_t slash = record_path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : record_path.substr(0, slash);
  return folder + "/" + std::string(kReviewFile);
}

RecordSink keeping_reviews(RecordSink inner, const RecordPlace& place) {
  // An empty sink goes back empty rather than wrapped, so the caller can still tell that recording
  // is off.
  if (!inner || !place.path) return inner;
  return [inner = std::move(inner),
          path = review_path(*place.path)](const GameRecord& record) -> std::optional<std::string> {
    // Such a record goes on unchanged, with no share; a line without moves could not be read back
    // anyway.
    if (record.outcome == Outcome::GivenUp || record.moves.empty()) return inner(record);
    GameRecord kept = record;
    const GameLog log = game_log_of(record);
    // The loop hands over the share of the review it has worked out already.
    if (!kept.review_percent) kept.review_percent = review_percent(log);
    std::optional<std::string> notice;
    // A failure here only becomes a notice: the record is still kept below. The moves are appended
    // even when the replay gave no share.
    if (const std::optional<AppendFailure> failure = append_line(
            path, format_game_log(log, record.identity), record.identity, kAnyFieldCount)) {
      notice = "la partita non potrà essere rivista: " + failure->why;
    }
    std::optional<std::string> record_notice = inner(kept);
    // Only one notice can be returned, and the record's own takes precedence over the review's.
    return record_notice ? record_notice : notice;
  };
}

// The returned text is for errors alone; having nothing to review is explained on `out` and gives
// nullopt, like success.
std::optional<std::string> run_review(const RecordPlace& place, std::ostream& out) {
  if (!place.enabled) {
    out << "La registrazione delle partite è disattivata (SPIRALETTO_REGISTRO=0): nessuna "
           "partita da rivedere.\n";
    return std::nullopt;
  }
  if (!place.path) return "non so dove cercare le partite: " + std::string(kNoHome);
  const std::string path = review_path(*place.path);
  const LastLog last = last_log(path);
  if (last.status == ReadStatus::Failed) return "impossibile leggere " + path + ": " + last.why;
  const std::optional<GameRecord> recorded = last_finished_in_record(*place.path);
  // Both files take the time from the same GameRecord, so a later time in the record means that
  // its last finished game left no readable moves. Tested before the plain "no game" case below,
  // which would otherwise hide this reason when no log exists.
  if (recorded && (!last.log || recorded->time > last.log->time)) {
    out << "L'ultima partita finita (" << format_utc(recorded->time)
        << ") è stata giocata con una versione che non ne teneva le mosse: non si può "
           "rivedere.\n";
    return std::nullopt;
  }
  if (!last.log) {
    out << "Nessuna partita finita da rivedere.\n";
    return std::nullopt;
  }
  const std::optional<Review> review = review_game(*last.log);
  if (!review) {
    out << "Le mosse dell'ultima partita finita non danno più la stessa partita: non si può "
           "rivedere.\n";
    return std::nullopt;
  }
  out << review_text(*review);  // its heading says when the game ended
  // The code to send a friend, which the game's record keeps.
  if (recorded && recorded->time == last.log->time && !recorded->code.empty()) {
    // Equal times tie the code to the game just reviewed; the record's last game may be an older
    // one.
    out << "\n Codice di sfida, per un amico (spiraletto --sfida CODICE):\n " << recorded->code
        << "\n";
  }
  return std::nullopt;
}

}  // namespace spiraletto
