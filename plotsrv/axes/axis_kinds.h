// The five axis kinds and their class objects: value axes along X, Y and Z
// (labels are numbers, through the axis's number format once its
// properties complete, "%lg" before) and category axes along X and Y
// (labels are the point labels of the first visible series, or the series
// labels, of the chart's first data set). Every axis publishes Visible (10)
// and Caption (11), with its font as the sub-object 9.
#pragma once

#include <memory>

#include "gpk/props/num_fmt.h"
#include "gpk/props/string_field.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/elements/element_cls.h"

class KcValueAxisElem : public KcAxisElem {
 public:
  KcValueAxisElem();
  ~KcValueAxisElem() override;

  // Only kind 0.
  bool SetAxisKind(int kind) override;
  bool SetTickLabel(KcLabel* label, double value) override;
  // The label distance, then the number format parsed anew (its error
  // reported, no format kept, when it does not parse).
  void OnPropertiesComplete(KcPropertyContext* context) override;
  const KcNumFmt* GetNumberFormat() const { return m_numberFormat.get(); }

 protected:
  KcSFString m_formatText;
  std::unique_ptr<KcNumFmt> m_numberFormat;
};

class KcXValueAxisElem : public KcValueAxisElem {
 public:
  int GetAlignment() const override { return 0; }
  int DoDraw(KcPath* path) override { return DrawInPlotArea(path); }
};

class KcYValueAxisElem : public KcValueAxisElem {
 public:
  int GetAlignment() const override { return 1; }
  int DoDraw(KcPath* path) override { return DrawInPlotArea(path); }
};

class KcZValueAxisElem : public KcValueAxisElem {
 public:
  KcZValueAxisElem();
  int GetAlignment() const override { return 2; }
  int DoDraw(KcPath* path) override { return DrawInPlotArea(path); }
};

class KcLabelAxisElem : public KcAxisElem {
 public:
  KcLabelAxisElem();
  // Kinds 1 and 2; 2 puts the labels between the ticks.
  bool SetAxisKind(int kind) override;
  // The category floor(value + 0.501); false before the first category, or
  // without a data set or entry.
  bool SetTickLabel(KcLabel* label, double value) override;
};

class KcXLabelAxisElem : public KcLabelAxisElem {
 public:
  KcXLabelAxisElem() { m_majorGrid = false; }
  int GetAlignment() const override { return 0; }
  int DoDraw(KcPath* path) override { return DrawInPlotArea(path); }
};

// The first category stands at the top.
class KcYLabelAxisElem : public KcLabelAxisElem {
 public:
  KcYLabelAxisElem() {
    m_majorGrid = false;
    m_reverse = true;
  }
  int GetAlignment() const override { return 1; }
  int DoDraw(KcPath* path) override { return DrawInPlotArea(path); }
};

// The class objects: one per axis type.
template <class Element, int Type>
class TAxisCls : public KcAxisCls {
 public:
  int GetElementType() const override { return Type; }
  bool FillPropertySet(KcPropertyInfoDLP* list) override { return FillAxisPropertySet(list); }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* axis = new Element;
    axis->Init(name, canvas, this);
    return axis;
  }
};

class KcXValueAxisCls : public TAxisCls<KcXValueAxisElem, 201> {
 public:
  CString GetDisplayName() const override { return "X Axis"; }
};
class KcYValueAxisCls : public TAxisCls<KcYValueAxisElem, 202> {
 public:
  CString GetDisplayName() const override { return "Y Axis"; }
};
class KcZValueAxisCls : public TAxisCls<KcZValueAxisElem, 203> {
 public:
  CString GetDisplayName() const override { return "Z Axis"; }
};
class KcXLabelAxisCls : public TAxisCls<KcXLabelAxisElem, 204> {
 public:
  CString GetDisplayName() const override { return "X Axis"; }
};
class KcYLabelAxisCls : public TAxisCls<KcYLabelAxisElem, 205> {
 public:
  CString GetDisplayName() const override { return "Y Axis"; }
};
