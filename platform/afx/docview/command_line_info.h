// CCommandLineInfo, what the application's command line asks for: the file
// to open or print, the shell command, and the switches of a start by the
// component system (embedding, automation).
//
// An argument that begins with "-", or with "/" followed by a known switch
// ("/p", "/pt", "/dde", "/Embedding", "/Automation", "/Unregister",
// "/Unregserver"), is a switch; everything else is a parameter, so paths that
// begin with "/" are files.
#pragma once

#include "platform/afx/cstring.h"
#include <vector>

#include "platform/afx/object.h"

class CCommandLineInfo : public CObject {
 public:
  CCommandLineInfo() = default;
  ~CCommandLineInfo() override;

  // One argument: pszParam without its switch mark when bFlag; bLast for
  // the last argument.
  virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 }
      m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

 protected:
  void ParseParamFlag(const CString& flag);
  void ParseParamNotFlag(LPCTSTR pszParam);
  void ParseLast(BOOL bLast);
};

namespace korvane::afx {

// The arguments of a command line: separated by blanks, grouped by double
// quotes, a backslash escaping a quote.
std::vector<CString> SplitCommandLine(LPCTSTR lpszCommandLine);
// Whether the argument is a switch (see the head of the file), and the
// switch without its mark.
bool IsCommandLineSwitch(const CString& argument, CString* pSwitch);

}  // namespace korvane::afx
