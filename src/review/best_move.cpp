// The exact best move, by branch and bound.
//
// A placement's points are a part fixed by the word (rare letters, the
// zero-letters bonus, the dictionary bonus, the compensation) plus a part
// fixed by its cells (placement_points: the word score, the position bonus,
// the reading-direction bonus).  The word's part is read off the player's
// own scoring (score_player_move on a copy of the state, less the cells'
// part of one placement), and the cells' part is bounded with the scoring's
// own pieces (word_score, position_bonus_points, reading_direction_points,
// is_oriented, is_bonus_position), so no rule of the score is written twice.
// The cells' part is bounded from above at every step:
//
//   - the path can be no shorter than the path so far plus the shortest way
//     from the last cell through cells of the remaining letters, worked out
//     per word by a backward pass over the letters' cells (it may use a cell
//     twice, so it is a lower bound only);
//   - every remaining Position may still be a bonus cell, up to the most
//     that one word may hold;
//   - every remaining hop may still be oriented.
//
// Words are taken in decreasing order of a first bound (word's part + the
// score of a path made of the shortest hops between its letters' cells +
// the greatest bonuses): once that falls below the best found
// the search is over.  A word whose tighter bound (the shortest path through
// its letters) cannot reach the best is skipped; inside a word, a branch
// whose bound cannot reach it is cut, and at equal points one whose path is
// surely longer.  The letters' cells are tried in increasing Position
// order, so that the first placement found of a word's best points and
// path is also the one whose Positions come first.
#include "review/best_move.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "player/move.h"
#include "scoring/scoring.h"
#include "words/words.h"

namespace spiraletto {

namespace {

constexpr int kAlphabet = 26;
// Bounds on a path are lowered by this much: a sum added in another order
// may differ from the real one in its last bits.
constexpr double kPathSlack = 1e-9;

// Of equal points the most compact move is shown, as the one a player would
// rather look for: the smaller sum of distances (paths closer than the
// slack are equal), then the Dictionary's order; of one word's placements
// the first found, whose Positions come first.
bool beats(int points, double path, int index, const BestMove& best) {
  if (points != best.points) return points > best.points;
  if (path < best.path - kPathSlack) return true;
  if (path > best.path + kPathSlack) return false;
  return index < best.word_index;
}

class Search {
 public:
  Search(const GameState& game, const Board& board) : game_(game) {
    for (Position p = 0; p < kBoardCells; ++p) {
      const char c = board.cells[static_cast<std::size_t>(p)];
      if (!is_upper_letter(c)) continue;
      const auto index = static_cast<int>(cells_.size());
      cells_.push_back(p);
      by_letter_[static_cast<std::size_t>(c - 'A')].push_back(index);
      if (is_bonus_position(p)) has_bonus_cell_[static_cast<std::size_t>(c - 'A')] = true;
    }
    const std::size_t count = cells_.size();
    distance_.resize(count * count);
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t j = 0; j < count; ++j) {
        distance_[i * count + j] = hop_distance(cells_[i], cells_[j]);
      }
    }
    used_.assign(count, false);
    // The shortest hop from a cell of one letter to another cell of the
    // next: a word's path is no shorter than the sum over its hops.
    for (auto& row : shortest_hop_) row.fill(INFINITY);
    for (std::size_t i = 0; i < count; ++i) {
      const auto from =
          static_cast<std::size_t>(board.cells[static_cast<std::size_t>(cells_[i])] - 'A');
      for (std::size_t j = 0; j < count; ++j) {
        if (i == j) continue;
        const auto to =
            static_cast<std::size_t>(board.cells[static_cast<std::size_t>(cells_[j])] - 'A');
        shortest_hop_[from][to] = std::min(shortest_hop_[from][to], distance_[i * count + j]);
      }
    }
  }

  // The word's part of the points, and its first bound; false when the
  // Board does not hold its letters.
  bool prepare(std::string_view word, int index) {
    word_ = word;
    index_ = index;
    n_ = static_cast<int>(word.size());
    std::array<int, kAlphabet> needed{};
    for (const char c : word) {
      if (!is_upper_letter(c)) return false;
      const auto letter = static_cast<std::size_t>(c - 'A');
      if (++needed[letter] > static_cast<int>(by_letter_[letter].size())) return false;
    }
    PositionList first_fit;
    std::array<int, kAlphabet> taken{};
    for (int k = 0; k < n_; ++k) {
      const auto letter = static_cast<std::size_t>(word[static_cast<std::size_t>(k)] - 'A');
      letters_[static_cast<std::size_t>(k)] = letter;
      const int cell = by_letter_[letter][static_cast<std::size_t>(taken[letter]++)];
      first_fit.push_back(cells_[static_cast<std::size_t>(cell)]);
    }
    word_part_ = player_move_gain(game_, word, first_fit.view()) - cells_part(first_fit.view());
    hops_path_ = 0.0;
    for (int k = 0; k + 1 < n_; ++k) {
      hops_path_ += shortest_hop_[letters_[static_cast<std::size_t>(k)]]
                                 [letters_[static_cast<std::size_t>(k + 1)]];
    }
    bonus_after_[static_cast<std::size_t>(n_)] = 0;
    for (int k = n_ - 1; k >= 0; --k) {
      bonus_after_[static_cast<std::size_t>(k)] =
          bonus_after_[static_cast<std::size_t>(k + 1)] +
          (has_bonus_cell_[letters_[static_cast<std::size_t>(k)]] ? 1 : 0);
    }
    return true;
  }

  // The first bound of the prepared word: its path no shorter than its
  // letters' shortest hops.
  int first_bound() const { return bound(0, hops_path_, 0, first_bonus()); }

  // Searches the prepared word's placements; `best` holds the best so far.
  void run(BestMove& best) {
    best_ = &best;
    shortest_rest();
    const auto& first = by_letter_[letters_[0]];
    double shortest = INFINITY;
    for (std::size_t j = 0; j < first.size(); ++j) shortest = std::min(shortest, rest_[0][j]);
    if (!can_win(bound(0, shortest, 0, first_bonus()), shortest)) return;
    for (std::size_t j = 0; j < first.size(); ++j) {
      const int cell = first[j];
      const int bonus = is_bonus_position(cells_[static_cast<std::size_t>(cell)]) ? 1 : 0;
      if (!can_win(bound(0, rest_[0][j], 0, bonus), rest_[0][j])) continue;
      place(0, cell);
      extend(1, 0.0, 0, bonus);
      unplace(0, cell);
    }
  }

  const std::vector<Position>& cells() const { return cells_; }

 private:
  // Whether the first letter may stand on a bonus Position.
  int first_bonus() const { return has_bonus_cell_[letters_[0]] ? 1 : 0; }

  // The cells' part of the points of a whole placement, by the scoring.
  int cells_part(std::span<const Position> positions) const {
    return placement_points(positions, game_.level);
  }

  // The most points a placement can reach whose letters 0..k are placed,
  // whose path is at least `path`, with `oriented` hops oriented so far and
  // `bonus` bonus Positions so far.
  int bound(int k, double path, int oriented, int bonus) const {
    const int level = game_.level;
    const int bonuses =
        std::min(kMaxPositionBonuses, bonus + bonus_after_[static_cast<std::size_t>(k + 1)]);
    return word_part_ + word_score(n_, path - kPathSlack, game_.level_record().scoring_constant) +
           position_bonus_points(level, bonuses) +
           reading_direction_points(level, oriented + (n_ - 1 - k), n_);
  }

  // Whether a placement of at most `points`, whose path is at least
  // `shortest` (a bound summed in another order), may still beat the best:
  // at equal points only a path that is not surely longer can.
  bool can_win(int points, double shortest) const {
    if (points != best_->points) return points > best_->points;
    return shortest - kPathSlack <= best_->path + kPathSlack;
  }

  // rest_[k][j]: the shortest way from the j-th cell of letter k through
  // cells of the letters after it, a cell allowed again further on.
  void shortest_rest() {
    const std::size_t count = cells_.size();
    const auto last = static_cast<std::size_t>(n_ - 1);
    std::fill_n(rest_[last].begin(), by_letter_[letters_[last]].size(), 0.0);
    for (int k = n_ - 2; k >= 0; --k) {
      const auto& here = by_letter_[letters_[static_cast<std::size_t>(k)]];
      const auto& next = by_letter_[letters_[static_cast<std::size_t>(k + 1)]];
      const auto& rest_next = rest_[static_cast<std::size_t>(k + 1)];
      auto& rest_here = rest_[static_cast<std::size_t>(k)];
      for (std::size_t j = 0; j < here.size(); ++j) {
        double shortest = INFINITY;
        const double* row = &distance_[static_cast<std::size_t>(here[j]) * count];
        for (std::size_t m = 0; m < next.size(); ++m) {
          if (next[m] == here[j]) continue;
          shortest = std::min(shortest, row[next[m]] + rest_next[m]);
        }
        rest_here[j] = shortest;
      }
    }
  }

  void place(int k, int cell) {
    chosen_[static_cast<std::size_t>(k)] = cell;
    used_[static_cast<std::size_t>(cell)] = true;
  }
  void unplace(int /*k*/, int cell) { used_[static_cast<std::size_t>(cell)] = false; }

  void extend(int k, double path, int oriented, int bonus) {
    if (k == n_) {
      score_placement();
      return;
    }
    const std::size_t count = cells_.size();
    const int from = chosen_[static_cast<std::size_t>(k - 1)];
    const Position from_position = cells_[static_cast<std::size_t>(from)];
    const auto& here = by_letter_[letters_[static_cast<std::size_t>(k)]];
    const auto& rest_here = rest_[static_cast<std::size_t>(k)];
    for (std::size_t j = 0; j < here.size(); ++j) {
      const int cell = here[j];
      if (used_[static_cast<std::size_t>(cell)]) continue;
      const Position p = cells_[static_cast<std::size_t>(cell)];
      const int next_bonus = bonus + (is_bonus_position(p) ? 1 : 0);
      if (too_many_position_bonuses(game_.level, next_bonus)) continue;
      const double next_path =
          path + distance_[static_cast<std::size_t>(from) * count + static_cast<std::size_t>(cell)];
      const int next_oriented = oriented + static_cast<int>(is_oriented(from_position, p));
      const double shortest = next_path + rest_here[j];
      if (!can_win(bound(k, shortest, next_oriented, next_bonus), shortest)) continue;
      place(k, cell);
      extend(k + 1, next_path, next_oriented, next_bonus);
      unplace(k, cell);
    }
  }

  void score_placement() {
    PositionList positions;
    for (int k = 0; k < n_; ++k) {
      positions.push_back(cells_[static_cast<std::size_t>(chosen_[static_cast<std::size_t>(k)])]);
    }
    ++best_->placements;
    const int points = word_part_ + cells_part(positions.view());
    const double path = path_length(positions.view());
    if (!beats(points, path, index_, *best_)) return;
    best_->word = word_;
    best_->word_index = index_;
    best_->positions = positions;
    best_->points = points;
    best_->path = path;
  }

  const GameState& game_;
  std::vector<Position> cells_;                        // the letters' cells, in Position order
  std::array<std::vector<int>, kAlphabet> by_letter_;  // indexes into cells_, ascending
  std::array<bool, kAlphabet> has_bonus_cell_{};
  std::vector<double> distance_;  // hop distance between cells_ i and j
  std::array<std::array<double, kAlphabet>, kAlphabet> shortest_hop_{};
  std::vector<bool> used_;

  std::string_view word_;
  int index_ = 0;
  int n_ = 0;
  int word_part_ = 0;
  double hops_path_ = 0.0;  // the sum of the word's letters' shortest hops
  std::array<std::size_t, kMaxWordLength> letters_{};
  std::array<int, kMaxWordLength + 1> bonus_after_{};  // letters k.. with a bonus cell
  std::array<std::array<double, kBagSize>, kMaxWordLength> rest_{};
  std::array<int, kMaxWordLength> chosen_{};
  BestMove* best_ = nullptr;
};

BestMove nothing_yet() {
  BestMove best;
  best.points = -1;
  best.word_index = INT_MAX;
  best.path = INFINITY;
  return best;
}

BestMove finished(BestMove best) {
  if (best.word.empty()) {
    const long placements = best.placements;
    best = BestMove{};
    best.placements = placements;
  }
  return best;
}

}  // namespace

BestMove find_best_move(const GameState& game, const Board& board) {
  Search search(game, board);
  struct Entry {
    int bound;
    int index;
  };
  const std::vector<std::string_view>& counting = counting_words();
  std::vector<Entry> words;
  words.reserve(counting.size());
  for (int index = 0; index < static_cast<int>(counting.size()); ++index) {
    const std::string_view word = counting[static_cast<std::size_t>(index)];
    if (!search.prepare(word, index)) continue;
    if (word_check_failure(game, word, TextEncoding::Bytes)) continue;
    words.push_back({search.first_bound(), index});
  }
  std::stable_sort(words.begin(), words.end(),
                   [](const Entry& a, const Entry& b) { return a.bound > b.bound; });
  BestMove best = nothing_yet();
  for (const Entry& entry : words) {
    if (entry.bound < best.points) break;
    search.prepare(counting[static_cast<std::size_t>(entry.index)], entry.index);
    search.run(best);
  }
  return finished(best);
}

std::optional<BestMove> find_best_placement(const GameState& game, const Board& board,
                                            std::string_view word) {
  Search search(game, board);
  if (word.size() < 2 || word.size() > static_cast<std::size_t>(kMaxWordLength) ||
      !search.prepare(word, 0)) {
    return std::nullopt;
  }
  BestMove best = nothing_yet();
  search.run(best);
  best = finished(best);
  if (!best.found()) return std::nullopt;
  return best;
}

}  // namespace spiraletto
