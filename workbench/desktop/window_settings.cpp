/*
 * Reads and writes the window's settings as JSON, so that a damaged file costs no more than the
 * values it damages. loadWindowSettings starts from a default WindowSettings and overwrites a
 * field when the file holds a usable value for it. saveWindowSettings writes the same keys, so a
 * key renamed or added in one has to change in the other.
 */
#include "workbench/desktop/window_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "fileio/atomic_write.h"
#include "fileio/read_file.h"

namespace arvena::wb::desktop {

namespace {

// In pixels; the loader accepts 1 to 100 and keeps the default for anything else.
constexpr int kLargestAperture = 100;

void readFlag(const QJsonObject& o, const char* key, bool& into) {
  // A missing key gives an undefined value, which is not a bool, so the default stays. The text
  // "true" or the number 1 is not accepted either.
  if (const QJsonValue v = o.value(key); v.isBool()) into = v.toBool();
}

}  // namespace

void WindowSettings::addRecentFile(const QString& path) {
  // Removing the path first moves a known drawing to the front instead of listing it twice: A, B,
  // C with C added becomes C, A, B. Paths are compared as text, so two spellings of one file count
  // as two.
  recentFiles.removeAll(path);
  recentFiles.prepend(path);
  while (recentFiles.size() > kRecentFiles) recentFiles.removeLast();
}

WindowSettings loadWindowSettings(const QString& file) {
  WindowSettings s;
  std::string bytes;
  if (file.isEmpty() || !fileio::readRegularFile(file.toStdString(), bytes, nullptr)) return s;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(bytes));
  // Text that does not parse gives a document that is no object, so broken JSON ends here with all
  // defaults.
  if (!doc.isObject()) return s;
  const QJsonObject root = doc.object();
  // Only names of files: anything else in a damaged list is passed over.
  for (const QJsonValue v : root.value("recentFiles").toArray()) {
    const QString path = v.toString();
    // The first of any repeated names is kept, which preserves the most-recent-first order, and
    // names past the eighth are dropped.
    if (v.isString() && !path.isEmpty() && !path.contains(QChar(0)) &&
        !s.recentFiles.contains(path) && s.recentFiles.size() < WindowSettings::kRecentFiles)
      s.recentFiles.append(path);
  }
  // If "snap" is missing or is no object, this is an empty object and each read below leaves its
  // default.
  const QJsonObject snap = root.value("snap").toObject();
  SnapSettings& n = s.snap;
  readFlag(snap, "endpoint", n.endpoint);
  readFlag(snap, "midpoint", n.midpoint);
  readFlag(snap, "intersection", n.intersection);
  readFlag(snap, "nearest", n.nearest);
  readFlag(snap, "centre", n.centre);
  readFlag(snap, "ortho", n.ortho);
  readFlag(snap, "gridShown", n.gridShown);
  readFlag(snap, "gridSnap", n.gridSnap);
  // The -1 stands for a missing or non-numeric value and fails the test that follows, as do zero
  // and negative spacings.
  if (const double g = snap.value("gridSpacing").toDouble(-1); std::isfinite(g) && g > 0)
    n.gridSpacing = g;
  // Out-of-range values are ignored, not clamped: 250 leaves the default of 10. So does 10.5,
  // because toInt gives its fallback for a number that is not whole.
  if (const int a = snap.value("aperturePixels").toInt(-1); a > 0 && a <= kLargestAperture)
    n.aperturePixels = a;
  return s;
}

bool saveWindowSettings(const QString& file, const WindowSettings& settings, std::string* error) {
  const SnapSettings& n = settings.snap;
  QJsonObject snap{{"endpoint", n.endpoint},
                   {"midpoint", n.midpoint},
                   {"intersection", n.intersection},
                   {"nearest", n.nearest},
                   {"centre", n.centre},
                   {"ortho", n.ortho},
                   {"gridShown", n.gridShown},
                   {"gridSnap", n.gridSnap},
                   {"gridSpacing", n.gridSpacing},
                   {"aperturePixels", n.aperturePixels}};
  QJsonObject root{{"recentFiles", QJsonArray::fromStringList(settings.recentFiles)},
                   {"snap", snap}};
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
  return fileio::writeFileAtomically(file.toStdString(), bytes.toStdString(), error);
}

}  // namespace arvena::wb::desktop
