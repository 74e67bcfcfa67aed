/*
 * Keeps a workbook package in memory, lets its sheets be listed, renamed and added, and writes it
 * out again. Loading follows the relationships from the package root to the workbook part and on
 * to the shared strings and worksheets, keeping three control parts as live XML trees. Edits
 * change those trees and set a flag for each part affected. Writing rebuilds the flagged parts and
 * passes the rest on with the bytes they were read with. A worksheet's cell edits reach the output
 * only if its changed mark is set or its part is new. Entries of sheets_ and sheetIds_ at the same
 * index belong together.
 */
#include "xlsxauto/workbook_document.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "xlsxauto/xml_text.h"

namespace arvena::xlsx {
namespace {

// Declared as the default namespace inside a prefixed sheetData, so that the unprefixed rows
// written there belong to it.
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kWorksheetType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr std::string_view kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr std::string_view kTemplateContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
// This part has a fixed name in the package format; it is looked up directly because no
// relationship leads to it.
constexpr std::string_view kContentTypesPart = "[Content_Types].xml";

// The part names here, the targets in the two relationship texts below and the names in blank()
// have to agree, or load refuses the blank workbook.
const char kBlankContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
const char kBlankRootRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// The r:id of the sheet has to match the relationship of that Id in kBlankWorkbookRelationships;
// load finds the worksheet's part through it.
const char kBlankWorkbook[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView/></bookViews><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char kBlankWorkbookRelationships[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
// Excel expects the first two fills to be none and gray125, so both are present although no cell
// uses them. The single cellXfs entry is style 0, which applies to cells without a style.
const char kBlankStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";
// Serves twice: as the first sheet of a blank workbook and, in sheetPart, as the frame for a sheet
// added since loading. It needs its sheetData element, since rows are written only where one
// stands.
const char kBlankWorksheet[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<dimension ref="A1"/><sheetData/></worksheet>)";

[[noreturn]] void damaged(const std::string& what) {
  throw std::runtime_error(what);
}

// The returned node is a handle into doc and is valid only as long as doc lives.
pugi::xml_node parsePart(std::string_view name, std::string_view bytes, pugi::xml_document& doc) {
  std::string error;
  if (!parseXmlPart(name, bytes, doc, error)) damaged(error);
  return doc.document_element();
}

// The folder of a part name ("xl/" for "xl/workbook.xml").
std::string folderOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The part a relationship's target names, relative to the source part's folder or absolute.
std::string resolveTarget(std::string_view sourceFolder, std::string_view target) {
  // A leading slash means the path starts at the package root, so the source folder is left out.
  std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                             : std::string(sourceFolder) + std::string(target);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string piece =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A ".." takes away the piece before it and does nothing at the root. From "xl/", the target
    // "../custom/./a.xml" leaves the pieces "custom" and "a.xml", joined as "custom/a.xml".
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string resolved;
  for (const std::string& piece : pieces) resolved += (resolved.empty() ? "" : "/") + piece;
  return resolved;
}

// The relationships part of a part ("xl/_rels/workbook.xml.rels" for "xl/workbook.xml").
std::string relationshipsPartOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  std::string folder =
      slash == std::string_view::npos ? "" : std::string(part.substr(0, slash + 1));
  std::string file(slash == std::string_view::npos ? part : part.substr(slash + 1));
  return folder + "_rels/" + file + ".rels";
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.ends_with(end);
}

// Folds only A to Z, independent of the locale; the bytes of multi-byte UTF-8 characters pass
// unchanged.
char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiLower(x) == asciiLower(y);
         });
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a character counts once
// however long it is: "é" has two bytes and counts as 1.
std::size_t characterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The namespace prefix (with its colon) the element's document gives the relationships namespace.
std::string relationshipPrefix(pugi::xml_node root) {
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    // The prefix is free to choose in XML, so it is found by its namespace. For xmlns:rel the
    // result is "rel:", as substr(6) cuts off "xmlns:".
    if (name.starts_with("xmlns:") && a.value() == kRelationshipNamespace)
      return std::string(name.substr(6)) + ":";
  }
  // With no declaration present one is added to the root, so the call can change the tree that
  // will be saved.
  root.append_attribute("xmlns:r").set_value(std::string(kRelationshipNamespace).c_str());
  return "r:";
}

}  // namespace

// The new workbook goes through the same load as a file, which fills the trees and the sheet list.
std::unique_ptr<WorkbookDocument> WorkbookDocument::blank() {
  std::vector<PackagePart> parts = {
      {std::string(kContentTypesPart), kBlankContentTypes},
      {"_rels/.rels", kBlankRootRelationships},
      {"xl/workbook.xml", kBlankWorkbook},
      {"xl/_rels/workbook.xml.rels", kBlankWorkbookRelationships},
      {"xl/styles.xml", kBlankStyles},
      {"xl/worksheets/sheet1.xml", kBlankWorksheet},
  };
  std::unique_ptr<WorkbookDocument> document(new WorkbookDocument);
  document->parts_ = std::move(parts);
  // With parts_ already filled and no bytes given, load skips unpacking; parts_ must therefore be
  // set first.
  document->load({}, {});
  return document;
}

std::unique_ptr<WorkbookDocument> WorkbookDocument::read(std::string_view bytes,
                                                         const PackageLimits& limits) {
  std::unique_ptr<WorkbookDocument> document(new WorkbookDocument);
  document->load(bytes, limits);
  return document;
}

// The pointer leads into parts_ and holds until that vector changes. Names are compared exactly,
// including case.
const std::string* WorkbookDocument::partBytes(std::string_view name) const {
  for (const PackagePart& part : parts_)
    if (part.name == name) return &part.bytes;
  return nullptr;
}

void WorkbookDocument::load(std::string_view bytes, const PackageLimits& limits) {
  // Empty bytes skip the unpacking only if blank() has supplied parts. An empty file passed to
  // read() still goes to readPackage.
  if (!bytes.empty() || parts_.empty()) {
    std::string error;
    if (!readPackage(bytes, limits, parts_, error)) damaged(error);
  }
  const std::string* contentTypes = partBytes(kContentTypesPart);
  if (!contentTypes) damaged("the package has no content types part (not a workbook)");
  parsePart(kContentTypesPart, *contentTypes, contentTypesXml_);

  // The workbook part is the package's office document.
  const std::string* rootRels = partBytes("_rels/.rels");
  if (!rootRels) damaged("the package has no relationships part (not a workbook)");
  pugi::xml_document rootRelsXml;
  pugi::xml_node root = parsePart("_rels/.rels", *rootRels, rootRelsXml);
  for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
    if (localName(r) == "Relationship" &&
        endsWith(r.attribute("Type").value(), "/officeDocument")) {
      // The first relationship of this type decides, and the target is resolved from the package
      // root, hence the empty folder.
      workbookPart_ = resolveTarget("", r.attribute("Target").value());
      break;
    }
  }
  const std::string* workbook = workbookPart_.empty() ? nullptr : partBytes(workbookPart_);
  if (!workbook) damaged("the package has no workbook part (not a workbook)");
  pugi::xml_node book = parsePart(workbookPart_, *workbook, workbookXml_);
  if (localName(book) != "workbook") damaged("the package's main part is not a workbook");

  // From here on the workbook part's own relationships are used; their targets are relative to its
  // folder, not to the root.
  relationshipsPart_ = relationshipsPartOf(workbookPart_);
  const std::string* rels = partBytes(relationshipsPart_);
  if (!rels) damaged("the workbook has no relationships part");
  pugi::xml_node relsRoot = parsePart(relationshipsPart_, *rels, relationshipsXml_);
  std::string folder = folderOf(workbookPart_);

  // Shared strings, when there are any.
  std::vector<std::string> sharedStrings;
  // This pass has to finish before any worksheet is read, because cells refer to shared strings by
  // index.
  for (pugi::xml_node r = relsRoot.first_child(); r; r = r.next_sibling()) {
    std::string_view type = r.attribute("Type").value();
    // An external target is an address outside the package and must not be resolved to a part
    // name.
    if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
    std::string target = resolveTarget(folder, r.attribute("Target").value());
    if (endsWith(type, "/sharedStrings")) {
      const std::string* sst = partBytes(target);
      if (!sst) damaged("the shared strings part " + target + " is missing");
      pugi::xml_document sstXml;
      pugi::xml_node sstRoot = parsePart(target, *sst, sstXml);
      // A string's position among the si elements is the index cells use, so an empty item has to
      // be pushed as well.
      for (pugi::xml_node si = sstRoot.first_child(); si; si = si.next_sibling())
        if (localName(si) == "si") sharedStrings.push_back(stringItemText(si));
    } else if (endsWith(type, "/calcChain")) {
      // Part name and relationship Id are both remembered because write has to remove the part and
      // everything that refers to it.
      calcChainPart_ = target;
      calcChainId_ = r.attribute("Id").value();
    }
  }

  // Worksheets in the workbook's order (chart sheets and others are kept but not listed).
  pugi::xml_node sheetsNode = childNamed(book, "sheets");
  if (!sheetsNode) damaged("the workbook part lists no sheets");
  for (pugi::xml_node s = sheetsNode.first_child(); s; s = s.next_sibling()) {
    if (localName(s) != "sheet") continue;
    std::string id = attributeNamed(s, "id").value();
    // The sheet element names its part only indirectly, through the Id of a relationship.
    pugi::xml_node rel = relsRoot.find_child_by_attribute("Id", id.c_str());
    if (!rel) damaged("sheet \"" + std::string(s.attribute("name").value()) + "\" has no part");
    // The element of a skipped sheet stays in the workbook tree. The position in sheets_ can
    // therefore differ from the position among the sheet elements.
    if (std::string_view(rel.attribute("Type").value()) != kWorksheetType) continue;
    auto sheet = std::make_unique<Worksheet>();
    sheet->name = s.attribute("name").value();
    sheet->partName = resolveTarget(folder, rel.attribute("Target").value());
    const std::string* part = partBytes(sheet->partName);
    if (!part) damaged("the part of sheet \"" + sheet->name + "\" is missing");
    // The tree is dropped after each sheet; sheetPart parses the part's bytes again when the sheet
    // is saved.
    pugi::xml_document sheetXml;
    pugi::xml_node sheetRoot = parsePart(sheet->partName, *part, sheetXml);
    pugi::xml_node sheetData = childNamed(sheetRoot, "sheetData");
    if (localName(sheetRoot) != "worksheet" || !sheetData)
      damaged("the part of sheet \"" + sheet->name + "\" is not a worksheet");
    try {
      // The shared strings are copied into the cells, so the table is not needed once loading is
      // done.
      sheet->cells = readSheetCells(sheetData, sharedStrings);
    } catch (const std::runtime_error& e) {
      // Rethrown with the sheet's name in front, since the cell reader knows only the row and
      // column.
      damaged("sheet \"" + sheet->name + "\": " + e.what());
    }
    // Both vectors grow together, and only after the sheet was read without an error.
    sheets_.push_back(std::move(sheet));
    sheetIds_.push_back(id);
  }
  if (sheets_.empty()) damaged("the workbook has no worksheet");
}

// Sheets are told apart by address, not by name, so a copy of a Worksheet is not found and ends in
// std::logic_error.
std::size_t WorkbookDocument::indexOf(const Worksheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return i;
  throw std::logic_error("the sheet is not in this workbook");
}

// The search goes by relationship Id, as positions shift when the workbook also has sheets that
// are not listed. The node is a handle into workbookXml_, and through it a caller can change the
// tree even from this const method.
pugi::xml_node WorkbookDocument::sheetElement(const Worksheet& sheet) const {
  const std::string& id = sheetIds_[indexOf(sheet)];
  pugi::xml_node sheetsNode = childNamed(workbookXml_.document_element(), "sheets");
  for (pugi::xml_node s = sheetsNode.first_child(); s; s = s.next_sibling())
    if (localName(s) == "sheet" && id == attributeNamed(s, "id").value()) return s;
  throw std::logic_error("the sheet has no element in the workbook part");
}

// Returns the reason for refusing a name, or an empty text if it is acceptable. The sheet passed
// in is left out of the duplicate test, so "data" can become "Data"; addSheet passes nullptr to
// compare with every listed sheet.
std::string WorkbookDocument::refuseSheetName(std::string_view name, const Worksheet* sheet) const {
  // This test must come first: front() and back() further down are undefined on an empty name.
  if (name.empty()) return "a sheet name cannot be empty";
  // The limit is tested in characters, so a name of 31 two-byte letters passes although it has 62
  // bytes.
  if (characterCount(name) > 31) return "a sheet name has at most 31 characters";
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos)
    return "a sheet name cannot hold any of : \\ / ? * [ ]";
  if (name.front() == '\'' || name.back() == '\'')
    return "a sheet name cannot begin or end with an apostrophe";
  if (equalIgnoringCase(name, "History")) return "\"History\" is reserved";
  for (const auto& other : sheets_)
    if (other.get() != sheet && equalIgnoringCase(other->name, name))
      return "the workbook already has a sheet named \"" + other->name + "\"";
  return {};
}

void WorkbookDocument::renameSheet(Worksheet& sheet, std::string_view name) {
  // An unchanged name returns before the checks, so a sheet whose loaded name breaks a rule can
  // keep it and the workbook is not marked as changed.
  if (sheet.name == name) return;
  std::string refused = refuseSheetName(name, &sheet);
  // Thrown before anything is altered, so a refused name leaves both the tree and the sheet as
  // they were.
  if (!refused.empty()) throw std::invalid_argument(refused);
  // The name is held in the workbook tree and in the Worksheet; both have to change together. The
  // worksheet's own part does not contain it, so only the workbook part is flagged.
  sheetElement(sheet).attribute("name").set_value(std::string(name).c_str());
  sheet.name = name;
  workbookChanged_ = true;
}

// Enters the new sheet in the relationships, the content types, the workbook's sheet list and
// sheets_; the file is consistent only with all four. Any position past the end appends, since it
// is cut to the number of listed sheets.
Worksheet& WorkbookDocument::addSheet(std::size_t position) {
  position = std::min(position, sheets_.size());
  std::string name;
  // Takes the lowest free number: beside "Sheet1" and "sheet3" the new sheet is "Sheet2". The test
  // ignores case through refuseSheetName.
  for (int n = 1;; ++n) {
    name = "Sheet" + std::to_string(n);
    if (refuseSheetName(name, nullptr).empty()) break;
  }
  std::string folder = folderOf(workbookPart_);
  std::string partName;
  for (int n = 1;; ++n) {
    partName = folder + "worksheets/sheet" + std::to_string(n) + ".xml";
    bool taken = partBytes(partName) != nullptr;
    // A sheet added earlier has no bytes in parts_ until the package is written, so its reserved
    // part name must be looked up in sheets_.
    for (const auto& s : sheets_) taken = taken || s->partName == partName;
    if (!taken) break;
  }
  pugi::xml_node relsRoot = relationshipsXml_.document_element();
  std::string id;
  for (int n = 1;; ++n) {
    id = "rId" + std::to_string(n);
    bool taken = false;
    // Every relationship of the workbook counts here, including those of styles and themes,
    // because Ids are unique across the whole part.
    for (pugi::xml_node r = relsRoot.first_child(); r && !taken; r = r.next_sibling())
      taken = id == r.attribute("Id").value();
    if (!taken) break;
  }
  pugi::xml_node rel = relsRoot.append_child("Relationship");
  rel.append_attribute("Id").set_value(id.c_str());
  rel.append_attribute("Type").set_value(std::string(kWorksheetType).c_str());
  // The target is relative to the workbook's folder: "xl/worksheets/sheet2.xml" is entered as
  // "worksheets/sheet2.xml", which resolveTarget turns back into the full name.
  std::string relativeTarget = partName.substr(folder.size());
  rel.append_attribute("Target").set_value(relativeTarget.c_str());

  pugi::xml_node types = contentTypesXml_.document_element();
  pugi::xml_node override = types.append_child("Override");
  // Content types name parts from the package root with a leading slash, unlike the names in
  // parts_.
  override.append_attribute("PartName").set_value(("/" + partName).c_str());
  override.append_attribute("ContentType").set_value(std::string(kWorksheetContentType).c_str());

  pugi::xml_node book = workbookXml_.document_element();
  pugi::xml_node sheetsNode = childNamed(book, "sheets");
  // The highest sheetId is taken over all the elements, including sheets that are not listed, so
  // the next number is free. Ids 1, 2 and 7 lead to 8.
  unsigned long long sheetId = 0;
  for (pugi::xml_node s = sheetsNode.first_child(); s; s = s.next_sibling())
    sheetId = std::max(sheetId, s.attribute("sheetId").as_ullong());
  std::string prefix = relationshipPrefix(book);
  // Cutting the six characters of "sheets" leaves the element's own prefix: "x:sheets" gives "x:",
  // and "sheets" gives nothing. The new element needs the same prefix to be in the same namespace.
  std::string sheetsPrefix(sheetsNode.name(), std::string_view(sheetsNode.name()).size() - 6);
  // sheetElement depends on the indexes of sheets_ and sheetIds_, so this has to happen before the
  // insertions below. At the end the element goes after the last listed worksheet, not necessarily
  // after the last element.
  pugi::xml_node element = position < sheets_.size()
                               ? sheetsNode.insert_child_before((sheetsPrefix + "sheet").c_str(),
                                                                sheetElement(*sheets_[position]))
                               : sheetsNode.insert_child_after((sheetsPrefix + "sheet").c_str(),
                                                               sheetElement(*sheets_.back()));
  element.append_attribute("name").set_value(name.c_str());
  element.append_attribute("sheetId").set_value(sheetId + 1);
  element.append_attribute((prefix + "id").c_str()).set_value(id.c_str());

  auto sheet = std::make_unique<Worksheet>();
  sheet->name = name;
  sheet->partName = partName;
  sheet->changed = true;
  // The reference stays good after the move and later insertions, because the vector shifts only
  // the owning pointers and not the Worksheet.
  Worksheet& added = *sheet;
  sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(position), std::move(sheet));
  sheetIds_.insert(sheetIds_.begin() + static_cast<std::ptrdiff_t>(position), id);
  workbookChanged_ = relationshipsChanged_ = contentTypesChanged_ = true;
  return added;
}

// Turns a template into an ordinary workbook by changing the content type of its main part. If the
// part has another type, nothing changes and no flag is set.
void WorkbookDocument::markAsWorkbook() {
  pugi::xml_node types = contentTypesXml_.document_element();
  std::string partName = "/" + workbookPart_;
  for (pugi::xml_node o = types.first_child(); o; o = o.next_sibling()) {
    if (localName(o) == "Override" && partName == o.attribute("PartName").value() &&
        o.attribute("ContentType").value() == kTemplateContentType) {
      o.attribute("ContentType").set_value(std::string(kWorkbookContentType).c_str());
      contentTypesChanged_ = true;
    }
  }
}

// Builds the XML of one worksheet from its original bytes and its current cells. All but the rows
// and the dimension is taken from the original, so column widths, merged areas and the like
// survive.
std::string WorkbookDocument::sheetPart(const Worksheet& sheet) const {
  const std::string* original = partBytes(sheet.partName);
  pugi::xml_document xml;
  // The part is parsed into a local tree, so the changes made to it here do not reach the document
  // and the method can run again.
  pugi::xml_node root = parsePart(sheet.partName, original ? *original : kBlankWorksheet, xml);
  pugi::xml_node sheetData = childNamed(root, "sheetData");
  // The dimension is updated before the children are printed, as it is copied out by the loop
  // below. A sheet without one gets none.
  if (pugi::xml_node dimension = childNamed(root, "dimension"))
    dimension.attribute("ref").set_value(usedArea(sheet.cells).c_str());
  // The root's other children are printed as they are, sheetData in between as new rows.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  // Only an estimate to save reallocations; a longer result still fits because the string grows.
  out.reserve(out.size() + sheet.cells.rows.size() * 256 + (original ? original->size() : 0));
  appendStartTag(out, root);
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child != sheetData) {
      appendNode(out, child);
      continue;
    }
    appendStartTag(out, sheetData);
    // Rows are written unprefixed; a prefixed sheetData makes the spreadsheet namespace the
    // default inside it.
    if (localName(sheetData) != std::string_view(sheetData.name())) {
      // Removes the closing ">" of the start tag just written so that the declaration can be added
      // inside it. With a prefix x the tag ends up as <x:sheetData xmlns="...">.
      out.pop_back();
      out += " xmlns=\"" + std::string(kMainNamespace) + "\">";
    }
    // The handles refer to the local tree xml, which lives to the end of this method.
    const OriginalCells kept(sheetData);
    appendSheetRows(out, sheet.cells, &kept);
    out += "</" + std::string(sheetData.name()) + ">";
  }
  out += "</" + std::string(root.name()) + ">";
  return out;
}

// Leaves the document as it was: flags are not cleared and parts_ keeps the original bytes, so
// each call builds the output again from the loaded package and the edits so far.
std::string WorkbookDocument::write() const {
  // The calculation chain lists the cells that hold formulas. An entry for a cell that lost its
  // formula makes Excel report a damaged file, whereas without the part it builds a new chain.
  bool dropCalcChain =
      !calcChainPart_.empty() && std::any_of(sheets_.begin(), sheets_.end(),
                                             [](const auto& s) { return s->cells.formulaDropped; });
  pugi::xml_document rels;
  pugi::xml_document types;
  // The two trees are copied because the removals below apply only to this output; this const
  // method must not alter the members.
  rels.reset(relationshipsXml_);
  types.reset(contentTypesXml_);
  bool relsChanged = relationshipsChanged_, typesChanged = contentTypesChanged_;
  // Relationship, content type and part have to go together, or the package would refer to a part
  // it does not contain. The part itself is left out in the loop over parts_.
  if (dropCalcChain) {
    pugi::xml_node relsRoot = rels.document_element();
    for (pugi::xml_node r = relsRoot.first_child(); r; r = r.next_sibling())
      if (calcChainId_ == r.attribute("Id").value()) {
        relsRoot.remove_child(r);
        // The loop must stop here, because the removed node can no longer be used to reach the
        // next one.
        break;
      }
    pugi::xml_node typesRoot = types.document_element();
    std::string partName = "/" + calcChainPart_;
    for (pugi::xml_node o = typesRoot.first_child(); o; o = o.next_sibling())
      if (partName == o.attribute("PartName").value()) {
        typesRoot.remove_child(o);
        break;
      }
    relsChanged = typesChanged = true;
  }

  std::vector<PartView> out;
  // A deque keeps references to its elements valid while more are appended. In a vector the
  // strings would move, and entries of out referring to them could dangle.
  std::deque<std::string> rebuilt;  // the bytes of the parts made anew, kept while writing
  out.reserve(parts_.size() + sheets_.size());
  auto add = [&](const std::string& name, std::string bytes) {
    out.push_back({name, rebuilt.emplace_back(std::move(bytes))});
  };
  auto changedSheet = [&](const std::string& name) -> const Worksheet* {
    for (const auto& s : sheets_)
      if (s->changed && s->partName == name) return s.get();
    return nullptr;
  };
  // Parts keep the order they were read in, and each is rebuilt only if its flag or its sheet's
  // mark asks for it.
  for (const PackagePart& part : parts_) {
    if (dropCalcChain && part.name == calcChainPart_) continue;
    if (part.name == kContentTypesPart && typesChanged) {
      add(part.name, printXmlPart(types));
    } else if (part.name == workbookPart_ && workbookChanged_) {
      add(part.name, printXmlPart(workbookXml_));
    } else if (part.name == relationshipsPart_ && relsChanged) {
      add(part.name, printXmlPart(rels));
    } else if (const Worksheet* sheet = changedSheet(part.name)) {
      add(part.name, sheetPart(*sheet));
    } else {
      // Refers to the stored bytes without copying them, so the part comes out with the content it
      // had on loading.
      out.push_back({part.name, part.bytes});
    }
  }
  // Sheets added since loading have no entry in parts_, so the loop above cannot have met them;
  // they follow at the end.
  for (const auto& s : sheets_)
    if (!partBytes(s->partName)) add(s->partName, sheetPart(*s));
  std::string bytes;
  std::string error;
  if (!writePackage(out, bytes, error)) throw std::runtime_error(error);
  return bytes;
}

}  // namespace arvena::xlsx
