// KcControlNode (class 65): a scene object that is a real window (a form
// control, a hosted control, the animated GIF). Its control factory names
// the control type and gives its properties, events and the ids of the
// properties that hold its location, size, font and alignment. A control
// may hold a query link that ties it to the query whose rows fill it; the
// link follows the query its formulas read (field, fieldvalue and cellset
// functions).
//
// Geometry: the web browser, rich text, media player, the 3D controls and
// the animated GIF are placed by their centre; the form controls (types 3
// to 10) and a factory that is not built in by their top-left corner (world
// y grows upwards, so the bottom edge is y minus the height).
//
// Compile: in run mode the link's statements, KcStmtCreateControl,
// KcStmtBindControl, the property block, KcStmtInitContext; in design mode
// no query and no binding, and the context statement only for the types 1
// and 3 to 10.
//
// Record: the shape record, u16 0x0103 (0x0100 to 0x0103 read; 0x0100 is
// the format exception, cause 2), the control-factory record, u8 has link
// and the link with its class record (0x0103). A factory that is not built
// in cannot be stored: saving it is refused with a message.
#pragma once

#include "axl/controls/control_factory.h"
#include "client/korbench/nodes/shape_node.h"

class KcDataLinkNode;

class KcControlNode : public KcShapeNode {
 public:
  // Named from the factory's default token, then from the name string of a
  // built-in type.
  explicit KcControlNode(KcControlFactory* factory = nullptr);
  KcControlNode(const KcControlNode& other);
  ~KcControlNode() override;

  void OnPropertyChanged(KcProperty* property) override;
  void Serialize(CArchive& ar) override;
  bool Accept(KcDrawingVisitor* visitor) override;
  void SetDocument(KcProjectDoc* document) override;
  void SetOwner(KcPropertyBag* owner) override;
  KcPropertyBag* FindChild(const CString& name) const override;
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  bool GetEventIds(KcDispIDArray* ids) override;
  bool GetEventName(LONG id, CString& name) override;
  bool GetEventParameters(LONG id, KcVariableDLP* parameters) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  CString GetClassName() const override;
  bool Compile(KcCompileSceneContext* context) override;
  KcDrawingNode* Clone() const override { return new KcControlNode(*this); }
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;

  bool GetBold(int* state) override { return GetFontState(3, state); }
  bool SetBold(bool on) override { return SetFontBoolean(3, on); }
  bool GetItalic(int* state) override { return GetFontState(4, state); }
  bool SetItalic(bool on) override { return SetFontBoolean(4, on); }
  bool GetUnderline(int* state) override { return GetFontState(5, state); }
  bool SetUnderline(bool on) override { return SetFontBoolean(5, on); }
  int GetFontName(CString* name) override;
  bool SetFontName(const CString& name) override;
  int GetFontSize(double* size) override;
  bool SetFontSize(double size) override;
  int GetTextColor(COLORREF* color) override;
  bool SetTextColor(COLORREF color) override;
  int GetHorzAlignment(int* alignment) override;
  bool SetHorzAlignment(int alignment) override;

  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  // A top-left-anchored control takes the point as its centre.
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  // Only a constant location moves.
  bool MoveBy(const KcWPoint& delta) override;
  bool CanSetWidth() const override;
  bool CanSetHeight() const override;
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;

  KcControlFactory* GetFactory() const { return m_factory; }
  bool GetBuiltInType(KeControlType* type) const;
  bool IsCentred() const;
  // The control's box (left, top, right, bottom) from its location and size.
  bool GetBounds(KcWBox* box);
  bool GetWidth(double* width);
  bool GetHeight(double* height);
  void SetNameFromControlType(KeControlType type);
  KcDataLinkNode* GetDataLink() const { return m_dataLink; }
  void SetDataLink(KcDataLinkNode* link);
  // A query link to the query of the name; an empty name drops the link.
  void SetDataLinkQuery(const CString& name);
  // The first property whose formula reads a query names the link's query;
  // formulas naming two queries are reported (17645) and change nothing.
  void UpdateDataLinkFromFormulas();
  // Keeps a slider's default values in range (design mode).
  void ReconcileSliderValues();

 private:
  LONG PropId(LONG (KcControlFactory::*id)()) const;
  bool GetFontState(LONG member, int* state);
  bool SetFontBoolean(LONG member, bool on);
  bool GetNumber(LONG id, double* number);

  KcControlFactory* m_factory = nullptr;
  KcDataLinkNode* m_dataLink = nullptr;
};
