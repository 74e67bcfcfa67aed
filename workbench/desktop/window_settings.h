// The window's own settings, kept between runs in a small JSON file in the per-user config
// folder: the recent drawings, the snap kinds switched on, ortho, the grid. A file that is
// missing or damaged, or a value of the wrong kind, gives the default for what cannot be read.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace arvena::wb::desktop {

struct SnapSettings {
  bool endpoint = true;
  bool midpoint = true;
  bool intersection = true;
  bool nearest = false;
  bool centre = true;
  bool ortho = false;
  bool gridShown = false;
  bool gridSnap = false;
  double gridSpacing = 384.0;  // drawing units (32 to the inch): one foot
  int aperturePixels = 10;     // how near the cursor a snap point is taken

  bool operator==(const SnapSettings&) const = default;
};

struct WindowSettings {
  QStringList recentFiles;  // most recent first
  SnapSettings snap;

  static constexpr int kRecentFiles = 8;
  // Puts the file first in the recent list (once), keeping at most kRecentFiles.
  void addRecentFile(const QString& path);
};

// The settings in the file; what is missing or cannot be read keeps its default.
WindowSettings loadWindowSettings(const QString& file);
// Writes them through the atomic writer; false and why when the file cannot be written.
bool saveWindowSettings(const QString& file, const WindowSettings& settings, std::string* error);

}  // namespace arvena::wb::desktop
