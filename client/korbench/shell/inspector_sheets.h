// The event sheet of the object inspector's tray (the property sheet is
// propsheet/property_sheet.h).
//
// KcEventSheet shows nothing yet: it keeps the object it was given.
#pragma once

#include <vector>

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/controls/standard_controls.h"
#include "client/korbench/propsheet/property_sheet.h"

class KcObjectInspectorBar;
class KcPropertyBag;
class KcPropertyInfo;
class KcPropertyInfoDLP;

class KcEventSheet : public CWnd {
  DECLARE_DYNAMIC(KcEventSheet)
 public:
  KcEventSheet() = default;
  ~KcEventSheet() override;
  bool CreateSheet(CWnd* parent, UINT id, DWORD style);
  void InitSheet(KcObjectInspectorBar* bar) { m_bar = bar; }
  // Keeps the object with a reference.
  bool ShowObject(KcPropertyBag* object);
  void Clear() { ShowObject(nullptr); }
  KcPropertyBag* GetObject() const { return m_object; }

 private:
  KcObjectInspectorBar* m_bar = nullptr;
  KcPropertyBag* m_object = nullptr;
};
