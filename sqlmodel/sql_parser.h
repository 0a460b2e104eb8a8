// The SQL tokenizer: KcSqlParser holds the rules that cut SQL text into tokens
// (virtual, so a derived parser can change them) and KcSqlIterator walks the
// tokens of one text with those rules. Positions are byte indexes into the text.
#pragma once

#include "platform/afx/afx.h"

class KcSqlParser {
 public:
  KcSqlParser() = default;
  KcSqlParser(const KcSqlParser&) = default;
  KcSqlParser& operator=(const KcSqlParser&) = default;
  virtual ~KcSqlParser() = default;

  // Finds the token at or after nStart (blanks skipped): true with nStart on its
  // first character and nEnd just after it; false at the end of the text.
  virtual bool GetNextToken(LPCTSTR lpszText, int& nStart, int& nEnd) const;
  // True for the characters that end a word.
  virtual bool IsPartitionChar(TCHAR c) const;
  // True when the trimmed text begins with a number in the English data
  // locale's form; the number goes to pValue when given.
  virtual bool IsNumber(LPCTSTR lpszText, double* pValue) const;
  // True when the trimmed text is quoted in single or double quotes at both
  // ends; the characters between them go to pInside when given.
  virtual bool IsLiteral(LPCTSTR lpszText, CString* pInside) const;

  // The virtual GetNextToken on the text, with the token's characters copied
  // into strToken; on false the token is left as it was.
  bool GetNextToken(const CString& strText, int& nStart, int& nEnd, CString& strToken) const;
};

class KcSqlIterator {
 public:
  // The parser is not owned and must outlive the iterator.
  KcSqlIterator(KcSqlParser& parser, const CString& strExpr);
  KcSqlIterator(const KcSqlIterator& other) = default;
  KcSqlIterator& operator=(const KcSqlIterator& other);
  virtual ~KcSqlIterator() = default;

  virtual void First();
  virtual void Next();
  virtual bool IsDone() const;
  // False when done; otherwise the current token trimmed at both ends, with its
  // start and end positions, each only where a pointer is given.
  virtual bool CurrentToken(CString* pToken, int* pStart = nullptr, int* pEnd = nullptr) const;

  // Sets the token end to nPos and steps to the token from there; a negative
  // position changes nothing.
  void SetScanPos(int nPos);
  int GetScanPos() const { return m_nStart; }
  const CString& GetExpr() const { return m_strExpr; }
  // Replaces the text; position the iterator afterwards with SetScanPos.
  void SetExpr(const CString& strExpr);

 private:
  KcSqlParser* m_pParser;  // a pointer, so that iterators can be assigned
  CString m_strExpr;
  CString m_strToken;
  int m_nStart = 0;
  int m_nEnd = 0;
  int m_nLength = 0;
};
