// What an application switches on at start-up besides its windows: the
// component system, the control container and sockets, the component
// template server, and the wait cursor.
//
// The component system runs in process (AfxOleInit initialises it on the
// calling thread) and sockets need no start; the control container's site
// manager and the template server keep what the application gives them for
// the component layer to act on.
#pragma once

#include <mutex>

#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"

class CDocTemplate;
struct WSAData;

// Objects the class library keeps for the whole process, outside the
// tracking of memory leaks: plain heap objects with a virtual destructor.
class CNoTrackObject {
 public:
  CNoTrackObject() = default;
  virtual ~CNoTrackObject() = default;
  CNoTrackObject(const CNoTrackObject&) = delete;
  CNoTrackObject& operator=(const CNoTrackObject&) = delete;
};

// Process-local storage: one TYPE (a CNoTrackObject) for the process, made
// on first use, deleted when the storage goes (at the end of the process for
// a static one).
template <class TYPE>
class CProcessLocal {
 public:
  CProcessLocal() = default;
  ~CProcessLocal() { delete m_pObject; }
  CProcessLocal(const CProcessLocal&) = delete;
  CProcessLocal& operator=(const CProcessLocal&) = delete;

  TYPE* GetData() {
    std::call_once(m_once, [this] { m_pObject = new TYPE; });
    return m_pObject;
  }
  TYPE* operator->() { return GetData(); }

 private:
  std::once_flag m_once;
  TYPE* m_pObject = nullptr;
};

// The site manager of the control container: how controls on dialogs and
// views are hosted. The component layer completes it.
class COccManager : public CNoTrackObject {
 public:
  COccManager() = default;
  ~COccManager() override;
};

// Initialises the component system on the calling thread; TRUE.
BOOL AfxOleInit();
// Lets windows host controls, with the site manager given (null: the
// class library's own). The application keeps ownership of its manager.
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);
// The site manager in use, or null before AfxEnableControlContainer.
COccManager* AfxGetOccManager();
// Starts sockets; TRUE (sockets need no start here). pWSAData is not filled.
BOOL AfxSocketInit(WSAData* lpwsaData = nullptr);

// How an application serves its documents to other programs by class id.
// The template server connects a document template to the class id under
// which the component layer will create its documents.
enum OLE_APPTYPE { OAT_UNKNOWN = -1, OAT_INPLACE_SERVER = 0, OAT_SERVER = 1, OAT_CONTAINER = 2,
                   OAT_DISPATCH_OBJECT = 3, OAT_DOC_OBJECT_SERVER = 4, OAT_DOC_OBJECT_CONTAINER = 5 };

class COleTemplateServer : public CObject {
 public:
  COleTemplateServer() = default;
  ~COleTemplateServer() override;

  // Keeps the class id and the template whose documents it serves.
  void ConnectTemplate(const GUID& clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance);
  // The registration of the class id; the component layer writes it. TRUE
  // when a template is connected.
  BOOL UpdateRegistry(OLE_APPTYPE nAppType = OAT_INPLACE_SERVER);
  // Starts serving the class factories of every server; TRUE.
  static BOOL RegisterAll();

  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  const GUID& GetClassID() const { return m_clsid; }
  BOOL IsMultiInstance() const { return m_bMultiInstance; }
  OLE_APPTYPE GetAppType() const { return m_nAppType; }

 private:
  GUID m_clsid{};
  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bMultiInstance = FALSE;
  OLE_APPTYPE m_nAppType = OAT_UNKNOWN;
};

// The wait cursor for the life of the object (CWinApp::BeginWaitCursor and
// EndWaitCursor); Restore shows it again after a message box took it away.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};
