// The viewer control's fixed identities: its class, its dispatch and event
// interfaces, its type library and property page, its ProgIDs and MIME
// type, and the dispatch ids of its members and events. Containers and the
// stand-alone viewer use them without linking the control.
#pragma once

#include "platform/ole/com.h"

inline constexpr CLSID CLSID_KorViewer = {
    0xFAACE315, 0x0959, 0x11D3, {0x8A, 0x9F, 0x00, 0xC0, 0x4F, 0x79, 0xB3, 0xE9}};
inline constexpr IID DIID__DKorViewer = {
    0xFAACE313, 0x0959, 0x11D3, {0x8A, 0x9F, 0x00, 0xC0, 0x4F, 0x79, 0xB3, 0xE9}};
inline constexpr IID DIID__DKorViewerEvents = {
    0xFAACE314, 0x0959, 0x11D3, {0x8A, 0x9F, 0x00, 0xC0, 0x4F, 0x79, 0xB3, 0xE9}};
inline constexpr GUID LIBID_KORVIEWERLib = {
    0xFAACE312, 0x0959, 0x11D3, {0x8A, 0x9F, 0x00, 0xC0, 0x4F, 0x79, 0xB3, 0xE9}};
inline constexpr CLSID CLSID_KorViewerPropPage = {
    0xFAACE316, 0x0959, 0x11D3, {0x8A, 0x9F, 0x00, 0xC0, 0x4F, 0x79, 0xB3, 0xE9}};

inline constexpr WORD kKorViewerTypeLibMajor = 4;
inline constexpr WORD kKorViewerTypeLibMinor = 0;

#define KORVIEWER_PROGID "KorViewer.KorViewerCtrl.4"
#define KORVIEWER_VERSION_INDEPENDENT_PROGID "KorViewer.KorViewerCtrl"
#define KORVIEWER_PROPPAGE_PROGID "KorViewer.KorViewerPropPage.3"
#define KORVIEWER_MIME_TYPE "application/x-korvane-plugin"
#define KORVIEWER_FILE_EXTENSION ".kor"

// The OLE miscellaneous status of the control: activate when visible, set
// client site first, inside-out, cannot link inside, recompose on resize.
inline constexpr DWORD kKorViewerMiscStatus = 0x20191;

// Dispatch ids of _DKorViewer.
enum KeKorViewerDispId : DISPID {
  dispidShowToolBar = 1,
  dispidShowSceneTabs = 2,
  dispidWorldName = 3,
  dispidReportErrors = 4,
  dispidNavigationMode = 5,
  dispidSetParameter = 6,
  dispidGetParameter = 7,
  dispidStop = 8,
  dispidBusy = 9,
  dispidNavigate = 10,
  dispidRuntimeSettingsBox = 11,
  dispidViewpointsBox = 12,
  dispidGetViewpoint = 13,
  dispidAttachScrollBars = 14,
  dispidDetachScrollBars = 15,
  dispidScrollScene = 16,
  dispidRestoreZoom = 17,
  dispidCanEnterWormhole = 18,
  dispidCanGoBack = 19,
  dispidCanGoForward = 20,
  dispidGoBack = 21,
  dispidGoForward = 22,
  dispidGetReportErrors = 23,
  dispidSetReportErrors = 24,
  dispidGetShowToolBar = 25,
  dispidSetShowToolBar = 26,
  dispidGetShowSceneTabs = 27,
  dispidSetShowSceneTabs = 28,
  dispidGetWorldName = 29,
  dispidSetWorldName = 30,
  dispidGetNavigationMode = 31,
  dispidSetNavigationMode = 32,
  dispidGetBorderStyle = 33,
  dispidSetBorderStyle = 34,
  dispidActiveSelection = 35,
  dispidCopyScene = 36,
  dispidPrintScene = 37,
  dispidPrintPreview = 38,
  dispidGetWormholeStackEntry = 39,
  dispidDisplayWorld = 40,
  dispidAttachDataProvider = 41,
};

// Dispatch ids of _DKorViewerEvents.
enum KeKorViewerEventId : DISPID {
  eventidExecError = 1,
  eventidBeginNavigate = 2,
  eventidNavigateComplete = 3,
  eventidViewpointChange = 4,
  eventidParameterChange = 5,
  eventidIssueQuery = 6,
  eventidQueryCanceled = 7,
  eventidQueryProcessed = 8,
  eventidQueryRowsReturned = 9,
  eventidDataItemsDisplayed = 10,
  eventidControlStatusChange = 11,
};

class CColumnInfo;

// The interface of a data provider that a container attaches to the viewer
// (AttachDataProvider), with its four operations in this order.
inline constexpr IID IID_IKorDataProvider = {
    0x4B565650, 0x0004, 0x4B56, {0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

struct IKorDataProvider : IUnknown {
  virtual HRESULT GetRowCount(LONG* pCount) = 0;
  virtual HRESULT GetColumnCount(LONG* pCount) = 0;
  // The cell's value as an automation variant (the caller clears it).
  virtual HRESULT GetValue(LONG nRow, LONG nColumn, VARIANT* pValue) = 0;
  // The column's name and SQL type.
  virtual HRESULT GetColumnInfo(LONG nColumn, CColumnInfo* pInfo) = 0;

 protected:
  ~IKorDataProvider() = default;
};
