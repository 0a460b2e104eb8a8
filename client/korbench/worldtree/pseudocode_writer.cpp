/*
 * Builds the report text in one growing buffer and, when a style record was given, escapes content
 * for RTF on the way in. Callers hand over lists of pieces; Append sends markup straight to
 * AppendRaw and content through AppendEscaped first. WritePlain, WriteComment and WriteKeyword
 * share m_run, which remembers the current colour run so that a prefix is not repeated needlessly.
 * The RTF header, the style and the end text belong together, because the style refers to fonts
 * and colours by their index in the header's tables.
 */
#include "client/korbench/worldtree/pseudocode_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/field.h"
#include "platform/kernel/codepage.h"

KcPseudocodeStyle::KcPseudocodeStyle(const CString& newline, const CString& tab, const CString& plain,
                                     const CString& keyword, const CString& comment, const CString& extra)
    : m_newline(newline),
      m_tab(tab),
      m_plainPrefix(plain),
      m_keywordPrefix(keyword),
      m_commentPrefix(comment),
      m_extra(extra) {}

namespace {

void AppendEscaped(std::string_view source, std::string& out) {
  size_t at = 0;
  while (at < source.size()) {
    const unsigned char byte = static_cast<unsigned char>(source[at]);
    if (byte < 0x80) {
      if (byte == 127) {
        out += "\\uc2\\u127'^";
      } else {
        // These three characters are RTF syntax; unescaped, a brace in a name would open or close
        // a group.
        if (byte == '\\' || byte == '{' || byte == '}') out += '\\';
        out += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    // A run of non-ASCII bytes, as UTF-16 units (two for a code point
    // beyond the basic plane), each signed as RTF's \u wants.
    size_t end = at;
    while (end < source.size() && static_cast<unsigned char>(source[end]) >= 0x80) ++end;
    for (const char16_t unit : korvane::Utf8ToUtf16(source.substr(at, end - at))) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "\\uc2\\u%d'^", static_cast<int>(static_cast<int16_t>(unit)));
      out += buffer;
    }
    at = end;
  }
}

// Appends to the target without emptying it, so elements already there stay in front, unsorted.
// Names that differ only in case keep their source order because the sort is stable.
template <class List, class T>
void SortListByName(const List& source, List& target) {
  if (source.IsEmpty()) return;
  std::vector<T*> items;
  for (POSITION position = source.GetHeadPosition(); position != nullptr;) items.push_back(source.GetNext(position));
  std::stable_sort(items.begin(), items.end(),
                   [](T* a, T* b) { return CString(a->GetName()).CompareNoCase(CString(b->GetName())) < 0; });
  for (T* item : items) target.AddTail(item);
}

}  // namespace

// Closes the group that MakeRtfPseudocodeHeader opens with "{\rtf1" and leaves open.
const char kRtfPseudocodeEnd[] = "}\r\n";
const char kPseudocodeEndMarker[] = "**Pseudo Code Ends Here**";

KcPseudocodeStyle GetRtfPseudocodeStyle() {
  return KcPseudocodeStyle("\r\n\\par ", "\\tab ", "\\plain\\f2\\fs20 ", "\\plain\\f2\\fs20\\cf2 ",
                           "\\plain\\f2\\fs20\\cf1 ", "\\plain\\f2\\fs20 ");
}

CString MakeRtfPseudocodeHeader(const CString& faceName, bool rightToLeft) {
  CString face;
  // The face name lands inside the font table's group, so a brace or backslash in it must be
  // escaped first.
  EscapeRtfText(faceName, face);
  CString header;
  // The style's \f2 means the third font here, and its \cf1 and \cf2 mean the green and blue
  // entries, so reordering either table changes the look of the report.
  header.Format(
      "{\\rtf1%s\\ansi\\ansicpg1252\\deff0\\deftab%d{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
      "Symbol;}{\\f2\\fmodern %s;}}\r\n{\\colortbl\\red0\\green0\\blue0;\\red0\\green127\\blue0;\\red0\\green0\\blue255;}"
      "\r\n\\deflang1033\\horzdoc{\\*\\fchars }{\\*\\lchars }%s",
      rightToLeft ? "\\fbidis" : "", 720, face.GetString(), rightToLeft ? "\\rtlpar\\rtldoc" : "\\pard");
  return header;
}

void EscapeRtfText(const CString& source, CString& target) {
  std::string out;
  AppendEscaped(std::string_view(source.GetString(), static_cast<size_t>(source.GetLength())), out);
  target = CString(out.data(), static_cast<int>(out.size()));
}

void SortByName(const KcDrawingDLP& source, KcDrawingDLP& target) {
  SortListByName<KcDrawingDLP, KcDrawing>(source, target);
}

void SortQueriesByName(const KcQueryDLP& source, KcQueryDLP& target) {
  SortListByName<KcQueryDLP, KcQuery>(source, target);
}

KcPseudocodeWriter::KcPseudocodeWriter(const KcPseudocodeStyle* style) : m_rich(style != nullptr) {
  if (style != nullptr) {
    m_style = *style;
  } else {
    m_style.m_newline = "\r\n";
    m_style.m_tab = "\t";
  }
  // Each indent extends the one before, so the style's tab must be set by now; m_indent[0] stays
  // empty.
  for (int k = 1; k < kIndentCount; ++k) m_indent[k] = m_indent[k - 1] + m_style.m_tab;
}

void KcPseudocodeWriter::AppendRaw(std::string_view text) {
  if (text.empty()) return;
  const size_t needed = m_length + text.size();
  const size_t room = static_cast<size_t>(m_text.GetLength());
  // The buffer's length is the room, not the text. A first append of 5 bytes makes room for 256;
  // with 250 bytes used, 20 more need 270 and the room becomes 512. The text must not point into
  // m_text, whose buffer may move here.
  char* buffer = needed <= room ? m_text.GetBuffer(0)
                                : m_text.GetBufferSetLength(static_cast<int>(std::max({needed, 2 * room, size_t{256}})));
  std::memcpy(buffer + m_length, text.data(), text.size());
  m_length = needed;
}

void KcPseudocodeWriter::Append(const KcPseudocodePiece& piece) {
  if (piece.IsMarkup() || !m_rich) {
    AppendRaw(piece.GetText());
    return;
  }
  m_escaped.clear();
  AppendEscaped(piece.GetText(), m_escaped);
  AppendRaw(std::string_view(m_escaped));
}

void KcPseudocodeWriter::Write(KcPseudocodePieces pieces) {
  for (const KcPseudocodePiece& piece : pieces) Append(piece);
}

void KcPseudocodeWriter::WritePlain(KcPseudocodePieces pieces) {
  if (m_run != PlainRun) {
    AppendRaw(m_style.m_plainPrefix);
    m_run = PlainRun;
  }
  Write(pieces);
}

void KcPseudocodeWriter::WriteComment(KcPseudocodePieces pieces) {
  if (m_run != CommentRun) {
    AppendRaw(m_style.m_commentPrefix);
    m_run = CommentRun;
  }
  Write(pieces);
}

void KcPseudocodeWriter::WriteKeyword(const CString& keyword, KcPseudocodePieces rest) {
  if (m_run != KeywordRun) AppendRaw(m_style.m_keywordPrefix);
  Append(keyword);
  AppendRaw(m_style.m_plainPrefix);
  // In RTF the blank that ends the prefix is swallowed as a delimiter, so the visible gap after
  // the keyword needs one of its own.
  AppendRaw(std::string_view(" "));
  Write(rest);
  m_run = PlainRun;
}

void KcPseudocodeWriter::WriteTyped(KeFieldType type, KcPseudocodePieces rest) {
  auto known = m_typeNames.find(static_cast<int>(type));
  if (known == m_typeNames.end())
    known = m_typeNames.emplace(static_cast<int>(type), KcField::TypeToTypeName(type)).first;
  WriteKeyword(known->second, rest);
}

bool KcPseudocodeWriter::GetText(CString& target) {
  if (m_length == 0) return false;
  // Cuts off the unused room, which would otherwise be handed out as part of the text. The run is
  // not reset.
  m_text.GetBufferSetLength(static_cast<int>(m_length));
  target = std::move(m_text);
  m_text = CString();
  m_length = 0;
  return true;
}
