// An execution context for tests: it keeps every error and warning it is
// given, answers the host operations with nothing, and comes with a display
// manager that records what the context asks of the view.
#pragma once

#include <string>
#include <vector>

#include "axl/functions/function_library.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/null_display_mgr.h"
#include "gpk/canvas/graphic_canvas.h"

namespace axl_test {

// A display manager that answers every operation with nothing.
using NullDisplayMgr = KcNullDisplayMgr;

// Records what the context asks of the view.
class RecordingDisplayMgr : public NullDisplayMgr {
 public:
  struct Move {
    double x;
    double y;
    double zoom;
  };

  void ReportOutOfMemory() override { ++outOfMemoryReports; }
  void OnParametersChanged(KcViewerState*, KcVariableDLP* variables) override {
    std::vector<std::string> names;
    for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
      names.emplace_back(variables->GetNext(position)->GetName());
    parameterChanges.push_back(names);
  }
  bool UpdateLocation(double x, double y, double zoom) override {
    moves.push_back({x, y, zoom});
    return true;
  }

  int outOfMemoryReports = 0;
  std::vector<std::vector<std::string>> parameterChanges;
  std::vector<Move> moves;
};

class TestContext : public KcAxlContext {
 public:
  explicit TestContext(KcGraphicCanvas* canvas = nullptr, double elevation = 100.0)
      : KcAxlContext(canvas, elevation) {}

  using KcAxlContext::ReportError;
  void ReportError(const CString& message) override { errors.emplace_back(message); }
  void ReportWarning(const CString& message) override { warnings.emplace_back(message); }

  KcViewerClass* GetViewerClass(const CString&) override { return nullptr; }
  KcExecRes* GetResource(const CString&) override { return nullptr; }
  bool GetStockImageCookie(const CString&, DWORD&) override { return false; }
  KcDbMgr* GetDbMgr(const CString&) override { return nullptr; }
  KcDbConnInfo* GetConnInfo(const CString&) override { return nullptr; }
  KcFunctionLibrary* GetFunctionLibrary(const CString& name) override {
    return libraries != nullptr ? libraries->GetLibrary(name, true) : nullptr;
  }

  KcFunctionLibraryDLP* libraries = nullptr;

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

}  // namespace axl_test
