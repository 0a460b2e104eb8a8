// The 3D text object (control type 21, "Text3DObj"): a text in extruded 3D
// letters drawn by the Korvane 3D kit's text control
// (kit3d/text_control.h) in the host's window.
//
// Its Value is its trigger: SetValue puts the text into the live control
// and, with default formatting, the text's look (a gradient fill, a grey
// material, the light at (0, 0, 3), the view at zoom 150, rotation 270,
// elevation 60, extrusion 0.4); Overrides then pushes the view, mouse mode,
// spacing, extrusion and TextFont: its face, its size as the point size
// times 10000 (ten-thousandths of a point), its style and its colour. A
// Value set before the control exists shows when it is created. SetValue
// runs under the object's lock with a busy flag that refuses a nested
// call; a failed kit call is reported once through OnControlError and
// leaves the flag clear and redraw on.
#pragma once

#include "axl/charts3d/widget3d_obj.h"
#include "datapak/ptr_list.h"
#include "gpk/objects/font_obj.h"
#include "platform/afx/ole/dispatch_map.h"

class KcText3DHost;

class KcText3DObj : public KcWidget3DObj {
 public:
  enum : LONG {
    ValueDispId = 7,
    LineSpacingDispId = 25,
    TextExtrusionDispId = 26,
    TextFontDispId = 27,
  };
  // The events: Initialization, BackgroundMouse, LabelMouse, TextMouse and
  // TextMouseClick.
  enum : LONG { TextMouse = OwnMouse, TextMouseClick = OwnMouseClick };

  KcText3DObj(const CString& name, KcGraphicCanvas* canvas);

  KcSFString GetValue() const { return m_value; }
  KcSFFloat GetLineSpacing() const { return m_lineSpacing; }
  KcSFFloat GetTextExtrusion() const { return m_textExtrusion; }
  KcFontObj GetTextFont() const { return m_textFont; }
  bool SetLineSpacing(const KcSFFloat& value) { return m_lineSpacing = value, true; }
  bool SetTextExtrusion(const KcSFFloat& value) { return m_textExtrusion = value, true; }
  // The trigger (above): false, storing nothing, from inside a running
  // SetValue; else true.
  bool SetValue(KcPropertyContext* context, const KcSFString& value);

  KcControlHostWnd* CreateHostWnd() override;
  KcText3DHost* GetText3DHost() const;

  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  static KiClassInfo* GetClassInfoStatic();
  static void GetPropertySet(KcPropertyInfoDLP* list);
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  void OnPropertiesBegin(KcPropertyContext* context) override;

  // ---------------------------------------------------------------- events
  // The events of the class, as every instance answers them.
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

  void FireTextMouse(const MouseValues& mouse) { FireOwnMouse(mouse, mouse[0] == 0); }
  void FireTextMouseClick(const MouseValues& mouse) { FireOwnMouse(mouse, true); }

 protected:
  ~KcText3DObj() override = default;
  friend class KcText3DHost;
  // The look (above); `zoom` 75 on the first pass at creation, else 150.
  void ApplyDefaultFormatting(IDual3dText* text, float zoom);
  void ApplyOverrides();

 private:
  KcSFString m_value;
  KcSFFloat m_lineSpacing{0.1};
  KcSFFloat m_textExtrusion{0.1};
  KcFontObj m_textFont{KcFontObj::InitDefaultFace};
};

class KcText3DHost : public KcWidget3DHost {
 public:
  static constexpr UINT kTemplateId = 15388;
  static constexpr UINT kControlId = 2050;

  explicit KcText3DHost(KcText3DObj* owner);
  KcText3DObj* GetText3DObj() const;
  // The control's IDual3dText with a reference for the caller, or null.
  IDual3dText* GetDispatch();
  void OnTextMouse(LPDISPATCH state);

 protected:
  void StartUp(IDispatch* control) override;
  void PutRedraw(IDispatch* control, bool redraw) override;
  DECLARE_EVENTSINK_MAP()
};

class KcText3DObjList : public TPtrList<KcText3DObj> {
 public:
  KcText3DObjList() = default;
  KcText3DObjList(const KcText3DObjList& other) = default;
};
using KcText3DObjListIter = TPtrListIterator<KcText3DObj>;
