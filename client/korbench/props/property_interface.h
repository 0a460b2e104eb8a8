// KcPropertyInterface: one design object as the object inspector offers it
// (and as formulas may name it): a name, the object (one reference held) and
// the descriptions of its properties (one reference held on each).
#pragma once

#include "client/korbench/props/owning_list.h"
#include "gpk/props/property_info.h"

class KcPropertyBag;

class KcPropertyInterface {
 public:
  KcPropertyInterface(const CString& name, KcPropertyBag* object);
  // The same name and object and every description, each with a reference
  // of its own.
  KcPropertyInterface(const KcPropertyInterface& other);
  KcPropertyInterface& operator=(const KcPropertyInterface&) = delete;
  // Releases the object and the descriptions.
  virtual ~KcPropertyInterface();

  // Appends every description of the list, with a reference each.
  void AddPropertyInfos(const KcPropertyInfoDLP& infos);
  // A new copy (the memory exception when it cannot be made).
  KcPropertyInterface* Clone() const { return new KcPropertyInterface(*this); }
  // The object's descriptions changed: the interface holds these instead.
  void SetPropertyInfos(const KcPropertyInfoDLP& infos);

  const CString& GetName() const { return m_name; }
  // The object was renamed.
  void SetName(const CString& name) { m_name = name; }
  KcPropertyBag* GetObject() const { return m_object; }
  const KcPropertyInfoDLP& GetPropertyInfos() const { return m_infos; }

 private:
  CString m_name;
  KcPropertyBag* m_object;
  KcPropertyInfoDLP m_infos;
};

// The interfaces the inspector offers; whoever fills it deletes them
// (DeleteAll). AppendCopies appends a copy of every interface of another
// list.
class KcPropertyInterfaceDLP : public TOwningPtrList<KcPropertyInterface> {
 public:
  // The first interface of that name, compared without regard to case.
  KcPropertyInterface* Find(const CString& name) const;
  // The first interface that holds the object.
  KcPropertyInterface* FindByOwner(const KcPropertyBag* object) const;
  // The interface whose name, itself split at ".", equals the most leading
  // parts (without regard to case), the first one on a tie; one matching
  // every part ends the search. Null when no name matches; `matched`
  // receives the number of parts matched.
  KcPropertyInterface* FindBestMatch(const CStringArray& parts, int& matched) const;
};
