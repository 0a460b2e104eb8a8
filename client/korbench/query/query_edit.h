// The SQL text model that every query owns: the query's text as the SQL
// editor shows it, its editor language and font face, and a modified flag.
// Headless: the editor view and its controller, which edit the model, join
// with the SQL view.
#pragma once

#include "platform/afx/cstring.h"

class KcQueryEdit {
 public:
  KcQueryEdit() = default;
  KcQueryEdit(const KcQueryEdit&) = delete;
  KcQueryEdit& operator=(const KcQueryEdit&) = delete;
  virtual ~KcQueryEdit() = default;

  // Empties the string and copies the whole text into it.
  void GetText(CString& strText) const { strText = m_strText; }
  // Replaces the whole text and sets the modified flag.
  void SetText(const CString& strText);

  const CString& GetLanguage() const { return m_strLanguage; }
  void SetLanguage(const CString& strLanguage) { m_strLanguage = strLanguage; }
  void SetFontFace(const CString& strFace) { m_strFontFace = strFace; }
  bool IsModified() const { return m_bModified; }
  void SetModified(bool bModified) { m_bModified = bModified; }

 private:
  CString m_strText;
  CString m_strLanguage;
  CString m_strFontFace;
  bool m_bModified = false;
};
