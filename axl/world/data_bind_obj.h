// Data binding objects: what ties a control to a query. A binding makes no
// glyphs of its own: it keeps every row delivered (or the delivered
// cellset), tells when the fetch is complete, and lets its controls read the
// rows between LockRows and UnlockRows on any thread.
//
// The binding holds its cellset with a reference and hands it out counted,
// under the cellset lock, so a reader keeps a cellset alive while a host
// thread replaces it.
#pragma once

#include <atomic>
#include <vector>

#include "axl/world/data_obj.h"
#include "datapak/row.h"
#include "platform/afx/sync_objects.h"

class KcDataBindObj : public KcDataObj {
 public:
  // No create method and no event methods.
  KcDataBindObj(const CString& name, KcGraphicCanvas* canvas = nullptr, KcQueryObj* query = nullptr);

  // Captures the context; with a query and a request manager builds the
  // cache (false when the host refuses one) and enables row processing;
  // then asks for the data. The BindControl statement calls it.
  bool InitBinding(KcAxlContext* ctx);
  // False without a cache, a viewer state or a display manager, or when the
  // host cannot start the fetch.
  bool RequestData() override;

  void LockRows() { m_rowsLock.Lock(); }
  // The rows delivered so far; read them only between LockRows and
  // UnlockRows.
  const KcRowDLP* GetRows() const { return &m_rows; }
  // The row at a zero-based index, or null outside the rows, in constant
  // time (formulas read rows by number); also only between LockRows and
  // UnlockRows.
  const KcRow* RowAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_rowIndex.size() ? m_rowIndex[static_cast<size_t>(index)] : nullptr;
  }
  void UnlockRows() { m_rowsLock.Unlock(); }
  void LockCellsets() { m_cellsetLock.Lock(); }
  // The delivered cellset with a reference for the caller, or null.
  KcCellset* GetCells();
  void UnlockCellsets() { m_cellsetLock.Unlock(); }
  // Whether the final delivery (or a cellset) arrived.
  bool FetchComplete() const { return m_fetchComplete.load(); }

  // ---------------------------------------------- host deliveries
  void OnDataReceived(KcCellset* cellset, bool report, bool final) override;
  void OnDataReceived(KcRowDLP* rows, bool report, bool final) override;
  void ClearPendingRows() override;
  void ClearPendingCellsets() override;

  // Hands the event to the first execution object above the glyph.
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;

  // ------------------------------------------------ inert for a binding
  void ExecuteMethod(const CString&, KcEventMethod*, KcAxlContext*) override {}
  void UpdateObjectProperties() override {}
  virtual void ClearCompletedCellsets() {}
  void PerformDraw(KcDrawContext*) override {}
  void ClearCompletedRows() override {}
  void ClearChildItems() override {}
  KcAxlContext* CreateAxlContext() override { return nullptr; }
  bool IsVisible() override { return true; }
  bool DataOverlapsViewArea() override { return true; }
  bool ProcessPendingRows() override { return true; }
  bool ProcessPendingCellsets() override { return true; }
  bool WantIncrementalDataUpdates(int*) override { return false; }
  bool BringToFront(KcBoundedObj*, KcGlyph*) override { return false; }

 protected:
  // Releases the rows and the cellset.
  ~KcDataBindObj() override;

 private:
  CCriticalSection m_rowsLock;
  KcRowDLP m_rows;
  std::vector<const KcRow*> m_rowIndex;  // m_rows in order, for RowAt
  int m_incrementalCount = 0;
  std::atomic<bool> m_fetchComplete{false};
  CCriticalSection m_cellsetLock;
  KcCellset* m_cellset = nullptr;
};
