/*
 * Names and links a data set, inserts it into the group and only then gives it the document, so a
 * node the group refuses is released before the document is set.
 */
#include "client/korbench/factories/data_set_factory.h"

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "resources/korbenchres/resource.h"

KcDataSetFactory::KcDataSetFactory() : KcShapeNodeFactory(IDS_DATA_SET_NODE_NAME) {}

KcDataSetNode* KcDataSetFactory::CreateDataSetNode(KcProjectDoc* document, KcGroupNode* parent,
                                                   KcDataLinkNode* link) const {
  if (parent == nullptr) return nullptr;
  // Digits at the end of the factory's name give way to the new number: Set1 becomes the pattern
  // Set%d.
  const CString pattern = KcPropertyBag::StripTrailingDigits(GetName()) + "%d";
  CString name;
  if (const KcDrawingLevel* level = parent->GetLevel())
    level->MakeNumberedName(name, pattern, nullptr);
  else
    parent->MakeUniqueChildName(name, pattern);
  auto* dataSet = new KcDataSetNode(0);
  dataSet->SetName(name);
  dataSet->SetDataLink(link);
  if (!parent->InsertChild(dataSet, nullptr)) {
    dataSet->Release();
    return nullptr;
  }
  dataSet->SetDocument(document);
  return dataSet;
}
