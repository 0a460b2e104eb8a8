// An execution context for tests: it keeps every error and warning it is
// given, answers the host operations with nothing, and comes with a display
// manager that records what the context asks of the view.
#pragma once

#include <string>
#include <vector>

#include "axl/functions/function_library.h"
#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "gpk/canvas/graphic_canvas.h"

namespace axl_test {

// A display manager that answers every operation with nothing.
class NullDisplayMgr : public KcDisplayMgr {
 public:
  KcDataRequestMgr* GetDataRequestMgr() override { return nullptr; }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas*) override { return nullptr; }
  bool RequestWormholeScene(const CString&, KcWormholeObj*, DWORD) override { return false; }
  void CancelSceneRequest(KcWormholeObj*, DWORD) override {}
  bool RequestCreateWindow(KcCanvasCtrl*) override { return false; }
  void CancelCreateWindow(KcCanvasCtrl*) override {}
  bool AddPendingGlyph(KcGlyph*) override { return false; }
  void OnIssueQuery(KcDataObj*, const CString&, const CString&) override {}
  void OnQueryError(KcDataObj*, const CString&) override {}
  void OnQueryWarning(KcDataObj*, const CString&) override {}
  void OnExecSqlComplete(const CString&) override {}
  void OnFetchStarted(KcDataCache*) override {}
  void OnRowsReturned(KcDataObj*, const CString&, int, bool) override {}
  void OnRowsDisplayed(KcDataObj*, int) override {}
  void QueuePendingRows(KcDataObj*) override {}
  void OnQueryCanceled() override {}
  void OnGlyphAdded(KcExecutionObj*, KcGlyph*) override {}
  void OnDataItemAdded(KcDataObj*, KcGlyph*) override {}
  void OnGlyphChanged(KcExecutionObj*, KcGlyph*) override {}
  void OnDataItemChanged(KcDataObj*, KcGlyph*) override {}
  void OnGlyphRemoved(KcExecutionObj*, KcGlyph*) override {}
  void OnDataItemRemoved(KcDataObj*, KcGlyph*) override {}
  void OnDataLinksChanged(KcDataObj*, KcLinkObjDLP*) override {}
  void BeginRowProcessing(KcDataObj*, KcGraphicCanvas*) override {}
  void EndRowProcessing(KcDataObj*, KcGraphicCanvas*) override {}
  void BeginItemUpdate(KcDataObj*, KcGraphicCanvas*) override {}
  void EndItemUpdate(KcDataObj*, KcGraphicCanvas*) override {}
  void InvalidateCanvas(KcGraphicCanvas*) override {}
  void RefreshCanvas(KcGraphicCanvas*, bool) override {}
  void ReportOutOfMemory() override {}
  void QueuePendingCellsets(KcDataObj*) override {}
  void OnCellsetsDisplayed(KcDataObj*, int) override {}
  void OnCellsetsReturned(KcDataObj*, const CString&, int, bool) override {}
  bool Jump(const CString&, const CString&, KcVariableDLP*, KcEventMethod*) override { return false; }
  bool UpdateLocation(double, double, double) override { return false; }
  bool LaunchApp(const CString&, bool) override { return false; }
  bool ShellExecute(const CString&, const CString&) override { return false; }
  bool EnterWormhole(KcAxlContext*, KcWormholeObj*, const CString&) override { return false; }
  bool ExitWormhole(KcAxlContext*) override { return false; }
  bool PrintScene(KcAxlContext*) override { return false; }
  bool RefreshScene() override { return false; }
  void OnParametersChanged(KcViewerState*, KcVariableDLP*) override {}
  void OnWormholeWndCreated(KcGraphicCanvas*) override {}
  void OnWormholeWndDestroyed(KcGraphicCanvas*) override {}
  void ShowStatusText(const CString&) override {}
  void SetClickableCursor(KcGraphicCanvas*, bool) override {}
  void KillViewTimer(UINT_PTR) override {}
};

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
  KcConnInfo* GetConnInfo(const CString&) override { return nullptr; }
  KcFunctionLibrary* GetFunctionLibrary(const CString& name) override {
    return libraries != nullptr ? libraries->GetLibrary(name, true) : nullptr;
  }

  KcFunctionLibraryDLP* libraries = nullptr;

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

}  // namespace axl_test
