// The statements that build a two-dimensional chart through the chart
// server: the chart itself, its chart data objects, and the series, point
// and axis glyphs that stand for the chart's elements. A refused element is
// reported with the chart server's text, or "Error: Failed to create object
// '%s'" when it gave none.
#pragma once

#include "axl/stmts/axl_stmt.h"

class KcCGMethod;
class KcEventMethodDLP;
class KcGlyph;

class KcStmtCreateChart : public KcAxlStmt {
 public:
  KcStmtCreateChart() = default;
  KcStmtCreateChart(const CString& objectId, int type) : m_objectId(objectId), m_type(type) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateChart; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateChart(*this); }
  void Perform(KcAxlContext* ctx) override;
  // Enters the chart made before in the graph dictionary again.
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_objectId;
  int m_type = 0;
};

class KcStmtCreateChartDataSet : public KcAxlStmt {
 public:
  KcStmtCreateChartDataSet();
  // Takes a reference to each method.
  KcStmtCreateChartDataSet(const CString& nameId, const CString& queryName, int dataSetType,
                           KcCGMethod* seriesMethod, KcCGMethod* pointMethod, const KcEventMethodDLP* eventMethods);
  KcStmtCreateChartDataSet(const KcStmtCreateChartDataSet& other);
  KcStmtCreateChartDataSet& operator=(const KcStmtCreateChartDataSet&) = delete;
  ~KcStmtCreateChartDataSet() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateChartDataSet; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateChartDataSet(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_nameId;
  CString m_queryName;
  int m_dataSetType = 0;
  KcCGMethod* m_seriesMethod = nullptr;
  KcCGMethod* m_pointMethod = nullptr;
  KcEventMethodDLP* m_eventMethodList;
};

// Series, points and axes: one glyph per element of its parent's.
class KcStmtCreateChartElement : public KcAxlStmt {
 public:
  void StoreXML(KcXMLArchive& archive) const override;
  void Perform(KcAxlContext* ctx) override;
  // Perform, only when no glyph has the name yet.
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

 protected:
  KcStmtCreateChartElement() = default;
  explicit KcStmtCreateChartElement(const CString& nameId) : m_nameId(nameId) {}
  // The glyph of the parent's new element; the error text when the parent
  // refused one; `parentFound` false when there is no parent.
  virtual KcGlyph* MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) = 0;

  CString m_nameId;
};

class KcStmtCreateChartDataSeries : public KcStmtCreateChartElement {
 public:
  KcStmtCreateChartDataSeries() = default;
  explicit KcStmtCreateChartDataSeries(const CString& nameId) : KcStmtCreateChartElement(nameId) {}
  KeAxlStmtType GetType() const override { return CreateChartDataSeries; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateChartDataSeries(*this); }

 protected:
  KcGlyph* MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) override;
};

class KcStmtCreateChartDataPoint : public KcStmtCreateChartElement {
 public:
  KcStmtCreateChartDataPoint() = default;
  explicit KcStmtCreateChartDataPoint(const CString& nameId) : KcStmtCreateChartElement(nameId) {}
  KeAxlStmtType GetType() const override { return CreateChartDataPoint; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateChartDataPoint(*this); }

 protected:
  KcGlyph* MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) override;
};

class KcStmtCreateChartAxis : public KcStmtCreateChartElement {
 public:
  KcStmtCreateChartAxis() = default;
  KcStmtCreateChartAxis(const CString& nameId, int axisType) : KcStmtCreateChartElement(nameId), m_axisType(axisType) {}
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateChartAxis_or_LastCreationStmt; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateChartAxis(*this); }
  void Serialize(CArchive& ar) override;

 protected:
  KcGlyph* MakeGlyph(KcAxlContext* ctx, bool* parentFound, CString* error) override;

 private:
  int m_axisType = 0;
};
