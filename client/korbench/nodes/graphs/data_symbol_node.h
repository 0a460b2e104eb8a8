// KcDataSymbolNode (class 41): one data symbol that a data-bound graph
// draws per row: a value or label bar (kinds 32-35), an event band (36,
// 37), a stock or candle bar (38, 39), a marker (40) or a pie slice (41).
// The kind is the glyph type it creates and selects the run-time object's
// properties. Its geometry lies in several numeric properties whose roles
// depend on the kind, so moving and resizing edit them kind by kind and
// refuse, with a warning on the output (17820-17825), the directions that
// the data or the graph decide.
//
// Record: the graphic record, u16 0x0101, u32 kind; 0x0100 moves the older
// flat pen and fill properties into the run-time object's groups.
#pragma once

#include "client/korbench/nodes/shapes/graphic_node.h"

class CDWordArray;

class KcDataSymbolNode : public KcGraphicNode {
 public:
  explicit KcDataSymbolNode(UINT kind = 40);
  KcDataSymbolNode(const KcDataSymbolNode& other) = default;

  void Serialize(CArchive& ar) override;
  // The default name of the kind (renaming when asked); other values store
  // nothing.
  void SetDefaultNameId(UINT kind, bool rename) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // The glyph type's name of the kind.
  CString GetClassName() const override;
  KcDrawingNode* Clone() const override { return new KcDataSymbolNode(*this); }
  int GetGraphicKind() const override { return static_cast<int>(m_kind); }
  bool IsSelectable() const override { return IsSizable(); }
  bool HasBoxSelection() const override { return !IsSizable(); }
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;

  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  // The marker only: its point (2).
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool MoveBy(const KcWPoint& delta) override;
  bool CanMove() override { return m_kind >= 32 && m_kind <= 40; }
  bool CanSetWidth() const override;
  bool CanSetHeight() const override;
  bool IsSizable() const override { return CanSetWidth() || CanSetHeight(); }
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;

  UINT GetKind() const { return m_kind; }
  // Appends the ids of the properties that place the kind; how many.
  int GetLocationIds(CDWordArray& ids) const;

 private:
  // p += d, p read as the property field; nothing when no number is read.
  void AddTo(LONG id, double delta);
  // The width (or height) property of the kind, 0 for none; `fromStart`
  // when it is written as property 1 plus the extent.
  LONG ExtentProperty(bool width, bool* fromStart) const;
  bool SetExtent(bool width, double extent);
  void Warn(UINT id) const;

  UINT m_kind;
};
