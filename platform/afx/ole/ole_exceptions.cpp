#include "platform/afx/ole/ole_exceptions.h"

#include <cstdio>
#include <string>

#include "platform/afx/module_state.h"

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

const char* KnownText(SCODE sc) {
  switch (sc) {
    case E_OUTOFMEMORY: return "Out of memory.";
    case E_INVALIDARG: return "An argument is not valid.";
    case E_NOINTERFACE: return "The object does not support the interface.";
    case E_NOTIMPL: return "The operation is not implemented.";
    case static_cast<SCODE>(0x80040154u): return "The class is not registered.";
    case static_cast<SCODE>(0x800401F0u): return "The component library is not initialised on this thread.";
    case static_cast<SCODE>(0x800401F3u): return "The class name is not valid.";
    case static_cast<SCODE>(0x800401F8u): return "The server library was not found.";
    case static_cast<SCODE>(0x80040110u): return "The class cannot be aggregated.";
    case DISP_E_MEMBERNOTFOUND: return "The member was not found.";
    case DISP_E_UNKNOWNNAME: return "The name is not known.";
    case DISP_E_TYPEMISMATCH: return "An argument has the wrong type.";
    case DISP_E_OVERFLOW: return "A value is out of its type's range.";
    case DISP_E_BADPARAMCOUNT: return "The count of arguments is wrong.";
    case DISP_E_PARAMNOTFOUND: return "An argument was not found.";
    case DISP_E_BADINDEX: return "An index is out of bounds.";
    case DISP_E_EXCEPTION: return "The server raised an exception.";
    default: return nullptr;
  }
}

}  // namespace

SCODE COleException::Process(const CException* pAnyException) {
  if (pAnyException == nullptr) return E_UNEXPECTED;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
    return static_cast<const COleException*>(pAnyException)->m_sc;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(m_sc));
  const char* known = KnownText(m_sc);
  const std::string text = known != nullptr ? std::string(known) + " (" + code + ")"
                                            : std::string("The operation failed (") + code + ").";
  return korvane::afx::CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode),
      m_strDescription(lpszDescription != nullptr ? lpszDescription : ""),
      m_dwHelpContext(nHelpID),
      m_scError(wCode != 0 ? 0 : E_UNEXPECTED) {}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  const BOOL result = korvane::afx::CopyMessage(std::string(m_strDescription.GetString(), m_strDescription.GetLength()),
                                                lpszError, nMaxError, pnHelpContext);
  if (pnHelpContext != nullptr) *pnHelpContext = m_dwHelpContext;
  return result;
}

void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID) {
  throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID) {
  CString description;
  description.LoadString(nDescriptionID);
  throw new COleDispatchException(description, nHelpID == static_cast<UINT>(-1) ? nDescriptionID : nHelpID, wCode);
}

void AfxCheckError(SCODE sc) {
  if (SUCCEEDED(sc)) return;
  if (sc == E_OUTOFMEMORY) AfxThrowMemoryException();
  AfxThrowOleException(sc);
}

namespace korvane::afx {

SCODE FillExcepInfoFrom(CException* pException, EXCEPINFO* pExcepInfo) {
  if (pExcepInfo == nullptr) return DISP_E_EXCEPTION;
  ole::ClearExcepInfo(pExcepInfo);
  std::string description;
  std::string source = AfxGetAppName() != nullptr ? AfxGetAppName() : "";
  if (pException->IsKindOf(RUNTIME_CLASS(COleDispatchException))) {
    auto* dispatchException = static_cast<COleDispatchException*>(pException);
    pExcepInfo->wCode = dispatchException->m_wCode;
    pExcepInfo->scode = dispatchException->m_wCode != 0 ? 0 : dispatchException->m_scError;
    pExcepInfo->dwHelpContext = dispatchException->m_dwHelpContext;
    description.assign(dispatchException->m_strDescription.GetString(), dispatchException->m_strDescription.GetLength());
    if (!dispatchException->m_strSource.IsEmpty()) source = dispatchException->m_strSource.GetString();
  } else {
    pExcepInfo->scode = COleException::Process(pException);
    char text[512];
    if (pException->GetErrorMessage(text, sizeof text)) description = text;
  }
  if (!source.empty()) pExcepInfo->bstrSource = ole::BstrFromUtf8(source);
  if (!description.empty()) pExcepInfo->bstrDescription = ole::BstrFromUtf8(description);
  return DISP_E_EXCEPTION;
}

COleDispatchException* DispatchExceptionFrom(EXCEPINFO& info) {
  if (info.pfnDeferredFillIn != nullptr) {
    info.pfnDeferredFillIn(&info);
    info.pfnDeferredFillIn = nullptr;
  }
  const std::string description = ole::Utf8FromBstr(info.bstrDescription);
  auto* exception = new COleDispatchException(description.c_str(), info.dwHelpContext, info.wCode);
  exception->m_scError = info.wCode != 0 ? 0 : (info.scode != 0 ? info.scode : DISP_E_EXCEPTION);
  exception->m_strSource = ole::Utf8FromBstr(info.bstrSource).c_str();
  exception->m_strHelpFile = ole::Utf8FromBstr(info.bstrHelpFile).c_str();
  ole::ClearExcepInfo(&info);
  return exception;
}

}  // namespace korvane::afx
