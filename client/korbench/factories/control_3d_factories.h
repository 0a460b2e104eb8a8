// The palette factories of the 3D controls: the chart kinds, the text,
// clock and legend. The charts and the legend ask whether the control shows
// a query's data (51967); with Yes the graph wizard collects the columns
// and the factory binds the control: the query name, the data formula and
// the column names go into the properties GetChartPropId names for its
// kind. The text and clock controls are made at once.
#pragma once

#include "client/korbench/factories/control_node_factories.h"

class KcControl3DNodeFactory : public KcControlNodeFactory {
 public:
  // How the wizard's answers bind the control.
  enum KeBuild { BuildNone, BuildPie, BuildChart, BuildBubble, BuildStock, BuildFloatBar, BuildLegend };

  KcControl3DNodeFactory(UINT resourceId, KeControlType type, KeBuild build)
      : KcControlNodeFactory(resourceId, type), m_build(build) {}

  KcShapeNodeFactory* Clone() const override { return new KcControl3DNodeFactory(*this); }
  // The question for the charts and the legend; the text (with its
  // greeting) and the clock at once, 3.0 x 2.0, border type 1.
  KcDrawingNode* CreateNode(KcProjectDoc* document, KcDrawingLevel* level) override;
  bool IsWizardKind() const override { return m_build != BuildNone; }
  bool CreateOptions(KcGrWizOptionDLP* list) override;
  KcDrawingNode* BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel* level) override;

  KcDrawingNode* BuildPieNode(KcProjectDoc* document, KcQueryLinkNode* link);
  KcDrawingNode* BuildChartNode(KcProjectDoc* document, KcQueryLinkNode* link);

 private:
  KeBuild m_build;
};

#define KORVANE_CONTROL_3D_FACTORY(Class)                                   \
  class Class : public KcControl3DNodeFactory {                             \
   public:                                                                  \
    Class();                                                                \
    KcShapeNodeFactory* Clone() const override { return new Class(*this); } \
  };
KORVANE_CONTROL_3D_FACTORY(KcPie3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcPie3DSmoothNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcTorus3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcBar3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcColumn3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcOblique3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcArea3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcRibbon3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcSurface3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcPoint3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcBubble3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcStackBar3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcStackColumn3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcStackLine3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcStackArea3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcStock3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcFloatBar3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcRadar3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcPolar3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcShmoo3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcText3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcClock3DNodeFactory)
KORVANE_CONTROL_3D_FACTORY(KcLegend3DNodeFactory)
#undef KORVANE_CONTROL_3D_FACTORY
