// The model records behind the query designer's upper pane: a table box
// (which table, under which alias, where it stands, which join lines end at
// it) and a join line (which two boxes and columns it joins and with which
// comparison), with their lists and records. The diagram owns and deletes
// both (query_diagram.h); neither list frees its elements. A box may have a
// window (not owned; the tables view's box windows come later, so any
// window serves) whose caption shows its alias.
//
// Records (the archive's encoding; an unknown version raises the
// file-format exception with cause 1):
//   box        WORD 1, alias, rectangle (4 x int32_t), the table's record
//   box list   WORD 1, WORD count, box records
//   line       WORD 0x200 (1 read: 36 bytes in place of the operator,
//              which becomes "="), bounding rectangle (4 x int32_t),
//              operator, first column, second column, first alias, second
//              alias (a bound line writes its boxes' current aliases)
//   line list  WORD 1, WORD count, line records
#pragma once

#include <utility>

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"
#include "platform/afx/geometry.h"

class CDC;
class CWnd;
class KcProjectDoc;
class KcQuery;
class KcQueryDiagramObj;
class KcStringDLP;
class KcQueryLine;
class KcWorkbookColumn;
class KcWorkbookTable;

// The lines; not owning.
class KcQueryLineList : public TPtrList<KcQueryLine> {
 public:
  static constexpr WORD kListVersion = 1;
  // A longer list is refused when stored (the user exception).
  static constexpr INT_PTR kMaxStoredItems = 0xFFFF;

  KcQueryLineList() = default;
  // A deep copy: each line copied (unbound).
  KcQueryLineList(const KcQueryLineList& other);
  KcQueryLineList& operator=(const KcQueryLineList&) = delete;
  // Deletes every line (lists do not do it themselves).
  void DeleteAll();
  // Gives the lines, in order, the operators of the list, stopping at the
  // shorter list or a null entry.
  void SetOperators(const KcStringDLP& operators);
  // Appends a new copy of each line's operator, in line order; the caller
  // deletes them.
  void GetOperators(KcStringDLP& operators) const;
  // Reading appends new lines, each unbound.
  void Serialize(CArchive& ar) override;
};

class KcQueryListBoxInfo : public CObject {
 public:
  static constexpr WORD kRecordVersion = 1;

  // An empty box to read into.
  KcQueryListBoxInfo() = default;
  // A box of a private copy of the table, its columns expanded by the
  // diagram.
  KcQueryListBoxInfo(KcQueryDiagramObj* pDiagram, const KcWorkbookTable* pTable, const CString& strAlias);
  // Same diagram, a clone of the table, alias, description and rectangle;
  // no lines.
  KcQueryListBoxInfo(const KcQueryListBoxInfo& other);
  KcQueryListBoxInfo& operator=(const KcQueryListBoxInfo&) = delete;
  // Deletes the table copy.
  ~KcQueryListBoxInfo() override;

  void Serialize(CArchive& ar) override;

  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  void SetDiagram(KcQueryDiagramObj* pDiagram) { m_pDiagram = pDiagram; }
  // The diagram's query and its project document, or null.
  KcQuery* GetQuery() const;
  KcProjectDoc* GetDocument() const;
  KcQueryLineList* GetLines() { return &m_lines; }
  KcWorkbookTable* GetTable() const { return m_pTable; }
  CString GetTableName() const;
  CString GetOwner() const;
  const CString& GetAlias() const { return m_strAlias; }
  void SetAlias(const CString& strAlias) { m_strAlias = strAlias; }
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(const CString& strDescription) { m_strDescription = strDescription; }
  const CRect& GetRect() const { return m_rect; }
  void SetRect(const CRect& rect) { m_rect = rect; }
  // The box window when its pointer and handle are set and the handle
  // still names a window; else null.
  CWnd* GetListBox() const;
  // The window's owner clears it when the window goes.
  void SetListBox(CWnd* pListBox) { m_pListBox = pListBox; }
  // The alias, then " (owner)" when owners are shown and the owner is not
  // empty.
  CString GetCaption(bool bShowOwners) const;
  // The column a column item text names (case ignored), or null: a column
  // by its name, a part of a row-type column by its parent's text, a period
  // and its name, both delimited for the query's database; depth first.
  KcWorkbookColumn* FindColumn(const CString& strName) const;
  // Whether one of this box's lines joins its column to the other box's
  // column, in either direction (columns compared with case).
  bool HasJoin(const CString& strColumn, const KcQueryListBoxInfo* pOther, const CString& strOtherColumn);
  // Asks the diagram to remove every line of this box (with its condition).
  void RemoveAllLines();
  // Exchanges the table copies of the two boxes.
  void SwapTable(KcQueryListBoxInfo& other) { std::swap(m_pTable, other.m_pTable); }
  // Takes the line out of this box's lines (not deleted).
  void RemoveLine(KcQueryLine* pLine) { m_lines.Remove(pLine); }

 private:
  KcQueryDiagramObj* m_pDiagram = nullptr;
  KcQueryLineList m_lines;
  KcWorkbookTable* m_pTable = nullptr;
  CString m_strAlias;
  CString m_strDescription;
  CRect m_rect;
  CWnd* m_pListBox = nullptr;
};

class KcQueryLine : public CObject {
 public:
  static constexpr WORD kRecordVersion = 0x200;

  // An empty line to read into.
  KcQueryLine() = default;
  // Copies both boxes' aliases; zero geometry.
  KcQueryLine(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond, const CString& strFirstColumn,
              const CString& strSecondColumn, const CString& strOperator);
  // Strings, points and rectangle; no boxes.
  KcQueryLine(const KcQueryLine& other);
  KcQueryLine& operator=(const KcQueryLine&) = delete;

  void Serialize(CArchive& ar) override;

  KcQueryListBoxInfo* GetFirstBox() const { return m_pFirstBox; }
  KcQueryListBoxInfo* GetSecondBox() const { return m_pSecondBox; }
  // Binds a loaded line to its boxes (the lists of both are the caller's).
  void SetBoxes(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond);
  // The bound box's current alias, else the stored one.
  CString GetFirstAlias() const;
  CString GetSecondAlias() const;
  const CString& GetFirstColumn() const { return m_strFirstColumn; }
  const CString& GetSecondColumn() const { return m_strSecondColumn; }
  CString GetOperator() const { return m_strOperator; }
  // Stores the operator and has the first box's diagram rewrite this line's
  // condition in the row filter.
  void SetOperator(const CString& strOperator);
  // Places the polyline between the two end rectangles (logical units):
  // the box with the smaller horizontal middle is the left one (the second
  // box on a tie); p0 at its right edge, p3 at the other's left edge, each
  // at its rectangle's vertical middle, p1 and p2 20 units out; the
  // bounding rectangle holds them, grown by 3.
  void RecalcPosition(const CRect& firstEnd, const CRect& secondEnd);
  // A black polyline (2 wide when this is the selected line) with a dot at
  // each end; without a pen, 30420 and nothing drawn.
  void Draw(CDC* pDC, const KcQueryLine* pSelectedLine) const;
  // Whether the point hits segment p0-p1, p1-p2 or p2-p3.
  bool HitTest(const CPoint& point) const;
  const CPoint& GetPoint(int nIndex) const { return m_points[nIndex]; }
  const CRect& GetBoundingRect() const { return m_boundingRect; }
  void SetBoundingRect(const CRect& rect) { m_boundingRect = rect; }
  // Takes the line out of both boxes' lines.
  void Detach();

 private:
  KcQueryListBoxInfo* m_pFirstBox = nullptr;
  KcQueryListBoxInfo* m_pSecondBox = nullptr;
  CString m_strFirstAlias;
  CString m_strSecondAlias;
  CString m_strFirstColumn;
  CString m_strSecondColumn;
  CString m_strOperator = "=";
  CPoint m_points[4];
  CRect m_boundingRect;
};

// The boxes; not owning.
class KcQueryListBoxInfoList : public TPtrList<KcQueryListBoxInfo> {
 public:
  static constexpr WORD kListVersion = 1;
  // A longer list is refused when stored (the user exception).
  static constexpr INT_PTR kMaxStoredItems = 0xFFFF;

  // Deletes every box.
  void DeleteAll();
  // The first box with that alias (letter case ignored), or null.
  KcQueryListBoxInfo* FindByAlias(const CString& strAlias) const;
  // The first box whose table has that name and owner (case ignored), or
  // null.
  KcQueryListBoxInfo* FindByTableAndOwner(const CString& strName, const CString& strOwner) const;
  // The table copy of the box with that alias, or null.
  KcWorkbookTable* GetTableByAlias(const CString& strAlias) const;
  // The position of the first box showing the same owner and table name
  // as the given box (case ignored), or null.
  POSITION FindSameTable(const KcQueryListBoxInfo* pBox) const;
  // The first box whose table has a column of that name, or null.
  KcQueryListBoxInfo* FindByColumn(const CString& strColumn) const;
  // The same, giving that box's alias.
  bool FindAliasOfColumn(const CString& strColumn, CString& strAlias) const;
  bool HasAlias(const CString& strAlias) const { return FindByAlias(strAlias) != nullptr; }
  // Whether a box's table has that owner (case ignored).
  bool HasOwner(const CString& strOwner) const;
  // The owner of the box with that alias, or empty.
  CString GetOwnerOfAlias(const CString& strAlias) const;
  // Resolves a typed column (column, alias.column, owner.alias.column,
  // alias.*) against the boxes; a qualified text that fails gives the
  // whole text as its column.
  bool ResolveColumnReference(const CString& strText, CString& strOwner, CString& strAlias, CString& strColumn) const;
  // Every box with a window gets its caption (GetCaption) as window text.
  void UpdateCaptions(bool bShowOwners) const;
  // Reading appends new boxes.
  void Serialize(CArchive& ar) override;
};
