// measure-levels: measures the levels by the computer playing itself, fits
// their ratings and writes the table that the game compiles in.
//
//   measure-levels [--games N] [--levels A-B] [--threads N] [--seed S] [--out FILE]
//   measure-levels --counts FILE [--about TEXT] [--out FILE]
//
// Prints the fit and the games' counts; with --out (all eight levels only)
// writes the table's source, to be src/record/level_strength.cpp.  Ctrl-C
// or SIGTERM stops it beginning games: the games played so far are fitted
// and written, every pair within one game of the others.  --counts fits the
// counts that a run printed instead of playing; --about says in the
// source's comment where they came from.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "measure.h"
#include "record/record.h"

namespace {

using spiraletto::parse_decimal;
using namespace spiraletto::measure;

int usage() {
  std::cerr << "usage: measure-levels [--games N] [--levels A-B] [--threads N] [--seed S] "
               "[--out FILE]\n"
               "       measure-levels --counts FILE [--about TEXT] [--out FILE]\n";
  return 2;
}

std::atomic<bool> stop_requested{false};

extern "C" void request_stop(int /*signal*/) { stop_requested.store(true); }

// The first line a fixed command prints, or `fallback`.
std::string command_line_of(const char* command, const char* fallback) {
  FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return fallback;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  if (status != 0) return fallback;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out.empty() ? fallback : out;
}

}  // namespace

int main(int argc, char** argv) {
  MeasureOptions options;
  const unsigned cores = std::thread::hardware_concurrency();
  options.threads = cores > 0 ? static_cast<int>(cores) : 1;
  std::string out_path;
  std::string counts_path;
  std::string about_text;
  std::string command = "measure-levels";
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    command += " " + arg;
    if (a + 1 >= argc) return usage();
    const std::string value = argv[++a];
    command += " " + value;
    if (arg == "--out") {
      out_path = value;
      continue;
    }
    if (arg == "--counts") {
      counts_path = value;
      continue;
    }
    if (arg == "--about") {
      about_text = value;
      continue;
    }
    if (arg == "--levels") {
      const std::size_t dash = value.find('-');
      if (dash == std::string::npos) return usage();
      const auto first = parse_decimal(value.substr(0, dash), 8);
      const auto last = parse_decimal(value.substr(dash + 1), 8);
      if (!first || !last || *first < 1 || *last <= *first) return usage();
      options.first_level = static_cast<int>(*first);
      options.last_level = static_cast<int>(*last);
      continue;
    }
    const auto number = parse_decimal(value, 1u << 30);
    if (!number) return usage();
    if (arg == "--games" && *number > 0) {
      options.games_per_pair = static_cast<int>(*number);
    } else if (arg == "--threads" && *number > 0) {
      options.threads = static_cast<int>(*number);
    } else if (arg == "--seed") {
      options.first_seed = *number;
    } else {
      return usage();
    }
  }
  if (!out_path.empty() && (options.first_level != 1 || options.last_level != 8)) {
    std::cerr << "measure-levels: --out needs all eight levels\n";
    return 2;
  }

  // The sources as they stand when the games begin.
  std::string commit = command_line_of("git rev-parse HEAD 2>/dev/null", "unknown");
  if (commit != "unknown" &&
      !command_line_of("git status --porcelain --untracked-files=no 2>/dev/null", "").empty()) {
    commit += " with changes";
  }
  const auto start = std::chrono::steady_clock::now();
  ScoreTable scores;
  if (!counts_path.empty()) {
    std::ifstream file(counts_path);
    std::ostringstream text;
    text << file.rdbuf();
    const std::optional<ScoreTable> read = parse_counts(text.str());
    if (!file || !read) {
      std::cerr << "measure-levels: no table of counts in " << counts_path << "\n";
      return 1;
    }
    scores = *read;
    options.first_level = 1;
    options.last_level = static_cast<int>(scores.size());
  } else {
    options.stop = &stop_requested;
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    scores = play_pairs(options, [start](long done, long total) {
      if (done % 64 != 0 && done != total) return;
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::fprintf(stderr, "\r%ld/%ld games, %.0f s", done, total, seconds);
      if (done == total) std::fprintf(stderr, "\n");
    });
    std::fprintf(stderr, "\n");
  }
  // A fit of counts alone played nothing: its time is not the measure's.
  const double seconds =
      counts_path.empty()
          ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
          : 0.0;

  std::string why;
  const auto fit = fit_strength(scores, &why);
  if (!fit) {
    std::cerr << "measure-levels: " << why << "\n";
    return 1;
  }
  std::cout << fit_text(*fit, scores, options.first_level) << "\nCounts:\n"
            << counts_text(scores, options.first_level);
  std::printf("\n%d games per pair at least, %d threads, %.0f s\n", fewest_games(scores),
              options.threads, seconds);
  std::fflush(stdout);
  if (out_path.empty()) return 0;

  TableSource about;
  about.command = command;
  about.commit = commit;
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", &utc);
  about.date = date;
  about.seconds = seconds;
  about.about = about_text;
  std::ofstream file(out_path, std::ios::binary | std::ios::trunc);
  file << table_source(*fit, scores, about);
  file.close();
  if (!file) {
    std::cerr << "measure-levels: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
