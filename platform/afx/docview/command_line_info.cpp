#include "platform/afx/docview/command_line_info.h"

namespace korvane::afx {

namespace {

constexpr const char* kSwitches[] = {"p", "pt", "dde", "embedding", "automation", "unregister",
                                     "unregserver"};

}  // namespace

std::vector<CString> SplitCommandLine(LPCTSTR lpszCommandLine) {
  std::vector<CString> arguments;
  if (lpszCommandLine == nullptr) return arguments;
  const char* p = lpszCommandLine;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    CString argument;
    bool quoted = false;
    for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '\\' && p[1] == '"') {
        argument += '"';
        ++p;
      } else if (*p == '"') {
        quoted = !quoted;
      } else {
        argument += *p;
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

bool IsCommandLineSwitch(const CString& argument, CString* pSwitch) {
  if (argument.GetLength() < 2) return false;
  const CString rest = argument.Mid(1);
  if (argument[0] == '-') {
    *pSwitch = rest;
    return true;
  }
  if (argument[0] != '/') return false;
  for (const char* known : kSwitches) {
    if (rest.CompareNoCase(known) == 0) {
      *pSwitch = rest;
      return true;
    }
  }
  return false;
}

}  // namespace korvane::afx

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) {
  if (bFlag) {
    ParseParamFlag(pszParam);
  } else {
    ParseParamNotFlag(pszParam);
  }
  ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const CString& flag) {
  if (flag.CompareNoCase("pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (flag.CompareNoCase("p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (flag.CompareNoCase("Unregister") == 0 || flag.CompareNoCase("Unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (flag.CompareNoCase("dde") == 0) {
    m_nShellCommand = FileDDE;
  } else if (flag.CompareNoCase("Embedding") == 0) {
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (flag.CompareNoCase("Automation") == 0) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

void CCommandLineInfo::ParseParamNotFlag(LPCTSTR pszParam) {
  // Print-to takes the file, then the printer, driver and port.
  if (m_strFileName.IsEmpty()) {
    m_strFileName = pszParam;
  } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) {
    m_strPrinterName = pszParam;
  } else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) {
    m_strDriverName = pszParam;
  } else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) {
    m_strPortName = pszParam;
  }
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
  if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  if (bLast && (m_bRunEmbedded || m_bRunAutomated) && m_nShellCommand == FileNew)
    m_nShellCommand = FileNothing;
}
