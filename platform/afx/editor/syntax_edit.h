// CSyntaxEdit: the text model of the syntax-colouring editor kit (model,
// controller and view in editor/, on the roles of mvc.h). It holds the text as bytes (UTF-8),
// exactly as given: lines end at "\n", and a "\r" before it belongs to the
// line's end, so a text read back is byte for byte the one given. Positions
// are a line and a byte column; the caret and the selection's anchor are the
// model's, so a snapshot of the model (text, caret, anchor) is all that an
// undo needs. It carries a language (the colouring, CSyntaxLanguage) and a
// font face; as a transaction model it keeps a modified flag, tells its
// observers of every change and keeps the kit's own undo of snapshots.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/editor/mvc.h"
#include "platform/afx/editor/syntax_language.h"

struct CTextPos {
  int line = 0;
  int col = 0;
  bool operator==(const CTextPos&) const = default;
  bool operator<(const CTextPos& other) const { return line < other.line || (line == other.line && col < other.col); }
};

// Its observers are told of a text change (content) or of a move of only the
// caret or the selection (presentation).
class CSyntaxEdit : public MvcTransactionModel {
  DECLARE_DYNAMIC(CSyntaxEdit)
 public:
  CSyntaxEdit();
  ~CSyntaxEdit() override;

  // The whole text.
  void GetText(CString& strText) const;
  const std::string& GetBytes() const { return m_text; }
  // Empties the model; the caret goes to the start.
  void Clear();
  int GetLineCount() const { return static_cast<int>(m_lineStarts.size()); }
  // A line without its end.
  CString GetLine(int line) const;
  int GetLineLength(int line) const;
  // The longest line's length in bytes.
  int GetMaxLineLength() const;

  // Inserts the bytes at the position (clamped); the position after them.
  CTextPos InsertText(CTextPos at, const CString& text);
  // Removes the bytes between the two positions (either order).
  void DeleteText(CTextPos from, CTextPos to);
  CString GetTextRange(CTextPos from, CTextPos to) const;

  // Byte offsets and positions.
  int OffsetOf(CTextPos pos) const;
  CTextPos PosOf(int offset) const;
  CTextPos Clamp(CTextPos pos) const;
  // The position one character on or back: a UTF-8 sequence and a line end
  // ("\n" or "\r\n") count as one.
  CTextPos NextCharPos(CTextPos pos) const;
  CTextPos PrevCharPos(CTextPos pos) const;
  // The word (letters, digits, "_", bytes of multi-byte characters) around
  // the position, as a range; empty at no word.
  void GetWordAt(CTextPos pos, CTextPos& from, CTextPos& to) const;
  CTextPos GetEndPos() const { return PosOf(static_cast<int>(m_text.size())); }

  // Caret and selection: the selection runs between the anchor and the
  // caret.
  CTextPos GetCaret() const { return PosOf(m_caret); }
  CTextPos GetAnchor() const { return PosOf(m_anchor); }
  // Moves the caret; without bExtend the anchor follows it.
  void SetCaret(CTextPos pos, bool bExtend = false);
  void SetSelection(CTextPos anchor, CTextPos caret);
  bool HasSelection() const { return m_caret != m_anchor; }
  // The selection's ends, in order.
  void GetSelection(CTextPos& from, CTextPos& to) const;
  CString GetSelectedText() const;
  void SelectAll();
  // Deletes the selection and inserts the text in its place; the caret
  // after it. Whether anything changed.
  bool ReplaceSelection(const CString& text);

  // The line end new lines take: "\r\n" when the text has one, else "\n".
  const char* GetLineBreak() const;

  // Finds the text from the position (down or up); the match selected.
  bool Find(const CString& what, bool bMatchCase, bool bDown, CTextPos from);
  // Replaces every match; the count.
  int ReplaceAll(const CString& what, const CString& with, bool bMatchCase);

  Snapshot TakeSnapshot() const override { return {m_text, m_caret, m_anchor}; }
  void RestoreSnapshot(const Snapshot& snapshot) override;

  void SetLanguage(const CString& strLanguage) { m_strLanguage = strLanguage; }
  const CString& GetLanguage() const { return m_strLanguage; }
  // The process's language of that name, or null.
  const CSyntaxLanguage* FindLanguage() const { return CSyntaxLanguage::Find(m_strLanguage); }
  void SetFontFace(const CString& strFace) { m_strFontFace = strFace; }
  const CString& GetFontFace() const { return m_strFontFace; }

  // The coloured spans of the whole text (cached until the next change).
  const std::vector<CSyntaxSpan>& GetSpans() const;

 private:
  void IndexLines();
  void Changed(bool bText);
  int FindBytes(const std::string& what, bool bMatchCase, int from, bool bDown) const;

  std::string m_text;
  std::vector<int> m_lineStarts;
  int m_caret = 0;
  int m_anchor = 0;
  CString m_strLanguage;
  CString m_strFontFace;
  mutable std::vector<CSyntaxSpan> m_spans;
  mutable bool m_spansValid = false;
  mutable const CSyntaxLanguage* m_spansLanguage = nullptr;
};
