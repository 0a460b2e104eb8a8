// What one item of the workbook tree is: its kind, the workbook object's
// record it carries (the info classes of the workbook library), its images;
// the display settings of one workbook in the tree; and the name helpers
// for new workbooks, tables and columns.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

struct TreeItemHandle;
typedef TreeItemHandle* HTREEITEM;
class KcWorkbookBase;
class KcWorkbookPrefs;
class KcWorkbookTree;

// Item kinds. The label kinds stand for the fixed nodes under a workbook.
enum KeWorkbookTreeKind : int {
  WTK_WORKBOOK = 1,
  WTK_OWNER = 2,
  WTK_TABLE = 3,
  WTK_COLUMN = 4,
  WTK_DATATYPE = 5,
  WTK_OPERATOR = 6,
  WTK_BOOLEAN_FUNCTION = 7,
  WTK_BOOLEAN_OVERLOAD = 8,
  WTK_GENERAL_FUNCTION = 9,
  WTK_GENERAL_OVERLOAD = 10,
  WTK_AGGREGATE = 11,
  WTK_PROCEDURE = 12,
  WTK_DATA_LABEL = 13,
  WTK_TYPES_LABEL = 14,
  WTK_FUNCTIONS_LABEL = 15,
  WTK_FILTER_FUNCTIONS_LABEL = 16,
  WTK_OPERATORS_LABEL = 17,
  WTK_BOOLEANS_LABEL = 18,
  WTK_GENERAL_FUNCTIONS_LABEL = 19,
  WTK_AGGREGATES_LABEL = 20,
  WTK_PROCEDURES_LABEL = 21,
  WTK_JOV_QUERIES_LABEL = 32,
  WTK_JOV_QUERY = 33,
};

// What an owner item groups.
enum KeWorkbookOwnerSort : int { WOS_TABLES = 0, WOS_PROCEDURES = 1, WOS_QUERIES = 2 };

inline bool IsWorkbookTreeLabel(int kind) {
  return (kind >= WTK_DATA_LABEL && kind <= WTK_PROCEDURES_LABEL) || kind == WTK_JOV_QUERIES_LABEL;
}

// The record an item of the tree carries as its item parameter. The tree
// control owns it: the control's delete-item notification deletes it, and
// with it the info record.
class KcWorkbookTreeObject : public CObject {
 public:
  KcWorkbookTreeObject(CObject* info, int kind, int image, int selectedImage, bool placeholder = false)
      : m_pInfo(info), m_nKind(kind), m_nImage(image), m_nSelectedImage(selectedImage), m_bPlaceholder(placeholder) {}
  KcWorkbookTreeObject(const KcWorkbookTreeObject&) = delete;
  KcWorkbookTreeObject& operator=(const KcWorkbookTreeObject&) = delete;
  ~KcWorkbookTreeObject() override { delete m_pInfo; }

  CObject* GetInfo() const { return m_pInfo; }
  int GetKind() const { return m_nKind; }
  int GetImage() const { return m_nImage; }
  int GetSelectedImage() const { return m_nSelectedImage; }
  bool IsPlaceholder() const { return m_bPlaceholder; }

 private:
  CObject* m_pInfo;
  int m_nKind;
  int m_nImage;
  int m_nSelectedImage;
  bool m_bPlaceholder;
};

// The display settings of one workbook in the tree.
class KcWorkbookTreeInfo {
 public:
  KcWorkbookTreeInfo() = default;
  virtual ~KcWorkbookTreeInfo() = default;

  // Copies the workbook preferences' display settings (CatalogView stays).
  void ApplyPrefs(const KcWorkbookPrefs& prefs);
  KcWorkbookTreeInfo* Clone() const { return new KcWorkbookTreeInfo(*this); }

  KcWorkbookBase* m_pWorkbook = nullptr;
  bool m_bShowTableAlias = true;
  bool m_bShowColumnAlias = true;
  bool m_bShowOwners = true;
  bool m_bIncludeOwnerText = true;
  int m_nSortType = 0;
  bool m_bShowDataNode = true;
  bool m_bShowTypes = true;
  bool m_bShowFunctions = true;
  bool m_bCatalogView = false;

 private:
  KcWorkbookTreeInfo(const KcWorkbookTreeInfo&) = default;
};

class KcWorkbookTreeInfoList : public TPtrList<KcWorkbookTreeInfo> {};

// A visitor of the tree's walks: 1 to go on, 0 to stop the walk.
using KcWorkbookTreeVisitor = int (*)(HTREEITEM hItem, void* pContext);

// What a search of the tree looks for (the kind, and the catalogue object
// or the owner name) and the item it found (none at first).
class KcFindTreeItemInfo : public CObject {
 public:
  KcFindTreeItemInfo(const KcWorkbookTree* pTree, int nKind, const void* pObject, const CString& strName = CString())
      : m_pTree(pTree), m_nKind(nKind), m_pObject(pObject), m_strName(strName) {}

  const KcWorkbookTree* m_pTree;
  int m_nKind;
  const void* m_pObject;
  CString m_strName;
  HTREEITEM m_hFound = nullptr;
};

// True when the text holds only white space (or nothing).
bool IsBlank(const CString& text);
// Equal to "NEW_WORKBOOK" (2296), letter case counting.
bool IsDefaultWorkbookName(const CString& text);
// Equal to "NEW_TABLE" (2298) or "NEW_COLUMN" (2299), letter case ignored.
bool IsDefaultTableName(const CString& text);
bool IsDefaultColumnName(const CString& text);
// "Workbook" (51447) followed by the smallest number from 1 that no
// workbook of the tree has as its display name (letter case ignored).
CString NextWorkbookName(const KcWorkbookTree& tree);
