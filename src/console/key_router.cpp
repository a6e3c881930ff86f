#include "console/key_router.h"

#include <utility>

#include "console/keys.h"

namespace spiraletto {

KeyRouter::Route KeyRouter::sort(bool size_notice_up) {
  if (pasting_) return sort_pasted();
  if (quoting_) {  // after Ctrl-V the next byte is text, whatever it is
    std::string& bytes = input_.bytes();
    for_editor_ += bytes.front();
    bytes.erase(0, 1);
    quoting_ = false;
    return Route::Sorted;
  }
  const std::string key = input_.take_key();
  if (size_notice_up) return keys::is_mouse_report(key) ? Route::Sorted : Route::GoOn;
  if (key == keys::kPasteStart) {
    pasting_ = true;
    after_cr_ = false;
  } else if (key.size() == 1 && key[0] == keys::kRedrawKey) {
    return Route::Redraw;
  } else if (pointing_ && key.size() == 1 && key[0] == keys::kTabKey) {
    return Route::Tab;
  } else if (const std::optional<keys::MouseClick> click = keys::left_press(key)) {
    if (!pointing_) return Route::Sorted;
    last_click_ = *click;
    return Route::Click;
  } else if (key[0] != keys::kEscape || keys::editor_binds(key)) {
    for_editor_ += key;
    quoting_ = key.size() == 1 && key[0] == keys::kQuoteKey;
  }
  return Route::Sorted;
}

// Pasted text up to the end marker: line breaks become blanks, and nothing
// in it is a key.
KeyRouter::Route KeyRouter::sort_pasted() {
  std::string& bytes = input_.bytes();
  const std::size_t end = bytes.find(keys::kPasteEnd);
  const std::size_t text =
      end != std::string::npos ? end : bytes.size() - keys::paste_end_prefix(bytes);
  if (end == std::string::npos && text == 0) return Route::More;
  std::string_view piece = std::string_view(bytes).substr(0, text);
  // The line break that ends a pasted line is not a blank of the line.
  if (end != std::string::npos) {
    while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
  }
  for_editor_ += keys::pasted_text(piece, after_cr_);
  bytes.erase(0, end != std::string::npos ? end + keys::kPasteEnd.size() : text);
  if (end != std::string::npos) pasting_ = false;
  return Route::Sorted;
}

// One character of the locale's encoding from the front of what the editor
// was given.  A byte that starts none cannot be given to the editor: it is
// kept aside, so that the player can be told, and a '?' stands in the line
// for the character it starts (CITTÀ in the C locale is CITT?, never the
// word CITT); a character still cut off waits for its rest.
bool KeyRouter::take_char(wchar_t& c) {
  while (!for_editor_.empty()) {
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(&c, for_editor_.data(), for_editor_.size(), &state);
    if (used == static_cast<std::size_t>(-2)) return false;
    if (used == static_cast<std::size_t>(-1)) {
      const auto byte = static_cast<unsigned char>(for_editor_.front());
      refused_ += for_editor_.front();
      for_editor_.erase(0, 1);
      constexpr unsigned char kContinuation = 0xC0;  // 10xxxxxx: the rest of a UTF-8 character
      if ((byte & kContinuation) == 0x80) continue;
      c = L'?';
      return true;
    }
    for_editor_.erase(0, used == 0 ? 1 : used);
    return true;
  }
  return false;
}

std::string KeyRouter::line_done() {
  pasting_ = false;
  quoting_ = false;
  for_editor_.clear();
  return std::exchange(refused_, {});
}

}  // namespace spiraletto
