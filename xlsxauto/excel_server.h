// The spreadsheet application stand-in: "Excel.Application" answered over .xlsx files.
//
// ExcelServer is the ObjectSource a host hands the plug-in. Its running-object table holds at most
// one application, put there by a session or a test as a person would have started it (visible or
// not, with workbooks opened through its own members); activeObject finds it. createObject starts
// a new hidden instance that is not in the table and ends when its last reference is dropped.
// What the application answers is described in docs/excel-standin.md.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "contract/automation.h"

namespace arvena::xlsx {

struct ApplicationState;

inline constexpr std::string_view kExcelProgId = "Excel.Application";

class ExcelServer final : public automation::ObjectSource {
 public:
  ExcelServer();
  ~ExcelServer();
  ExcelServer(const ExcelServer&) = delete;
  ExcelServer& operator=(const ExcelServer&) = delete;

  // Puts a running application into the table, visible or not, replacing any there, and returns
  // it so that the caller can open workbooks in it.
  automation::Object startRunning(bool visible);
  // Takes the running application out of the table; it ends once nothing refers to it.
  void stopRunning();
  // Whether createObject can start an instance; false stands for a machine without the
  // application installed.
  void setCanCreate(bool canCreate) { canCreate_ = canCreate; }
  // How many instances that createObject started are still alive.
  std::size_t liveStartedInstances() const;

  automation::Object activeObject(std::string_view progId) override;
  automation::Object createObject(std::string_view progId) override;

 private:
  automation::Object running_;
  std::vector<std::weak_ptr<ApplicationState>> started_;
  bool canCreate_ = true;
};

}  // namespace arvena::xlsx
