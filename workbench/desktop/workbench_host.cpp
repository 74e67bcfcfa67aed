/*
 * Keeps one drawing and one running plug-in session together for the window, and carries the
 * person's answers to the plug-in. Opening or starting a drawing follows a fixed round:
 * finishPlugin, replace the document, clear the history, then startPlugin. While the plug-in
 * waits, answers go through give, which resumes it, and afterCall then closes the undo step and
 * signals the change. Whether there is unsaved work is judged by comparing the drawing with the
 * fingerprint markSaved took. DXF files pass through a separate reader process and a temporary
 * drawing file.
 */
#include "workbench/desktop/workbench_host.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <filesystem>

#include "workbench/api/host_controls.h"
#include "workbench/api/host_state.h"
#include "workbench/desktop/user_folders.h"
#include "workbench/drawing/document.h"
#include "workbench/files/drawing_codec.h"
#include "workbench/files/drawing_file.h"
#include "workbench/files/sample_drawing.h"
#include "workbench/session/menu_state.h"
#include "workbench/session/session_folder.h"

namespace arvena::wb::desktop {

namespace {

namespace fs = std::filesystem;
using session::menuState;
using session::RequestKind;

// A DXF plan of a million entities reads in seconds; a reader still busy after this is stuck.
constexpr int kDxfReadMilliseconds = 120'000;

bool isDxf(const std::string& path) {
  // Compares what follows the last dot, so "plan.DXF" counts and "plan.dxf.arv" does not.
  return QFileInfo(QString::fromStdString(path)).suffix().compare("dxf", Qt::CaseInsensitive) == 0;
}

// The runner beside this program, or where the build puts it.
std::string defaultDxfReader() {
  const fs::path here = session::executableFolder();
  for (const fs::path& p : {here / "arvena", here.parent_path() / "workbench" / "arvena"}) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  // With no reader found, the path beside this program is returned all the same, so that
  // runReader's message can name it when the start fails.
  return (here / "arvena").string();
}

// What the reader said last (its verdict; problem lines come before it), without the program's
// and the file's names, which the caller puts in front.
std::string readerVerdict(const QString& said, const std::string& path) {
  const QStringList lines = said.split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return "the DXF reader failed";
  QString verdict = lines.back().trimmed();
  // The program's name is stripped before the file's because it stands first: "arvena: /p/a.dxf:
  // no entities" becomes "no entities".
  for (const QString& prefix : {QString("arvena: "), QString::fromStdString(path) + ": "})
    if (verdict.startsWith(prefix)) verdict = verdict.mid(prefix.size());
  return verdict.toStdString();
}

// For these kinds a key is itself an answer to the plug-in. A polyline gives keys its own meaning
// in pressKey, and the other kinds left out let the key go to the host's operations.
bool waitsForKey(RequestKind kind) {
  return kind != RequestKind::None && kind != RequestKind::Polyline &&
         kind != RequestKind::HostKey && kind != RequestKind::Tangents;
}

}  // namespace

// documentsFolder_ is read from the host setup here, before proposeFolderOf starts to overwrite
// drawingsDir, so the setup must be filled in before a WorkbenchHost is made.
WorkbenchHost::WorkbenchHost(session::MainEntry main, QObject* parent)
    : QObject(parent),
      main_(main),
      dxfReader_(defaultDxfReader()),
      documentsFolder_(QString::fromStdString(hostSetup().drawingsDir)) {}

WorkbenchHost::~WorkbenchHost() {
  finishPlugin();
}

std::size_t WorkbenchHost::drawingFingerprint() {
  // The hash stands in for the full contents and is compared within one run; std::hash need not
  // give the same value in another, so it should not be stored.
  return std::hash<std::string>{}(files::encodeDrawingContents(document()));
}

bool WorkbenchHost::modified() const {
  // Edits that leave the drawing as it was (a space begun and cancelled, a step undone) are no
  // change: the drawing's bytes are compared, once for each new edit count.
  const std::uint64_t edits = document().editCount();
  if (edits == savedEdits_) return false;
  // Encoding the drawing is the costly part, so its outcome is remembered per edit count. Saved at
  // count 10 and now at 12, the first call encodes and later calls at 12 return checkedModified_.
  if (edits != checkedEdits_) {
    checkedEdits_ = edits;
    checkedModified_ = drawingFingerprint() != savedFingerprint_;
  }
  return checkedModified_;
}

void WorkbenchHost::markSaved() {
  savedEdits_ = document().editCount();
  savedFingerprint_ = drawingFingerprint();
  // The remembered check is reset along with the saved state, so modified cannot answer from a
  // comparison with the previous fingerprint.
  checkedEdits_ = savedEdits_;
  checkedModified_ = false;
}

void WorkbenchHost::proposeFolderOf(const std::string& file) {
  HostSetup& s = hostSetup();
  s.drawingsDir = proposedFolderFor(file, documentsFolder_);
  s.excelDir = s.drawingsDir;
}

// The step is closed after the session has ended, so that whatever it still changed while
// finishing is not left in an open step. Unfinished polyline points go with the session that asked
// for them. With no session, the call does nothing.
void WorkbenchHost::finishPlugin() {
  if (!plugin_) return;
  plugin_->finish();
  plugin_.reset();
  document().closeStep();
  draft_.clear();
}

bool WorkbenchHost::startPlugin() {
  // The colour chooser belongs to the window and not to one session, so it is carried across the
  // reset of the menu state.
  auto chooser = std::move(menuState().colourChooser);
  session::resetMenuState();
  menuState().colourChooser = std::move(chooser);
  setHostVersion(kWindowHostVersion);
  plugin_ = std::make_unique<session::PluginSession>(main_);
  // Set before start so that a host key the plug-in handles during its very first call already
  // finds its operation. The lambda holds this object, which owns the session and finishes it in
  // the destructor.
  plugin_->setHostOperation([this](std::int32_t code) {
    if (const auto op = operationForCode(code)) runOperationNow(*op);
  });
  std::string error;
  const bool ok = plugin_->start(&error);
  afterCall(ok, error);
  return ok;
}

// Closing the step here makes each call into the plug-in end on an undo boundary. After a fault
// the session is finished but the pointer is kept until finishPlugin drops it; changed is emitted
// either way.
void WorkbenchHost::afterCall(bool ok, const std::string& error) {
  document().closeStep();
  if (!ok) {
    plugin_->finish();
    emit pluginFault(QString::fromStdString(error));
  }
  emit changed();
}

bool WorkbenchHost::openSample(std::string* error) {
  finishPlugin();
  // A copy of the current setup goes into resetHost, so the folders carry over and just the
  // drawing's name changes.
  HostSetup setup = hostSetup();
  setup.drawingName = "Sample";
  resetHost(setup);
  const bool built = files::buildSampleDrawing(error);
  // Cleared after the sample is built, so that undo cannot take the sample apart.
  document().clearHistory();
  filePath_.clear();
  sourceName_ = "Sample";
  proposeFolderOf({});
  markSaved();
  startPlugin();
  return built;
}

bool WorkbenchHost::runReader(const QStringList& arguments, const std::string& file,
                              std::string* error) {
  QProcess reader;
  reader.start(QString::fromStdString(dxfReader_), arguments);
  if (!reader.waitForStarted()) {
    if (error) *error = "cannot start the DXF reader " + dxfReader_;
    return false;
  }
  if (!reader.waitForFinished(kDxfReadMilliseconds)) {
    // After the kill, waiting again lets the process end before the QProcess is destroyed.
    reader.kill();
    reader.waitForFinished();
    if (error) *error = "the DXF reader did not finish";
    return false;
  }
  if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
    // A reader that crashed and one that ended with a non-zero code are treated alike: its last
    // error line becomes the message.
    if (error) *error = readerVerdict(QString::fromUtf8(reader.readAllStandardError()), file);
    return false;
  }
  return true;
}

bool WorkbenchHost::importDxf(const std::string& path, std::string* error) {
  // DXF is read by the runner in a process of its own (the DXF library stays out of this
  // program); it writes the plan as a drawing file that is then opened like any other.
  const std::string converted = hostSetup().tempDir + "imported-plan.arv";
  if (!runReader(
          {"import", QString::fromStdString(path), "--out", QString::fromStdString(converted)},
          path, error))
    return false;
  const bool loaded = loadDrawing(converted, error);
  std::error_code ec;
  // The form taking an error code does not throw, so a copy that cannot be removed does not change
  // the outcome of the import.
  fs::remove(converted, ec);
  return loaded;
}

bool WorkbenchHost::exportDxf(const std::string& path, std::string* error) {
  // The drawing as it stands goes to the runner as a drawing file, which writes the DXF.
  document().closeStep();
  const std::string drawing = hostSetup().tempDir + "exported-plan.arv";
  std::string why;
  // The reader is not started when the temporary save fails, and why then holds the reason for the
  // save. The reader is given the temporary drawing as its input, so that is the name
  // readerVerdict strips; the person's own path is put in front below.
  bool ok =
      saveDocument(document(), drawing, &why) &&
      runReader({"export", QString::fromStdString(drawing), "--out", QString::fromStdString(path)},
                drawing, &why);
  std::error_code ec;
  fs::remove(drawing, ec);
  if (!ok && error) *error = path + ": " + why;
  return ok;
}

void WorkbenchHost::newDrawing() {
  finishPlugin();
  HostSetup setup = hostSetup();
  setup.drawingName = "Untitled";
  resetHost(setup);
  document().clearHistory();
  filePath_.clear();
  sourceName_ = "Untitled";
  proposeFolderOf({});
  markSaved();
  startPlugin();
}

bool WorkbenchHost::openFile(const std::string& path, std::string* error) {
  finishPlugin();
  const bool dxf = isDxf(path);
  std::string why;
  const bool loaded = dxf ? importDxf(path, &why) : loadDrawing(path, &why);
  if (!loaded) {
    if (error) *error = path + ": " + why;
    // The plug-in was finished before loading began, so a failed opening has to start it again.
    startPlugin();
    return false;
  }
  document().clearHistory();
  // A drawing read from DXF gets no file path of its own, because it was loaded from a converted
  // copy; sourceName_ still says where it came from.
  filePath_ = dxf ? std::string() : path;
  sourceName_ = path;
  proposeFolderOf(path);
  startPlugin();
  // What the plug-in's start options do to the drawing as it opens (outdated labels refreshed,
  // stored reports drawn again) is done again at every opening: it is no unsaved work.
  markSaved();
  return true;
}

bool WorkbenchHost::saveTo(const std::string& path, std::string* error) {
  // A failed write leaves the path, the name and the unsaved state as they were.
  if (!saveDrawing(path, error)) return false;
  filePath_ = path;
  sourceName_ = path;
  proposeFolderOf(path);
  markSaved();
  emit changed();
  return true;
}

std::string WorkbenchHost::give(const std::function<std::string()>& answer) {
  if (!pluginRunning()) return "the plug-in is not running";
  // A refused answer returns its reason without resuming, so the plug-in keeps waiting for the
  // same request. Once an answer is accepted the result is empty even if the resumed call faults;
  // that is reported through pluginFault.
  if (std::string why = answer(); !why.empty()) return why;
  std::string error;
  const bool ok = plugin_->resume(&error);
  afterCall(ok, error);
  return {};
}

std::string WorkbenchHost::pressKey(std::int32_t code) {
  const RequestKind kind = menuState().pending.kind;
  // The plug-in comes first: while it waits for a key, even a code that has a host operation goes
  // to it as the answer. Polyline keys come next and the host's own operations last.
  if (pluginRunning() && waitsForKey(kind))
    return give([code] { return session::answerKey(code); });
  if (kind == RequestKind::Polyline && code == 13) return endPolyline();
  if (kind == RequestKind::Polyline && code == DCAL_KEY_ESC) return cancelPolyline();
  if (const auto op = operationForCode(code)) {
    runOperationNow(*op);
    emit changed();
    return {};
  }
  return "nothing waits for that key";
}

void WorkbenchHost::runOperation(HostOperation operation) {
  // Takes the same path as the key itself, so a button and its key behave alike, including when
  // the plug-in is waiting for the key.
  pressKey(hostKey(operation).code);
}

void WorkbenchHost::runOperationNow(HostOperation operation) {
  switch (operation) {
    case HostOperation::Undo:
      // Edits still open are closed into a step of their own first, so that undo takes back those
      // and not the step before them.
      document().closeStep();
      document().undo();
      break;
    case HostOperation::Redo:
      document().closeStep();
      document().redo();
      break;
    default:
      // The other operations belong to the window and are passed to its handler, if one is set. No
      // change is signalled here; pressKey does that, or afterCall when the plug-in ran the
      // operation.
      if (operationHandler_) operationHandler_(operation);
      break;
  }
}

void WorkbenchHost::addPolylineVertex(const Point& at) {
  if (menuState().pending.kind != RequestKind::Polyline) return;
  draft_.push_back({at, 0.0});
  emit changed();
}

void WorkbenchHost::removeLastPolylineVertex() {
  if (draft_.empty()) return;
  draft_.pop_back();
  emit changed();
}

std::string WorkbenchHost::endPolyline() {
  std::vector<session::PolylineVertex> vertices;
  // The draft is emptied before the plug-in resumes, since the resumed call may ask for another
  // polyline and listeners to changed would otherwise still see the old points. If the answer is
  // refused, the points are put back and the person can go on drawing.
  vertices.swap(draft_);
  const std::string why = give([&vertices] { return session::answerPolyline(vertices); });
  if (!why.empty()) draft_.swap(vertices);
  return why;
}

std::string WorkbenchHost::cancelPolyline() {
  // Unlike endPolyline, this drops the points whatever the answer.
  draft_.clear();
  return give([] { return session::cancelPolyline(); });
}

}  // namespace arvena::wb::desktop
