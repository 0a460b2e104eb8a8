// Texts across the interfaces: UTF-16 arguments become the server's text,
// and answers go back as BSTRs.
#pragma once

#include <string>

#include "platform/afx/afx.h"
#include "platform/ole/oleauto.h"

namespace korserver {

CString FromWide(LPCWSTR text);
// The server's text as UTF-16, for interfaces that take wide texts.
std::u16string ToWide(const CString& text);
// S_OK with a new BSTR in *out, or E_OUTOFMEMORY.
HRESULT ToBstr(const CString& text, BSTR* out);

}  // namespace korserver
