/*
 * Stores, copies and finds the callable items of a workbook: SQL texts, functions with their
 * overloads, and procedures. Each record starts with its version, and loading reads the fields in
 * the order in which storing wrote them. A function owns its overloads, and its record contains
 * their list. The parent pointer of an overload is not stored, so it is set again after a load.
 * The finders ignore case and return the first match from the head, or null.
 */
#include "workbook/workbook_routines.h"

#include "workbook/record_io.h"
#include "workbook/workbook_table.h"

using korvane::workbook::ReadText;
using korvane::workbook::ReadVersion;

void KcWorkbookSqlTextItem::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strSQLText << m_strDisplayText;
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  // SQL text first, then display text, as written above. Both are strings, so swapping them would
  // raise no error and would just exchange the two texts.
  m_strSQLText = ReadText(ar);
  m_strDisplayText = ReadText(ar);
}

KcWorkbookOperator* KcWorkbookOperatorList::FindOperator(const CString& strSQLText) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookOperator* pOperator = GetNext(position);
    if (pOperator->GetSQLText().CompareNoCase(strSQLText) == 0) return pOperator;
  }
  return nullptr;
}

// ---- Functions and overloads -------------------------------------------------

void KcWorkbookFunctionOverload::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strText << m_strReturnValue;
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  m_strText = ReadText(ar);
  m_strReturnValue = ReadText(ar);
}

KcWorkbookFunctionOverload* KcWorkbookFunctionOverload::Clone() const {
  auto* pCopy = new KcWorkbookFunctionOverload();
  pCopy->CopyFrom(this);
  return pCopy;
}

// Leaves the parent alone: a copy belongs to the function that it is added to, not to the one it
// was copied from.
void KcWorkbookFunctionOverload::CopyFrom(const KcWorkbookFunctionOverload* pOther) {
  if (pOther == nullptr) return;
  m_strText = pOther->m_strText;
  m_strReturnValue = pOther->m_strReturnValue;
}

KcWorkbookFunctionOverload* KcWorkbookFunctionOverloadList::FindOverload(const CString& strText,
                                                                         const CString& strReturnValue) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookFunctionOverload* pOverload = GetNext(position);
    // Both texts must match, so two overloads with the same text but different return values are
    // told apart here, although operator== treats them as equal.
    if (pOverload->GetText().CompareNoCase(strText) == 0 &&
        pOverload->GetReturnValue().CompareNoCase(strReturnValue) == 0)
      return pOverload;
  }
  return nullptr;
}

KcWorkbookFunctionOverloadList* KcWorkbookFunctionOverloadList::Clone() const {
  auto* pCopy = new KcWorkbookFunctionOverloadList();
  pCopy->CopyFrom(*this);
  return pCopy;
}

void KcWorkbookFunctionOverloadList::CopyFrom(const KcWorkbookFunctionOverloadList& other) {
  // Uses AddTail directly, so the clones have no parent yet. To copy overloads into a function, go
  // through KcWorkbookFunction::CopyFrom, which sets it.
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddTail(other.GetNext(position)->Clone());
}

// The function owns its overloads, so a pointer obtained from it is valid only while the function
// lives.
KcWorkbookFunction::~KcWorkbookFunction() { korvane::workbook::DeleteAllItems(m_overloads); }

void KcWorkbookFunction::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strOwner << m_strName;
    m_overloads.Serialize(ar);
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  m_strOwner = ReadText(ar);
  m_strName = ReadText(ar);
  m_overloads.Serialize(ar);
  // An overload's record holds just its two texts, so each loaded overload is tied to this
  // function here.
  for (POSITION position = m_overloads.GetHeadPosition(); position != nullptr;)
    m_overloads.GetNext(position)->SetParent(this);
}

// Takes ownership: the overload must come from new, must not be null and must not be held by
// another function, or it would be deleted twice.
void KcWorkbookFunction::AddFunctionOverload(KcWorkbookFunctionOverload* pOverload) {
  pOverload->SetParent(this);
  m_overloads.AddTail(pOverload);
}

KcWorkbookFunctionOverload* KcWorkbookFunction::GetFunctionOverload(int nIndex) const {
  // The index counts from zero. With three overloads, 0 to 2 are valid, while -1 and 3 give null.
  if (nIndex < 0 || nIndex >= m_overloads.GetCount()) return nullptr;
  return m_overloads.GetAt(m_overloads.FindIndex(nIndex));
}

void KcWorkbookFunction::DeleteFunctionOverload(KcWorkbookFunctionOverload* pOverload) {
  // Remove tells whether the overload was in this list. One that belongs elsewhere is neither
  // removed nor deleted.
  if (pOverload != nullptr && m_overloads.Remove(pOverload)) delete pOverload;
}

KcWorkbookFunction* KcWorkbookFunction::Clone() const {
  auto* pCopy = new KcWorkbookFunction();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookFunction::CopyFrom(const KcWorkbookFunction* pOther) {
  // The self check matters because the loop below appends to the list: copying a function to
  // itself would add overloads to the very list being walked.
  if (pOther == nullptr || pOther == this) return;
  m_strOwner = pOther->m_strOwner;
  m_strName = pOther->m_strName;
  for (POSITION position = pOther->m_overloads.GetHeadPosition(); position != nullptr;)
    AddFunctionOverload(pOther->m_overloads.GetNext(position)->Clone());
}

KcWorkbookFunction* KcWorkbookFunctionList::FindFunction(const CString& strOwner, const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookFunction* pFunction = GetNext(position);
    if (pFunction->GetOwner().CompareNoCase(strOwner) == 0 && pFunction->GetName().CompareNoCase(strName) == 0)
      return pFunction;
  }
  return nullptr;
}

// ---- Procedures --------------------------------------------------------------

void KcWorkbookProcedure::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The name comes before the owner, the reverse of the constructor's parameters. The
    // just-imported flag is not written, so it lasts only for the session.
    ar << kRecordVersion << m_strName << m_strOwner << m_strServer << m_strQualifier;
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  m_strName = ReadText(ar);
  m_strOwner = ReadText(ar);
  m_strServer = ReadText(ar);
  m_strQualifier = ReadText(ar);
}

const CString& KcWorkbookProcedure::GetOwner(int nRespectShowOwners) const {
  // The result is a reference, so the empty owner needs an object that outlives the call.
  static const CString s_empty;
  return nRespectShowOwners == 0 || WorkbookShowsOwners() ? m_strOwner : s_empty;
}

bool KcWorkbookProcedure::operator==(const KcWorkbookProcedure& other) const {
  // With owners hidden both owners read as empty, so two procedures that differ only in their
  // owner compare equal. The result can change when the display setting changes.
  return GetOwner(1) == other.GetOwner(1) && m_strName == other.m_strName && m_strServer == other.m_strServer &&
         m_strQualifier == other.m_strQualifier;
}

KcWorkbookProcedure* KcWorkbookProcedure::Clone() const {
  auto* pCopy = new KcWorkbookProcedure();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookProcedure::CopyFrom(const KcWorkbookProcedure* pOther) {
  if (pOther == nullptr) return;
  m_strName = pOther->m_strName;
  m_strOwner = pOther->m_strOwner;
  m_strServer = pOther->m_strServer;
  m_strQualifier = pOther->m_strQualifier;
  m_bJustImported = pOther->m_bJustImported;
}

KcWorkbookProcedure* KcWorkbookProcedureList::findProcedure(const CString& strOwner, const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookProcedure* pProcedure = GetNext(position);
    // Compares the owner as shown. While owners are hidden it reads as empty, so only an empty
    // strOwner can match; a procedure stored with owner "dbo" is then found with "" and not with
    // "dbo".
    if (pProcedure->GetOwner(1).CompareNoCase(strOwner) == 0 && pProcedure->GetName().CompareNoCase(strName) == 0)
      return pProcedure;
  }
  return nullptr;
}
