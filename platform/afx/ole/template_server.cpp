#include "platform/afx/ole/template_server.h"

#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"
#include "platform/kernel/module.h"
#include "platform/ole/registration.h"

COleTemplateServer::COleTemplateServer() : COleObjectFactory(CLSID{}, nullptr, FALSE, nullptr) {}

COleTemplateServer::~COleTemplateServer() = default;

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance) {
  Revoke();
  m_clsid = clsid;
  m_pDocTemplate = pDocTemplate;
  m_bMultiInstance = bMultiInstance;
  m_strProgID.Empty();
  if (pDocTemplate != nullptr) pDocTemplate->GetDocString(m_strProgID, CDocTemplate::regFileTypeId);
  m_lpszProgID = m_strProgID.IsEmpty() ? nullptr : m_strProgID.GetString();
}

BOOL COleTemplateServer::UpdateRegistry(OLE_APPTYPE nAppType, BOOL bRegister) {
  m_nAppType = nAppType;
  if (m_pDocTemplate == nullptr) return FALSE;
  korvane::ole::ServerRegistration server;
  server.clsid = m_clsid;
  server.progId = m_strProgID.GetString();
  CString description;
  m_pDocTemplate->GetDocString(description, CDocTemplate::regFileTypeName);
  server.description = description.IsEmpty() ? server.progId : std::string(description.GetString());
  char program[4096];
  const DWORD length = ::GetModuleFileNameA(nullptr, program, sizeof program);
  if (length == 0 || length >= sizeof program) return FALSE;
  server.modulePath.assign(program, length);
  server.serverKey = "LocalServer32";
  const HRESULT hr = bRegister ? korvane::ole::RegisterServer(server) : korvane::ole::UnregisterServer(server);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL COleTemplateServer::UpdateRegistry(BOOL bRegister) { return UpdateRegistry(m_nAppType, bRegister); }

BOOL COleTemplateServer::Register() {
  if (m_pDocTemplate == nullptr) return TRUE;
  return COleObjectFactory::Register();
}

CCmdTarget* COleTemplateServer::OnCreateObject() {
  if (m_pDocTemplate == nullptr) return nullptr;
  // The document belongs to its template: the client's reference is one
  // more on top of the one it is born with.
  CDocument* pDocument = m_pDocTemplate->OpenDocumentFile(nullptr);
  if (pDocument == nullptr) return nullptr;
  pDocument->InternalAddRef();
  return pDocument;
}
