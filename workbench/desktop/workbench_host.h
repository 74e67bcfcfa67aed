// The host side of the desktop window: the open drawing and its file, the plug-in's run on it,
// and the person's inputs given to the plug-in's pending request. It holds no widgets; the window
// shows its state (session::menuState(), the drawing) and feeds it what the person does.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workbench/desktop/host_keys.h"
#include "workbench/session/input_answer.h"
#include "workbench/session/plugin_session.h"

namespace arvena::wb::desktop {

// The host version the window reports: the one from which the plug-in offers every feature it
// has (fill opacity is the last to appear).
inline constexpr std::array<std::int32_t, 4> kWindowHostVersion{22, 2, 1, 0};

class WorkbenchHost : public QObject {
  Q_OBJECT

 public:
  // The plug-in is reached through its entry point; the host folders are those set up with
  // resetHost beforehand.
  explicit WorkbenchHost(session::MainEntry main, QObject* parent = nullptr);
  ~WorkbenchHost() override;

  // ---- the drawing ----
  // Opens the built-in sample, or a drawing file (.arv, or a DXF plan read by the runner's
  // import), in place of the open drawing, and starts the plug-in on it. On failure the open
  // drawing stays and the reason is in *error.
  bool openSample(std::string* error);
  // A new, empty drawing without a file.
  void newDrawing();
  bool openFile(const std::string& path, std::string* error);
  // Writes the drawing through the atomic writer; the file becomes the drawing's file.
  bool saveTo(const std::string& path, std::string* error);
  // Writes the drawing as a DXF file (through the runner's export, in a process of its own).
  bool exportDxf(const std::string& path, std::string* error);
  // The file the drawing was opened from or last saved to; empty for the sample or a DXF plan.
  const std::string& filePath() const { return filePath_; }
  // What the drawing was opened from: the file path, or "Sample", or the DXF plan's path.
  const std::string& sourceName() const { return sourceName_; }
  // The drawing differs from what was last opened or saved (its contents, not its edit count).
  bool modified() const;

  // The folder exports and imports propose for a drawing without a file of its own (the sample,
  // a DXF plan; at first the drawings folder of the host's setup); a drawing file proposes its
  // own folder.
  void setDocumentsFolder(QString folder) { documentsFolder_ = std::move(folder); }

  // The runner that reads DXF plans (default: "arvena" beside this program or in the build).
  void setDxfReader(std::string runner) { dxfReader_ = std::move(runner); }

  // ---- the plug-in ----
  bool pluginRunning() const { return plugin_ && plugin_->running(); }
  // Ends the plug-in's run (its last call).
  void finishPlugin();

  // Gives the pending request the answer `answer` writes (a session::answer... call) and calls
  // the plug-in. An empty text when it was taken, else why not; a plug-in fault is reported by
  // pluginFault and stops the run.
  std::string give(const std::function<std::string()>& answer);

  // A key: to the plug-in while it waits for anything but a polyline; otherwise a host key's
  // operation runs at once. Empty when the key did something, else why not.
  std::string pressKey(std::int32_t code);

  // The host operation for keys the plug-in hands back, and for the window's menus.
  void setOperationHandler(std::function<void(HostOperation)> handler) {
    operationHandler_ = std::move(handler);
  }
  // Runs a host operation: through the plug-in as its key while it waits for a key, so that it
  // steps back into its menu afterwards, else at once.
  void runOperation(HostOperation operation);

  // ---- polyline input ----
  const std::vector<session::PolylineVertex>& polylineDraft() const { return draft_; }
  void addPolylineVertex(const Point& at);
  void removeLastPolylineVertex();
  std::string endPolyline();
  std::string cancelPolyline();

 signals:
  // The menu, the request or the drawing may have changed: the window shows them again.
  void changed();
  // The plug-in did something the host cannot go on with; its run is over.
  void pluginFault(const QString& message);

 private:
  bool startPlugin();
  void runOperationNow(HostOperation operation);
  void afterCall(bool ok, const std::string& error);
  void markSaved();
  void proposeFolderOf(const std::string& file);
  bool importDxf(const std::string& path, std::string* error);
  // Runs the runner with the arguments; false with its verdict on the file when it fails.
  bool runReader(const QStringList& arguments, const std::string& file, std::string* error);

  session::MainEntry main_;
  std::unique_ptr<session::PluginSession> plugin_;
  std::function<void(HostOperation)> operationHandler_;
  std::vector<session::PolylineVertex> draft_;
  std::string filePath_;
  std::string sourceName_;
  std::string dxfReader_;
  QString documentsFolder_;
  static std::size_t drawingFingerprint();
  std::uint64_t savedEdits_ = 0;
  std::size_t savedFingerprint_ = 0;
  mutable std::uint64_t checkedEdits_ = 0;
  mutable bool checkedModified_ = false;
};

}  // namespace arvena::wb::desktop
