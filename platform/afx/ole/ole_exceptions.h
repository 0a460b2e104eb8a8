// The class library's automation exceptions.
//
// COleException carries a failure code (SCODE) of a component call;
// COleDispatchException an error an automation server reported: its own
// 16-bit code (or the SCODE when that is 0), its source and description.
// Servers built on the class library raise the latter with
// AfxThrowOleDispatchException; their dispatch maps turn it into the
// caller's EXCEPINFO, and COleDispatchDriver turns an EXCEPINFO back into
// one.
#pragma once

#include "platform/afx/exceptions.h"
#include "platform/ole/dispatch.h"

class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}

  // The SCODE a caught exception stands for: its own for a COleException,
  // E_OUTOFMEMORY for a memory exception, E_UNEXPECTED otherwise.
  static SCODE Process(const CException* pAnyException);

  // The text of the code ("... (0x80020005)").
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  SCODE m_sc;
};

class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);

  // The description.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  WORD m_wCode;  // the server's own code; 0 when m_scError says it
  CString m_strDescription;
  DWORD m_dwHelpContext;
  CString m_strHelpFile;
  CString m_strSource;
  SCODE m_scError;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);
// The description is string nDescriptionID of the resource chain.
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID = static_cast<UINT>(-1));
// Throws a memory exception for E_OUTOFMEMORY, a COleException for any other
// failure; nothing for success.
void AfxCheckError(SCODE sc);

namespace korvane::afx {

// The EXCEPINFO of an exception a dispatch member let out: the server's code,
// source (the application's name when it gave none) and description.
SCODE FillExcepInfoFrom(CException* pException, EXCEPINFO* pExcepInfo);
// The COleDispatchException an EXCEPINFO describes.
COleDispatchException* DispatchExceptionFrom(EXCEPINFO& info);

}  // namespace korvane::afx
