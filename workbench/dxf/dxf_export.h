// Writing the open drawing as a DXF text file. What is written is described in docs/dxf.md.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace arvena::wb::dxf {

// What an export wrote and what it left out.
struct ExportSummary {
  std::size_t written = 0;                     // drawing entities written
  std::map<std::string, std::size_t> skipped;  // entities without a DXF counterpart, by kind
  std::string text() const;
};

// The open drawing as DXF text (AutoCAD 2000, drawing units inches): layers with colour and
// on/off state; lines, arcs, circles, texts (multi-line texts as MTEXT), polylines as
// LWPOLYLINE (a space's outline and each void as closed ones, with bulges), polygons and slabs as
// closed LWPOLYLINE, solid fills as HATCH.
std::string exportDxf(ExportSummary& summary);

// Writes exportDxf's text to path through the atomic writer.
bool exportDxfFile(const std::string& path, ExportSummary& summary, std::string* error);

}  // namespace arvena::wb::dxf
