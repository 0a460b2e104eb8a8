// How others follow a studio query: told when it leaves its document, when
// it is deleted, renamed or modified. The query does not own its observers.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/cstring.h"

class KcProjectDoc;
class KcQuery;

class KcQueryObserver {
 public:
  virtual void OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc* pDocument) = 0;
  virtual void OnQueryDeleted(KcQuery* pQuery) = 0;
  virtual void OnQueryRenamed(KcQuery* pQuery, const CString& strOldName) = 0;
  virtual void OnQueryModified(KcQuery* pQuery, bool bChanged) = 0;

 protected:
  virtual ~KcQueryObserver() = default;
};

// Not owning.
class KcQueryObserverDLP : public TPtrList<KcQueryObserver> {};
