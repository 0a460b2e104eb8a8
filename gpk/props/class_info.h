// Class information: the property names, dispatch ids and descriptions of a
// publishing class, answered by one cache per class.
#pragma once

#include <mutex>

#include "datapak/string_hash_dictionary.h"
#include "gpk/props/property_info.h"
#include "platform/afx/map.h"

class KiClassInfo {
 public:
  // The name of the property with the dispatch id; false, with the name
  // unchanged, when there is none.
  virtual bool GetPropertyName(LONG dispId, CString& name) = 0;
  // The dispatch id of the property with the name in any letter case,
  // written when the pointer is not null; false when there is none.
  virtual bool GetPropertyDispId(const CString& name, LONG* dispId) = 0;
  // Appends the class's descriptions in table order, each with a reference;
  // a null list only makes sure they are loaded. True.
  virtual bool GetPropertySet(KcPropertyInfoDLP* list) = 0;
  // The description with the dispatch id, with a reference for the caller;
  // null when there is none.
  virtual KcPropertyInfo* GetProperyInfo(LONG dispId) = 0;

 protected:
  ~KiClassInfo() = default;
};

// Appends a copy of each of the class's descriptions, with its whole tree,
// in table order: what building them again from the class's table gives,
// at the cost of copies. The caller owns the copies and may change them
// without touching the class's own. The memory exception when memory runs
// out.
inline void AppendClassDescriptionCopies(KiClassInfo* info, KcPropertyInfoDLP* list) {
  KcPropertyInfoDLP shared;
  info->GetPropertySet(&shared);
  for (POSITION position = shared.GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* copy = shared.GetNext(position)->CloneDeep();
    list->AddTail(copy);
    copy->Release();
  }
}

// The class information of the class T, built from T's static
// GetPropertySet(KcPropertyInfoDLP*) on first use and kept, unchanged, until
// the library unloads: so it carries the defaults of a default instance.
// Among descriptions with the same dispatch id, or the same name in any
// letter case, the later one in the table answers. One instance exists per
// class (Instance); the first use loads it under a once-only flag, so the
// cache may be asked from any thread.
template <class T>
class TClassInfoCache : public KiClassInfo {
 public:
  static TClassInfoCache* Instance() {
    static TClassInfoCache cache;
    return &cache;
  }

  bool GetPropertyName(LONG dispId, CString& name) override {
    KcPropertyInfo* info = FindById(dispId);
    if (info == nullptr) return false;
    name = info->GetName();
    return true;
  }

  bool GetPropertyDispId(const CString& name, LONG* dispId) override {
    Load();
    CString key(name);
    key.MakeUpper();
    KcPropertyInfo* info = nullptr;
    if (!m_byName.Lookup(key, info)) return false;
    if (dispId != nullptr) *dispId = info->GetDispId();
    return true;
  }

  bool GetPropertySet(KcPropertyInfoDLP* list) override {
    Load();
    if (list != nullptr) {
      for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;)
        list->AddTail(m_propertySet.GetNext(position));
    }
    return true;
  }

  KcPropertyInfo* GetProperyInfo(LONG dispId) override {
    KcPropertyInfo* info = FindById(dispId);
    if (info != nullptr) info->AddRef();
    return info;
  }

  TClassInfoCache(const TClassInfoCache&) = delete;
  TClassInfoCache& operator=(const TClassInfoCache&) = delete;

 private:
  TClassInfoCache() = default;
  ~TClassInfoCache() = default;

  void Load() {
    std::call_once(m_loaded, [this] {
      T::GetPropertySet(&m_propertySet);
      for (POSITION position = m_propertySet.GetHeadPosition(); position != nullptr;) {
        KcPropertyInfo* info = m_propertySet.GetNext(position);
        m_byDispId.SetAt(info->GetDispId(), info);
        CString key(info->GetName());
        key.MakeUpper();
        m_byName.SetAt(key, info);
      }
    });
  }

  KcPropertyInfo* FindById(LONG dispId) {
    Load();
    KcPropertyInfo* info = nullptr;
    return m_byDispId.Lookup(dispId, info) ? info : nullptr;
  }

  // The list owns the references; the maps point into it.
  KcPropertyInfoDLP m_propertySet;
  CMap<LONG, LONG, KcPropertyInfo*, KcPropertyInfo*> m_byDispId;
  TStringHashDictionary<KcPropertyInfo> m_byName;
  std::once_flag m_loaded;
};
