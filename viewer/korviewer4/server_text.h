// Small helpers for the calls on KorServer in the process: its texts come as
// BSTRs the caller frees, and go as wide strings from the viewer's UTF-8.
#pragma once

#include <string>

#include "platform/afx/cstring.h"
#include "platform/kernel/codepage.h"
#include "platform/ole/oleauto.h"

namespace korviewer4 {

// The text, the BSTR freed.
inline CString TakeServerText(BSTR text) {
  const CString result = korvane::ole::Utf8FromBstr(text).c_str();
  SysFreeString(text);
  return result;
}

inline std::u16string WideText(const CString& text) {
  return korvane::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

template <typename T>
void ReleaseNow(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace korviewer4
