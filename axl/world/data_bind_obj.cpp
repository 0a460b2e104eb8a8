/*
 * Collects the rows or the cellset delivered for a query and keeps them for readers, without
 * building any display objects. InitBinding sets up the cache and asks for data; deliveries then
 * append rows under the rows lock or swap the cellset under its own lock. Both kinds of delivery
 * share one completion flag, and the canvas is refreshed only after the lock is released.
 */
#include "axl/world/data_bind_obj.h"

#include "axl/world/axl_context.h"
#include "axl/world/display_mgr.h"
#include "axl/world/query_obj.h"
#include "datapak/cellset.h"
#include "platform/afx/sync_objects.h"

namespace {

CString QueryName(const KcDataObj* dataObject) {
  const KcQueryObj* query = dataObject->GetQueryObj();
  return query != nullptr ? query->GetName() : CString();
}

}  // namespace

KcDataBindObj::KcDataBindObj(const CString& name, KcGraphicCanvas* canvas, KcQueryObj* query)
    : KcDataObj(name, canvas, query, nullptr, nullptr) {}

KcDataBindObj::~KcDataBindObj() {
  m_rows.RemoveAll();
  if (m_cellset != nullptr) m_cellset->Release();
}

bool KcDataBindObj::InitBinding(KcAxlContext* ctx) {
  if (!InitExecutionObj(ctx)) return false;
  if (GetQueryObj() != nullptr && ctx->GetDataRequestMgr() != nullptr && !BuildCache(ctx)) return false;
  // The result is not passed on, so a binding without a cache, or one whose fetch did not start,
  // still initialises successfully.
  RequestData();
  return true;
}

bool KcDataBindObj::RequestData() {
  if (GetCache() == nullptr || GetViewerState() == nullptr || GetDisplayMgr() == nullptr) return false;
  if (!LoadDataCache()) return false;
  ProcessPendingRows();
  ProcessPendingCellsets();
  return true;
}

KcCellset* KcDataBindObj::GetCells() {
  // The reference is taken under the lock that also guards replacement, so the cellset cannot be
  // swapped between reading the pointer and counting it.
  CSingleLock lock(&m_cellsetLock, TRUE);
  if (m_cellset != nullptr) m_cellset->AddRef();
  return m_cellset;
}

void KcDataBindObj::OnDataReceived(KcRowDLP* rows, bool report, bool final) {
  TScopedRef<KcDataObj> hold(this);
  if (!IsRowProcessingEnabled() || rows == nullptr) return;
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (final && displayMgr != nullptr)
    displayMgr->OnRowsReturned(this, QueryName(this), static_cast<int>(rows->GetCount()), report);
  bool appendedByFinal = false;
  {
    CSingleLock lock(&m_rowsLock, TRUE);
    for (POSITION position = rows->GetHeadPosition(); position != nullptr && IsRowProcessingEnabled();) {
      KcRow* row = rows->GetNext(position);
      // A final delivery starts with the rows already delivered one by one, and these are skipped.
      // After 3 incremental rows, a final list of 5 adds just its last 2.
      if (!KeepDeliveredRow(m_incrementalCount, final)) continue;
      appendedByFinal = appendedByFinal || final;
      // List and index grow together under the lock, which keeps RowAt(n) equal to the nth row of
      // the list.
      m_rows.AddTail(row);
      m_rowIndex.push_back(row);
    }
    if (final) m_fetchComplete.store(true);
  }
  if (appendedByFinal && IsRowProcessingEnabled() && displayMgr != nullptr)
    displayMgr->RefreshCanvas(GetCanvas(), false);
}

void KcDataBindObj::OnDataReceived(KcCellset* cellset, bool report, bool final) {
  TScopedRef<KcDataObj> hold(this);
  KcDisplayMgr* displayMgr = GetDisplayMgr();
  if (final && displayMgr != nullptr) displayMgr->OnCellsetsReturned(this, QueryName(this), 1, report);
  {
    CSingleLock lock(&m_cellsetLock, TRUE);
    // Counting the new cellset before releasing the old one keeps it alive when the same cellset
    // is delivered again.
    if (cellset != nullptr) cellset->AddRef();
    if (m_cellset != nullptr) m_cellset->Release();
    m_cellset = cellset;
    m_fetchComplete.store(true);
  }
  if (displayMgr != nullptr) displayMgr->RefreshCanvas(GetCanvas(), false);
}

void KcDataBindObj::ClearPendingRows() {
  CSingleLock lock(&m_rowsLock, TRUE);
  m_rows.RemoveAll();
  m_rowIndex.clear();
  // A count left over from the previous fetch would make the next final delivery skip rows that
  // were never stored.
  m_incrementalCount = 0;
  m_fetchComplete.store(false);
}

void KcDataBindObj::ClearPendingCellsets() {
  CSingleLock lock(&m_cellsetLock, TRUE);
  if (m_cellset != nullptr) m_cellset->Release();
  m_cellset = nullptr;
  m_fetchComplete.store(false);
}

bool KcDataBindObj::OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) {
  for (KcGlyph* up = glyph != nullptr ? glyph->GetParent() : nullptr; up != nullptr; up = up->GetParent()) {
    auto* owner = dynamic_cast<KcExecutionObj*>(up);
    if (owner != nullptr && owner != this) return owner->OnEvent(glyph, glyphs, info);
  }
  return false;
}
