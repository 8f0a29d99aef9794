#include "nex/translated_tree.h"

#include <vector>

namespace {

constexpr char kQuote = '\'';

bool EndsLabel(char c) {
  return c == '(' || c == ')' || c == ',' || c == ':' || c == ';' || c == '[' || c == ' ' ||
         c == '\t' || c == '\r' || c == '\n';
}

bool IsNumber(std::string_view text) {
  if (text.empty()) return false;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c != '.') {
      return false;
    }
  }
  return digits;
}

class TreeScanner {
 public:
  explicit TreeScanner(std::string_view text) : text_(text) {}

  // Blanks, line ends and comments.
  void SkipSpace() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '[') {
        const std::size_t end = text_.find(']', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at_;
      } else {
        return;
      }
    }
  }
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  void Take() { ++at_; }

  // A label as the reader means it: a quoted one without its quotes, the
  // doubled quotes single; an unquoted one with its underscores as blanks.
  // Answers false for an unclosed quote.
  bool ReadLabel(std::string& label) {
    label.clear();
    if (Peek() == kQuote) {
      ++at_;
      while (true) {
        if (AtEnd()) return false;
        const char c = text_[at_++];
        if (c != kQuote) {
          label += c;
        } else if (Peek() == kQuote) {
          label += kQuote;
          ++at_;
        } else {
          return true;
        }
      }
    }
    while (!AtEnd() && !EndsLabel(text_[at_])) {
      const char c = text_[at_++];
      label += c == '_' ? ' ' : c;
    }
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The length after a ":" as written, checked to be a number.
bool ReadLength(TreeScanner& scanner, std::string& out) {
  scanner.SkipSpace();
  if (scanner.Peek() != ':') return true;
  scanner.Take();
  scanner.SkipSpace();
  std::string length;
  while (!scanner.AtEnd() && !EndsLabel(scanner.Peek())) {
    length += scanner.Peek();
    scanner.Take();
  }
  const std::string_view digits = length.size() > 0 && (length[0] == '-' || length[0] == '+')
                                      ? std::string_view(length).substr(1)
                                      : std::string_view(length);
  bool exponent = false;
  for (char c : digits) {
    if (c == 'e' || c == 'E') exponent = true;
  }
  if (!exponent && !IsNumber(digits)) return false;
  out += ':';
  out += length;
  return true;
}

// The comment that keeps an inner node's label.
std::string LabelComment(const std::string& label) {
  if (IsNumber(label)) return "[&support=" + label + "]";
  std::string quoted(1, kQuote);
  for (char c : label) {
    if (c == '[' || c == ']') continue;
    quoted += c;
    if (c == kQuote) quoted += kQuote;
  }
  return "[&label=" + quoted + kQuote + "]";
}

// One subtree: a leaf, or children in parentheses and an optional label;
// then its length.
bool ReadSubtree(TreeScanner& scanner, const LeafNumber& leafNumber, std::vector<int>& seen,
                 std::string& out, int depth) {
  // Deeper than any tree of 181 leaves: no tree.
  if (depth > 1000) return false;
  scanner.SkipSpace();
  std::string label;
  if (scanner.Peek() == '(') {
    scanner.Take();
    out += '(';
    while (true) {
      if (!ReadSubtree(scanner, leafNumber, seen, out, depth + 1)) return false;
      scanner.SkipSpace();
      if (scanner.Peek() == ',') {
        scanner.Take();
        out += ',';
      } else if (scanner.Peek() == ')') {
        scanner.Take();
        out += ')';
        break;
      } else {
        return false;
      }
    }
    scanner.SkipSpace();
    if (!scanner.ReadLabel(label)) return false;
    if (!ReadLength(scanner, out)) return false;
    if (!label.empty()) out += LabelComment(label);
    return true;
  }
  if (!scanner.ReadLabel(label) || label.empty()) return false;
  const int number = leafNumber(label);
  if (number < 1 || number >= static_cast<int>(seen.size()) || seen[static_cast<std::size_t>(number)]++ > 0) {
    return false;
  }
  out += std::to_string(number);
  return ReadLength(scanner, out);
}

}  // namespace

std::optional<std::string> TranslatedTree(std::string_view newick, const LeafNumber& leafNumber,
                                          int languages) {
  TreeScanner scanner(newick);
  std::vector<int> seen(static_cast<std::size_t>(languages) + 1, 0);
  std::string out;
  if (!ReadSubtree(scanner, leafNumber, seen, out, 0)) return std::nullopt;
  scanner.SkipSpace();
  if (scanner.Peek() != ';') return std::nullopt;
  for (int language = 1; language <= languages; ++language) {
    if (seen[static_cast<std::size_t>(language)] != 1) return std::nullopt;
  }
  return out + ';';
}
