/*
 * Appends copies of style and text to the capped legend list and deletes them with it.
 */
#include "plotsrv/elements/legend_data.h"

#include <memory>

KcLegendEntryArray::~KcLegendEntryArray() {
  for (INT_PTR index = GetSize() - 1; index >= 0; --index) delete GetEntry(index);
  RemoveAll();
}

int KcLegendData::Add(int kind, const KcBrushObj* brush, const KcPenObj* pen, LPCTSTR text) {
  if (m_entries.GetSize() >= kMaxEntries) return -1;
  std::unique_ptr<KcLegendEntry> entry;
  try {
    entry = std::make_unique<KcLegendEntry>();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  entry->m_kind = kind;
  entry->m_text = text != nullptr ? text : "";
  if (brush != nullptr) entry->m_brush = *brush;
  if (pen != nullptr) entry->m_pen = *pen;
  try {
    // Growing the array can throw. Until release the unique_ptr still owns the entry and deletes
    // it on failure; afterwards the array's destructor does.
    const INT_PTR index = m_entries.Add(entry.get());
    entry.release();
    return static_cast<int>(index);
  } catch (CMemoryException* e) {
    e->Delete();
    return -1;
  }
}
