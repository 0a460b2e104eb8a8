// KcNullDisplayMgr: a display manager that answers every operation with
// nothing (no data access, no windows, no navigation). Hosts that show a
// scene without a view of their own (korscope, tests) derive from it and
// answer only what they do.
#pragma once

#include "axl/world/display_mgr.h"

// Gives each operation a fixed answer: a null pointer, false, or no action at all. The class adds
// no state and neither stores nor releases what it is passed, so calls may come in any order and
// number. A derived class overrides what its host supports and inherits the refusal or the silence
// for the rest. A pure virtual added to KcDisplayMgr needs an empty answer here too, or hosts that
// derive from this class no longer compile.
class KcNullDisplayMgr : public KcDisplayMgr {
 public:
  KcDataRequestMgr* GetDataRequestMgr() override { return nullptr; }
  KcAxlContext* CreateAxlContext(KcGraphicCanvas*) override { return nullptr; }
  // False tells the caller that the request was not taken, which leaves the cancel below with
  // nothing to undo.
  bool RequestWormholeScene(const CString&, KcWormholeObj*, DWORD) override { return false; }
  void CancelSceneRequest(KcWormholeObj*, DWORD) override {}
  bool RequestCreateWindow(KcCanvasCtrl*) override { return false; }
  void CancelCreateWindow(KcCanvasCtrl*) override {}
  bool DestroyCanvasCtrl(KcCanvasCtrl*) override { return false; }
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
  // The Begin and End calls keep no nesting count. A derived class that opens something in one
  // must override its partner to close it.
  void BeginRowProcessing(KcDataObj*, KcGraphicCanvas*) override {}
  void EndRowProcessing(KcDataObj*, KcGraphicCanvas*) override {}
  void BeginItemUpdate(KcDataObj*, KcGraphicCanvas*) override {}
  void EndItemUpdate(KcDataObj*, KcGraphicCanvas*) override {}
  void InvalidateCanvas(KcGraphicCanvas*) override {}
  void RefreshCanvas(KcGraphicCanvas*, bool) override {}
  // The report is dropped without a message; a host that has to tell its user overrides this.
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
  // No timer is started by this class, so there is none to stop.
  void KillViewTimer(UINT_PTR) override {}
};
