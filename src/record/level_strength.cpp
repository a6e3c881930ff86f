// The levels' ratings, as tools/measure-levels measured them: the computer
// playing itself, the player's side played by each level's search under the
// player's rules.  Written by that program; measure again rather than edit.
//
// Games per pair of levels: 200.
// Counts played by: measure-levels --games 200 (commit 3bb5d90, 2 threads, 2764 s)
// The player's side's level, the computer's, games, the player's side's points:
//   1 1 200 147.0
//   1 2 200 94.5
//   1 3 200 44.0
//   1 4 200 0.0
//   1 5 200 0.0
//   1 6 200 0.0
//   1 7 200 0.0
//   1 8 200 0.0
//   2 1 200 191.0
//   2 2 200 157.0
//   2 3 200 117.5
//   2 4 200 2.0
//   2 5 200 0.0
//   2 6 200 0.0
//   2 7 200 0.0
//   2 8 200 0.0
//   3 1 200 193.0
//   3 2 200 186.0
//   3 3 200 155.5
//   3 4 200 3.0
//   3 5 200 0.0
//   3 6 200 0.0
//   3 7 200 0.0
//   3 8 200 0.0
//   4 1 200 200.0
//   4 2 200 200.0
//   4 3 200 200.0
//   4 4 200 171.0
//   4 5 200 104.5
//   4 6 200 39.0
//   4 7 200 18.5
//   4 8 200 2.0
//   5 1 200 200.0
//   5 2 200 200.0
//   5 3 200 200.0
//   5 4 200 199.0
//   5 5 200 182.0
//   5 6 200 150.0
//   5 7 200 110.0
//   5 8 200 23.0
//   6 1 200 200.0
//   6 2 200 200.0
//   6 3 200 200.0
//   6 4 200 200.0
//   6 5 200 196.0
//   6 6 200 186.0
//   6 7 200 152.5
//   6 8 200 54.5
//   7 1 200 200.0
//   7 2 200 200.0
//   7 3 200 200.0
//   7 4 200 200.0
//   7 5 200 199.0
//   7 6 200 200.0
//   7 7 200 187.0
//   7 8 200 98.0
//   8 1 200 200.0
//   8 2 200 200.0
//   8 3 200 200.0
//   8 4 200 200.0
//   8 5 200 195.5
//   8 6 200 186.0
//   8 7 200 169.0
//   8 8 200 194.0

#include "record/rating.h"

namespace spiraletto {

namespace {

constexpr LevelStrength kMeasured{
    .computer = {{
        {1000.0, 0.0},    // ELEMENTARE
        {1213.4, 58.1},   // FACILE
        {1406.7, 58.4},   // BASSO
        {2372.3, 163.8},  // MEDIO
        {2706.4, 175.1},  // ALTO
        {2942.3, 176.1},  // DIFFICILE
        {3131.5, 177.0},  // ARDUO
        {3442.6, 178.3},  // IPER-ARDUO
    }},
    .player = {{
        {1186.5, 47.9},   // ELEMENTARE
        {1466.0, 58.4},   // FACILE
        {1628.1, 66.8},   // BASSO
        {2707.8, 171.8},  // MEDIO
        {3137.2, 176.4},  // ALTO
        {3320.6, 178.0},  // DIFFICILE
        {3498.1, 180.1},  // ARDUO
        {3668.2, 183.5},  // IPER-ARDUO
    }},
    .games_per_pair = 200,
    .command =
        "measure-levels --counts tools/measure-levels/counts-2026-12-18.txt --about Counts played "
        "by: measure-levels --games 200 (commit 3bb5d90, 2 threads, 2764 s) --out "
        "src/record/level_strength.cpp",
    .commit = "671717584fd09d4564044f6af4bbbf3904fef9a0",
    .date = "2026-12-18 15:52 UTC",
};

}  // namespace

const LevelStrength& level_strength() { return kMeasured; }

}  // namespace spiraletto
