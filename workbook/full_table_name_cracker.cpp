#include "workbook/full_table_name_cracker.h"

#include <string_view>

namespace {

// Cuts the text after the last "." of `rest` into `part` and shortens `rest`
// to what lies before it; without a "." the part takes all of `rest`. Answers
// whether a "." was found (and splitting can go on).
bool TakeLastPart(std::string_view& rest, CString& part) {
  const size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) {
    part = CString(std::string(rest));
    return false;
  }
  part = CString(std::string(rest.substr(dot + 1)));
  rest = rest.substr(0, dot);
  return true;
}

}  // namespace

KcFullTableNameCracker::KcFullTableNameCracker(LPCTSTR lpszText, int nWithColumn) : m_nWithColumn(nWithColumn) {
  SetText(lpszText);
}

void KcFullTableNameCracker::SetText(LPCTSTR lpszText) {
  m_lpszText = lpszText;
  m_nFourPart = 0;
  m_strDataSource.Empty();
  m_strServer.Empty();
  m_strDatabase.Empty();
  m_strOwner.Empty();
  m_strTable.Empty();
  m_strColumn.Empty();
  Crack();
  m_lpszText = nullptr;
}

void KcFullTableNameCracker::Crack() {
  if (m_lpszText == nullptr) return;
  const std::string_view text(m_lpszText);
  std::string_view rest = text;
  const size_t at = text.find('@');
  const size_t colon = text.find(':');
  if (at != std::string_view::npos && colon != std::string_view::npos) {
    m_nFourPart = 1;
    m_strDataSource = CString(std::string(text.substr(0, std::min(at, colon))));
    const size_t serverEnd = colon > at ? colon : text.size();
    m_strServer = CString(std::string(text.substr(at + 1, serverEnd - at - 1)));
    const size_t restEnd = at > colon ? at : text.size();
    rest = text.substr(colon + 1, restEnd - colon - 1);
  }
  if (m_nWithColumn != 0 && !TakeLastPart(rest, m_strColumn)) return;
  if (!TakeLastPart(rest, m_strTable)) return;
  if (!TakeLastPart(rest, m_strOwner)) return;
  TakeLastPart(rest, m_strDatabase);
}
