// Placeholder until the first measure.
#include "record/rating.h"

namespace spiraletto {

namespace {

constexpr LevelStrength kMeasured{
    .computer = {{{1000, 0},
                  {1100, 50},
                  {1200, 50},
                  {1300, 50},
                  {1400, 50},
                  {1500, 50},
                  {1600, 50},
                  {1700, 50}}},
    .player = {{{1000, 50},
                {1100, 50},
                {1200, 50},
                {1300, 50},
                {1400, 50},
                {1500, 50},
                {1600, 50},
                {1700, 50}}},
    .games_per_pair = 0,
    .command = "",
    .commit = "",
    .date = "",
};

}  // namespace

const LevelStrength& level_strength() { return kMeasured; }

}  // namespace spiraletto
