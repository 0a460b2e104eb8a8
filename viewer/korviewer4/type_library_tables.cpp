/*
 * Describes the viewer control's COM type library as plain data that a library writer can turn
 * into bytes. DescribeTypeLibrary fills in the library header and then three types: the methods a
 * container may call, the events it may receive, and the class that ties the two together. The
 * function lists come from ViewerMethods and ViewerEvents, where each row passes through Method to
 * become a TypeFunction. Nothing is kept between calls, so each call builds the whole description
 * anew. Containers bind to these ids, names and types, so a changed row changes what they see.
 */
#include "viewer/korviewer4/type_library_tables.h"

#include "viewer/korviewer4/korviewer_ids.h"

namespace korviewer {
namespace {

using korvane::ole::TypeDescription;
using korvane::ole::TypeFunction;
using korvane::ole::TypeParameter;

constexpr VARTYPE kHandle = VT_I4;  // window handles, as the library types them

// Builds one row of the tables. A function that returns nothing takes VT_EMPTY as its result, and
// one without arguments leaves params out. INVOKE_FUNC is set for every row, so a pair such as
// GetWorldName and SetWorldName is described as two ordinary methods, not as one property with a
// getter and a setter.
TypeFunction Method(DISPID id, const char* name, VARTYPE result, std::vector<TypeParameter> params = {}) {
  TypeFunction function;
  function.id = id;
  function.invokeKind = INVOKE_FUNC;
  function.result = result;
  function.name = name;
  function.params = std::move(params);
  return function;
}

std::vector<TypeFunction> ViewerMethods() {
  // VT_BYREF marks an argument that the method can write back through. The flag is 0x4000, so
  // VT_BSTR (8) becomes 0x4008 and VT_I2 (2) becomes 0x4002. GetViewpoint, for instance, hands out
  // its values through four such arguments, while its own result is just a VT_BOOL.
  const VARTYPE pBstr = VT_BSTR | VT_BYREF, pR8 = VT_R8 | VT_BYREF, pI2 = VT_I2 | VT_BYREF,
                pI4 = VT_I4 | VT_BYREF, pVariant = VT_VARIANT | VT_BYREF;
  // The ids are named constants except in the last two rows: -550 and -552 are the standard OLE
  // ids DISPID_REFRESH and DISPID_ABOUTBOX. Standard ids are negative, which keeps them apart from
  // the control's own.
  return {
      Method(dispidSetParameter, "SetParameter", VT_BOOL, {{VT_BSTR, "paramName"}, {VT_VARIANT, "value"}}),
      Method(dispidGetParameter, "GetParameter", VT_BOOL, {{VT_BSTR, "paramName"}, {pVariant, "pvalue"}}),
      Method(dispidStop, "Stop", VT_EMPTY),
      Method(dispidBusy, "Busy", VT_BOOL),
      Method(dispidNavigate, "Navigate", VT_BOOL,
             {{VT_BSTR, "sceneName"}, {VT_R8, "xinches"}, {VT_R8, "yinches"}, {VT_R8, "zoomFactor"}}),
      Method(dispidRuntimeSettingsBox, "RuntimeSettingsBox", VT_EMPTY),
      Method(dispidViewpointsBox, "ViewpointsBox", VT_EMPTY),
      Method(dispidGetViewpoint, "GetViewpoint", VT_BOOL,
             {{pBstr, "sceneName"}, {pR8, "xinches"}, {pR8, "yinches"}, {pR8, "zoomFactor"}}),
      Method(dispidAttachScrollBars, "AttachScrollBars", VT_BOOL,
             {{kHandle, "horzScrollBar"}, {kHandle, "vertScrollBar"}}),
      Method(dispidDetachScrollBars, "DetachScrollBars", VT_EMPTY),
      Method(dispidScrollScene, "ScrollScene", VT_BOOL,
             {{VT_I2, "horzScrollCode"}, {VT_I2, "vertScrollCode"}, {VT_I4, "thumbScrollPos"},
              {VT_BOOL, "forceUpdate"}}),
      Method(dispidRestoreZoom, "RestoreZoom", VT_EMPTY),
      Method(dispidCanEnterWormhole, "CanEnterWormhole", VT_BOOL),
      Method(dispidCanGoBack, "CanGoBack", VT_BOOL, {{pI2, "maxSteps"}}),
      Method(dispidCanGoForward, "CanGoForward", VT_BOOL, {{pI2, "maxSteps"}}),
      Method(dispidGoBack, "GoBack", VT_BOOL, {{VT_I2, "steps"}}),
      Method(dispidGoForward, "GoForward", VT_BOOL, {{VT_I2, "steps"}}),
      Method(dispidGetReportErrors, "GetReportErrors", VT_BOOL),
      Method(dispidSetReportErrors, "SetReportErrors", VT_EMPTY, {{VT_BOOL, "ReportErrors"}}),
      Method(dispidGetShowToolBar, "GetShowToolBar", VT_BOOL),
      Method(dispidSetShowToolBar, "SetShowToolBar", VT_EMPTY, {{VT_BOOL, "ShowToolBar"}}),
      Method(dispidGetShowSceneTabs, "GetShowSceneTabs", VT_BOOL),
      Method(dispidSetShowSceneTabs, "SetShowSceneTabs", VT_EMPTY, {{VT_BOOL, "ShowSceneTabs"}}),
      Method(dispidGetWorldName, "GetWorldName", VT_BSTR),
      Method(dispidSetWorldName, "SetWorldName", VT_EMPTY, {{VT_BSTR, "worldName"}}),
      Method(dispidGetNavigationMode, "GetNavigationMode", VT_I2),
      Method(dispidSetNavigationMode, "SetNavigationMode", VT_EMPTY, {{VT_I2, "newMode"}}),
      Method(dispidGetBorderStyle, "GetBorderStyle", VT_I2),
      Method(dispidSetBorderStyle, "SetBorderStyle", VT_I2, {{VT_I2, "showBorder"}}),
      Method(dispidActiveSelection, "ActiveSelection", VT_BOOL),
      Method(dispidCopyScene, "CopyScene", VT_BOOL, {{VT_I4, "copyWhat"}}),
      Method(dispidPrintScene, "PrintScene", VT_BOOL, {{VT_I4, "printWhat"}}),
      Method(dispidPrintPreview, "PrintPreview", VT_BOOL),
      Method(dispidGetWormholeStackEntry, "GetWormholeStackEntry", VT_BOOL, {{VT_I2, "nEntry"}, {pBstr, "pbstrName"}}),
      Method(dispidDisplayWorld, "DisplayWorld", VT_BOOL, {{pI4, "lpLayoutData"}}),
      Method(dispidAttachDataProvider, "AttachDataProvider", VT_BOOL,
             {{pI4, "pProvider"}, {VT_I4, "lType"}, {VT_BSTR, "strProviderName"}}),
      Method(-550, "Refresh", VT_EMPTY),
      Method(-552, "AboutBox", VT_EMPTY),
  };
}

// No event has a result, so a handler can answer only through an argument passed by reference.
// BeginNavigate is the one event with such an argument, its cancel flag; all other event arguments
// are passed by value.
std::vector<TypeFunction> ViewerEvents() {
  const VARTYPE pBool = VT_BOOL | VT_BYREF;
  return {
      Method(eventidExecError, "ExecError", VT_EMPTY, {{VT_I2, "errCode"}, {VT_BSTR, "errMsg"}}),
      Method(eventidBeginNavigate, "BeginNavigate", VT_EMPTY,
             {{VT_BSTR, "sceneName"}, {VT_R8, "xinches"}, {VT_R8, "yinches"}, {VT_R8, "zoomFactor"}, {pBool, "cancel"}}),
      Method(eventidNavigateComplete, "NavigateComplete", VT_EMPTY,
             {{VT_BSTR, "sceneName"}, {VT_R8, "xinches"}, {VT_R8, "yinches"}, {VT_R8, "zoomFactor"}}),
      Method(eventidViewpointChange, "ViewpointChange", VT_EMPTY,
             {{VT_R8, "xinches"}, {VT_R8, "yinches"}, {VT_R8, "zoomFactor"}}),
      Method(eventidParameterChange, "ParameterChange", VT_EMPTY, {{VT_BSTR, "name"}, {VT_VARIANT, "value"}}),
      Method(eventidIssueQuery, "IssueQuery", VT_EMPTY, {{VT_BSTR, "query"}}),
      Method(eventidQueryCanceled, "QueryCanceled", VT_EMPTY, {{VT_BSTR, "cancelText"}}),
      Method(eventidQueryProcessed, "QueryProcessed", VT_EMPTY, {{VT_BSTR, "resultText"}}),
      Method(eventidQueryRowsReturned, "QueryRowsReturned", VT_EMPTY, {{VT_I4, "rowCount"}, {VT_BSTR, "resultText"}}),
      Method(eventidDataItemsDisplayed, "DataItemsDisplayed", VT_EMPTY,
             {{VT_I4, "itemCount"}, {VT_BSTR, "statusText"}}),
      Method(eventidControlStatusChange, "ControlStatusChange", VT_EMPTY, {{VT_BSTR, "statusText"}}),
  };
}

}  // namespace

korvane::ole::TypeLibraryDescription DescribeTypeLibrary() {
  korvane::ole::TypeLibraryDescription library;
  library.guid = LIBID_KORVIEWERLib;
  library.major = kKorViewerTypeLibMajor;
  library.minor = kKorViewerTypeLibMinor;
  // The language id of US English.
  library.lcid = 0x0409;
  library.name = "KORVIEWERLib";
  library.doc = "KorViewer4 ActiveX Control module";

  TypeDescription dispatch;
  dispatch.kind = TKIND_DISPATCH;
  dispatch.guid = DIID__DKorViewer;
  dispatch.name = "_DKorViewer";
  dispatch.doc = "Dispatch interface for KorViewer Control";
  dispatch.flags = TYPEFLAG_FDISPATCHABLE;
  dispatch.functions = ViewerMethods();

  TypeDescription events;
  events.kind = TKIND_DISPATCH;
  events.guid = DIID__DKorViewerEvents;
  events.name = "_DKorViewerEvents";
  events.doc = "Event interface for KorViewer Control";
  events.functions = ViewerEvents();

  TypeDescription coclass;
  coclass.kind = TKIND_COCLASS;
  coclass.guid = CLSID_KorViewer;
  coclass.name = "KorViewer";
  coclass.doc = "KorViewer Control";
  // TYPEFLAG_FCANCREATE says that clients can create the class from its CLSID, and
  // TYPEFLAG_FCONTROL marks it as a control for tools that list controls.
  coclass.flags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
  // The numbers 0 and 1 are positions in library.types below: 0 is the dispatch interface and 1
  // the event interface. IMPLTYPEFLAG_FSOURCE marks the second as one the control calls and the
  // container implements. Each is the default of its direction, which is how a container finds the
  // interface to bind to.
  coclass.implemented = {{0, IMPLTYPEFLAG_FDEFAULT}, {1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};

  // The order has to match the positions used in coclass.implemented; a type put in front of these
  // would shift both.
  library.types = {dispatch, events, coclass};
  return library;
}

}  // namespace korviewer
