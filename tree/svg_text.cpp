#include "tree/svg_text.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "common/arithmetic.h"
#include "platform/characters.h"
#include "platform/cp437.h"

SvgNumber::SvgNumber(double value) {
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

void AddSvgLine(std::string& text, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) text += piece;
  text += "\r\n";
}

std::string XmlText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (byte < 0x20) {
          AppendCp437AsUtf8(byte, out);
        } else if (byte < 0x80) {
          out += static_cast<char>(byte);
        } else {
          const char32_t code = DecodeAt(text, i, length);
          if (length == 1) {
            AppendCp437AsUtf8(byte, out);
          } else if (code == 0xFFFE || code == 0xFFFF) {
            out += "\xEF\xBF\xBD";  // no characters of XML
          } else {
            out.append(text, i, length);
          }
        }
    }
    i += length;
  }
  return out;
}

int ScaleBarLength(double longest) {
  int bar = 1;
  for (int power = 1; power <= 100000000; power *= 10) {
    for (int step : {1, 2, 5}) {
      if (step * power <= longest / 5) bar = step * power;
    }
  }
  return bar;
}
