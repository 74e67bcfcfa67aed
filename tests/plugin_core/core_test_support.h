// Helpers of the plug-in core tests: a message presenter that records the boxes shown and answers
// questions as told, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "macro/host/message_box.h"

namespace arvena::testing {

class RecordingPresenter : public MessagePresenter {
 public:
  RecordingPresenter() { previous_ = SetMessagePresenter(this); }
  ~RecordingPresenter() override { SetMessagePresenter(previous_); }
  RecordingPresenter(const RecordingPresenter&) = delete;
  RecordingPresenter& operator=(const RecordingPresenter&) = delete;

  bool present(const MessageBoxRequest& request) override {
    shown.push_back(request);
    return request.kind == MessageBoxKind::Question ? answer : true;
  }

  bool answer = false;  // the answer to every question
  std::vector<MessageBoxRequest> shown;

 private:
  MessagePresenter* previous_ = nullptr;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Numbered lines "<prefix> n" for n = 1..count, each ended by the given line break.
inline std::string numberedLines(const std::string& prefix, int count, const std::string& br) {
  std::string out;
  for (int n = 1; n <= count; ++n) out += prefix + " " + std::to_string(n) + br;
  return out;
}

}  // namespace arvena::testing
