// The template server: the class factory through which other clients of
// the component layer create an application's documents by class id.
//
// ConnectTemplate names the class id and the document template; RegisterAll
// (COleObjectFactory's) then serves the class in the process, and each
// object asked for is a new document of the template (OpenDocumentFile
// without a file). UpdateRegistry writes the class's keys: the template's
// registry file type as its ProgID and its file type name as its
// description, and the program under LocalServer32, so that the registry
// tells which program serves the documents.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/ole/ole_object_factory.h"

class CDocTemplate;

// How an application serves its documents to other programs.
enum OLE_APPTYPE { OAT_UNKNOWN = -1, OAT_INPLACE_SERVER = 0, OAT_SERVER = 1, OAT_CONTAINER = 2,
                   OAT_DISPATCH_OBJECT = 3, OAT_DOC_OBJECT_SERVER = 4, OAT_DOC_OBJECT_CONTAINER = 5 };

class COleTemplateServer : public COleObjectFactory {
 public:
  COleTemplateServer();
  ~COleTemplateServer() override;

  // Keeps the class id and the template whose documents it serves.
  void ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance);
  // Writes (or removes) the registration of the connected class; FALSE
  // without a template or when the keys cannot be written.
  BOOL UpdateRegistry(OLE_APPTYPE nAppType = OAT_INPLACE_SERVER, BOOL bRegister = TRUE);
  BOOL UpdateRegistry(BOOL bRegister) override;

  // Serves the class in the process; TRUE with nothing to do before a
  // template is connected.
  BOOL Register() override;
  // A new document of the template, or null.
  CCmdTarget* OnCreateObject() override;

  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  const GUID& GetClassID() const { return m_clsid; }
  BOOL IsMultiInstance() const { return m_bMultiInstance; }
  OLE_APPTYPE GetAppType() const { return m_nAppType; }

 private:
  CDocTemplate* m_pDocTemplate = nullptr;
  OLE_APPTYPE m_nAppType = OAT_UNKNOWN;
  CString m_strProgID;
};
