// KcDataSetFactory: the palette item that inserts a plain data set (name,
// tool tip and bitmap of string 17315). It has no template node: the
// design canvas's insert command asks CreateDataSetNode for a data set in
// a group, numbered apart in the group's level.
#pragma once

#include "client/korbench/factories/shape_node_factory.h"

class KcDataLinkNode;
class KcDataSetNode;
class KcGroupNode;

class KcDataSetFactory : public KcShapeNodeFactory {
 public:
  KcDataSetFactory();
  KcDataSetFactory(const KcDataSetFactory& other) = default;

  KcShapeNodeFactory* Clone() const override { return new KcDataSetFactory(*this); }

  // A data set named by the factory's name less its digits and a number
  // free in the group's level (or, outside a level, among the group's
  // children), with the link, added to the group and given the document; a
  // reference for the caller. Null when the group refuses it.
  KcDataSetNode* CreateDataSetNode(KcProjectDoc* document, KcGroupNode* parent, KcDataLinkNode* link) const;
};
