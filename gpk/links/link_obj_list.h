// The reference-holding list of links that every graphic object and the
// canvas keep: a reference is taken on every link put in (also when the list
// is copied) and dropped on removal.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/links/link_obj.h"

class KcLinkObjDLP : public TRefPtrList<KcLinkObj> {
 public:
  KcLinkObjDLP() = default;
  KcLinkObjDLP(const KcLinkObjDLP&) = default;
  KcLinkObjDLP& operator=(const KcLinkObjDLP&) = default;

  // In list order: a visible link that overlaps the area being redrawn
  // draws itself; any other has its hit-test area reset.
  void Draw(KcDrawContext* context) const;
  // Each link's Disconnect, in list order.
  void DisconnectLinks();
  // As the list of graphic objects traverses its members.
  bool Traverse(KcGlyphVisitor* visitor) const;
};

typedef TRefPtrListIterator<KcLinkObj> KcLinkObjDLPiter;
