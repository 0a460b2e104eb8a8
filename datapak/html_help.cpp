#include "datapak/html_help.h"

#include <cctype>
#include <climits>
#include <string>

#include "platform/kernel/shell_opener.h"
#include "platform/kernel/module.h"
#include "platform/kernel/paths.h"

namespace {

constexpr char kHelpIndex[] = "hookup.txt";
constexpr char kStartPage[] = "intro.htm";
constexpr char kWebScheme[] = "http://";
constexpr char kPageExtension[] = ".htm";
constexpr char kLineEnd[] = "\r\n";

CString RunningProgramFolder() {
  char szPath[MAX_PATH];
  const DWORD nLength = GetModuleFileNameA(nullptr, szPath, sizeof szPath);
  return CString(korvane::FolderOfPath(std::string(szPath, nLength)));
}

// A whole decimal number after optional white space, and nothing else.
bool ParseContextId(const CString& text, DWORD& dwId) {
  int i = 0;
  while (i < text.GetLength() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.GetLength()) return false;
  unsigned long long nId = 0;
  for (; i < text.GetLength(); ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') return false;
    nId = nId * 10 + static_cast<unsigned>(ch - '0');
    if (nId > 0xFFFFFFFFull) return false;
  }
  dwId = static_cast<DWORD>(nId);
  return true;
}

// The page as a file URL, so that the anchor behind the file reaches the
// browser.
std::string FileUrlOf(const CString& file, const CString& anchor) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (int i = 0; i < file.GetLength(); ++i) {
    const auto ch = static_cast<unsigned char>(file[i]);
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      url += static_cast<char>(ch);
    } else {
      url += '%';
      url += kHex[ch >> 4];
      url += kHex[ch & 0x0F];
    }
  }
  return url + anchor.GetString();
}

}  // namespace

int CKorHTMLHelp::m_bInProgress = 0;

CKorHTMLHelp::CKorHTMLHelp(const char* lpszName)
    : CKorHTMLHelp(lpszName, RunningProgramFolder()) {}

CKorHTMLHelp::CKorHTMLHelp(const char* lpszName, const char* lpszProgramFolder)
    : m_name(CString(lpszName) + '/') {
  m_helpFolder = CString(korvane::JoinPath(lpszProgramFolder, "Help")) + '/' + m_name;
  m_bInProgress = 0;
}

CKorHTMLHelp::~CKorHTMLHelp() = default;

void CKorHTMLHelp::DoHtmlHelp(DWORD dwContextId, UINT /*nCommand*/) {
  if (m_bInProgress) return;
  m_bInProgress = 1;
  if (m_pTopicMap != nullptr || InitializeHelp()) {
    CString topic = TopicOf(dwContextId);
    topic.MakeLower();
    ShowPage(topic);
  }
  m_bInProgress = 0;
}

int CKorHTMLHelp::InitializeHelp() {
  m_pTopicMap.reset();
  CString index;
  try {
    CFile file(m_helpFolder + kHelpIndex, CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG nLength = file.GetLength();
    if (nLength > INT_MAX) return 0;
    const UINT nRead = file.Read(index.GetBufferSetLength(static_cast<int>(nLength)),
                                 static_cast<UINT>(nLength));
    index.ReleaseBuffer(static_cast<int>(nRead));
  } catch (CException* e) {
    e->Delete();
    return 0;
  }

  auto pTopics = std::make_unique<TopicMap>();
  index.Trim();
  while (!index.IsEmpty()) {
    const int nComma = index.Find(',');
    if (nComma < 0) return 0;
    int nLineEnd = index.Find(kLineEnd, nComma);
    if (nLineEnd < 0) nLineEnd = index.GetLength();
    DWORD dwId;
    if (!ParseContextId(index.Mid(nComma + 1, nLineEnd - nComma - 1), dwId)) return 0;
    pTopics->SetAt(dwId, index.Left(nComma));
    index = index.Mid(nLineEnd + 2);
    index.TrimLeft();
  }
  m_pTopicMap = std::move(pTopics);
  return 1;
}

CString CKorHTMLHelp::TopicOf(DWORD dwContextId) const {
  CString topic;
  if (!m_pTopicMap->Lookup(dwContextId, topic)) topic = kStartPage;
  return topic;
}

void CKorHTMLHelp::ShowPage(const CString& topic) const {
  if (topic.Left(static_cast<int>(sizeof kWebScheme - 1)) == kWebScheme) {
    korvane::CurrentShellOpener().Open(topic.GetString(), std::string());
    return;
  }
  // An anchor behind the page ("page.htm#part2") is not part of the file.
  const int nExtension = topic.Find(kPageExtension);
  const int nFileLength =
      nExtension < 0 ? topic.GetLength() : nExtension + static_cast<int>(sizeof kPageExtension - 1);
  const CString file = m_helpFolder + topic.Left(nFileLength);
  if (!PathFileExists(file)) return;
  korvane::CurrentShellOpener().Open(FileUrlOf(file, topic.Mid(nFileLength)),
                                     m_helpFolder.GetString());
}
