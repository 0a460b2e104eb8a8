// The events tab of the object inspector's tray: the events of the object
// shown. It keeps the object it was given.
#pragma once

#include "platform/afx/controls/standard_controls.h"

class KcObjectInspectorBar;
class KcPropertyBag;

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
