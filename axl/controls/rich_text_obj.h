// The rich text: a rich edit on a scene canvas showing a document, RTF or
// plain text, read from a file, from contents held in memory or taken from
// the property text itself. The user may select, edit, copy and paste;
// nothing is written back, so the clipboard is the only way out.
//
// KcRichTextObj is the control object. Unlike the other form controls it
// keeps the base's geometry (its location is the centre), its tab with the
// title in the base's font, and may take the tabbed border. KcRichTextHost
// loads the document into KcRichText, the window, whenever the document
// text differs from the one last loaded; a load that fails is reported and
// tried again at the next completion. A local file is read only through the
// world path gate; anything it refuses shows as text.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/form_control.h"
#include "gpk/props/path_field.h"
#include "winext/controls/rich_edit_ctrl_ex.h"

class KcRichTextObj : public KcControlObj {
 public:
  enum : LONG {
    DocumentDispId = 0,
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    TitleDispId = 4,
    BorderTypeDispId = 5,
    VisibleDispId = 6,
    FontDispId = 14,
    ToolTipTextDispId = 15,
  };
  enum : LONG { ChangeDispId = 3, SelChangeDispId = 4 };

  KcRichTextObj(const CString& name, KcGraphicCanvas* canvas);

  KcControlHostWnd* CreateHostWnd() override;

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG dispId, CString& name);
  static bool ClassObjectGetEventParams(LONG dispId, KcVariableDLP* params);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override { return ClassObjectGetEventParams(id, params); }

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // The base's completion (the location is the centre), then the load.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;

  // The path field's answer: texts a path may not hold are refused.
  bool SetDocument(const CString& path) { return m_document.SetValue(path); }
  const KcSFPath& GetDocument() const { return m_document; }

 private:
  KcSFPath m_document;
};

class KcRichText : public CRichEditCtrlEx {
 public:
  // Delete at once; everything else the standard way.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSetFocusNotify();
  afx_msg void OnKillFocusNotify();
  afx_msg void OnChangeNotify();
  afx_msg void OnSelChangeNotify(NMHDR* header, LRESULT* result);
  afx_msg void OnMessageFilterNotify(NMHDR* header, LRESULT* result);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KcEditClicks m_clicks;
};

class KcRichTextHost : public KcControlHostWnd {
 public:
  static constexpr UINT kRichEditId = 2000;
  static constexpr DWORD kRichEditStyle = 0x563080C4;

  explicit KcRichTextHost(KcRichTextObj* owner) : KcControlHostWnd(owner, 0) {}

  CWnd* GetControlWnd() const override { return const_cast<KcRichText*>(&m_richEdit); }
  KcRichTextObj* GetRichTextObj() const { return dynamic_cast<KcRichTextObj*>(GetSiteObj()); }
  KcRichText* GetRichEdit() { return &m_richEdit; }
  // Loads the document when it differs from the one last loaded; false
  // without a window or when the load fails (reported with 12030).
  bool UpdateRichText();
  void OnInitialUpdate() override { UpdateRichText(); }
  // Escape gives the focus to the canvas window.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

 private:
  // The contents the document stands for: held in memory, a local file the
  // gate lets this world read (1 to 260 characters), else its own text.
  CString ContentsOf(const CString& document) const;

  KcRichText m_richEdit;
  CString m_loaded;
};
