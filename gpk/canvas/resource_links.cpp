#include "gpk/canvas/resource_links.h"

#include <optional>
#include <string>

#include "common/dblink/dblink.h"
#include "platform/kernel/resources.h"

namespace {

constexpr LPCTSTR kResourceLibrary = "sharedres.dll";

}  // namespace

bool KcSharedResourceLinks::Attach(HINSTANCE module) {
  m_module = module;
  m_resources = LoadResourceDLL(module, kResourceLibrary);
  if (m_resources == nullptr) return false;
  LinkIntoChain(m_loadRecord);
  return true;
}

void KcSharedResourceLinks::Link() {
  if (m_resources == nullptr) {
    m_resources = LoadResourceDLL(m_module, kResourceLibrary);
    if (m_resources == nullptr) return;
  }
  LinkIntoChain(m_linkRecord);
}

void KcSharedResourceLinks::Unlink() {
  EndLink(m_loadRecord);
  EndLink(m_linkRecord);
  if (m_resources != nullptr) {
    AfxFreeLibrary(m_resources);
    m_resources = nullptr;
  }
}

void KcSharedResourceLinks::Detach() {
  Unlink();
  m_module = nullptr;
}

void KcSharedResourceLinks::LinkIntoChain(AFX_EXTENSION_MODULE& record) {
  AfxInitExtensionModule(record, m_module);
  record.hResource = m_resources;
  new CDynLinkLibrary(record);
}

void KcSharedResourceLinks::EndLink(AFX_EXTENSION_MODULE& record) {
  if (record.hResource == nullptr) return;
  AfxTermExtensionModule(record);
  record.hResource = nullptr;
}

CString LoadChainString(UINT nID) {
  const HINSTANCE module = AfxFindStringResourceHandle(nID);
  if (module == nullptr) return CString();
  const std::optional<std::string> text = korvane::LoadResourceString(module, nID);
  return text ? CString(*text) : CString();
}
