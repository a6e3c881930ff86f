// A console that keeps the screen with the Board as a terminal is given it,
// both its forms, and writes nothing: what the compact screen's tests and
// benchmarks read the grid from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/board_pointer.h"
#include "console/console.h"

namespace spiraletto::testing {

class BoardScreenConsole final : public Console {
 public:
  void write(std::string_view /*text*/) override {}
  std::string read_line() override { return {}; }
  void clear_screen() override {}
  void set_colours(std::string_view /*code*/) override {}
  void pause() override {}
  bool shows_extras() const override { return true; }
  void write_board_screen(const BoardScreen& screen) override { screen_ = screen; }
  std::optional<BoardScreen> screen_;
};

}  // namespace spiraletto::testing
