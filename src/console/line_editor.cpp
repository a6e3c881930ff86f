/*
 * Hands line editing to libedit when SPIRALETTO_HAVE_LIBEDIT is defined; without it the factory
 * returns nullptr. The library pulls each character through a static callback, which finds its
 * editor object again by the client data pointer stored at construction. open_line_editor gives an
 * object out only once el_init has succeeded, so reading and redrawing use the handle without
 * testing it.
 */
#include "console/line_editor.h"

#ifdef SPIRALETTO_HAVE_LIBEDIT
#include <histedit.h>

#include <cstdio>
#include <string_view>

#include "console/keys.h"
#endif

namespace spiraletto {

#ifdef SPIRALETTO_HAVE_LIBEDIT

namespace {

class EditlineEditor final : public LineEditor {
 public:
  explicit EditlineEditor(CharSource next_char) : next_char_(std::move(next_char)) {
    editline_ = ::el_init("spiraletto", stdin, stdout, stderr);
    if (editline_ == nullptr) return;
    ::el_set(editline_, EL_CLIENTDATA, this);
    ::el_set(editline_, EL_EDITOR, "emacs");
    ::el_set(editline_, EL_SIGNAL, 0);  // the console's own handlers keep the terminal
    ::el_set(editline_, EL_PROMPT, &EditlineEditor::prompt_of);
    ::el_set(editline_, EL_GETCFN, &EditlineEditor::char_of);
    ::el_set(editline_, EL_BIND, "^I", "ed-insert", nullptr);  // a Tab is text
    for (const keys::EditorKey& key : keys::kEditorKeys) {
      // libedit wants a C string and a string_view promises no closing null, so the sequence is
      // copied first.
      const std::string sequence(key.sequence);
      ::el_set(editline_, EL_BIND, sequence.c_str(), key.command, nullptr);
    }
  }
  ~EditlineEditor() override {
    if (editline_ != nullptr) ::el_end(editline_);
  }
  // libedit holds this object's address, and a second owner of the handle would end it twice.
  EditlineEditor(const EditlineEditor&) = delete;
  EditlineEditor& operator=(const EditlineEditor&) = delete;

  bool ready() const { return editline_ != nullptr; }

  std::optional<std::string> read(const std::string& prompt) override {
    prompt_ = prompt;
    int count = 0;
    const char* line = ::el_gets(editline_, &count);
    // An empty line still counts its line break, so Enter alone gives a count of 1 and an empty
    // string, not nullopt.
    if (line == nullptr || count <= 0) return std::nullopt;
    std::string_view text(line, static_cast<std::size_t>(count));
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return std::string(text);
  }

  void redraw() override {
    ::el_resize(editline_);
    ::el_set(editline_, EL_REFRESH);
  }

  std::string line() const override {
    const LineInfo* info = ::el_line(editline_);
    if (info == nullptr || info->buffer == nullptr) return {};
    return {info->buffer, static_cast<std::size_t>(info->lastchar - info->buffer)};
  }

  // Counts wide characters where line() counts bytes: in UTF-8 an "è" is one here and two there.
  std::size_t line_characters() const override {
    const LineInfoW* info = ::el_wline(editline_);
    if (info == nullptr || info->buffer == nullptr) return 0;
    return static_cast<std::size_t>(info->lastchar - info->buffer);
  }

 private:
  static EditlineEditor& of(EditLine* editline) {
    void* self = nullptr;
    ::el_get(editline, EL_CLIENTDATA, &self);
    return *static_cast<EditlineEditor*>(self);
  }
  static char* prompt_of(EditLine* editline) { return of(editline).prompt_.data(); }
  static int char_of(EditLine* editline, wchar_t* c) {
    wchar_t got = 0;
    // To libedit 0 means the end of input and 1 means one character stored.
    if (!of(editline).next_char_(got)) return 0;
    *c = got;
    return 1;
  }

  CharSource next_char_;
  EditLine* editline_ = nullptr;
  std::string prompt_;
};

}  // namespace

std::unique_ptr<LineEditor> open_line_editor(LineEditor::CharSource next_char) {
  auto editor = std::make_unique<EditlineEditor>(std::move(next_char));
  if (!editor->ready()) return nullptr;
  return editor;
}

#else

std::unique_ptr<LineEditor> open_line_editor(LineEditor::CharSource /*next_char*/) {
  return nullptr;
}

#endif

}  // namespace spiraletto
