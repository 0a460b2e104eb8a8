// What an application switches on at start-up besides its windows: the
// component system, the control container and sockets, the component
// template server, and the wait cursor.
//
// The component system runs in process (AfxOleInit initialises it on the
// calling thread) and sockets need no start. The control container's site
// manager (platform/afx/ole/occ_manager.h) and the template server
// (platform/afx/ole/template_server.h) are the component classes'.
#pragma once

#include <mutex>

#include "platform/afx/object.h"
#include "platform/kernel/win_types.h"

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

class COccManager;

// Initialises the component system on the calling thread; TRUE.
BOOL AfxOleInit();
// Lets windows host controls, with the site manager given (null: the
// class library's own). The application keeps ownership of its manager.
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);
// The site manager in use, or null before AfxEnableControlContainer.
COccManager* AfxGetOccManager();
// Starts sockets; TRUE (sockets need no start here). pWSAData is not filled.
BOOL AfxSocketInit(WSAData* lpwsaData = nullptr);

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

// The site manager and the template server live with the component classes.
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/ole/template_server.h"
