// What the SQL of a workbook's database can call: aggregates and operators
// (an SQL text with a display text), functions with their overloads, and
// stored procedures, with their lists and records.
#pragma once

#include "platform/afx/afx.h"
#include "workbook/workbook_list.h"

// An SQL text with the text shown for it; aggregates and operators are both.
class KcWorkbookSqlTextItem : public CObject {
 public:
  // Written at the start of the record and checked at the start of a load. A change to the order
  // or number of the stored fields needs a new value.
  static constexpr WORD kRecordVersion = 0x0100;

  // Clone starts from an empty item and then fills it, so this constructor has to stay.
  KcWorkbookSqlTextItem() = default;
  KcWorkbookSqlTextItem(LPCTSTR lpszSQLText, LPCTSTR lpszDisplayText)
      : m_strSQLText(lpszSQLText), m_strDisplayText(lpszDisplayText) {}

  void Serialize(CArchive& ar) override;

  // The getters return references into the item. Copy the text if it must survive a setter call or
  // the item itself.
  const CString& GetSQLText() const { return m_strSQLText; }
  void SetSQLText(LPCTSTR lpsz) { m_strSQLText = lpsz; }
  const CString& GetDisplayText() const { return m_strDisplayText; }
  void SetDisplayText(LPCTSTR lpsz) { m_strDisplayText = lpsz; }

 protected:
  // An exact comparison of both texts, case included. It is stricter than
  // KcWorkbookOperatorList::FindOperator, which looks at the SQL text alone and ignores case.
  bool IsSameText(const KcWorkbookSqlTextItem& other) const {
    return m_strSQLText == other.m_strSQLText && m_strDisplayText == other.m_strDisplayText;
  }
  void CopyTexts(const KcWorkbookSqlTextItem& other) {
    m_strSQLText = other.m_strSQLText;
    m_strDisplayText = other.m_strDisplayText;
  }

 private:
  CString m_strSQLText;
  CString m_strDisplayText;
};

// The two classes differ only in their names.
template <int Kind>
class TWorkbookSqlTextItem : public KcWorkbookSqlTextItem {
 public:
  using KcWorkbookSqlTextItem::KcWorkbookSqlTextItem;
  // Takes an item of the same Kind. Each Kind is a separate type, so comparing an aggregate with
  // an operator does not compile.
  bool operator==(const TWorkbookSqlTextItem& other) const { return IsSameText(other); }
  bool operator!=(const TWorkbookSqlTextItem& other) const { return !IsSameText(other); }
  // Returns the derived type, not the base, so the clone can go straight into the matching list.
  // The caller owns it.
  TWorkbookSqlTextItem* Clone() const {
    auto* pCopy = new TWorkbookSqlTextItem();
    pCopy->CopyFrom(this);
    return pCopy;
  }
  // A null source leaves the item as it was.
  void CopyFrom(const TWorkbookSqlTextItem* pOther) {
    if (pOther != nullptr) CopyTexts(*pOther);
  }
};

using KcWorkbookAggregate = TWorkbookSqlTextItem<0>;
using KcWorkbookOperator = TWorkbookSqlTextItem<1>;

// Adds nothing to the base list. Being a class of its own, it can't be mixed up with the list of
// operators.
class KcWorkbookAggregateList : public TWorkbookStoredList<KcWorkbookAggregate> {};
using KcWorkbookAggregateListIter = TWorkbookItemListIter<KcWorkbookAggregate>;

class KcWorkbookOperatorList : public TWorkbookStoredList<KcWorkbookOperator> {
 public:
  // SQL text equal, ignoring case.
  KcWorkbookOperator* FindOperator(const CString& strSQLText) const;
};
using KcWorkbookOperatorListIter = TWorkbookItemListIter<KcWorkbookOperator>;

// An overload points back to its function and the function holds a list of overloads, so one of
// the two has to be declared before it is defined.
class KcWorkbookFunction;

// One signature of a function: its text and its return value. The function that holds it is
// responsible for deleting it.
class KcWorkbookFunctionOverload : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbookFunctionOverload() = default;
  KcWorkbookFunctionOverload(LPCTSTR lpszText, LPCTSTR lpszReturnValue)
      : m_strText(lpszText), m_strReturnValue(lpszReturnValue) {}

  // The parent is left out of the record. KcWorkbookFunction::Serialize sets it once the list has
  // been read.
  void Serialize(CArchive& ar) override;

  const CString& GetText() const { return m_strText; }
  void SetText(LPCTSTR lpsz) { m_strText = lpsz; }
  const CString& GetReturnValue() const { return m_strReturnValue; }
  void SetReturnValue(LPCTSTR lpsz) { m_strReturnValue = lpsz; }
  // Null until the overload is added through AddFunctionOverload or loaded as part of a function.
  KcWorkbookFunction* GetParent() const { return m_pParent; }
  void SetParent(KcWorkbookFunction* p) { m_pParent = p; }

  // Compares the text alone, with case; the return value does not count. Use FindOverload on the
  // list where the return value matters.
  bool operator==(const KcWorkbookFunctionOverload& other) const { return m_strText == other.m_strText; }
  bool operator!=(const KcWorkbookFunctionOverload& other) const { return !(*this == other); }
  // Copies the two texts; the copy has no parent.
  KcWorkbookFunctionOverload* Clone() const;
  // Ignores null and keeps the parent that this overload already has.
  void CopyFrom(const KcWorkbookFunctionOverload* pOther);

 private:
  CString m_strText;
  CString m_strReturnValue;
  // A back pointer that owns nothing.
  KcWorkbookFunction* m_pParent = nullptr;
};

class KcWorkbookFunctionOverloadList : public TWorkbookStoredList<KcWorkbookFunctionOverload> {
 public:
  // Both texts must be equal, ignoring case. The first such overload is returned, or null when
  // there is none.
  KcWorkbookFunctionOverload* FindOverload(const CString& strText, const CString& strReturnValue) const;
  KcWorkbookFunctionOverloadList* Clone() const;
  // Adds clones after the items already held, and those clones have no parent.
  void CopyFrom(const KcWorkbookFunctionOverloadList& other);
};
using KcWorkbookFunctionOverloadListIter = TWorkbookItemListIter<KcWorkbookFunctionOverload>;

// An owner and a name with the overloads that belong to them. The overloads live as long as the
// function does, and each one points back to it.
class KcWorkbookFunction : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbookFunction() = default;
  KcWorkbookFunction(LPCTSTR lpszOwner, LPCTSTR lpszName) : m_strOwner(lpszOwner), m_strName(lpszName) {}
  // A memberwise copy would put the same overload pointers into two functions, and both
  // destructors would delete them. Clone and CopyFrom make new overloads instead.
  KcWorkbookFunction(const KcWorkbookFunction&) = delete;
  KcWorkbookFunction& operator=(const KcWorkbookFunction&) = delete;
  ~KcWorkbookFunction() override;

  void Serialize(CArchive& ar) override;

  const CString& GetOwner() const { return m_strOwner; }
  void SetOwner(LPCTSTR lpsz) { m_strOwner = lpsz; }
  const CString& GetName() const { return m_strName; }
  void SetName(LPCTSTR lpsz) { m_strName = lpsz; }
  // Gives access to the list itself. An overload added directly to it gets no parent, so add
  // through AddFunctionOverload.
  KcWorkbookFunctionOverloadList* GetFunctionOverloadList() { return &m_overloads; }
  const KcWorkbookFunctionOverloadList* GetFunctionOverloadList() const { return &m_overloads; }

  // Makes this function the overload's parent and appends it.
  void AddFunctionOverload(KcWorkbookFunctionOverload* pOverload);
  // Counts from zero and returns null outside the list. Each call walks the list to the index, so
  // use an iterator to visit them all.
  KcWorkbookFunctionOverload* GetFunctionOverload(int nIndex) const;
  // Deletes the overload only if this function holds it; the pointer is invalid afterwards.
  void DeleteFunctionOverload(KcWorkbookFunctionOverload* pOverload);

  // Owner and name decide, with case, and the overloads are not compared. Two functions with
  // different overloads can therefore be equal.
  bool operator==(const KcWorkbookFunction& other) const {
    return m_strOwner == other.m_strOwner && m_strName == other.m_strName;
  }
  bool operator!=(const KcWorkbookFunction& other) const { return !(*this == other); }
  KcWorkbookFunction* Clone() const;
  // Owner and name; clones of the other's overloads after those held.
  void CopyFrom(const KcWorkbookFunction* pOther);

 private:
  CString m_strOwner;
  CString m_strName;
  // Holds the overloads by pointer; the destructor of the function deletes them.
  KcWorkbookFunctionOverloadList m_overloads;
};

class KcWorkbookFunctionList : public TWorkbookStoredList<KcWorkbookFunction> {
 public:
  // Owner and name equal, ignoring case.
  KcWorkbookFunction* FindFunction(const CString& strOwner, const CString& strName) const;
};
using KcWorkbookFunctionListIter = TWorkbookItemListIter<KcWorkbookFunction>;

// A stored procedure named by four texts: name, owner, server and qualifier. The owner as shown
// depends on a display setting, and with it both equality and the search in the list.
class KcWorkbookProcedure : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbookProcedure() = default;
  // The owner is the first parameter although the name is the first member. Both are strings, so
  // arguments passed in the wrong order still compile.
  KcWorkbookProcedure(LPCTSTR lpszOwner, LPCTSTR lpszName) : m_strName(lpszName), m_strOwner(lpszOwner) {}

  void Serialize(CArchive& ar) override;

  const CString& GetName() const { return m_strName; }
  void SetName(LPCTSTR lpsz) { m_strName = lpsz; }
  // The stored owner with 0; otherwise the owner only while owners are shown.
  const CString& GetOwner(int nRespectShowOwners) const;
  void SetOwner(LPCTSTR lpsz) { m_strOwner = lpsz; }
  const CString& GetServer() const { return m_strServer; }
  void SetServer(LPCTSTR lpsz) { m_strServer = lpsz; }
  const CString& GetQualifier() const { return m_strQualifier; }
  void SetQualifier(LPCTSTR lpsz) { m_strQualifier = lpsz; }
  // Getter and setter share one name: the call without an argument reads the flag, the one with an
  // argument sets it. CopyFrom carries the flag over, but the record does not.
  bool JustImported() const { return m_bJustImported; }
  void JustImported(bool b) { m_bJustImported = b; }

  // Uses the owner as shown, so the result depends on the display setting as well as on the two
  // objects.
  bool operator==(const KcWorkbookProcedure& other) const;
  bool operator!=(const KcWorkbookProcedure& other) const { return !(*this == other); }
  KcWorkbookProcedure* Clone() const;
  void CopyFrom(const KcWorkbookProcedure* pOther);

 private:
  CString m_strName;
  CString m_strOwner;
  CString m_strServer;
  CString m_strQualifier;
  bool m_bJustImported = false;
};

class KcWorkbookProcedureList : public TWorkbookStoredList<KcWorkbookProcedure> {
 public:
  // The owner as shown and the name equal, ignoring case.
  KcWorkbookProcedure* findProcedure(const CString& strOwner, const CString& strName) const;
  // The same search under a second spelling. Change the behaviour in findProcedure, so that both
  // stay alike.
  KcWorkbookProcedure* FindProcedure(const CString& strOwner, const CString& strName) const {
    return findProcedure(strOwner, strName);
  }
};
using KcWorkbookProcedureListIter = TWorkbookItemListIter<KcWorkbookProcedure>;
