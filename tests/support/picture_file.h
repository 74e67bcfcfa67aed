// Pictures made by tests for the documentation: when ARVENA_PICTURES_DIR is set, an image is
// written there as a PNG of the given name through the atomic writer; otherwise nothing is written,
// so that ordinary test runs leave the tracked pictures alone.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdlib>
#include <string>
#include <string_view>

#include "macro/platform/file_io.h"

namespace arvena::testing {

inline void SavePictureIfAsked(const QImage& image, const std::string& file) {
  const char* folder = std::getenv("ARVENA_PICTURES_DIR");
  if (!folder || !*folder) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "PNG")) << file;
  std::string error;
  EXPECT_TRUE(platform::writeFileAtomically(std::string(folder) + "/" + file,
                                            std::string_view(png.constData(), png.size()), &error))
      << error;
}

}  // namespace arvena::testing
