// The base of locators: the named, reference-counted layout objects of
// data-driven graphs that decide where the item of each data row appears.
//
// The class starts with what the run-time world uses of it (the name, the
// property target that stands for the locator, its coordinate transform);
// the translation, scaling, plot area, notifications and records join with
// the locator classes.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "datapak/xml_archive.h"
#include "platform/afx/afx.h"

class KcPropertyTarget;
class KcTransform;

class KcLocator : public KcXMLizer {
 public:
  KcLocator(const KcLocator&) = delete;
  KcLocator& operator=(const KcLocator&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // Deletes the locator at 0.
  ULONG Release();

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }

  // Writes the name.
  void StoreXML(KcXMLArchive& archive) const override;
  // The object whose properties stand for the locator's; null in the base.
  virtual KcPropertyTarget* GetPropertyTarget();
  // The coordinate transform the locator applies; null in the base.
  virtual KcTransform* GetTransform();

 protected:
  KcLocator() = default;
  virtual ~KcLocator() = default;

 private:
  std::atomic<ULONG> m_refCount{1};
  CString m_name;
};

// Locators holding one reference each.
class KcLocatorDLP : public TRefPtrList<KcLocator> {};
