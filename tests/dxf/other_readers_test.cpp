// Exported drawings opened by readers that share no code with the workbench: ezdxf (audit,
// extents), LibreOffice Draw (converts the file to PDF; the page must hold the texts and the room
// schedule) and LibreCAD's dxf2pdf. The readers are Debian packages that the test command installs;
// a reader that is missing is reported as a failure, not skipped, so that the export is never
// declared readable without being read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/labels/label_fixture.h"
#include "workbench/dxf/dxf_export.h"

namespace arvena::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string quote(const std::string& s) {
  return "'" + s + "'";
}

// Runs a shell command and gives its standard output; the exit status goes into *status.
std::string run(const std::string& command, int* status) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) {
    *status = -1;
    return {};
  }
  std::string out;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  *status = ::pclose(pipe);
  return out;
}

json ezdxfCheck(const std::string& dxf) {
  int status = 0;
  const std::string out =
      run("/usr/bin/python3 " ARVENA_SOURCE_DIR "/tests/dxf/ezdxf_tool.py check " + quote(dxf),
          &status);
  EXPECT_EQ(status, 0) << "ezdxf could not read " << dxf;
  return json::parse(out, nullptr, false);
}

// How many pixels of the PDF's first page, drawn at 300 dots an inch in grey, are dark inside the
// box pdftotext gives for the first occurrence of the word; -1 when the word is not on the page.
// A text that a reader placed outside what it shows (clipped off the page's drawing) has its words
// in the PDF but no ink under them.
int inkUnderWord(const std::string& pdf, const std::string& word) {
  int status = 0;
  const std::string boxes = run("pdftotext -bbox -f 1 -l 1 " + quote(pdf) + " -", &status);
  std::string escaped;  // pdftotext writes the words as XML text
  for (char c : word) {
    escaped += c == '\'' ? "&apos;" : c == '"' ? "&quot;" : c == '&' ? "&amp;" : std::string(1, c);
  }
  const std::size_t at = boxes.find(">" + escaped + "</word>");
  if (status != 0 || at == std::string::npos) return -1;
  const std::size_t open = boxes.rfind("<word", at);
  double box[4] = {};
  const char* names[4] = {"xMin=\"", "yMin=\"", "xMax=\"", "yMax=\""};
  for (int i = 0; i < 4; ++i) {
    const std::size_t p = boxes.find(names[i], open);
    if (p == std::string::npos || p > at) return -1;
    box[i] = std::stod(boxes.substr(p + 6)) * 300 / 72;
  }
  const std::string grey = fs::path(pdf).replace_extension("").string() + "-grey";
  run("pdftoppm -gray -r 300 -f 1 -l 1 -singlefile " + quote(pdf) + " " + quote(grey), &status);
  std::ifstream file(grey + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  file >> magic >> width >> height >> maxValue;
  file.get();
  if (status != 0 || magic != "P5" || maxValue != 255) return -1;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  file.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  int dark = 0;
  for (int y = std::max(0, static_cast<int>(box[1])); y <= std::min(height - 1, int(box[3])); ++y) {
    for (int x = std::max(0, static_cast<int>(box[0])); x <= std::min(width - 1, int(box[2]));
         ++x) {
      if (pixels[static_cast<std::size_t>(y) * width + x] < 160) ++dark;
    }
  }
  return dark;
}

// LibreOffice Draw converts the file to PDF in the folder given, with a profile of its own there.
std::string libreOfficePdf(const std::string& dxf, const std::string& folder) {
  fs::create_directories(folder);
  int status = 0;
  run("timeout 300 soffice --headless -env:UserInstallation=file://" + folder +
          "/profile --convert-to pdf --outdir " + quote(folder) + " " + quote(dxf),
      &status);
  EXPECT_EQ(status, 0) << "soffice failed on " << dxf;
  return folder + "/" + fs::path(dxf).stem().string() + ".pdf";
}

// LibreCAD prints the file to PDF in the folder given, fitted to the page.
std::string libreCadPdf(const std::string& dxf, const std::string& folder) {
  fs::create_directories(folder);
  int status = 0;
  run("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + quote(folder) +
          " timeout 300 librecad dxf2pdf -a -t " + quote(folder) + " " + quote(dxf),
      &status);
  EXPECT_EQ(status, 0) << "librecad dxf2pdf failed on " << dxf;
  return folder + "/" + fs::path(dxf).stem().string() + ".pdf";
}

// Every reader opens the file; LibreOffice draws each of the words named where its page shows.
void expectEveryReaderOpens(const std::string& dxf, const std::string& folder,
                            const std::vector<std::string>& words) {
  const json check = ezdxfCheck(dxf);
  ASSERT_TRUE(check.is_object());
  EXPECT_TRUE(check["errors"].empty()) << check["errors"].dump();

  const std::string office = libreOfficePdf(dxf, folder + "/office");
  ASSERT_TRUE(fs::exists(office)) << "LibreOffice could not open " << dxf;
  for (const std::string& word : words) EXPECT_GT(inkUnderWord(office, word), 0) << word;

  const std::string cad = libreCadPdf(dxf, folder + "/cad");
  ASSERT_TRUE(fs::exists(cad)) << "LibreCAD could not open " << dxf;
  EXPECT_GT(fs::file_size(cad), 1000u);
}

class OtherReadersTest : public LabelTest {};

// The demo's drawing: the sample plan with every room a labelled, filled space and the room
// schedule beside it, made by the runner as the demo makes it.
TEST_F(OtherReadersTest, TheDemoDrawingOpensWithItsLabelsAndRoomSchedule) {
  const std::string work = dir("demo");
  const std::string arvena = quote(ARVENA_BINARY_DIR "/workbench/arvena");
  const std::string plan = work + "plan.dxf";
  int status = 0;
  run(arvena + " export --sample --out " + quote(plan), &status);
  ASSERT_EQ(status, 0);
  // The washroom's outline drawn beforehand, as the demo adds it.
  run("awk '{ print } $0 == \"ENTITIES\" && !added { printf "
      "\"0\\nLWPOLYLINE\\n8\\n0\\n90\\n4\\n70\\n1\\n10\\n443\\n20\\n279\\n10\\n537\\n20\\n279\\n10"
      "\\n537\\n20\\n477\\n10\\n443\\n20\\n477\\n\"; added = 1 }' " +
          quote(plan) + " > " + quote(work + "outline.dxf"),
      &status);
  ASSERT_EQ(status, 0);
  run(arvena + " import " + quote(work + "outline.dxf") + " --out " + quote(work + "plan.arv"),
      &status);
  ASSERT_EQ(status, 0);
  run(arvena + " run " + quote(ARVENA_SOURCE_DIR "/examples/demo.session") + " --drawing " +
          quote(work + "plan.arv") + " --save " + quote(work + "demo.arv") + " --folder " +
          quote(work + "run"),
      &status);
  ASSERT_EQ(status, 0);
  const std::string exported = work + "demo.dxf";
  run(arvena + " export " + quote(work + "demo.arv") + " --out " + quote(exported), &status);
  ASSERT_EQ(status, 0);

  expectEveryReaderOpens(exported, work + "read", {"Corridor", "Schedule", "TOTALS:", "Meeting"});
}

// A label whose size holds a stacked fraction: the numerator, slash, denominator and inch mark
// are texts of their own beside the main text.
TEST_F(OtherReadersTest, ALabelWithAStackedFractionOpens) {
  locals_.NumFormats[unitFormatIndex(QuantityKind::Dimension, FormatTarget::Labels)].Type =
      dimension_type::CurrentScale;
  patterns({"{hdim}", "Office", "", "", ""});
  const double width = (12 * 12 + 6.5) * 32;  // 12'-6 1/2"
  entity s = space(0, 0, width, width);
  ASSERT_EQ(label(s), 2);
  ASSERT_EQ(tagged(-1, -1).size(), 4u);

  const std::string out = dir("fraction") + "fraction.dxf";
  wb::dxf::ExportSummary summary;
  std::string error;
  ASSERT_TRUE(wb::dxf::exportDxfFile(out, summary, &error)) << error;
  expectEveryReaderOpens(out, dir("fraction") + "read", {"12'-6", "Office"});
}

}  // namespace
}  // namespace arvena::testing
