// Control factories: what a create-control statement holds instead of a
// control class. The built-in factory knows, per control kind, its name, the
// default name stem of new objects, the dispatch ids of its location, size,
// font and alignment properties and the outside component it needs, and
// makes the control object. Kinds whose classes this build does not have
// yet make no object (null), and their property and event questions answer
// false.
//
// Archive forms (little-endian):
//   factory reference  16-bit kind (-1 none, 1 built-in), then the record;
//                      any other kind raises the user exception
//   built-in record    version 256, 32-bit control type
#pragma once

#include <atomic>

#include "datapak/xml_archive.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "platform/afx/afx.h"

class KcControlObj;
class KcGraphicCanvas;

enum KeControlType : int {
  WebBrowserObj = 0,
  RichTextObj = 1,
  ActiveMovieObj = 2,
  TextBoxObj = 3,
  CheckBoxObj = 4,
  OptionButtonObj = 5,
  ButtonObj = 6,
  HorzSliderObj = 7,
  VertSliderObj = 8,
  ComboBoxObj = 9,
  ListBoxObj = 10,
  Pie3DObj = 11,
  Pie3DSmoothObj = 12,
  Torus3DObj = 13,
  Bar3DObj = 14,
  Column3DObj = 15,
  Oblique3DObj = 16,
  Area3DObj = 17,
  Ribbon3DObj = 18,
  Surface3DObj = 19,
  Point3DObj = 20,
  Text3DObj = 21,
  Clock3DObj = 22,
  Legend3DObj = 23,
  Bubble3DObj = 24,
  StackBar3DObj = 25,
  StackLine3DObj = 26,
  StackArea3DObj = 27,
  Stock3DObj = 28,
  FloatBar3DObj = 29,
  Radar3DObj = 30,
  Polar3DObj = 31,
  Shmoo3DObj = 32,
  StackColumn3DObj = 33,
  AnimatedGIFObj = 34,
};

class KcControlFactory : public KcXMLizer {
 public:
  enum : short { NoFactory = -1, BuiltInFactory = 1 };

  KcControlFactory& operator=(const KcControlFactory&) = delete;

  virtual bool IsBuiltIn() const = 0;
  virtual KcControlFactory* Clone() const = 0;
  // A new control object with one reference, or null.
  virtual KcControlObj* CreateControl(const CString& name, KcGraphicCanvas* canvas) = 0;
  virtual void Serialize(CArchive& ar) = 0;
  virtual bool GetPropertySet(KcPropertyInfoDLP* list) = 0;
  virtual LONG GetLocationPropId() = 0;
  virtual LONG GetWidthPropId() = 0;
  virtual LONG GetHeightPropId() = 0;
  virtual LONG GetFontPropId() = 0;
  virtual LONG GetAlignPropId() = 0;
  virtual bool GetDefaultToken(CString& token) = 0;
  virtual bool GetComponentInfo(CString& description, CString& file) = 0;
  // The event questions ask a control object made for the purpose.
  virtual bool GetEventDispIds(CDWordArray& dispIds);
  virtual bool GetEventName(LONG dispId, CString& name);
  virtual bool GetEventParams(LONG dispId, KcVariableDLP* params);
  virtual ~KcControlFactory() = default;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();
  KeControlType GetControlType() const { return m_controlType; }

 protected:
  KcControlFactory() = default;
  KcControlFactory(const KcControlFactory& other) : KcXMLizer(other), m_controlType(other.m_controlType) {}
  virtual void OnFinalRelease() { delete this; }

  KeControlType m_controlType = static_cast<KeControlType>(-1);

 private:
  std::atomic<ULONG> m_refCount{1};
};

class KcBuiltInCtrlFactory : public KcControlFactory {
 public:
  KcBuiltInCtrlFactory() = default;
  explicit KcBuiltInCtrlFactory(KeControlType type) { m_controlType = type; }
  KcBuiltInCtrlFactory(const KcBuiltInCtrlFactory& other) = default;

  // "ControlType", "propertySet" and "events".
  void StoreXML(KcXMLArchive& archive) const override;
  bool IsBuiltIn() const override { return true; }
  KcControlFactory* Clone() const override { return new KcBuiltInCtrlFactory(*this); }
  KcControlObj* CreateControl(const CString& name, KcGraphicCanvas* canvas) override;
  void Serialize(CArchive& ar) override;
  bool GetPropertySet(KcPropertyInfoDLP* list) override;
  LONG GetLocationPropId() override;
  LONG GetWidthPropId() override;
  LONG GetHeightPropId() override;
  LONG GetFontPropId() override;
  LONG GetAlignPropId() override;
  bool GetDefaultToken(CString& token) override;
  bool GetComponentInfo(CString& description, CString& file) override;

  CString szGetControlType() const { return szGetControlType(m_controlType); }
  static CString szGetControlType(int type);
};

CArchive& operator<<(CArchive& ar, const KcControlFactory* factory);
// The caller owns the one reference of what is read (null for -1).
CArchive& operator>>(CArchive& ar, KcControlFactory*& factory);
