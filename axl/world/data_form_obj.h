// The data form: a free-standing data object that shows the first row of its
// query (or its cellset) by running its create method once, at a position of
// its own. It fires BeforeQuery when it asks for data and AfterQuery once its
// row is shown; both reach the first execution object above it.
#pragma once

#include "axl/world/cellset_context.h"
#include "axl/world/data_obj.h"
#include "axl/world/row_context.h"
#include "platform/afx/sync_objects.h"

class KcSceneObj;
class KcVariableDLP;

class KcDataFormObj : public KcDataObj {
 public:
  enum : LONG { VisibleDispId = 1, PositionDispId = 2, NameDispId = 3 };
  enum : LONG { BeforeQueryDispId = 1, AfterQueryDispId = 2 };

  KcDataFormObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query, KcCGMethod* createMethod,
                const KcEventMethodDLP* eventMethods);

  KcRowContext* GetCompletedRow() const { return m_completedRow; }
  // The scene the form runs in, not counted: the InitForm statement gives it
  // the context's scene once; the form's own contexts carry it while the
  // scene lives.
  KcSceneObj* GetSceneObj() const { return m_sceneObject; }
  void SetSceneObj(KcSceneObj* scene) { m_sceneObject = scene; }
  KcCellsetContext* GetCompletedCellset() const { return m_completedCellset; }
  virtual void ClearCompletedCellsets();

  // ------------------------------------------------ data object
  bool InitContext(KcAxlContext* ctx) override;
  bool RequestData() override;
  bool WantIncrementalDataUpdates(int* rows) override;
  bool IsVisible() override { return m_visible; }
  bool DataOverlapsViewArea() override { return true; }
  bool BringToFront(KcBoundedObj*, KcGlyph*) override { return false; }
  void OnDataReceived(KcCellset* cellset, bool report, bool final) override;
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override;
  void ClearPendingRows() override;
  void ClearPendingCellsets() override;
  bool ProcessPendingRows() override;
  bool ProcessPendingCellsets() override;
  void ClearCompletedRows() override;
  void ClearChildItems() override { ClearDisplayObjects(); }

  // ------------------------------------------ execution object
  KcAxlContext* CreateAxlContext() override;
  void ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) override;
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;
  void UpdateObjectProperties() override;
  void PerformDraw(KcDrawContext* context) override;
  void Move(const KcWPoint* offset) override;
  void SetVisible(bool visible, bool recurse) override;
  // The visible value and the glyph's flag, without asking for data.
  void OnSetVisibility(bool visible) override;
  bool GetEventDispIds(CDWordArray& dispIds) const override;
  bool GetEventName(LONG dispId, CString& name) const override;
  bool GetEventParams(LONG dispId, KcVariableDLP* params) const override;
  // The same for the class: the ten events, their names and parameters.
  static bool ClassObjectGetEventDispIds(CDWordArray& dispIds);
  static bool ClassObjectGetEventName(LONG dispId, CString& name);
  static bool ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params);
  // An event's name from the string table; when it cannot be loaded a
  // message box says which string is missing, and the result is false.
  static bool LoadEventName(UINT stringId, CString& name);

  void FireBeforeQuery();
  void FireAfterQuery();

  // ------------------------------------------------ properties
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  void OnPropertiesComplete(KcPropertyContext* context) override;

 protected:
  ~KcDataFormObj() override;

 private:
  // Shows a pending row or cellset: see ProcessPendingRows.
  template <class Context>
  bool Show(Context*& pending, Context*& completed, CCriticalSection& lock, bool rows);
  void FireEvent(LONG dispId);

  bool m_visible = true;
  KcWPoint m_position{0, 0};
  KcRowContext* m_completedRow = nullptr;
  CCriticalSection m_pendingRowLock;
  KcRowContext* m_pendingRow = nullptr;
  KcCellsetContext* m_completedCellset = nullptr;
  CCriticalSection m_pendingCellsetLock;
  KcCellsetContext* m_pendingCellset = nullptr;
  KcSceneObj* m_sceneObject = nullptr;
};
