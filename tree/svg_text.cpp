/*
 * Builds the markup the pictures share, appending finished lines to the caller's string. Titles
 * and labels pass through XmlText before they enter the markup, and coordinates through SvgNumber.
 * AddSvgHeader has to come first and leaves the svg element open, for the caller to close.
 */
#include "tree/svg_text.h"

#include "platform/characters.h"
#include "platform/cp437.h"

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
          // A character beyond ASCII takes at least two bytes in UTF-8, so a length of 1 marks a
          // stray byte. Only that byte is consumed, and the next one is tried afresh.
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

void AddSvgHeader(std::string& svg, double width, double height, const std::string& title,
                  const std::string& subtitle) {
  AddSvgLine(svg, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"});
  AddSvgLine(svg, {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", SvgNumber(width), "\" height=\"",
                   SvgNumber(height), "\" viewBox=\"0 0 ", SvgNumber(width), " ", SvgNumber(height),
                   "\" font-family=\"sans-serif\">"});
  AddSvgLine(svg, {"<title>", XmlText(title), "</title>"});
  // SVG paints in document order: the white ground must precede whatever is to be seen on it.
  AddSvgLine(svg, {"<rect width=\"100%\" height=\"100%\" fill=\"white\"/>"});
  AddSvgLine(svg, {"<text x=\"", SvgNumber(kSvgMargin), "\" y=\"28\" font-size=\"", SvgNumber(kSvgTitleFont),
                   "\" font-weight=\"bold\">", XmlText(title), "</text>"});
  AddSvgLine(svg, {"<text x=\"", SvgNumber(kSvgMargin), "\" y=\"48\" font-size=\"", SvgNumber(kSvgSubtitleFont),
                   "\">", XmlText(subtitle), "</text>"});
}

void AddScaleBar(std::string& svg, double left, double y, double length, const std::string& label) {
  constexpr double kLabelGap = 6;
  const double end = left + length;
  // Three strokes in one path: the left tick, the bar, the right tick, each tick reaching 4 above
  // and below y.
  AddSvgLine(svg, {"<path d=\"M", SvgNumber(left), " ", SvgNumber(y - 4), "V", SvgNumber(y + 4), "M",
                   SvgNumber(left), " ", SvgNumber(y), "H", SvgNumber(end), "M", SvgNumber(end), " ",
                   SvgNumber(y - 4), "V", SvgNumber(y + 4), "\" stroke=\"black\" stroke-width=\"1.5\"/>"});
  AddSvgLine(svg, {"<text x=\"", SvgNumber(end + kLabelGap), "\" y=\"", SvgNumber(y + 4), "\" font-size=\"",
                   SvgNumber(kSvgSubtitleFont), "\">", XmlText(label), "</text>"});
}

int ScaleBarLength(double longest) {
  int bar = 1;
  for (int power = 1; power <= 100000000; power *= 10) {
    // The candidates rise from 1 to 500000000, which fits an int, so the last one that fits is the
    // largest: for 760 the limit is 152 and the bar 100. Below 5 none fits and the bar stays 1,
    // never 0, which a caller stepping by it relies on.
    for (int step : {1, 2, 5}) {
      if (step * power <= longest / 5) bar = step * power;
    }
  }
  return bar;
}
