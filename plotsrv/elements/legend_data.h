// The legend entries a chart collects during one draw pass: each pairs a
// text with copies of the fill and line style of what it stands for. The
// drawing path owns the list for the length of the pass; at most 128 entries.
#pragma once

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "platform/afx/arrays.h"

class KcLegendEntry : public CObject {
 public:
  int m_kind = 0;
  CString m_text;
  KcBrushObj m_brush;
  KcPenObj m_pen;
};

// The entries in the order they were added; the array owns them.
class KcLegendEntryArray : public CObArray {
 public:
  KcLegendEntryArray() = default;
  KcLegendEntryArray(const KcLegendEntryArray&) = delete;
  KcLegendEntryArray& operator=(const KcLegendEntryArray&) = delete;
  // Deletes the entries from the last to the first.
  ~KcLegendEntryArray() override;

  KcLegendEntry* GetEntry(INT_PTR index) const { return static_cast<KcLegendEntry*>(GetAt(index)); }
};

class KcLegendData {
 public:
  static constexpr int kMaxEntries = 128;

  // Appends copies of the style and the text; the entry's index, or -1 when
  // the list is full or memory runs out.
  int Add(int kind, const KcBrushObj* brush, const KcPenObj* pen, LPCTSTR text);
  // The same; true when the entry was added.
  bool AddEntry(const KcBrushObj* brush, const KcPenObj* pen, int kind, LPCTSTR text) {
    return Add(kind, brush, pen, text) >= 0;
  }
  int GetCount() const { return static_cast<int>(m_entries.GetSize()); }
  const KcLegendEntry* GetEntry(int index) const { return m_entries.GetEntry(index); }

 private:
  KcLegendEntryArray m_entries;
};
