// The pieces of the suite's pictures (SVG, UTF-8, lines ended by CR LF):
// coordinates, lines of markup, text for elements and attributes, the
// length of a scale bar. The tree's picture and the network's use them.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "common/arithmetic.h"

// A coordinate with at most one decimal, made where it stands (inline: a
// picture writes thousands of them).
class SvgNumber {
 public:
  explicit SvgNumber(double value) {
    const std::int32_t tenths = RoundHalfAway(value * 10);
    char* end = text_;
    if (tenths < 0) *end++ = '-';
    end = std::to_chars(end, std::end(text_), std::abs(tenths) / 10).ptr;
    if (tenths % 10 != 0) {
      *end++ = '.';
      *end++ = static_cast<char>('0' + std::abs(tenths) % 10);
    }
    size_ = static_cast<std::size_t>(end - text_);
  }
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[16];
  std::size_t size_ = 0;
};

// Appends a line of the picture: its pieces one after the other, then the
// end of the line; the room for all of it made at once.
inline void AddSvgLine(std::string& text, std::initializer_list<std::string_view> pieces) {
  std::size_t length = 2;
  for (const std::string_view piece : pieces) length += piece.size();
  text.reserve(text.size() + length);
  for (const std::string_view piece : pieces) text += piece;
  text += "\r\n";
}

// Text for an XML element or attribute: the markup characters escaped, the
// control characters (which XML does not allow) shown as their code page 437
// glyphs, and so is a byte that is no part of a UTF-8 character (only a file
// name typed on the command line brings one), each on its own: the UTF-8
// around it stays as it is.
std::string XmlText(const std::string& text);

// The fonts and the margin the pictures share.
inline constexpr double kSvgMargin = 20;
inline constexpr double kSvgTitleFont = 16;
inline constexpr double kSvgSubtitleFont = 12;
// The width of a letter, in parts of its font size: wider than the average
// letter of a proportional font, so that the room measured for a name always
// holds it.
inline constexpr double kSvgLetterWidth = 0.62;

// The start of a picture: the XML declaration, the svg element of the
// size, its title, a white ground, the title and the subtitle above.
void AddSvgHeader(std::string& svg, double width, double height, const std::string& title,
                  const std::string& subtitle);

// A scale bar from (left, y) of the given length in pixels, its ends marked,
// and its label after it.
void AddScaleBar(std::string& svg, double left, double y, double length, const std::string& label);

// A bar of a round length, 1, 2 or 5 times a power of ten, about a fifth of
// the longest way.
int ScaleBarLength(double longest);
