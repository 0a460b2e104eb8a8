// Update hints: how every window that shows part of a studio document
// learns what changed. A change is announced with a number (the hint of the
// class library's view update) and, for most numbers, a hint object that
// carries the objects concerned. Receivers act on the numbers they know and
// ignore the others, and check a hint object's class before they use it.
//
// A hint object lives for one broadcast: the sender builds it (usually on
// its stack) and it is destroyed when the broadcast returns. Where a field
// is a reference, the hint holds one for its life; its lists hold one
// reference per entry, so objects a change deleted stay alive while the
// receivers read them. A constructor that takes one object per list puts
// that object in the list; a side given as null stays empty.
//
// Routes: P the project's change broadcast (KcProjectDoc::
// UpdateAllViewsAndFrames), T straight to the world tree, W the workbook's
// broadcast, V the document's own views.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"

class CDocument;
class CWnd;
class KcDbConnInfo;
class KcDbConnInfoDLP;
class KcDbms;
class KcDrawing;
class KcDrawingDLP;
class KcDrawingLevel;
class KcDrawingLevelDLP;
class KcDrawingNode;
class KcDrawingNodeDLP;
class KcExecRes;
class KcExecResDLP;
class KcProjectDoc;
class KcPropertyBag;
class KcQuery;
class KcQueryDLP;
class KcPropertyValue;
class KcShapeNode;
class KcStockData;
class KcStockDataDLP;
class KcVariable;
class KcVariableDLP;
class KcViewpoint;
class KcViewpointDLP;
class KcWorldApp;

template <class T>
class TRefPtrList;

// The hint numbers (19, 49 and 50 are not used).
enum KeUpdateHint : int {
  HintQueriesInserted = 1,             // KcHintInsAxlQuery, P
  HintQueriesDeleted = 2,              // KcHintInsAxlQuery, P
  HintCodeChanged = 3,                 // KcHintCodeChange, P
  HintMethodsChanged = 4,              // KcHintCodeChange, P
  HintLodTransitionsChanged = 5,       // KcHintLodChange, P
  HintLevelDeleting = 6,               // KcHintPreDeleteLayout, P
  HintLevelsReordered = 7,             // KcHintReorderLayouts, P
  HintDrawingsInsertedDeleted = 8,     // KcHintInsAxlDrawing, P
  HintLevelsInsertedDeleted = 9,       // KcHintInsAxlLayout, P
  HintShapesInsertedDeleted = 10,      // KcHintInsAxlShape, P
  HintShapesRenamed = 11,              // KcHintRenameShape, P
  HintNodesReordered = 12,             // KcHintReorderNodes, P
  HintParametersInserted = 13,         // KcHintInsAxlParameter, P
  HintParametersDeleted = 14,          // KcHintInsAxlParameter, P
  HintParameterEdited = 15,            // KcHintEditParameter, P
  HintDatabaseOpened = 16,             // KcHintOpenDatabase, T
  HintDatabaseClosed = 17,             // KcHintCloseDatabase, T
  HintConnectionRemoved = 18,          // KcHintRemoveConnection, T
  HintConnectionsReplaced = 20,        // KcHintUpdateConnections, T
  HintConnectionAdded = 21,            // KcHintAddConnection, T
  HintViewerClassesInserted = 22,      // KcHintViewerClass, P
  HintViewerClassesDeleted = 23,       // KcHintViewerClass, P
  HintViewerClassParentsChanged = 24,  // KcHintViewerClass, P
  HintViewerClassEdited = 25,          // KcHintViewerClass, P
  HintViewpointsInserted = 26,         // KcHintInsAxlViewpoint, P
  HintViewpointsDeleted = 27,          // KcHintInsAxlViewpoint, P
  HintViewpointEdited = 28,            // KcHintEditViewpoint, P
  HintProjectClosing = 29,             // the document, P
  HintDocumentLoaded = 30,             // the document, P or W
  HintFrameActivated = 31,             // the document, P (V for other documents)
  HintDrawingRenamed = 32,             // KcHintRenameDrawing, P
  HintResourcesInsertedDeleted = 33,   // KcHintInsAxlResource, P
  HintResourceEdited = 34,             // KcHintEditResource, P
  HintStockDataInsertedDeleted = 35,   // KcHintInsAxlStockData, P
  HintStockDataEdited = 36,            // KcHintEditStockData, P
  HintWorldReplaced = 37,              // KcHintSceneDoc, P
  HintLevelExtentChanged = 38,         // KcHintLayoutExtentChange, P
  HintWorldReleased = 39,              // the document, P
  HintConnectionSettingsApplied = 40,  // the document, P
  HintPageSetupChanged = 41,           // none, P
  HintNavItemMoved = 42,               // none, P
  HintProjectSaved = 43,               // the document, P
  HintInspectorObjectChanged = 44,     // KcHintObjectSelChange, P
  HintPropertySelected = 45,           // KcHintPropertyValueSel, P
  HintPropertyEditing = 46,            // KcHintPropertyValueEdit, P
  HintWorkbookLoaded = 47,             // the document, W
  HintWorkbookSaved = 48,              // the document, W
  HintProjectDatabaseOpened = 51,      // KcHintDatabaseOpened, P
  HintShowInWorldTree = 52,            // KcHintObjectSelChange, P
  HintProjectDatabaseClosed = 53,      // KcHintDatabaseClosed, P
  HintRunModeEntered = 54,             // none, V
};

// 3, 4: the properties or event methods of an object changed.
class KcHintCodeChange : public CObject {
  DECLARE_DYNAMIC(KcHintCodeChange)
 public:
  // `nodes`: for an edit of a level's nodes that changed their properties
  // alone (no name, no place in the level), the sender's list of them,
  // which lives through the broadcast (no references).
  KcHintCodeChange(KcPropertyBag* container, KcPropertyBag* object, const KcDrawingNodeDLP* nodes = nullptr)
      : m_container(container), m_object(object), m_nodes(nodes) {}
  // The level or scene that holds the changed object.
  KcPropertyBag* GetContainer() const { return m_container; }
  // The changed node, level or scene, or null.
  KcPropertyBag* GetObject() const { return m_object; }
  // The edited nodes of the level, or null when the hint does not say.
  const KcDrawingNodeDLP* GetNodes() const { return m_nodes; }

 private:
  KcPropertyBag* m_container;
  KcPropertyBag* m_object;
  const KcDrawingNodeDLP* m_nodes;
};

// 10: shape nodes inserted and deleted in a level.
class KcHintInsAxlShape : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlShape)
 public:
  // Each list's nodes with a reference of the hint's own.
  KcHintInsAxlShape(KcDrawingLevel* level, const TRefPtrList<KcShapeNode>* inserted,
                    const TRefPtrList<KcShapeNode>* deleted);
  KcHintInsAxlShape(KcDrawingLevel* level, KcShapeNode* inserted, KcShapeNode* deleted);
  KcHintInsAxlShape(const KcHintInsAxlShape&) = delete;
  KcHintInsAxlShape& operator=(const KcHintInsAxlShape&) = delete;
  ~KcHintInsAxlShape() override;

  KcDrawingLevel* GetLevel() const { return m_level; }
  KcDrawing* GetDrawing() const;
  const TRefPtrList<KcShapeNode>& GetInserted() const { return *m_inserted; }
  const TRefPtrList<KcShapeNode>& GetDeleted() const { return *m_deleted; }

 private:
  KcDrawingLevel* m_level;
  TRefPtrList<KcShapeNode>* m_inserted;
  TRefPtrList<KcShapeNode>* m_deleted;
};

// 11: shape nodes renamed.
class KcHintRenameShape : public CObject {
  DECLARE_DYNAMIC(KcHintRenameShape)
 public:
  KcHintRenameShape(KcDrawingLevel* level, KcShapeNode* node);
  KcHintRenameShape(const KcHintRenameShape&) = delete;
  KcHintRenameShape& operator=(const KcHintRenameShape&) = delete;
  ~KcHintRenameShape() override;

  KcDrawingLevel* GetLevel() const { return m_level; }
  KcDrawing* GetDrawing() const;
  const TRefPtrList<KcShapeNode>& GetNodes() const { return *m_nodes; }

 private:
  KcDrawingLevel* m_level;
  TRefPtrList<KcShapeNode>* m_nodes;
};

// 12: the z-order of nodes changed.
class KcHintReorderNodes : public CObject {
  DECLARE_DYNAMIC(KcHintReorderNodes)
 public:
  KcHintReorderNodes(KcDrawingLevel* level, KcShapeNode* parent, const TRefPtrList<KcShapeNode>* nodes);
  KcHintReorderNodes(const KcHintReorderNodes&) = delete;
  KcHintReorderNodes& operator=(const KcHintReorderNodes&) = delete;
  ~KcHintReorderNodes() override;

  KcDrawingLevel* GetLevel() const { return m_level; }
  KcDrawing* GetDrawing() const;
  // The node whose children moved, or null.
  KcShapeNode* GetParent() const { return m_parent; }
  const TRefPtrList<KcShapeNode>& GetNodes() const { return *m_nodes; }

 private:
  KcDrawingLevel* m_level;
  KcShapeNode* m_parent;
  TRefPtrList<KcShapeNode>* m_nodes;
};

// 8: scenes inserted and deleted.
class KcHintInsAxlDrawing : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlDrawing)
 public:
  KcHintInsAxlDrawing(KcProjectDoc* document, KcDrawing* inserted, KcDrawing* deleted);
  KcHintInsAxlDrawing(const KcHintInsAxlDrawing&) = delete;
  KcHintInsAxlDrawing& operator=(const KcHintInsAxlDrawing&) = delete;
  ~KcHintInsAxlDrawing() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  const KcDrawingDLP& GetInserted() const { return *m_inserted; }
  const KcDrawingDLP& GetDeleted() const { return *m_deleted; }

 private:
  KcProjectDoc* m_document;
  KcDrawingDLP* m_inserted;
  KcDrawingDLP* m_deleted;
};

// 9: levels of detail inserted and deleted.
class KcHintInsAxlLayout : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlLayout)
 public:
  KcHintInsAxlLayout(KcDrawing* drawing, KcDrawingLevel* inserted, KcDrawingLevel* deleted);
  KcHintInsAxlLayout(const KcHintInsAxlLayout&) = delete;
  KcHintInsAxlLayout& operator=(const KcHintInsAxlLayout&) = delete;
  ~KcHintInsAxlLayout() override;

  KcDrawing* GetDrawing() const { return m_drawing; }
  const KcDrawingLevelDLP& GetInserted() const { return *m_inserted; }
  const KcDrawingLevelDLP& GetDeleted() const { return *m_deleted; }

 private:
  KcDrawing* m_drawing;
  KcDrawingLevelDLP* m_inserted;
  KcDrawingLevelDLP* m_deleted;
};

// 7: levels of detail reordered.
class KcHintReorderLayouts : public CObject {
  DECLARE_DYNAMIC(KcHintReorderLayouts)
 public:
  KcHintReorderLayouts(CWnd* window, KcDrawing* drawing);
  KcHintReorderLayouts(const KcHintReorderLayouts&) = delete;
  KcHintReorderLayouts& operator=(const KcHintReorderLayouts&) = delete;
  ~KcHintReorderLayouts() override;

  KcDrawing* GetDrawing() const { return m_drawing; }
  // The window that made the change, which receivers skip (null: none).
  CWnd* GetWindow() const { return m_window; }

 private:
  KcDrawing* m_drawing;
  CWnd* m_window;
};

// 6: a level of detail is about to be deleted.
class KcHintPreDeleteLayout : public CObject {
  DECLARE_DYNAMIC(KcHintPreDeleteLayout)
 public:
  KcHintPreDeleteLayout(KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* replacement);
  KcHintPreDeleteLayout(const KcHintPreDeleteLayout&) = delete;
  KcHintPreDeleteLayout& operator=(const KcHintPreDeleteLayout&) = delete;
  ~KcHintPreDeleteLayout() override;

  KcDrawing* GetDrawing() const { return m_drawing; }
  KcDrawingLevel* GetLevel() const { return m_level; }
  // The level of the scene to show instead.
  KcDrawingLevel* GetReplacement() const { return m_replacement; }

 private:
  KcDrawing* m_drawing;
  KcDrawingLevel* m_level;
  KcDrawingLevel* m_replacement;
};

// 13, 14: parameters inserted or deleted.
class KcHintInsAxlParameter : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlParameter)
 public:
  KcHintInsAxlParameter(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter);
  KcHintInsAxlParameter(const KcHintInsAxlParameter&) = delete;
  KcHintInsAxlParameter& operator=(const KcHintInsAxlParameter&) = delete;
  ~KcHintInsAxlParameter() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  // The scene, or null for global parameters.
  KcDrawing* GetDrawing() const { return m_drawing; }
  const KcVariableDLP& GetParameters() const { return *m_parameters; }

 private:
  KcProjectDoc* m_document;
  KcDrawing* m_drawing;
  KcVariableDLP* m_parameters;
};

// 15: a parameter renamed or edited.
class KcHintEditParameter : public CObject {
  DECLARE_DYNAMIC(KcHintEditParameter)
 public:
  KcHintEditParameter(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter, const CString& previousName);
  KcHintEditParameter(const KcHintEditParameter&) = delete;
  KcHintEditParameter& operator=(const KcHintEditParameter&) = delete;
  ~KcHintEditParameter() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  KcDrawing* GetDrawing() const { return m_drawing; }
  KcVariable* GetParameter() const { return m_parameter; }
  const CString& GetPreviousName() const { return m_previousName; }

 private:
  KcProjectDoc* m_document;
  KcDrawing* m_drawing;
  KcVariable* m_parameter;
  CString m_previousName;
};

// 16: a database was opened (no references).
class KcHintOpenDatabase : public CObject {
  DECLARE_DYNAMIC(KcHintOpenDatabase)
 public:
  KcHintOpenDatabase(CDocument* document, KcDbms* database) : m_document(document), m_database(database) {}
  // The active document when the database was opened.
  CDocument* GetDocument() const { return m_document; }
  KcDbms* GetDatabase() const { return m_database; }

 private:
  CDocument* m_document;
  KcDbms* m_database;
};

// 17: a database was closed (no references).
class KcHintCloseDatabase : public CObject {
  DECLARE_DYNAMIC(KcHintCloseDatabase)
 public:
  KcHintCloseDatabase(CDocument* document, KcDbms* database) : m_document(document), m_database(database) {}
  CDocument* GetDocument() const { return m_document; }
  KcDbms* GetDatabase() const { return m_database; }

 private:
  CDocument* m_document;
  KcDbms* m_database;
};

// 18: a connection was removed from a project (no references).
class KcHintRemoveConnection : public CObject {
  DECLARE_DYNAMIC(KcHintRemoveConnection)
 public:
  KcHintRemoveConnection(KcProjectDoc* document, KcDbConnInfo* connection)
      : m_document(document), m_connection(connection) {}
  KcProjectDoc* GetDocument() const { return m_document; }
  KcDbConnInfo* GetConnection() const { return m_connection; }

 private:
  KcProjectDoc* m_document;
  KcDbConnInfo* m_connection;
};

// 20: a project's connection list was replaced (no references).
class KcHintUpdateConnections : public CObject {
  DECLARE_DYNAMIC(KcHintUpdateConnections)
 public:
  KcHintUpdateConnections(KcProjectDoc* document, KcDbConnInfoDLP* oldList, KcDbConnInfoDLP* newList)
      : m_document(document), m_oldList(oldList), m_newList(newList) {}
  KcProjectDoc* GetDocument() const { return m_document; }
  // The two lists, pairwise in step.
  KcDbConnInfoDLP* GetOldList() const { return m_oldList; }
  KcDbConnInfoDLP* GetNewList() const { return m_newList; }

 private:
  KcProjectDoc* m_document;
  KcDbConnInfoDLP* m_oldList;
  KcDbConnInfoDLP* m_newList;
};

// 21: a connection was added to a project (no references).
class KcHintAddConnection : public CObject {
  DECLARE_DYNAMIC(KcHintAddConnection)
 public:
  KcHintAddConnection(KcProjectDoc* document, KcDbConnInfo* connection, KcDbms* database)
      : m_document(document), m_connection(connection), m_database(database) {}
  KcProjectDoc* GetDocument() const { return m_document; }
  KcDbConnInfo* GetConnection() const { return m_connection; }
  // The open database, or null.
  KcDbms* GetDatabase() const { return m_database; }

 private:
  KcProjectDoc* m_document;
  KcDbConnInfo* m_connection;
  KcDbms* m_database;
};

// 22 to 25: viewer classes changed.
class KcHintViewerClass : public CObject {
  DECLARE_DYNAMIC(KcHintViewerClass)
 public:
  explicit KcHintViewerClass(KcProjectDoc* document) : m_document(document) {}
  KcProjectDoc* GetDocument() const { return m_document; }

 private:
  KcProjectDoc* m_document;
};

// 26, 27: viewpoints inserted or deleted.
class KcHintInsAxlViewpoint : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlViewpoint)
 public:
  KcHintInsAxlViewpoint(KcProjectDoc* document, KcDrawing* drawing, KcViewpoint* viewpoint);
  KcHintInsAxlViewpoint(const KcHintInsAxlViewpoint&) = delete;
  KcHintInsAxlViewpoint& operator=(const KcHintInsAxlViewpoint&) = delete;
  ~KcHintInsAxlViewpoint() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  KcDrawing* GetDrawing() const { return m_drawing; }
  const KcViewpointDLP& GetViewpoints() const { return *m_viewpoints; }

 private:
  KcProjectDoc* m_document;
  KcDrawing* m_drawing;
  KcViewpointDLP* m_viewpoints;
};

// 28: a viewpoint renamed or edited (no references).
class KcHintEditViewpoint : public CObject {
  DECLARE_DYNAMIC(KcHintEditViewpoint)
 public:
  KcHintEditViewpoint(const CString& previousName, KcProjectDoc* document, KcDrawing* drawing,
                      KcViewpoint* viewpoint)
      : m_previousName(previousName), m_document(document), m_drawing(drawing), m_viewpoint(viewpoint) {}

  CString m_previousName;
  KcProjectDoc* m_document;
  KcDrawing* m_drawing;
  KcViewpoint* m_viewpoint;
};

// 32: a scene renamed (no reference).
class KcHintRenameDrawing : public CObject {
  DECLARE_DYNAMIC(KcHintRenameDrawing)
 public:
  KcHintRenameDrawing(const CString& previousName, KcDrawing* drawing)
      : m_previousName(previousName), m_drawing(drawing) {}

  CString m_previousName;
  KcDrawing* m_drawing;
};

// 33: colour maps or colour sequences inserted and deleted.
class KcHintInsAxlResource : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlResource)
 public:
  KcHintInsAxlResource(KcProjectDoc* document, KcExecRes* inserted, KcExecRes* deleted);
  KcHintInsAxlResource(const KcHintInsAxlResource&) = delete;
  KcHintInsAxlResource& operator=(const KcHintInsAxlResource&) = delete;
  ~KcHintInsAxlResource() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  const KcExecResDLP& GetInserted() const { return *m_inserted; }
  const KcExecResDLP& GetDeleted() const { return *m_deleted; }

 private:
  KcProjectDoc* m_document;
  KcExecResDLP* m_inserted;
  KcExecResDLP* m_deleted;
};

// 34: a colour map or colour sequence renamed or edited.
class KcHintEditResource : public CObject {
  DECLARE_DYNAMIC(KcHintEditResource)
 public:
  KcHintEditResource(KcProjectDoc* document, KcExecRes* resource, const CString& previousName);
  KcHintEditResource(const KcHintEditResource&) = delete;
  KcHintEditResource& operator=(const KcHintEditResource&) = delete;
  ~KcHintEditResource() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  const CString& GetPreviousName() const { return m_previousName; }
  KcExecRes* GetResource() const { return m_resource; }

 private:
  KcProjectDoc* m_document;
  CString m_previousName;
  KcExecRes* m_resource;
};

// 1, 2: queries inserted or deleted.
class KcHintInsAxlQuery : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlQuery)
 public:
  KcHintInsAxlQuery(KcProjectDoc* document, KcQuery* query);
  // A copy of the list, a reference to each query.
  KcHintInsAxlQuery(KcProjectDoc* document, const KcQueryDLP& queries);
  KcHintInsAxlQuery(const KcHintInsAxlQuery&) = delete;
  KcHintInsAxlQuery& operator=(const KcHintInsAxlQuery&) = delete;
  ~KcHintInsAxlQuery() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  const KcQueryDLP& GetQueries() const { return *m_queries; }

 private:
  KcProjectDoc* m_document;
  KcQueryDLP* m_queries;
};

// 35: global images inserted and deleted.
class KcHintInsAxlStockData : public CObject {
  DECLARE_DYNAMIC(KcHintInsAxlStockData)
 public:
  KcHintInsAxlStockData(KcProjectDoc* document, KcStockData* inserted, KcStockData* deleted);
  KcHintInsAxlStockData(const KcHintInsAxlStockData&) = delete;
  KcHintInsAxlStockData& operator=(const KcHintInsAxlStockData&) = delete;
  ~KcHintInsAxlStockData() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  const KcStockDataDLP& GetInserted() const { return *m_inserted; }
  const KcStockDataDLP& GetDeleted() const { return *m_deleted; }

 private:
  KcProjectDoc* m_document;
  KcStockDataDLP* m_inserted;
  KcStockDataDLP* m_deleted;
};

// 36: a global image renamed or edited.
class KcHintEditStockData : public CObject {
  DECLARE_DYNAMIC(KcHintEditStockData)
 public:
  KcHintEditStockData(KcProjectDoc* document, KcStockData* item, const CString& previousName);
  KcHintEditStockData(const KcHintEditStockData&) = delete;
  KcHintEditStockData& operator=(const KcHintEditStockData&) = delete;
  ~KcHintEditStockData() override;

  KcProjectDoc* GetDocument() const { return m_document; }
  const CString& GetPreviousName() const { return m_previousName; }
  KcStockData* GetItem() const { return m_item; }

 private:
  KcProjectDoc* m_document;
  CString m_previousName;
  KcStockData* m_item;
};

// 38: the scroll ranges of a level changed.
class KcHintLayoutExtentChange : public CObject {
  DECLARE_DYNAMIC(KcHintLayoutExtentChange)
 public:
  explicit KcHintLayoutExtentChange(KcDrawingLevel* level);
  KcHintLayoutExtentChange(const KcHintLayoutExtentChange&) = delete;
  KcHintLayoutExtentChange& operator=(const KcHintLayoutExtentChange&) = delete;
  ~KcHintLayoutExtentChange() override;

  KcDrawingLevel* GetLevel() const { return m_level; }

 private:
  KcDrawingLevel* m_level;
};

// 44, 52: the object the inspector shows, or the one to find in the world
// tree.
class KcHintObjectSelChange : public CObject {
  DECLARE_DYNAMIC(KcHintObjectSelChange)
 public:
  explicit KcHintObjectSelChange(KcPropertyBag* object);
  KcHintObjectSelChange(const KcHintObjectSelChange&) = delete;
  KcHintObjectSelChange& operator=(const KcHintObjectSelChange&) = delete;
  ~KcHintObjectSelChange() override;

  KcPropertyBag* GetObject() const { return m_object; }

 private:
  KcPropertyBag* m_object;
};

// 45: a property of an object was selected.
class KcHintPropertyValueSel : public CObject {
  DECLARE_DYNAMIC(KcHintPropertyValueSel)
 public:
  KcHintPropertyValueSel(KcPropertyBag* object, const CString& pathName);
  KcHintPropertyValueSel(const KcHintPropertyValueSel&) = delete;
  KcHintPropertyValueSel& operator=(const KcHintPropertyValueSel&) = delete;
  ~KcHintPropertyValueSel() override;

  KcPropertyBag* GetObject() const { return m_object; }
  const CString& GetPathName() const { return m_pathName; }

 private:
  KcPropertyBag* m_object;
  CString m_pathName;
};

// 46: a property value is being edited.
class KcHintPropertyValueEdit : public CObject {
  DECLARE_DYNAMIC(KcHintPropertyValueEdit)
 public:
  KcHintPropertyValueEdit(KcPropertyBag* node, const CString& pathName, const CString& text,
                          KcPropertyValue* value = nullptr);
  KcHintPropertyValueEdit(const KcHintPropertyValueEdit&) = delete;
  KcHintPropertyValueEdit& operator=(const KcHintPropertyValueEdit&) = delete;
  ~KcHintPropertyValueEdit() override;

  KcPropertyBag* GetNode() const { return m_node; }
  const CString& GetPathName() const { return m_pathName; }
  const CString& GetText() const { return m_text; }
  // The property's current value (not referenced), or null.
  KcPropertyValue* GetValue() const { return m_value; }

 private:
  KcPropertyBag* m_node;
  CString m_pathName;
  CString m_text;
  KcPropertyValue* m_value;
};

// 5: the level-of-detail transitions of a scene changed.
class KcHintLodChange : public CObject {
  DECLARE_DYNAMIC(KcHintLodChange)
 public:
  KcHintLodChange(KcProjectDoc* document, KcDrawing* drawing) : m_document(document), m_drawing(drawing) {}

  KcProjectDoc* m_document;
  KcDrawing* m_drawing;
};

// 37: the project's compiled world was replaced or dropped; the sender holds
// a reference to the world for the broadcast.
class KcHintSceneDoc : public CObject {
  DECLARE_DYNAMIC(KcHintSceneDoc)
 public:
  KcHintSceneDoc(KcProjectDoc* document, KcWorldApp* world) : m_document(document), m_world(world) {}

  KcProjectDoc* m_document;
  KcWorldApp* m_world;
};

// 51: a project database was opened.
class KcHintDatabaseOpened : public CObject {
  DECLARE_DYNAMIC(KcHintDatabaseOpened)
 public:
  KcHintDatabaseOpened(KcDbms* database, KcDbConnInfo* connection) : m_database(database), m_connection(connection) {}

  KcDbms* m_database;
  KcDbConnInfo* m_connection;
};

// 53: a project database was closed (null: all of them).
class KcHintDatabaseClosed : public CObject {
  DECLARE_DYNAMIC(KcHintDatabaseClosed)
 public:
  explicit KcHintDatabaseClosed(KcDbms* database) : m_database(database) {}

  KcDbms* m_database;
};

// Whether the hint (a code with its object) deletes the level, or the scene
// the level belongs to: a bar or view that shows the level lets it go then.
bool HintDeletesLevel(LPARAM hint, CObject* hintObject, KcDrawingLevel* level);
