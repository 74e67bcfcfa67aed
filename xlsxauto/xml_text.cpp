/*
 * Turns the bytes of package parts into pugixml trees and writes trees, or single tags and pieces
 * of text, back as UTF-8. parseXmlPart reports failure through its result and error text, while
 * the append functions add to the end of the caller's string, so a large part can be built piece
 * by piece. Lookups compare names without their namespace prefix. appendEscaped and
 * unescapeSpreadsheetText share one test for _xHHHH_, so both agree on what counts as an escape.
 * No state is kept between calls.
 */
#include "xlsxauto/xml_text.h"

#include <cstring>

namespace arvena::xlsx {
namespace {

// Collects pugixml's output, which may arrive in several chunks, so each write must append.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when "_xHHHH_" (a character written by its code) starts at position i.
bool isCharacterEscapeAt(std::string_view text, std::size_t i) {
  // The bound requires all seven characters to be present, so the reads after it stay inside text.
  return i + 6 < text.size() && text[i] == '_' && text[i + 1] == 'x' && text[i + 6] == '_' &&
         isHexDigit(text[i + 2]) && isHexDigit(text[i + 3]) && isHexDigit(text[i + 4]) &&
         isHexDigit(text[i + 5]);
}

// Three bytes are enough because the only caller passes four hex digits, at most FFFF. For example
// E9 gives C3 A9.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool parseXmlPart(std::string_view name, std::string_view bytes, pugi::xml_document& document,
                  std::string& error) {
  // A declaration may only stand before the root element; looking at the whole part costs one
  // pass and also catches one hidden behind a byte-order mark or a comment.
  static constexpr std::string_view kDoctype = "<!DOCTYPE";
  // This is a plain byte search, so a part holding either text inside a comment or CDATA section
  // is refused too.
  if (bytes.find(kDoctype) != std::string_view::npos ||
      bytes.find("<!ENTITY") != std::string_view::npos) {
    error = "part " + std::string(name) + " declares a document type (entities are refused)";
    return false;
  }
  // parse_ws_pcdata_single keeps white space that is an element's only content, so the blank in
  // "<t> </t>" survives while indentation between elements is dropped. load_buffer copies the
  // bytes, so they need not outlive the call.
  pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(),
                           pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  if (!result) {
    error = "part " + std::string(name) + " is not well-formed XML: " + result.description() +
            " at byte " + std::to_string(result.offset);
    return false;
  }
  if (!document.document_element()) {
    error = "part " + std::string(name) + " has no root element";
    return false;
  }
  return true;
}

std::string printXmlPart(const pugi::xml_document& document) {
  StringWriter writer;
  writer.out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  // Only the root element is printed, which is why the declaration is written by hand above.
  document.document_element().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return std::move(writer.out);
}

// Writes the entity of a character that XML markup reserves; false for any other character.
bool appendMarkupEntity(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return true;
    case '<':
      out += "&lt;";
      return true;
    case '>':
      out += "&gt;";
      return true;
    case '"':
      out += "&quot;";
      return true;
    default:
      return false;
  }
}

void appendAttributeValue(std::string& out, std::string_view value) {
  for (char c : value) {
    if (appendMarkupEntity(out, c)) continue;
    switch (c) {
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
}

// The tag is left open even for an element without children, so the caller must write the end tag.
void appendStartTag(std::string& out, const pugi::xml_node& element) {
  out += '<';
  out += element.name();
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    appendAttributeValue(out, a.value());
    out += '"';
  }
  out += '>';
}

void appendNode(std::string& out, const pugi::xml_node& node) {
  StringWriter writer;
  // The text so far is moved into the writer and back, which appends without copying it.
  writer.out = std::move(out);
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  out = std::move(writer.out);
}

void appendEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (appendMarkupEntity(out, c)) continue;
    switch (c) {
      case '\r':  // a carriage return written as it is would be read as a line feed
        out += "&#13;";
        break;
      case '_':
        // A literal "_xHHHH_" would read back as the character it names; its underscore is
        // written escaped itself.
        out += isCharacterEscapeAt(text, i) ? "_x005F_" : "_";
        break;
      default:
        // The cast keeps UTF-8 bytes from 0x80 up out of this branch where char is signed. A
        // vertical tab (0x0B) becomes "_x000B_".
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          static const char kHex[] = "0123456789ABCDEF";
          out += "_x00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
          out += '_';
        } else {
          out += c;
        }
    }
  }
}

// The view points into the node's own name, so it must not outlive the document.
std::string_view localName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks at direct children only and gives an empty node when none matches.
pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && localName(child) == name) return child;
  return {};
}

// The first match in document order wins, so an unprefixed "id" standing before "r:id" is the one
// returned.
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    std::string_view full = a.name();
    std::size_t colon = full.find(':');
    if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name) return a;
  }
  return {};
}

std::string unescapeSpreadsheetText(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isCharacterEscapeAt(text, i)) {
      unsigned code =
          static_cast<unsigned>(std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16));
      appendUtf8(out, code);
      // Together with the loop's own step this skips all seven characters, so an underscore just
      // decoded cannot begin another escape.
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace arvena::xlsx
