// The cellset counterpart of a row context: one position of a query's
// multidimensional result being placed. It starts with what the execution
// context uses: the count and the locator item.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"

class KcItem;

class KcCellsetContext : public TAxlRefCounted<KcCellsetContext> {
 public:
  KcCellsetContext() = default;
  KcCellsetContext(const KcCellsetContext&) = delete;
  KcCellsetContext& operator=(const KcCellsetContext&) = delete;
  virtual ~KcCellsetContext();

  KcItem* GetItem() const { return m_item; }
  // Holds a reference to the new item and releases the old one.
  void SetItem(KcItem* item);

 private:
  KcItem* m_item = nullptr;
};

// Cellset contexts holding one reference each.
class KcCellsetContextDLP : public TRefPtrList<KcCellsetContext> {};
