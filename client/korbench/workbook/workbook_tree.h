// The studio's workbook tree: the Workbooks page (17132) of the world
// manager bar, one top-level item per open workbook with its catalogue
// below it (item kinds and records: workbook_tree_items.h). It makes the
// catalogue workbook of a database that connects (an empty workbook named
// after the connection, marked loading), fills it in the background from a
// connection of the database's pool, finishes it when the load succeeds
// and removes it when the load fails or is cancelled. It opens workbook
// files, keeps whether each workbook changed since it was read, built or
// saved, saves a workbook to its file and closes it. It owns the workbooks
// it holds. Deleting items runs through undoable commands recorded in the
// workbook's document (workbook_cmds.h).
//
// The object lives as long as the studio application; its window is made
// by the world manager bar and goes with it. Without a window every
// operation but the drawing works.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/controls/list_controls.h"
#include "platform/afx/cstring.h"
#include "platform/afx/image_list.h"
#include "client/korbench/workbook/workbook_tree_items.h"

class CFile;
class KcDbms;
class KcImportWizard;
class KcRefreshCatalogThread;
class KcWorkbookBase;
class KcWorkbookCatalog;
class KcWorkbookDocument;
class KcWorkbookColumn;
class KcWorkbookManager;
class KcWorkbookTable;
class KcWorkbookTableList;
class KcWorkbookProcedure;
class KcWorkbookQuery;
class KcWorkbookJov;
class KcWorkbookFunction;
class KcWorkbookFunctionOverload;
class KcWorkbookDatatype;
template <int Kind>
class TWorkbookSqlTextItem;

// The workbook's name in a path: the text after the last colon, backslash
// or slash; asked to strip the extension, cut at the first period among its
// last four characters (sales.kwb gives sales, my.workbook stays whole).
CString GetWorkbookNameFromPath(const CString& strPath, bool bStripExtension);

// A name the workbook can be kept under in a repository: not empty and
// none of # % ; / and backslash.
bool IsValidWorkbookName(const CString& strName);

// The tree control of the workbook page: no drag, no label editing, and the
// item records deleted with their items.
class KcWorkbookTreeBase : public CTreeCtrl {
  DECLARE_DYNAMIC(KcWorkbookTreeBase)
 public:
  KcWorkbookTreeBase() = default;
  ~KcWorkbookTreeBase() override;

  // The item's record and kind; null (kind and object left) for a null item
  // or one without a record.
  CObject* GetItemInfo(HTREEITEM hItem, int* pKind = nullptr, KcWorkbookTreeObject** ppObject = nullptr) const;
  CObject* GetSelectedItemInfo(int* pKind = nullptr) const;

 protected:
  afx_msg void OnBeginLabelEdit(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnDeleteItem(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bDragEnabled = false;
  bool m_bDestroyed = false;
};

class KcWorkbookTree : public KcWorkbookTreeBase {
  DECLARE_DYNAMIC(KcWorkbookTree)
 public:
  static constexpr UINT kControlId = 17132;

  // The manager, when given, gets an entry for every workbook the tree holds.
  explicit KcWorkbookTree(KcWorkbookManager* pManager = nullptr) : m_pManager(pManager) {}
  KcWorkbookTree(const KcWorkbookTree&) = delete;
  KcWorkbookTree& operator=(const KcWorkbookTree&) = delete;
  // Deletes every workbook it holds.
  ~KcWorkbookTree() override;

  // The page's window, with the font and help id of the page, filled with
  // the workbooks already open.
  BOOL Create(CWnd* pParent, const RECT& rect);

  // Puts a workbook of the tree on show: settings from its preferences, its
  // full subtree (or the connection-catalogue skeleton while it loads).
  void ShowWorkbook(KcWorkbookBase* pWorkbook);
  // Builds the workbook's subtree again; selects its item when asked.
  void ReloadWorkbook(KcWorkbookBase* pWorkbook, bool bSelect);
  void ReloadAllWorkbooks();
  // The workbook the manager calls current, or null.
  KcWorkbookBase* GetCurrentWorkbook() const;
  // The workbook's display settings in the tree, or null.
  KcWorkbookTreeInfo* FindSettings(const KcWorkbookBase* pWorkbook) const;

  // Walks, depth first: every item of the tree, or the item, the siblings
  // after it and all their descendants. The visitor's 0 stops the walk;
  // the walk answers the visitor's last answer (1 when nothing was visited).
  int WalkItems(KcWorkbookTreeVisitor visitor, void* pContext) const;
  int WalkSiblings(HTREEITEM hItem, KcWorkbookTreeVisitor visitor, void* pContext) const;

  // Searches (first match in walk order). The workbook's top-level item;
  // the same found by a walk of the whole tree.
  HTREEITEM FindWorkbookItem(const KcWorkbookBase* pWorkbook) const;
  HTREEITEM FindRootItem(const KcWorkbookBase* pWorkbook) const;
  // From the workbook's item on: the first label of the kind (in a later
  // workbook when this one has none), the data type's item, an owner item
  // of tables, of procedures or of host queries.
  HTREEITEM FindLabelItem(const KcWorkbookBase* pWorkbook, int nKind) const;
  HTREEITEM FindDatatypeItem(const KcWorkbookBase* pWorkbook, const KcWorkbookDatatype* pDatatype) const;
  HTREEITEM FindTableOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner) const;
  HTREEITEM FindProcedureOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner) const;
  HTREEITEM FindQueryOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner) const;
  // In the whole tree.
  HTREEITEM FindTableItem(const KcWorkbookTable* pTable) const;
  HTREEITEM FindColumnItem(const KcWorkbookColumn* pColumn) const;
  HTREEITEM FindOperatorItem(const TWorkbookSqlTextItem<1>* pOperator) const;
  HTREEITEM FindProcedureItem(const KcWorkbookProcedure* pProcedure) const;
  HTREEITEM FindQueryItem(const KcWorkbookQuery* pQuery) const;
  // The context menu of the item's kind; 0 for none.
  UINT GetMenuIdAt(HTREEITEM hItem) const;
  // The workbook whose subtree holds the item.
  KcWorkbookBase* GetItemWorkbook(HTREEITEM hItem) const;

  // Tree hooks of the workbook commands: a table or column put back into
  // its workbook gets its item; one deleted loses it and leaves the
  // workbook (an owner item that held only it goes too). Each marks the
  // workbook changed.
  void OnTableInserted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable);
  void OnTableDeleted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable);
  void OnColumnInserted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn);
  void OnColumnDeleted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn);
  // The same for the tables of one owner (the first one selected), and for
  // procedures, operators (put before the next one, when given), functions
  // with their overloads, overloads and aggregates. A data type is only
  // hidden and shown again.
  void OnTablesInserted(KcWorkbookBase* pWorkbook, const TPtrList<KcWorkbookTable>& tables);
  void OnProcedureInserted(KcWorkbookBase* pWorkbook, KcWorkbookProcedure* pProcedure);
  void OnProcedureDeleted(KcWorkbookBase* pWorkbook, KcWorkbookProcedure* pProcedure);
  void OnOperatorInserted(KcWorkbookBase* pWorkbook, TWorkbookSqlTextItem<1>* pOperator, TWorkbookSqlTextItem<1>* pNext);
  void OnOperatorDeleted(KcWorkbookBase* pWorkbook, TWorkbookSqlTextItem<1>* pOperator);
  void OnFunctionInserted(KcWorkbookBase* pWorkbook, int nObjectType, KcWorkbookFunction* pFunction);
  void OnFunctionDeleted(KcWorkbookBase* pWorkbook, int nObjectType, KcWorkbookFunction* pFunction);
  void OnOverloadInserted(KcWorkbookBase* pWorkbook, KcWorkbookFunction* pFunction,
                          KcWorkbookFunctionOverload* pOverload);
  void OnOverloadDeleted(KcWorkbookBase* pWorkbook, KcWorkbookFunction* pFunction,
                         KcWorkbookFunctionOverload* pOverload);
  void OnAggregateInserted(KcWorkbookBase* pWorkbook, TWorkbookSqlTextItem<0>* pAggregate);
  void OnAggregateDeleted(KcWorkbookBase* pWorkbook, TWorkbookSqlTextItem<0>* pAggregate);
  // A host query put back or taken out (its owner item made or gone with
  // it); each marks the workbook changed.
  void OnQueryInserted(KcWorkbookBase* pWorkbook, KcWorkbookQuery* pQuery);
  void OnQueryDeleted(KcWorkbookBase* pWorkbook, KcWorkbookQuery* pQuery);
  void OnDatatypeShown(KcWorkbookBase* pWorkbook, KcWorkbookDatatype* pDatatype);
  void OnDatatypeHidden(KcWorkbookBase* pWorkbook, KcWorkbookDatatype* pDatatype);
  // Marks the workbook changed (its document too).
  void MarkWorkbookModified(KcWorkbookBase* pWorkbook);

  // The Delete command (30017, 57632, the Delete key) on the selected item:
  // an owner (its tables, or its procedures), table, column, data type
  // (hidden), operator, function, overload, aggregate or procedure, each
  // one undoable step in the workbook's document. When the step's undo
  // state cannot be kept the designer is asked (17232); No leaves
  // everything as it was. False when nothing was deleted.
  bool DeleteSelectedItem();
  // Options (30027): the workbook options sheet on the current workbook;
  // changed preferences are one undoable step.
  void ShowWorkbookOptions();
  // Hide node (30021) on the selected Data, Types or Functions label: the
  // preference turned off as one undoable step (a Jov queries label only
  // leaves the tree until the workbook is shown again).
  bool HideSelectedNode();
  // Duplicate (30028): a clone of the current workbook in a new document,
  // then Change data source; without a data source chosen the clone and
  // its document go and the duplicated workbook is current again.
  void DuplicateCurrentWorkbook();
  // Change data source (30022): the data source chosen in the dialog of
  // the workbook's kind, the workbook bound to its database; whether one
  // was chosen.
  bool ChangeDataSource();
  // Binds the workbook to the open database of its data source (found by
  // descriptor, then data source and user, then data source), or opens
  // one for an ODBC data source registered on this machine; none when the
  // data source is empty or unknown.
  void ConnectWorkbook(KcWorkbookBase* pWorkbook);
  // The database is being disconnected: its catalogue thread stops
  // (waiting when asked) and the workbook's document, if any, closes
  // without asking to save.
  void CloseWorkbookOfDbms(KcDbms* pDbms, KcWorkbookBase* pWorkbook, bool bWait);
  // The Properties command (30018) on the selected item: the sheet of the
  // workbook, table or column, its change recorded in the document; false
  // when nothing changed.
  bool ShowSelectedProperties();
  // The table and column sheets, their change recorded in the workbook's
  // document as one undoable command; whether anything changed.
  bool ShowTableProperties(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable);
  bool ShowColumnProperties(KcWorkbookBase* pWorkbook, KcWorkbookColumn* pColumn, bool bNew);
  // The host query's sheet (it shows and changes nothing).
  bool ShowQueryProperties(KcWorkbookBase* pWorkbook, KcWorkbookQuery* pQuery);
  // The item again after its object's properties changed: a table's or
  // column's item is put back in its place among its siblings with its new
  // text and selected (a table open before stays open); the workbook's
  // item as RefreshWorkbookItem.
  void RefreshTableItem(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable);
  void RefreshColumnItem(KcWorkbookBase* pWorkbook, KcWorkbookColumn* pColumn);
  void RefreshSelectedItem();
  // The workbook's item (the first top-level item for none): its display
  // name, and images 1/1 while it is a transient catalogue, else 0/0.
  void RefreshWorkbookItem(KcWorkbookBase* pWorkbook);
  // Whether the workbook is the freshly built, unchanged catalogue of its
  // database; changed only when it differs, the item redrawn when asked.
  bool IsTransient(const KcWorkbookBase* pWorkbook) const;
  void SetTransient(KcWorkbookBase* pWorkbook, bool bTransient, bool bRefresh);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Commands go to the current workbook's document, the other workbook
  // documents, then the tree.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // A new empty workbook for the database's connection (ODBC or Jov),
  // loading, named after the connection (", (2)", "(3)" ... when the name
  // is taken), bound to the database and transient; none without a main
  // connection. With auto-load off the loading mark is cleared at once.
  KcWorkbookBase* ShowConnectionCatalog(KcDbms* pDbms, bool bAutoLoad);
  // Fills the workbook from the database's catalogue through Odbcscan on a
  // connection of the database's pool, the database answering whether to
  // stop; a Jov workbook is not filled. Runs on the catalogue thread.
  static bool BackgroundImport(KcDbms* pDbms, KcWorkbookBase* pWorkbook);
  // The load succeeded: the workbook is no longer loading or refreshing.
  void OnCatalogLoaded(KcWorkbookBase* pWorkbook);
  // Takes the workbook out (its items too) and deletes it; the first
  // remaining workbook becomes current.
  void RemoveWorkbook(KcWorkbookBase* pWorkbook);

  // Enters a workbook (owned from now on) into the tree, bound to no
  // database; shown and made current when asked.
  void AddWorkbook(KcWorkbookBase* pWorkbook, bool bShow, bool bCurrent);
  // Puts the new workbook in the old one's place (entry, settings, manager,
  // document) and shows it; the caller deletes the old one.
  void ReplaceWorkbook(KcWorkbookBase* pOld, KcWorkbookBase* pNew);
  // Binds a workbook of the tree to a database (or none).
  void SetWorkbookDatabase(KcWorkbookBase* pWorkbook, KcDbms* pDbms);

  // Import (30025): the import wizard on a shallow clone of the current
  // workbook, its result merged into a clone of it as one undoable step.
  void ImportIntoCurrentWorkbook();
  // A new workbook made by the import wizard for a new document, entered
  // shown and current; null (nothing left in the tree) when cancelled.
  KcWorkbookBase* CreateWorkbookByImport(KcWorkbookDocument* pDocument);
  // Refresh (30076): asks the refresh type when the options say so, then
  // refreshes in the foreground or, for an ODBC workbook, in the background.
  void Refresh();
  // Reads the current workbook's catalogue again now; one undoable step.
  void RefreshCurrentWorkbook();
  // Starts a refresh of the current workbook on a refresh thread; the
  // merge, the undoable step and the tree update come back to this thread.
  bool StartBackgroundRefresh();
  // The refresh thread's one pass: the import into the kept clone.
  void FinishBackgroundRefresh();
  // Whether a background refresh runs.
  bool IsRefreshRunning() const { return m_pRefreshThread != nullptr; }
  // The result of the last import run: 1 imported, 2 cancelled.
  int GetLastImportResult() const { return m_nLastImportResult; }

  // The workbook of the tree read from that file, else the file's workbook
  // record read (a version word 0x100 makes an ODBC workbook, any other a
  // Jov workbook), named after the file and entered unchanged, bound to no
  // database; null when the file cannot be read as a workbook. A file
  // whose first word is neither 0x100 nor 0x1000, that is cut short or
  // whose record does not fit is refused with message 51930 naming it
  // (only when asked to report).
  KcWorkbookBase* OpenWorkbookFile(const CString& strPath, bool bReport = false);
  // The workbook record read from a file, or null (with the message when
  // asked). The file is only read.
  static KcWorkbookBase* ReadWorkbookFile(const CString& strPath, bool bReport);
  // The workbook record at the file's position: a Jov or ODBC workbook by
  // its version word; the archive exceptions of a damaged record pass on,
  // nothing left allocated.
  static KcWorkbookBase* ReadWorkbookRecord(CFile& file);
  // Writes the workbook's record without its login password; the archive
  // exceptions pass on.
  static void WriteWorkbookRecord(KcWorkbookBase* pWorkbook, CFile& file);
  // The message of a damaged workbook (51930) naming the file or the
  // repository name.
  static void ReportDamagedWorkbook(const CString& strName);
  // Writes the workbook's record to the path through a temporary file in
  // its folder, renamed over the path when complete. The login password is
  // never written: the workbook keeps it in memory only.
  static bool WriteWorkbookFile(KcWorkbookBase* pWorkbook, const CString& strPath);
  // Saves a workbook of the tree to its file: then it is neither changed nor
  // transient. False for a workbook without a file or kept in a repository
  // (asking for a file and repository saves come with the workbook
  // documents), or when the write fails.
  bool SaveWorkbook(KcWorkbookBase* pWorkbook);
  // A workbook of the tree was saved (to a file or a repository): neither
  // changed nor transient.
  void OnWorkbookSaved(KcWorkbookBase* pWorkbook);
  // Marks a workbook of the tree changed or unchanged; a change ends its
  // being a transient catalogue.
  void SetModified(KcWorkbookBase* pWorkbook, bool bModified);
  bool IsModified(const KcWorkbookBase* pWorkbook) const;
  // Workbooks bound to the database are bound to none.
  void ForgetDbms(KcDbms* pDbms);
  bool HasWorkbookForDataSource(const CString& strDataSource) const;
  // The studio's document that holds the workbook, or null.
  static KcWorkbookDocument* FindWorkbookDocument(const KcWorkbookBase* pWorkbook);
  // The workbook of that display name (case ignored), or null.
  KcWorkbookBase* FindWorkbook(const CString& strDisplayName) const;
  // The database a workbook is bound to, or null.
  KcDbms* GetWorkbookDatabase(const KcWorkbookBase* pWorkbook) const;

 protected:
  afx_msg void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
  // The context menu of the item under the cursor (its kind's menu).
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDelete();
  afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
  afx_msg void OnProperties();
  afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
  afx_msg void OnImport();
  afx_msg void OnRefresh();
  afx_msg void OnUpdateWorkbookCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdateClose(CCmdUI* pCmdUI);
  afx_msg void OnCloseWorkbook();
  afx_msg void OnOptions();
  afx_msg void OnHideNode();
  afx_msg void OnDuplicate();
  afx_msg void OnChangeDataSource();
  afx_msg LRESULT OnRefreshDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct KcTreeEntry {
    KcWorkbookBase* workbook;
    KcDbms* dbms;
    // A connection catalogue until it is modified, saved or replaced.
    bool transient;
    // Changed since it was read, built or saved.
    bool modified = false;
    // Its catalogue load counts as busy for the script runner until it ends.
    bool loadBusy = false;
  };
  void EndLoadBusy(KcTreeEntry* pEntry);
  KcTreeEntry* FindEntry(const KcWorkbookBase* pWorkbook) const;

  // Runs an item's sheet inside its undoable command (dropped when nothing
  // changed).
  template <class Sheet, class Command, class Object>
  bool RunItemSheet(Sheet& sheet, KcWorkbookBase* pWorkbook, Object* pObject);

  // Filling the window.
  void BuildWorkbook(KcWorkbookTreeInfo* pInfo);
  HTREEITEM InsertObject(const CString& strText, CObject* pInfo, int nKind, int nImage, int nSelectedImage,
                         HTREEITEM hParent, HTREEITEM hAfter, int nChildren = -1);
  HTREEITEM InsertLabel(int nKind, UINT nTextId, int nImage, HTREEITEM hParent);
  HTREEITEM InsertTable(const KcWorkbookTreeInfo& info, KcWorkbookTable* pTable, HTREEITEM hParent, HTREEITEM hAfter);
  HTREEITEM InsertColumn(const KcWorkbookTreeInfo& info, KcWorkbookColumn* pColumn, HTREEITEM hParent);
  void FillTables(const KcWorkbookTreeInfo& info, KcWorkbookCatalog* pWorkbook, HTREEITEM hParent,
                  const CString* pOwner, bool bOwnerlessOnly);
  // One owner item per distinct owner of the tables (in list order, sorted
  // by the control), each with its tables; whether there was an owner.
  bool FillTableOwners(const KcWorkbookTreeInfo& info, KcWorkbookCatalog* pWorkbook, HTREEITEM hParent);
  // Where a table's item goes among its parent's children: after the last
  // table of its group that sorts before it (sorted by the control for
  // other sort types).
  HTREEITEM TableInsertAfter(const KcWorkbookTreeInfo& info, const KcWorkbookTable* pTable, HTREEITEM hParent,
                             HTREEITEM hSkip = nullptr) const;
  // The first item from hFrom on (walking its siblings and descendants) of
  // the search's kind whose record holds its object (labels by kind alone).
  HTREEITEM FindFrom(HTREEITEM hFrom, int nKind, const void* pObject) const;
  // The owner item of the sort (tables, procedures or host queries) in the
  // workbook's subtree.
  HTREEITEM FindOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner, int nOwnerSort) const;
  // Where a member of the owner goes: the group item (the Data, Procedures
  // or host queries label, else the workbook's item) when owners are not
  // shown or it has none, else the owner's item of that sort under the
  // group, made when missing.
  HTREEITEM OwnerParentItem(KcWorkbookBase* pWorkbook, int nGroupKind, const CString& strOwner, int nOwnerSort);
  // A new owner item of the given sort under the group, sorted.
  HTREEITEM InsertOwnerItem(HTREEITEM hGroup, const CString& strOwner, int nOwnerSort);
  // The group's child owner item of that name, made when there is none.
  HTREEITEM OwnerChildItem(HTREEITEM hGroup, const CString& strOwner, int nOwnerSort);
  // Inserts a member under its parent (opened) and selects it.
  template <class Insert>
  void InsertMemberAndSelect(KcWorkbookBase* pWorkbook, HTREEITEM hParent, Insert insert);
  void FillTypes(KcWorkbookCatalog* pWorkbook, HTREEITEM hParent);
  HTREEITEM InsertDatatype(KcWorkbookDatatype* pType, HTREEITEM hParent, HTREEITEM hAfter);
  HTREEITEM InsertOperator(TWorkbookSqlTextItem<1>* pOperator, HTREEITEM hParent, HTREEITEM hAfter);
  HTREEITEM InsertFunction(int nObjectType, KcWorkbookFunction* pFunction, HTREEITEM hParent);
  HTREEITEM InsertOverload(int nObjectType, KcWorkbookFunctionOverload* pOverload, HTREEITEM hFunction);
  HTREEITEM InsertAggregate(TWorkbookSqlTextItem<0>* pAggregate, HTREEITEM hParent);
  HTREEITEM InsertProcedure(const KcWorkbookTreeInfo& info, KcWorkbookProcedure* pProcedure, HTREEITEM hParent);
  // The host queries of a host workbook, under their owner items when
  // owners are shown and some query has one.
  void FillQueries(const KcWorkbookTreeInfo& info, KcWorkbookJov* pWorkbook, HTREEITEM hParent);
  HTREEITEM InsertQuery(const KcWorkbookTreeInfo& info, KcWorkbookQuery* pQuery, HTREEITEM hParent);
  // The host queries label (else the workbook's item), or the query's owner
  // item under it when owners are shown (made when missing).
  HTREEITEM QueryParentItem(KcWorkbookBase* pWorkbook, const KcWorkbookQuery* pQuery);
  // A procedure's or host query's text: its name, and its owner in
  // parentheses when owners are not items but are named.
  static CString MemberText(const KcWorkbookTreeInfo& info, const CString& strName, const CString& strOwner);
  // The Procedures label, or the procedure's owner item under it when
  // owners are shown (made when missing).
  HTREEITEM ProcedureParentItem(KcWorkbookBase* pWorkbook, const KcWorkbookProcedure* pProcedure);
  // The item of the workbook that carries the object in its record.
  HTREEITEM FindObjectItem(const KcWorkbookBase* pWorkbook, int nKind, const void* pObject) const;
  // Deletes the item; an owner item left without children goes too.
  void DeleteObjectItem(HTREEITEM hItem);
  void FillFunctions(const KcWorkbookTreeInfo& info, KcWorkbookCatalog* pWorkbook, HTREEITEM hParent);
  void ExpandWorkbook(KcWorkbookBase* pWorkbook);
  // The parent a table's item goes under (its owner item made when asked).
  HTREEITEM TableParentItem(KcWorkbookBase* pWorkbook, const KcWorkbookTable* pTable);
  CString TableText(const KcWorkbookTreeInfo& info, const KcWorkbookTable* pTable) const;
  void RemoveItems(KcWorkbookBase* pWorkbook);
  bool HasWindow() const { return GetSafeHwnd() != nullptr; }

  // The merge, the undoable step and the replacement of an import or a
  // refresh: the imported workbook goes; the merged one takes the old one's
  // place. The wizard's database binds the merged workbook.
  KcWorkbookBase* MergeImported(KcWorkbookBase* pOld, KcWorkbookCatalog* pImported, KcDbms* pDbms,
                                bool bRecordCommand);

  TPtrList<KcTreeEntry> m_entries;
  bool m_bBusy = false;
  bool m_bNewWorkbook = false;
  // An options or properties sheet of the tree is open.
  bool m_bSheetOpen = false;
  int m_nLastImportResult = 2;
  // The background refresh: the clone imported into, its wizard, the
  // database the wizard connected, the workbook refreshed, the thread and
  // whether the import succeeded.
  KcImportWizard* m_pRefreshWizard = nullptr;
  KcDbms* m_pRefreshDbms = nullptr;
  KcWorkbookBase* m_pRefreshedWorkbook = nullptr;
  KcRefreshCatalogThread* m_pRefreshThread = nullptr;
  // The item images (strip 2066) and the state images (strip 2059).
  CImageList m_images;
  CImageList m_stateImages;
  bool m_bRefreshImported = false;
  KcWorkbookTreeInfoList m_settings;
  KcWorkbookManager* m_pManager;
};
