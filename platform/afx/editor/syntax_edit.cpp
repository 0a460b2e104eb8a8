#include "platform/afx/editor/syntax_edit.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSyntaxEdit, MvcTransactionModel)

namespace {

std::string Bytes(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

bool IsModelContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsModelWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

char LowerModelAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CSyntaxEdit::CSyntaxEdit() { IndexLines(); }

CSyntaxEdit::~CSyntaxEdit() = default;

void CSyntaxEdit::IndexLines() {
  m_lineStarts.assign(1, 0);
  for (size_t at = 0; at < m_text.size(); ++at)
    if (m_text[at] == '\n') m_lineStarts.push_back(static_cast<int>(at + 1));
}

void CSyntaxEdit::Changed(bool bText) {
  if (bText) {
    IndexLines();
    m_spansValid = false;
  }
  m_caret = std::clamp(m_caret, 0, static_cast<int>(m_text.size()));
  m_anchor = std::clamp(m_anchor, 0, static_cast<int>(m_text.size()));
  NotifyObservers(bText);
}

void CSyntaxEdit::GetText(CString& strText) const { strText = CString(m_text); }

void CSyntaxEdit::Clear() {
  m_text.clear();
  m_caret = m_anchor = 0;
  Changed(true);
}

int CSyntaxEdit::GetLineLength(int line) const {
  if (line < 0 || line >= GetLineCount()) return 0;
  const int start = m_lineStarts[static_cast<size_t>(line)];
  int end = line + 1 < GetLineCount() ? m_lineStarts[static_cast<size_t>(line) + 1] - 1 : static_cast<int>(m_text.size());
  if (end > start && line + 1 < GetLineCount() && m_text[static_cast<size_t>(end) - 1] == '\r') --end;
  return end - start;
}

CString CSyntaxEdit::GetLine(int line) const {
  if (line < 0 || line >= GetLineCount()) return CString();
  return CString(m_text.data() + m_lineStarts[static_cast<size_t>(line)], GetLineLength(line));
}

int CSyntaxEdit::GetMaxLineLength() const {
  int longest = 0;
  for (int line = 0; line < GetLineCount(); ++line) longest = std::max(longest, GetLineLength(line));
  return longest;
}

CTextPos CSyntaxEdit::Clamp(CTextPos pos) const {
  pos.line = std::clamp(pos.line, 0, GetLineCount() - 1);
  pos.col = std::clamp(pos.col, 0, GetLineLength(pos.line));
  return pos;
}

int CSyntaxEdit::OffsetOf(CTextPos pos) const {
  pos = Clamp(pos);
  return m_lineStarts[static_cast<size_t>(pos.line)] + pos.col;
}

CTextPos CSyntaxEdit::PosOf(int offset) const {
  offset = std::clamp(offset, 0, static_cast<int>(m_text.size()));
  const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
  const int line = static_cast<int>(next - m_lineStarts.begin()) - 1;
  // An offset between "\r" and "\n" is the line's end.
  return Clamp({line, offset - m_lineStarts[static_cast<size_t>(line)]});
}

CTextPos CSyntaxEdit::NextCharPos(CTextPos pos) const {
  pos = Clamp(pos);
  if (pos.col >= GetLineLength(pos.line)) return pos.line + 1 < GetLineCount() ? CTextPos{pos.line + 1, 0} : pos;
  int offset = OffsetOf(pos) + 1;
  while (offset < static_cast<int>(m_text.size()) && IsModelContinuation(static_cast<unsigned char>(m_text[static_cast<size_t>(offset)])))
    ++offset;
  return PosOf(offset);
}

CTextPos CSyntaxEdit::PrevCharPos(CTextPos pos) const {
  pos = Clamp(pos);
  if (pos.col == 0) return pos.line > 0 ? CTextPos{pos.line - 1, GetLineLength(pos.line - 1)} : pos;
  int offset = OffsetOf(pos) - 1;
  const int start = m_lineStarts[static_cast<size_t>(pos.line)];
  while (offset > start && IsModelContinuation(static_cast<unsigned char>(m_text[static_cast<size_t>(offset)]))) --offset;
  return PosOf(offset);
}

void CSyntaxEdit::GetWordAt(CTextPos pos, CTextPos& from, CTextPos& to) const {
  pos = Clamp(pos);
  const int start = m_lineStarts[static_cast<size_t>(pos.line)];
  const int end = start + GetLineLength(pos.line);
  int first = OffsetOf(pos);
  int last = first;
  while (first > start && IsModelWordByte(static_cast<unsigned char>(m_text[static_cast<size_t>(first) - 1]))) --first;
  while (last < end && IsModelWordByte(static_cast<unsigned char>(m_text[static_cast<size_t>(last)]))) ++last;
  from = PosOf(first);
  to = PosOf(last);
}

CTextPos CSyntaxEdit::InsertText(CTextPos at, const CString& text) {
  const int offset = OffsetOf(at);
  m_text.insert(static_cast<size_t>(offset), text.GetString(), static_cast<size_t>(text.GetLength()));
  const int end = offset + text.GetLength();
  if (m_caret > offset) m_caret += text.GetLength();
  if (m_anchor > offset) m_anchor += text.GetLength();
  IndexLines();
  const CTextPos after = PosOf(end);
  if (text.GetLength() > 0) Changed(true);
  return after;
}

void CSyntaxEdit::DeleteText(CTextPos from, CTextPos to) {
  int first = OffsetOf(from);
  int last = OffsetOf(to);
  if (last < first) std::swap(first, last);
  // A line end goes whole: "\r\n" is never split.
  if (last < static_cast<int>(m_text.size()) && last > first && m_text[static_cast<size_t>(last) - 1] == '\r' &&
      m_text[static_cast<size_t>(last)] == '\n')
    ++last;
  if (first == last) return;
  m_text.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
  auto shift = [&](int& offset) {
    if (offset >= last)
      offset -= last - first;
    else if (offset > first)
      offset = first;
  };
  shift(m_caret);
  shift(m_anchor);
  Changed(true);
}

CString CSyntaxEdit::GetTextRange(CTextPos from, CTextPos to) const {
  int first = OffsetOf(from);
  int last = OffsetOf(to);
  if (last < first) std::swap(first, last);
  return CString(m_text.data() + first, last - first);
}

void CSyntaxEdit::SetCaret(CTextPos pos, bool bExtend) {
  m_caret = OffsetOf(pos);
  if (!bExtend) m_anchor = m_caret;
  Changed(false);
}

void CSyntaxEdit::SetSelection(CTextPos anchor, CTextPos caret) {
  m_anchor = OffsetOf(anchor);
  m_caret = OffsetOf(caret);
  Changed(false);
}

void CSyntaxEdit::GetSelection(CTextPos& from, CTextPos& to) const {
  from = PosOf(std::min(m_caret, m_anchor));
  to = PosOf(std::max(m_caret, m_anchor));
}

CString CSyntaxEdit::GetSelectedText() const {
  const int first = std::min(m_caret, m_anchor);
  return CString(m_text.data() + first, std::max(m_caret, m_anchor) - first);
}

void CSyntaxEdit::SelectAll() {
  m_anchor = 0;
  m_caret = static_cast<int>(m_text.size());
  Changed(false);
}

bool CSyntaxEdit::ReplaceSelection(const CString& text) {
  if (!HasSelection() && text.IsEmpty()) return false;
  const int first = std::min(m_caret, m_anchor);
  const int last = std::max(m_caret, m_anchor);
  m_text.replace(static_cast<size_t>(first), static_cast<size_t>(last - first), text.GetString(),
                 static_cast<size_t>(text.GetLength()));
  m_caret = m_anchor = first + text.GetLength();
  Changed(true);
  return true;
}

const char* CSyntaxEdit::GetLineBreak() const { return m_text.find("\r\n") != std::string::npos ? "\r\n" : "\n"; }

int CSyntaxEdit::FindBytes(const std::string& what, bool bMatchCase, int from, bool bDown) const {
  if (what.empty() || what.size() > m_text.size()) return -1;
  auto equal = [bMatchCase](char a, char b) { return bMatchCase ? a == b : LowerModelAscii(a) == LowerModelAscii(b); };
  const int lastStart = static_cast<int>(m_text.size() - what.size());
  if (bDown) {
    for (int at = std::max(from, 0); at <= lastStart; ++at)
      if (std::equal(what.begin(), what.end(), m_text.begin() + at, equal)) return at;
  } else {
    for (int at = std::min(from, lastStart); at >= 0; --at)
      if (std::equal(what.begin(), what.end(), m_text.begin() + at, equal)) return at;
  }
  return -1;
}

bool CSyntaxEdit::Find(const CString& what, bool bMatchCase, bool bDown, CTextPos from) {
  const std::string bytes = Bytes(what);
  const int start = bDown ? OffsetOf(from) : OffsetOf(from) - static_cast<int>(bytes.size());
  const int found = FindBytes(bytes, bMatchCase, start, bDown);
  if (found < 0) return false;
  SetSelection(PosOf(found), PosOf(found + static_cast<int>(bytes.size())));
  return true;
}

int CSyntaxEdit::ReplaceAll(const CString& what, const CString& with, bool bMatchCase) {
  const std::string bytes = Bytes(what);
  const std::string replacement = Bytes(with);
  int count = 0;
  for (int at = FindBytes(bytes, bMatchCase, 0, true); at >= 0;
       at = FindBytes(bytes, bMatchCase, at + static_cast<int>(replacement.size()), true)) {
    m_text.replace(static_cast<size_t>(at), bytes.size(), replacement);
    ++count;
  }
  if (count > 0) {
    m_caret = m_anchor = 0;
    Changed(true);
  }
  return count;
}

void CSyntaxEdit::RestoreSnapshot(const Snapshot& snapshot) {
  m_text = snapshot.text;
  m_caret = snapshot.caret;
  m_anchor = snapshot.anchor;
  Changed(true);
}

const std::vector<CSyntaxSpan>& CSyntaxEdit::GetSpans() const {
  const CSyntaxLanguage* language = FindLanguage();
  if (!m_spansValid || language != m_spansLanguage) {
    m_spans = language != nullptr ? language->Colour(m_text.data(), static_cast<int>(m_text.size()))
                                  : std::vector<CSyntaxSpan>();
    m_spansLanguage = language;
    m_spansValid = true;
  }
  return m_spans;
}
