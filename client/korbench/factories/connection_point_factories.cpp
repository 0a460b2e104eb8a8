#include "client/korbench/factories/connection_point_factories.h"

#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "resources/korbenchres/resource.h"

KcDrawingNode* KcConnectionPointFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  auto* node = new KcConnectionPointNode(static_cast<UINT>(m_kind));
  node->SetName(GetName());
  node->SetDocument(document);
  return node;
}

KcSimpleConnPtFactory::KcSimpleConnPtFactory() : KcConnectionPointFactory(IDS_CONN_PT_NODE_NAME, 23) {}
KcStraightConnPtFactory::KcStraightConnPtFactory() : KcConnectionPointFactory(IDS_STRAIGHT_CONNECTOR_NODE_NAME, 24) {}
KcRightAnglePtFactory::KcRightAnglePtFactory() : KcConnectionPointFactory(IDS_ELBOW_CONNECTOR_NODE_NAME, 25) {}
KcSplineConnPtFactory::KcSplineConnPtFactory() : KcConnectionPointFactory(IDS_CURVED_CONNECTOR_NODE_NAME, 26) {}
