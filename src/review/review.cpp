#include "review/review.h"

#include <algorithm>
#include <functional>
#include <variant>

#include "clock/clock.h"
#include "computer/computer.h"
#include "player/move.h"
#include "record/record.h"
#include "words/words.h"

namespace spiraletto {

namespace {

// Raised when the moves do not fit the game being played again.
struct Mismatch {};

// Chooses the player's move at a turn from the best move found there;
// nullopt when the game should go no further.
using Chooser = std::function<std::optional<PlayedMove>(std::size_t turn, const BestMove& best)>;

struct Replayed {
  std::vector<ReviewTurn> turns;
  std::vector<PlayedMove> moves;
  GameState state;
};

// Plays the player's move `move` at the prompt of `game` by the rules of a
// move, as the player's turn would have taken it: its word checked, a word
// the Dictionary does not know taken as confirmed (the player did, or the
// move would not be there), its Positions checked as a typed line.  Gives
// false when the game is over instead (a move after five passes), which
// leaves the log's later moves unplayed.  A move that the turn would have
// refused does not fit the game; nor does a choice in place of a move, which
// no word check lets through.
bool play_move(GameState& game, Board& board, LetterInventory& inventory, const PlayedMove& move) {
  switch (start_move(game, move.move)) {
    case MoveStart::FivePasses:
      return false;
    case MoveStart::Pass:
    case MoveStart::BothPassed:
      commit_player_move(game, board, move.move);
      return true;
    case MoveStart::Word:
      break;
  }
  const std::string_view word = move.move;
  if (word_check_failure(game, word, TextEncoding::Bytes)) throw Mismatch{};
  const auto checked = check_position_line(position_line_of(move.positions), word, board,
                                           game.level, TextEncoding::Bytes);
  const auto* accepted = std::get_if<AcceptedPositions>(&checked);
  if (accepted == nullptr) throw Mismatch{};
  play_word_move(game, board, inventory, word, accepted->positions);
  return true;
}

// Plays a game from its seed by the game's own rules and computer, one
// player's move per turn as `choose` gives.
Replayed play_again(unsigned seed, int level, bool calibration, const Chooser& choose) {
  Replayed played;
  Board board;
  LetterInventory inventory;
  GlibcRandom rng;
  fill_board(board, inventory, rng, seed);
  GameState& game = played.state;
  game = new_game_state(level);
  if (calibration) {
    if (calibration_refusal(game)) throw Mismatch{};
    game.calibration = true;
  }
  for (std::size_t turn = 0;; ++turn) {
    take_screen_counts(game, board);
    if (game_over_reason(game)) break;
    ReviewTurn reviewed;
    reviewed.turn = game.screen_turn();
    reviewed.best = find_best_move(game, board);
    const std::optional<PlayedMove> move = choose(turn, reviewed.best);
    if (!move) break;
    const int total_before = game.player.total;
    if (!play_move(game, board, inventory, *move)) break;
    reviewed.move = move->move;
    reviewed.move_points = game.player.move_points;
    reviewed.gain = game.player.total - total_before;
    played.turns.push_back(std::move(reviewed));
    played.moves.push_back(*move);
    computer_turn(game, board, inventory, rng);
  }
  return played;
}

// The widest line of the review: a terminal of 80 columns shows it as it is.
constexpr std::size_t kReviewColumns = 80;

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::optional<Review> review_game(const GameLog& log) {
  if (log.level < 1 || log.level > kLevelCount) return std::nullopt;
  try {
    const Chooser recorded = [&log](std::size_t turn,
                                    const BestMove&) -> std::optional<PlayedMove> {
      if (turn >= log.moves.size()) return std::nullopt;
      return log.moves[turn];
    };
    Replayed played = play_again(log.seed, log.level, log.calibration, recorded);
    if (played.moves.size() != log.moves.size() || played.state.player.total != log.player_total ||
        played.state.computer.total != log.computer_total) {
      return std::nullopt;
    }
    Review review;
    review.time = log.time;
    review.seed = log.seed;
    review.level = log.level;
    review.strict = log.strict;
    review.turns = std::move(played.turns);
    for (ReviewTurn& turn : review.turns) {
      turn.counts = turn.move == kPass || judge_word(turn.move).counts();
      if (turn.counts) review.player_points += turn.gain;
      review.best_points += turn.best.points;
    }
    if (review.best_points > 0) {
      review.percent = static_cast<int>(review.player_points * 100 / review.best_points);
    }
    return review;
  } catch (const Mismatch&) {
    return std::nullopt;
  }
}

std::optional<int> review_percent(const GameLog& log) {
  const std::optional<Review> review = review_game(log);
  if (!review) return std::nullopt;
  return review->percent;
}

std::string review_text(const Review& review) {
  const std::string level =
      std::to_string(review.level) + " " + std::string(level_info(review.level).name);
  std::string text = " REVISIONE DELLA PARTITA finita il " + format_local(review.time) +
                     ", livello " + level + "\n";
  text += " Lo stesso tabellone: spiraletto --seed " + std::to_string(review.seed) +
          (review.strict ? " --rigoroso" : "") + ", poi il livello " + level + ".\n\n";
  text +=
      " Per ogni turno, la mossa migliore che il tabellone offriva in quel momento: la\n"
      " parola del Dizionario o il nome del lessico non ancora giocato che ti avrebbe\n"
      " dato più punti, con le regole della partita. A pari punti, quella dal percorso\n"
      " più corto.\n\n";
  text += " TURNO  LA TUA MOSSA         LA MOSSA MIGLIORE\n";
  for (const ReviewTurn& turn : review.turns) {
    std::string played = turn.move + " (" + std::to_string(turn.move_points) + ")";
    if (turn.gain != turn.move_points)
      played += " +" + std::to_string(turn.gain - turn.move_points);
    if (!turn.counts) played += " *";
    const std::string number = std::to_string(turn.turn);
    std::string line(6 - std::min<std::size_t>(number.size(), 5), ' ');
    line += number;
    line += "  ";
    line += padded(played, 20);
    line += ' ';
    if (!turn.best.found()) {
      text += line + "nessuna parola possibile\n";
      continue;
    }
    // The Positions run on under the best move's column when the line is full.
    const std::size_t column = line.size();
    line += std::string(turn.best.word) + " (" + std::to_string(turn.best.points) + ") in";
    for (const Position p : turn.best.positions.view()) {
      const std::string position = " " + std::to_string(p);
      if (line.size() + position.size() > kReviewColumns) {
        text += line + "\n";
        line = std::string(column + 2, ' ');
      }
      line += position;
    }
    text += line + "\n";
  }
  if (std::any_of(review.turns.begin(), review.turns.end(),
                  [](const ReviewTurn& turn) { return !turn.counts; })) {
    text +=
        "\n * Parola che non vale: né del Dizionario né un nome del lessico; i suoi punti\n"
        "   restano fuori dalla quota.\n";
  }
  text += "\n Punti delle tue mosse: " + std::to_string(review.player_points) +
          "; delle mosse migliori: " + std::to_string(review.best_points) + ".\n";
  text += " Hai colto il " + std::to_string(review.percent) +
          "% di quanto offriva il tabellone, turno per turno.\n";
  return text;
}

GameLog best_play_log(unsigned seed, int level) {
  const Chooser best_move = [](std::size_t, const BestMove& best) -> std::optional<PlayedMove> {
    if (!best.found()) return PlayedMove{std::string(kPass), {}};
    return PlayedMove{std::string(best.word), best.positions};
  };
  GameLog log;
  log.seed = seed;
  log.level = level;
  Replayed played;
  try {
    played = play_again(seed, level, false, best_move);
  } catch (const Mismatch&) {
    return log;  // a best move refused: no moves, which the tests catch
  }
  log.player_total = played.state.player.total;
  log.computer_total = played.state.computer.total;
  log.moves = std::move(played.moves);
  return log;
}

}  // namespace spiraletto
