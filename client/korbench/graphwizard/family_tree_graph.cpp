/*
 * Answers a build request with a message box and null, touching neither document, link nor level,
 * so a caller must accept a null node.
 */
#include "client/korbench/graphwizard/family_tree_graph.h"

#include "datapak/ui_utilities.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

KcFamilyTreeFactory::KcFamilyTreeFactory() : KcGraphFactory(IDS_FAMILY_TREE_FACTORY) {}

KcDrawingNode* KcFamilyTreeFactory::BuildGraph(KcProjectDoc*, KcQueryLinkNode*, KcDrawingLevel*) {
  CString text;
  text.LoadString(IDS_FAMILY_TREE_NOT_BUILT);
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK);
  return nullptr;
}
