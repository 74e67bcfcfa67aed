// Reading and writing the XML of package parts.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace arvena::xlsx {

// Parses a part. XML with a document type declaration is refused: package parts have none, and
// it is where entity definitions (and their expansion) would come from. On failure returns false
// with the part's name and the reason in error.
bool parseXmlPart(std::string_view name, std::string_view bytes, pugi::xml_document& document,
                  std::string& error);

// The document as a part: the XML declaration and the elements without added white space.
std::string printXmlPart(const pugi::xml_document& document);

// An attribute value: &, <, > and " as entities, tab, line feed and carriage return as character
// references (which attribute value normalisation would otherwise turn into blanks).
void appendAttributeValue(std::string& out, std::string_view value);

// The element's start tag with its attributes ("<row r=\"1\">").
void appendStartTag(std::string& out, const pugi::xml_node& element);
// The node as XML, without added white space.
void appendNode(std::string& out, const pugi::xml_node& node);

// Cell text with &, <, > and " written as entities and carriage returns as a character reference.
// Characters
// XML 1.0 cannot hold (control characters other than tab, line feed and carriage return) are
// written in the _xHHHH_ form spreadsheet files use.
void appendEscaped(std::string& out, std::string_view text);

// The local name of an element ("x:row" and "row" both give "row").
std::string_view localName(const pugi::xml_node& node);
// The first child element with the local name.
pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view name);
// The value of an attribute by its local name, ignoring its namespace prefix ("r:id" for "id").
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, std::string_view name);

// Spreadsheet text as stored: _xHHHH_ escapes are turned into their characters.
std::string unescapeSpreadsheetText(std::string_view text);

}  // namespace arvena::xlsx
