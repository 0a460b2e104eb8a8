// The three-dimensional column chart: one row of solid columns per visible
// series of its data set, one column per point, a column as tall as its
// point's value. Categories (points) run along X, series along Y and values
// up Z of the plot box.
//
// The column walk hands each column's corners in data units (column index,
// series index, value); the chart's axes are scaled from them, and drawing
// maps every corner through the current axis of its direction (dMap; the
// plot area's default coordinate where there is none) before the plot-box
// test and the Z clamp, so every column lands in its cell of the box. The
// walk takes the number of columns from the first visible series and ends a
// shorter series' row at its last point.
#pragma once

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/props/percentage_field.h"
#include "plotsrv/draw/text.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/kinds/kind_properties.h"

class KcXYZColChartElem : public KcChartElem, public KiKindFields {
 public:
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // The box, and the depth as a world distance.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG) override { return nullptr; }
  static std::span<const tagKINDPROPROW> Rows();
  void AddEnumNames() {}

  double GetDepthWorld() const { return m_depthWorld; }
  bool HasLighting() const { return m_lighting.GetValue(); }

 private:
  KcSFFloat m_depth{3.0};
  KcSFBool m_lighting{true};
  double m_depthWorld = 0;
};

// One column as the walk hands it over (read-only).
struct tagCOLUMNINFO {
  enum : unsigned { OwnX = 1, OwnY = 2 };
  int columnIndex = 0;
  int columnCounter = 0;
  int seriesIndex = 0;
  int seriesCounter = 0;
  unsigned flags = 0;
  tagDPOINT3D low;
  tagDPOINT3D high;
};

// Non-zero to go on.
using KfColumnCallback = int (*)(const tagCOLUMNINFO* column, void* caller);

// The share of its cell a column takes along one direction.
struct tagCELLLAYOUT {
  double width = 0;
  double shift = 0;
  double offset = 0;
};

class KcXYZColData : public KcBarData {
 public:
  bool SetPropertyEx(KcPropertyContext*, const CString&, LONG, KcFieldVariant&) override {
    return false;
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  int GetSeriesType() const override { return 403; }
  // (0, 0, 0) to (columns - 1, rows - 1, largest value); the number of
  // columns, 0 without a visible series or point.
  int GetValueExtent(tagDPOINT3D& minimum, tagDPOINT3D& maximum) override;
  int DoDraw(KcPath* path) override;
  // 1 to 100 are taken.
  virtual bool SetYBarPercentage(int value);
  virtual int AnswerOne() const { return 1; }
  // Widths min(percentage, 100) / 100, no shift or offset.
  virtual void GetCellLayout(tagCELLLAYOUT* x, tagCELLLAYOUT* y) const;

  // Calls the callback for each column (counting them without one); a zero
  // answer ends the walk with 0.
  int WalkColumns(bool reverseColumns, bool reverseSeries, KfColumnCallback callback,
                  void* caller);
};

class KcXYZColSeries3dElem : public KcSeriesElem, public KiKindFields {
 public:
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG) override { return nullptr; }
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG) override { return nullptr; }
  static std::span<const tagKINDPROPROW> Rows();
  void AddEnumNames() {}
  int GetPointType() const override { return 503; }
  bool GetLabelText(CString& text) override;
  virtual int AnswerOne() const { return 1; }

 private:
  KcSFString m_label;
  KcSFPercentage m_widthShare{0.75};
};

class KcXYZCol3dElem : public KcPointElem, public KiKindFields {
 public:
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override { return GroupOf(dispId); }
  // The label gap into world units.
  void OnPropertiesComplete(KcPropertyContext* context) override;
  KcSField* FieldOf(LONG dispId) override;
  KcPropertyTarget* GroupOf(LONG dispId) override;
  static std::span<const tagKINDPROPROW> Rows();
  void AddEnumNames() {}
  bool GetLabelText(CString& text) override;
  virtual int AnswerOne() const { return 1; }
  double GetValue() const { return m_value.GetValue(); }

 private:
  KcSFFloat m_value{0.0};
  KcSFString m_label;
  KcSFPercentage m_widthShare{0.0};
  KcBrushObj m_fill;
  KcPenObj m_line;
  KcSFFloat m_labelGap{0.0};
  KcFontObj m_font{KcFontObj::InitDefaultFace};
  tagPARALAYOUT m_paragraphFormat;
  double m_labelGapWorld = 0;
};
