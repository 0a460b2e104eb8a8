// Data objects turn query results into objects on the canvas. The class
// starts with what the execution context and the row contexts use: the
// count, the name and the query it runs.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcQueryObj;

class KcDataObj : public TAxlRefCounted<KcDataObj> {
 public:
  // Holds a reference to the query (none for null).
  KcDataObj(const CString& name, KcQueryObj* query);
  KcDataObj(const KcDataObj&) = delete;
  KcDataObj& operator=(const KcDataObj&) = delete;
  virtual ~KcDataObj();

  const CString& GetName() const { return m_name; }
  KcQueryObj* GetQueryObj() const { return m_query; }

 private:
  CString m_name;
  KcQueryObj* m_query;
};

// Data objects holding one reference each.
class KcDataObjDLP : public TRefPtrList<KcDataObj> {};
