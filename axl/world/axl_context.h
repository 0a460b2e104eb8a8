// The execution context: the state of one run of a method. It holds the
// canvas and elevation the run builds for, the objects created so far by
// name, the stacks that statements push and pop, what the run collects
// (locators, queries, data sets, connection points), the display manager
// and the viewer state. It answers the identifier lookups of expressions,
// assigns identifiers, finds property targets by name and reports every error
// of a run through ReportError and ReportWarning, so one run reports all.
//
// Names compare without regard to case (CString's one folding rule); the
// dictionaries hold upper-cased keys. A context runs on the user-interface
// thread only. Hosts derive from it and answer the pure operations.
#pragma once

#include <utility>
#include <vector>

#include "axl/functions/function.h"
#include "axl/world/cellset_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/execution_obj.h"
#include "axl/world/graph_obj.h"
#include "axl/world/identifier_set.h"
#include "axl/world/query_obj.h"
#include "axl/world/row_context.h"
#include "axl/world/wormhole_obj.h"
#include "gpk/axes/locator.h"
#include "gpk/canvas/glyph.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/props/property_context.h"

class KcColumnValue;
class KcDataRequestMgr;
class KcDbConnInfo;
class KcDbMgr;
class KcDisplayMgr;
class KcEventInfo;
class KcExecRes;
class KcField;
class KcFieldVariant;
class KcFunctionLibrary;
class KcInfoObj;
class KcPropertyPath;
class KcPropertyTarget;
class KcSceneObj;
class KcViewerClass;
class KcViewerState;

class KcAxlContext : public KcPropertyContext {
 public:
  KcAxlContext(const KcAxlContext&) = delete;
  KcAxlContext& operator=(const KcAxlContext&) = delete;
  // Releases and deletes everything the context holds.
  ~KcAxlContext() override;

  // ------------------------------------------------------------- reports
  using KcPropertyContext::ReportError;
  // Asks the display manager; nothing without one.
  void ReportOutOfMemory() override;
  // 12032 with the object reference and the name.
  virtual void ReportMissingObject(const CString& name);
  // 12038 with the name.
  virtual void ReportUnknownStockImage(const CString& name);
  // 12046 with the text and the type's display name.
  virtual void ReportCastError(const CString& text, KeFieldType type);

  // ------------------------------------------------------ objects by name
  // The most recent glyph when the name equals its name exactly; else the
  // glyph stored under the upper-cased name; else, for a dotted name, the
  // glyph stored under the text behind its first "."; else null. No
  // reference is added.
  virtual KcGlyph* GetGlyph(const CString& name);
  // Names the glyph and stores it with a reference (releasing one stored
  // under the name before); a connection point also joins the list.
  virtual void PutGlyph(const CString& name, KcGlyph* glyph);
  // Clears the cache; deletes the current table and adopts the given one
  // unless it is the same.
  void SetLookupTable(KcGlyphHDP* table);
  // Hands the current table to the caller and starts an empty one.
  KcGlyphHDP* ReleaseLookupTable();
  // Puts the table in the current one's place, deleting neither, and hands
  // back the one it replaced (the cache cleared): a pass that looks names
  // up in an object's own table borrows it for its length.
  KcGlyphHDP* ExchangeLookupTable(KcGlyphHDP* table);
  KcGlyphHDP* GetLookupTable() const { return m_lookupTable; }
  const CString& GetMostRecentGlyphName() const { return m_mostRecentGlyphName; }
  KcGlyph* GetMostRecentGlyph() const { return m_mostRecentGlyph; }
  CString& getMostRecentPropertyAction() { return m_mostRecentPropertyAction; }

  // ---------------------------------------------------- host operations
  virtual KcViewerClass* GetViewerClass(const CString& name) = 0;
  // A host that holds a world reports 1102 for a missing resource.
  virtual KcExecRes* GetResource(const CString& name) = 0;
  virtual bool GetStockImageCookie(const CString& name, DWORD& cookie) = 0;
  // Null here; hosts give their loaded extension libraries.
  virtual KcFunctionLibrary* GetFunctionLibrary(const CString& name);
  // The open database of the world connection of that name, and the
  // connection's descriptor; null when the host has none.
  virtual KcDbMgr* GetDbMgr(const CString& connection) = 0;
  virtual KcDbConnInfo* GetConnInfo(const CString& connection) = 0;

  // --------------------------------------------------------- identifiers
  // True when a listed variable is ViewerX, ViewerY or ViewerZoom; then the
  // display manager (when there is one) moves the view to the viewer
  // state's location from its parameters.
  virtual bool UpdateLocation(KcVariableDLP* variables);
  virtual bool IsIdentifierNull(const CString& name, bool* found);
  // The value of a parameter, a column of the current row or a property of a
  // named object, converted to `wanted` (kAnyFieldType keeps it).
  virtual bool GetIdentifierValue(const CString& name, KeFieldType wanted, KcFieldVariant* out);
  // Assigns a parameter or a property; columns are read-only.
  virtual bool SetIdentifierValue(const CString& name, KcFieldVariant* value);

  // -------------------------------------------------------------- graphs
  virtual void AddGraph(const CString& name, KcGraphObj* graph);
  virtual void PushGraph(KcGraphObj* graph);
  virtual KcGraphObj* PopGraph();
  KcGraphObj* GetGraph(const CString& name) const;
  KcGraphObj* GetActiveGraph() const;

  // ------------------------------------------------------------ locators
  virtual KcLocator* GetLocator(const CString& name);
  virtual void AddLocator(KcLocator* locator);
  virtual void RemoveLocator(KcLocator* locator);
  virtual void SetActiveLocator(KcLocator* locator);
  KcLocator* GetActiveLocator() const { return m_activeLocator; }
  KcLocatorDLP* GetLocators() const { return m_locators; }
  // The caller owns the list; the context keeps none.
  KcLocatorDLP* ReleaseLocators();

  // --------------------------------------------------------- info object
  virtual void SetInfoObj(KcInfoObj* infoObject);
  // The current info object when its name equals the given one.
  KcInfoObj* GetInfoObj(const CString& name) const;

  // ------------------------------------------------- queries, data sets
  // The query with a new reference for the caller; false and null if none.
  virtual bool GetQuery(const CString& name, KcQueryObj** query);
  virtual void AddQuery(KcQueryObj* query);
  virtual void RemoveQuery(KcQueryObj* query);
  virtual KcDataObj* GetDataSet(const CString& name);
  virtual void AddDataSet(KcDataObj* dataSet);
  KcDataObjDLP* GetDataSets() const { return m_dataSets; }
  KcDataObjDLP* ReleaseDataSets();
  KcDataRequestMgr* GetDataRequestMgr() const;

  // --------------------------------------------------- connection points
  void AddConnectionPoint(KcConnectionPointObj* point);
  void ClearConnectionPoints();
  KcConnectionPointObjDLP* GetConnectionPointList() const { return m_connectionPoints; }

  // ---------------------------------------------------------- accessors
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }
  double GetElevation() const { return m_elevation; }
  void SetElevation(double elevation) { m_elevation = elevation; }
  int GetPointCount() const { return m_pointCount; }
  void SetPointCount(int count) { m_pointCount = count; }
  int GetPointNumber() const { return m_pointNumber; }
  void SetPointNumber(int number) { m_pointNumber = number; }
  int GetLevelOfDetail() const { return m_levelOfDetail; }
  // Also tells the current execution object.
  void SetLevelOfDetail(int level);
  bool CanvasNeedsUpdate() const { return m_canvasNeedsUpdate; }
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }
  void SetDisplayMgr(KcDisplayMgr* displayMgr) { m_displayMgr = displayMgr; }
  KcViewerState* GetViewerState() const { return m_viewerState; }
  // Pushes the viewer's variables as the "global" parameter set.
  void SetViewerState(KcViewerState* viewerState);
  KcSceneObj* GetSceneObj() const { return m_sceneObject; }
  void SetSceneObj(KcSceneObj* scene) { m_sceneObject = scene; }
  KcEventInfo* GetEventInfo() const { return m_eventInfo; }
  void SetEventInfo(KcEventInfo* eventInfo) { m_eventInfo = eventInfo; }

  // ------------------------------------------------------------- stacks
  KcExecutionObj* GetExecutionObj() const { return m_executionObject; }
  void SetExecutionObj(KcExecutionObj* executionObject);
  void PushExecutionObj();
  void PopExecutionObj();

  TRefPtrList<KcGlyph>* GetGlyphContextStack() const { return m_glyphContexts; }
  void PushGlyphContext(KcGlyph* glyph);
  void PopGlyphContext();
  KcGlyph* GetGlyphContext() const;

  KcIdentifierSetDLP* GetIdentifierSetStack() const { return m_identifierSets; }
  void PushIdentifierSet(KcIdentifierSet* set);
  void PopIdentifierSet();
  void ClearIdentifierSetStack();

  KcWormholeObjDLP* GetWormholeStack() const { return m_wormholes; }
  void PushWormholeObj(KcWormholeObj* wormhole);
  void PopWormholeObj();

  KcRowContextDLP* GetRowContextStack() const { return m_rowContexts; }
  void PushRowContext(KcRowContext* row, bool transform);
  void PopRowContext(bool transform);
  KcCellsetContextDLP* GetCellsetContextStack() const { return m_cellsetContexts; }
  void PushCellsetContext(KcCellsetContext* position, bool transform);
  void PopCellsetContext(bool transform);

  // The rows a statement's aggregates run over. Setting the series keeps
  // the lists it names, each as far as it reaches then, and copies them
  // only when the series is first asked for: most batches never ask, and
  // the data set's list of placed rows is long. A named list must outlive
  // the context and may only grow at its end meanwhile.
  KcRowContextDLP* GetSeriesRowList() const;
  void SetSeriesRowList(const KcRowContextDLP* rows, bool append);
  void ClearSeriesRowList();
  // Series rows copied by every context so far (work counted for tests).
  static long long SeriesRowsCopied();
  KcCellsetContextDLP* GetSeriesCellsetList() const { return m_seriesCellsets; }
  void SetSeriesCellsetList(const KcCellsetContextDLP* positions, bool append);
  void ClearSeriesCellsetList();

  // ---------------------------------------------------- property targets
  bool IsPropertySetByAction(KcPropertyTarget* target, LONG dispId) const;
  KcPropertyTarget* GetPropertyTarget(const CString& name);
  KcPropertyTarget* GetPropertyTarget(const CString& name, const KcPropertyPath* path,
                                      CString& fullName, LONG* dispId, bool* setByAction);
  bool GetPropertyTargetEx(const CString& name, KcPropertyTarget** target, CString* objectName,
                           LONG* dispId);

 protected:
  // Holds a reference to the canvas; the memory exception when the context
  // cannot be made.
  KcAxlContext(KcGraphicCanvas* canvas, double elevation);

  // The most recent glyph name and property action as "%s.%s".
  CString getObjectRef() const;

 private:
  // Steps 2 to 6 of reading an identifier, per source.
  bool ReadColumnValue(const KcIdentifierSet* set, const CString& name, KcColumnValue* value,
                       KeFieldType wanted, KcFieldVariant* out);
  bool FinishRead(const CString& name, KcFieldVariant* out, KeFieldType wanted);
  void ReportUnknownIdentifier(const CString& name);
  // The value's expression text, shortened for a report.
  static CString ReportText(const KcFieldVariant& value);
  static CString ReportText(const KcField& field);
  // Finds the parameter that a dotted name names in a set, and the index of
  // its first member part.
  static KcVariable* FindParameter(const KcParameterSet* set, const CStringArray& parts,
                                   INT_PTR* firstMember);
  bool AssignParameter(const KcParameterSet* set, KcVariable* variable, const CStringArray& parts,
                       INT_PTR firstMember, KcFieldVariant* value);
  void ClearMostRecentGlyph();
  // Replaces or extends a series list (made on first use) with references to
  // the entries; a null list empties it.
  template <class List>
  void SetSeriesList(List*& series, const List* entries, bool append);

  KcDisplayMgr* m_displayMgr = nullptr;
  KcViewerState* m_viewerState = nullptr;
  KcExecutionObj* m_executionObject = nullptr;
  TRefPtrList<KcExecutionObj>* m_executionObjects = nullptr;
  KcGraphicCanvas* m_canvas = nullptr;
  double m_elevation;
  int m_pointCount = 0;
  int m_pointNumber = 0;
  int m_levelOfDetail = 0;
  bool m_canvasNeedsUpdate = false;
  KcGlyphHDP* m_lookupTable = nullptr;
  CString m_mostRecentGlyphName;
  KcGlyph* m_mostRecentGlyph = nullptr;
  CString m_mostRecentPropertyAction;
  KcWormholeObjDLP* m_wormholes = nullptr;
  KcRowContextDLP* m_rowContexts = nullptr;
  // The series copied so far, and the lists still to copy after it, each
  // with its length when it was named.
  KcRowContextDLP* m_seriesRows = nullptr;
  mutable std::vector<std::pair<const KcRowContextDLP*, INT_PTR>> m_seriesRowSources;
  KcIdentifierSetDLP* m_identifierSets = nullptr;
  KcGraphObjHDP* m_graphs = nullptr;
  KcGraphObjDLP* m_graphStack = nullptr;
  KcLocator* m_activeLocator = nullptr;
  KcLocatorDLP* m_locators = nullptr;
  KcConnectionPointObjDLP* m_connectionPoints = nullptr;
  KcInfoObj* m_infoObject = nullptr;
  KcQueryObjDLP* m_queries = nullptr;
  KcDataObjDLP* m_dataSets = nullptr;
  TRefPtrList<KcGlyph>* m_glyphContexts = nullptr;
  KcCellsetContextDLP* m_cellsetContexts = nullptr;
  KcCellsetContextDLP* m_seriesCellsets = nullptr;
  KcEventInfo* m_eventInfo = nullptr;
  KcSceneObj* m_sceneObject = nullptr;
};
