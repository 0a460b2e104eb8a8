// The data set: the data object of a graph. It fetches its query's rows (or
// cellsets) through the host and runs its create method once per row, so the
// graph's locators place what each row makes. With a drawing locator (a tree,
// a list or another layout that is a graphic object itself) it first runs
// its locator-initialisation method per row, builds the locator's tree or
// list of items, and hands the created glyphs to the locator. A spatial query
// over a graph with one Cartesian axis locator fetches only what the view
// shows.
//
// Rows arrive on a host thread and wait in the pending list under its lock;
// the user-interface thread places them in batches of 256 without a drawing
// locator, as many batches per pass as the host's time slice allows (one
// with a host that slices nothing), and asks the host to come back for the
// rest; all at once with a drawing locator. An update of the placed rows
// (a re-read of the scene, an axis rescale) is spread over sliced passes
// the same way, in steps of 64 rows, before more rows are placed. An update
// asked for while one is under way does not start again from the first
// row: rows it has not reached yet run on what changed anyway, so it goes
// on and comes round to the row it stood at. A rescale of the graph's axes
// while rows of the data set still wait asks for no update yet: the waiting
// rows are placed on the newest scales, and one update of the rows placed
// before them follows once none waits; before that, each time the placed
// rows have doubled since they last followed the scales (or since the first
// batch), they follow them then. A pass announces its new glyphs;
// the scene re-reads its properties once the data set has placed the last
// row of its query, not after every pass. Read-only status properties (row
// count, status code and text, completion) are written and read under the
// object's lock, since deliveries and errors set them on a host thread.
#pragma once

#include <atomic>

#include "axl/world/cellset_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/row_context.h"
#include "gpk/axes/locator.h"
#include "gpk/axes/locator_notify_sink.h"
#include "platform/afx/sync_objects.h"

class KcCartesianAxisLocator;
class KcDisplayMgr;
class KcDrawingLocator;
class KcGraphObj;
class KcInitLocatorMethod;
class KcListLocator;
class KcTreeLocator;

class KcDataSetObj : public KcDataObj {
 public:
  enum : LONG {
    VisibleDispId = 1,
    NameDispId = 2,
    RowCountDispId = 3,
    StatusCodeDispId = 4,
    StatusTextDispId = 5,
    QueryCompleteDispId = 6,
  };
  // Rows placed per batch without a drawing locator; a pass places one
  // batch, more while the host's time slice lasts.
  static constexpr int kRowsPerPass = 256;
  // Rows per delivery while a query runs, except for tree locators.
  static constexpr int kIncrementalBatch = 100;
  // Rows whose statements an update re-runs between two looks at the
  // host's time slice; a sliced pass runs one step at least.
  static constexpr int kRowsPerUpdateStep = 64;

  // The data set's side of its drawing locator's notifications.
  class KcLocatorSink : public KiLocatorNotifySink {
   public:
    explicit KcLocatorSink(KcDataSetObj* owner) : m_owner(owner) {}
    // Lays the locator out in a context of the data set: true when it did.
    bool OnUpdateLayout(KcDrawingLocator* locator) override;
    void OnItemStateChange(KcDrawingLocator* locator) override;
    void OnExtentChange(KcDrawingLocator* locator) override;
    void OnLayoutChange(KcDrawingLocator* locator) override;
    void OnLocatorReleased(KcDrawingLocator* locator) override;

    void Connect(KcDrawingLocator* locator);
    void Disconnect(KcDrawingLocator* locator);
    bool IsConnected() const { return m_connected; }

   private:
    KcDataSetObj* m_owner;
    DWORD_PTR m_cookie = 0;
    bool m_connected = false;
  };

  // Holds a reference to the locator-initialisation method.
  KcDataSetObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query, KcInitLocatorMethod* initLocatorMethod,
               KcCGMethod* createMethod, const KcEventMethodDLP* eventMethods);

  // The graph's creation is complete: takes the graph, its drawing locator
  // and the spatial mode the first time, then shows or hides what is placed.
  void OnCompleteGraph(KcGraphObj* graph);
  // What the graph draws of the data set: its objects, while the visible
  // property is true.
  virtual void Draw(KcDrawContext* context);
  // Ends the work for the graph: no further rows are placed.
  virtual void DetachFromGraph();
  // An axis scale changed: the placed rows are updated, once no row of the
  // data set waits to be placed or sooner as they grow (see above).
  virtual void OnAxisScaleChange();
  virtual void ClearCompletedCellsets();

  KcGraphObj* GetGraph() const { return m_graph; }
  KcDrawingLocator* GetDrawingLocator() const { return m_drawingLocator; }
  bool IsSpatial() const { return m_spatial; }
  const KcRowContextDLP& GetCompletedRows() const { return m_completedRows; }
  const KcCellsetContextDLP& GetCompletedCellsets() const { return m_completedCellsets; }
  int GetPendingRowCount();
  int GetItemsShown() const { return m_itemsShown; }
  // How many times the placed rows were run again (an update finished) or
  // dropped: what was worked out from their objects at an earlier count no
  // longer holds.
  int GetRowRuns() const { return m_rowRuns; }

  // ----------------------------------------------------- status
  int GetRowCount();
  int GetStatusCode();
  CString GetStatusText();
  bool IsQueryComplete();

  // ----------------------------------------------- data object
  bool InitContext(KcAxlContext* ctx) override;
  bool IsVisible() override;
  bool DataOverlapsViewArea() override { return true; }
  bool WantIncrementalDataUpdates(int*) override { return false; }
  void OnDataReceived(KcCellset* cellset, bool report, bool final) override;
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override;
  void OnQueryError(const CString& error, bool report) override;
  void ClearPendingRows() override;
  bool ProcessPendingRows() override;
  void ClearPendingCellsets() override;
  bool ProcessPendingCellsets() override;
  void ClearCompletedRows() override;
  void ClearChildItems() override;
  bool RequestData() override;
  bool BringToFront(KcBoundedObj* bounded, KcGlyph* glyph) override;

  // ------------------------------------------ execution object
  KcAxlContext* CreateAxlContext() override;
  KcAxlContext* CreateEventContext(KcRowContext* row, KcEventInfo* info) override;
  void ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) override;
  // An event of one row's object runs the method for that row alone: a
  // click on one bar is that bar's click, not every bar's.
  void ExecuteRowMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx, KcRowContext* row) override;
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;
  bool HasClickableEventMethod(KcGlyph* glyph) override;
  void UpdateObjectProperties() override;
  int UpdateCompositeBox() override;
  void Move(const KcWPoint* offset) override;
  void SetVisible(bool visible, bool recurse) override;
  // The visible value and the glyph's flag, without asking for data.
  void OnSetVisibility(bool visible) override;
  void PerformDraw(KcDrawContext* context) override;
  void OnCameraChange(KcViewerState* state) override;

  // ------------------------------------------------ properties
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;
  static void GetPropertySet(KcPropertyInfoDLP* list);

 protected:
  ~KcDataSetObj() override;
  void OnFinalRelease() override;

 private:
  // Sets the status values under the object's lock.
  void SetStatus(int rowCount, int code, const CString& text, bool complete);
  // The spatial request: the visible area in data coordinates.
  bool UpdateSpatialDataCache();
  // Locator initialisation of a batch.
  template <class List>
  bool InitializeLocators(KcAxlContext* ctx, KcLocatorDLP* locators, List* batch);
  bool InitializeDrawingLocator(KcAxlContext* ctx, KcRowContextDLP* batch);
  bool InitializeListLocator(KcAxlContext* ctx, KcListLocator* locator, KcRowContextDLP* batch);
  bool InitializeTreeLocator(KcAxlContext* ctx, KcTreeLocator* locator, KcRowContextDLP* batch);
  // Links between consecutive rows' objects: all of them again, or only
  // those that reach the rows from `from` on (rows placed after the others,
  // whose objects did not change).
  void UpdateConnections(KcAxlContext* ctx);
  void AppendConnections(KcAxlContext* ctx, POSITION from);
  void DisconnectLinks();
  // Takes the placed glyphs away while the data is out of view.
  void HidePlacedGlyphs();
  // After a pass that placed rows: whether the query's last row is placed,
  // so that the scene re-reads its properties now (the re-read is owed to
  // the final delivery otherwise).
  bool TakeRereadAfterPass();
  // Asks the host to re-read the scene (see TakeRereadAfterPass).
  void AskForReread(KcDisplayMgr* displayMgr);
  // An owed rescale is left to the re-read asked for.
  bool RereadFollowsRescale();
  // Re-runs the placed rows' statements from where the update stands: all
  // of them, or (sliced) a step and more while the host's slice lasts,
  // queueing the data set for the rest. True once the update is over.
  bool ContinueRowUpdate(bool sliced);
  // Starts an update of the placed rows (or asks the one under way again)
  // without placing the rows that wait, and runs it as far as the host's
  // slice allows.
  void RunRowUpdate();
  // Whether the placed rows can be updated at all.
  bool CanUpdateRows();
  // Drops the update under way and what the rows owe the scales, when the
  // rows they concern go.
  void ForgetRowUpdates();
  // ProcessPendingRows without the owed rescale at its end.
  bool PlacePendingRows(KcDisplayMgr* displayMgr);
  // Places a batch of row or cellset contexts; see ProcessPendingRows.
  template <class Context, class List>
  bool PlaceBatch(KcAxlContext* ctx, List* batch, List* completed, bool rows);

  KcLocatorSink m_sink{this};
  KcGraphObj* m_graph = nullptr;
  bool m_visible = true;
  int m_rowCount = 0;
  int m_statusCode = 0;
  CString m_statusText;
  bool m_queryComplete = false;
  KcRowContextDLP m_completedRows;
  bool m_updatePending = false;
  KcInitLocatorMethod* m_initLocatorMethod;
  int m_itemsShown = 0;
  int m_rowRuns = 0;
  bool m_spatial = false;
  KcCartesianAxisLocator* m_spatialLocator = nullptr;
  KcDrawingLocator* m_drawingLocator = nullptr;
  CCriticalSection m_pendingRowsLock;
  KcRowContextDLP m_pendingRows;
  int m_incrementalCount = 0;
  // Under the pending rows' lock: the final delivery came; a pass placed
  // rows before it, so the re-read waits for it.
  bool m_allRowsDelivered = false;
  bool m_rereadOwed = false;
  // Where a re-run of the placed rows' statements stands between passes:
  // the next row and its point number, and how many rows it still runs
  // (past the last row it goes on from the first); `begun` once the
  // locators heard of it. Rows wait to be placed while it runs.
  struct KsRowUpdate {
    bool running = false;
    bool begun = false;
    POSITION next = nullptr;
    int pointNumber = 0;
    int left = 0;
  };
  KsRowUpdate m_rowUpdate;
  // A scale moved under placed rows while rows still waited: the update
  // follows once none waits (or once the placed rows have doubled, see
  // m_followedRows). Read by the final delivery's thread.
  std::atomic<bool> m_rescaleOwed{false};
  // The data set asked its host to re-read the scene since its last update;
  // with a host whose re-read updates the rows, an owed rescale waits for
  // it. Set by the final delivery's thread too.
  std::atomic<bool> m_rereadAsked{false};
  // Inside ProcessPendingRows, which looks at an owed rescale at its end.
  bool m_placingRows = false;
  // How many rows were placed when the placed rows last followed the scales
  // (an update started over them) or after the first batch: a rescale owed
  // while rows wait is followed at once when the placed rows reach twice
  // as many.
  int m_followedRows = 0;
  KcCellsetContextDLP m_completedCellsets;
  CCriticalSection m_pendingCellsetsLock;
  KcCellsetContextDLP m_pendingCellsets;
};

// Data sets holding one reference each.
class KcDataSetObjDLP : public TRefPtrList<KcDataSetObj> {};
using KcDataSetObjDLPiter = TRefPtrListIterator<KcDataSetObj>;
