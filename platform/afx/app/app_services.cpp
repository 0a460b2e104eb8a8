#include "platform/afx/app/app_services.h"

#include "platform/afx/win_app.h"
#include "platform/ole/com.h"

namespace {

// The control container's site manager: the application's, or the class
// library's own.
struct ControlContainer : CNoTrackObject {
  COccManager defaultManager;
  COccManager* pManager = nullptr;
};

CProcessLocal<ControlContainer> g_controlContainer;

}  // namespace

BOOL AfxOleInit() { return SUCCEEDED(CoInitialize(nullptr)) ? TRUE : FALSE; }

void AfxEnableControlContainer(COccManager* pOccManager) {
  ControlContainer* pContainer = g_controlContainer.GetData();
  pContainer->pManager = pOccManager != nullptr ? pOccManager : &pContainer->defaultManager;
}

COccManager* AfxGetOccManager() { return g_controlContainer->pManager; }

BOOL AfxSocketInit(WSAData* /*lpwsaData*/) { return TRUE; }

CWaitCursor::CWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->EndWaitCursor();
}

void CWaitCursor::Restore() {
  if (CWinApp* pApp = AfxGetApp()) pApp->RestoreWaitCursor();
}
