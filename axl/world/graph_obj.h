// Graph objects: the composite objects laid out by locators with their axes
// and data sets. The class starts with what the execution context keeps of
// it: the count and the name.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "datapak/string_hash_dictionary.h"

class KcGraphObj : public TAxlRefCounted<KcGraphObj> {
 public:
  explicit KcGraphObj(const CString& name) : m_name(name) {}
  KcGraphObj(const KcGraphObj&) = delete;
  KcGraphObj& operator=(const KcGraphObj&) = delete;
  virtual ~KcGraphObj() = default;

  const CString& GetName() const { return m_name; }

 private:
  CString m_name;
};

// Graphs in order, without references.
class KcGraphObjDLP : public TPtrList<KcGraphObj> {};
// Graphs by upper-cased name, one reference each.
class KcGraphObjHDP : public TRefStringHashDictionary<KcGraphObj> {};
