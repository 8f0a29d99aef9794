#include "nex/translated_tree.h"

#include <vector>

#include "common/percentage_matrix.h"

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

struct Node {
  int language = 0;    // a leaf's, 0 for an inner node
  std::string label;   // an inner node's label
  std::string length;  // as written, "" for none
  std::vector<Node> children;
};

// The length after a ":" as written, checked to be a number.
bool ReadLength(TreeScanner& scanner, std::string& length) {
  scanner.SkipSpace();
  if (scanner.Peek() != ':') return true;
  scanner.Take();
  scanner.SkipSpace();
  while (!scanner.AtEnd() && !EndsLabel(scanner.Peek())) {
    length += scanner.Peek();
    scanner.Take();
  }
  const std::string_view digits = !length.empty() && (length[0] == '-' || length[0] == '+')
                                      ? std::string_view(length).substr(1)
                                      : std::string_view(length);
  return IsNumber(digits);
}

// One subtree: a leaf, or children in parentheses and an optional label;
// then its length.
bool ReadSubtree(TreeScanner& scanner, const LeafNumber& leafNumber, std::vector<int>& seen,
                 Node& node, int depth) {
  // Deeper than any tree of kMatrixSize leaves: no tree. A subtree's frame
  // is small, and so 10,001 of them stay far within the stack.
  if (depth > kMatrixSize) return false;
  scanner.SkipSpace();
  if (scanner.Peek() == '(') {
    scanner.Take();
    while (true) {
      node.children.emplace_back();
      if (!ReadSubtree(scanner, leafNumber, seen, node.children.back(), depth + 1)) return false;
      scanner.SkipSpace();
      if (scanner.Peek() == ',') {
        scanner.Take();
      } else if (scanner.Peek() == ')') {
        scanner.Take();
        break;
      } else {
        return false;
      }
    }
    scanner.SkipSpace();
    return scanner.ReadLabel(node.label) && ReadLength(scanner, node.length);
  }
  std::string label;
  if (!scanner.ReadLabel(label) || label.empty()) return false;
  node.language = leafNumber(label);
  if (node.language < 1 || node.language >= static_cast<int>(seen.size()) ||
      seen[static_cast<std::size_t>(node.language)]++ > 0) {
    return false;
  }
  return ReadLength(scanner, node.length);
}

// What a node's comment keeps: its support (or other label), and a
// negative length, which is written as 0.
std::string NodeComment(const Node& node) {
  std::vector<std::string> entries;
  if (!node.label.empty()) {
    if (IsNumber(node.label)) {
      entries.push_back("support=" + node.label);
    } else {
      std::string quoted(1, kQuote);
      for (char c : node.label) {
        if (c == '[' || c == ']') continue;
        quoted += c;
        if (c == kQuote) quoted += kQuote;
      }
      entries.push_back("label=" + quoted + kQuote);
    }
  }
  if (!node.length.empty() && node.length[0] == '-') entries.push_back("length=" + node.length);
  if (entries.empty()) return {};
  std::string comment = "[&";
  for (std::size_t e = 0; e < entries.size(); ++e) comment += (e > 0 ? "," : "") + entries[e];
  return comment + "]";
}

void WriteLength(const Node& node, std::string& out) {
  if (node.length.empty()) return;
  out += ':';
  out += node.length[0] == '-' ? "0" : node.length;
}

// Children beyond two are joined by branches of length 0, first to last:
// (a,b,c) as ((a,b):0,c), the same tree for every reader that reads a
// branch of length 0 as none, and one MrBayes and BEAST 2 take.
void WriteChildren(const std::vector<Node>& children, std::size_t count, const LeafText& leafText,
                   std::string& out);

void WriteNode(const Node& node, const LeafText& leafText, std::string& out) {
  if (node.language > 0) {
    out += leafText(node.language);
  } else {
    WriteChildren(node.children, node.children.size(), leafText, out);
  }
  WriteLength(node, out);
  out += NodeComment(node);
}

void WriteChildren(const std::vector<Node>& children, std::size_t count, const LeafText& leafText,
                   std::string& out) {
  out += '(';
  if (count == 1) {
    WriteNode(children[0], leafText, out);
    out += ')';
    return;
  }
  if (count > 2) {
    WriteChildren(children, count - 1, leafText, out);
    out += ":0";
  } else {
    WriteNode(children[0], leafText, out);
  }
  out += ',';
  WriteNode(children[count - 1], leafText, out);
  out += ')';
}

}  // namespace

std::string LeafByNumber(int language) { return std::to_string(language); }

std::optional<std::string> TranslatedTree(std::string_view newick, const LeafNumber& leafNumber,
                                          int languages, const LeafText& leafText) {
  TreeScanner scanner(newick);
  std::vector<int> seen(static_cast<std::size_t>(languages) + 1, 0);
  Node root;
  if (!ReadSubtree(scanner, leafNumber, seen, root, 0)) return std::nullopt;
  scanner.SkipSpace();
  if (scanner.Peek() != ';') return std::nullopt;
  for (int language = 1; language <= languages; ++language) {
    if (seen[static_cast<std::size_t>(language)] != 1) return std::nullopt;
  }
  std::string out;
  WriteNode(root, leafText, out);
  return out + ';';
}
