// A container that links only the platform layer and makes the viewer
// control by its class id, as a program that hosts it does: the control's
// library (and the libraries it brings) load through the component runtime.
// It asks the control's dispatch for ReportErrors and Busy, prints them and
// exits 0; 1 when the control is not made or does not answer.
//
//   korviewer4_host_probe
#include <cstdio>

#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/wnd.h"
#include "viewer/korviewer4/korviewer_ids.h"

int main() {
  if (!AfxOleInit()) {
    std::fputs("korviewer4_host_probe: the component runtime did not start\n", stderr);
    return 1;
  }
  CWnd host;
  if (!host.CreateEx(0, nullptr, "host", WS_OVERLAPPED, 0, 0, 640, 480, nullptr, nullptr)) return 1;
  CWnd viewer;
  if (!viewer.CreateControl(CLSID_KorViewer, "viewer", WS_VISIBLE, RECT{0, 0, 600, 400}, &host, 1)) {
    std::fputs("korviewer4_host_probe: the viewer control was not made\n", stderr);
    return 1;
  }
  IDispatch* dispatch = nullptr;
  if (viewer.GetControlUnknown() == nullptr ||
      FAILED(viewer.GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    std::fputs("korviewer4_host_probe: the viewer control answers no dispatch\n", stderr);
    return 1;
  }
  COleDispatchDriver control(dispatch, TRUE);
  BOOL reportErrors = FALSE;
  BOOL busy = TRUE;
  control.GetProperty(dispidReportErrors, VT_BOOL, &reportErrors);
  control.InvokeHelper(dispidBusy, DISPATCH_METHOD, VT_BOOL, &busy, reinterpret_cast<const BYTE*>(VTS_NONE));
  std::printf("ReportErrors %d Busy %d\n", reportErrors ? 1 : 0, busy ? 1 : 0);
  control.ReleaseDispatch();
  viewer.DestroyWindow();
  host.DestroyWindow();
  return 0;
}
