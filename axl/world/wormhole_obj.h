// Wormhole objects: windows onto another scene. The class starts with what
// the execution context keeps of it: the count and the name.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"

class KcWormholeObj : public TAxlRefCounted<KcWormholeObj> {
 public:
  explicit KcWormholeObj(const CString& name) : m_name(name) {}
  KcWormholeObj(const KcWormholeObj&) = delete;
  KcWormholeObj& operator=(const KcWormholeObj&) = delete;
  virtual ~KcWormholeObj() = default;

  const CString& GetName() const { return m_name; }

 private:
  CString m_name;
};

// Wormhole objects holding one reference each.
class KcWormholeObjDLP : public TRefPtrList<KcWormholeObj> {};
