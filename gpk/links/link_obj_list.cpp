#include "gpk/links/link_obj_list.h"

#include "gpk/canvas/draw_context.h"
#include "gpk/objects/graphic_obj_traversal.h"

void KcLinkObjDLP::Draw(KcDrawContext* context) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = GetNext(position);
    if (link == nullptr) continue;
    if (context->OverlapsInvalidArea(link->get_bbox()) && link->Visible())
      link->Draw(context);
    else
      link->ResetHitTestArea();
  }
}

void KcLinkObjDLP::DisconnectLinks() {
  // Disconnecting takes a link out of the lists of its ends, which may be
  // this list: walk a copy that holds its own references.
  const KcLinkObjDLP links(*this);
  for (POSITION position = links.GetHeadPosition(); position != nullptr;) {
    KcLinkObj* link = links.GetNext(position);
    if (link != nullptr) link->Disconnect();
  }
}

bool KcLinkObjDLP::Traverse(KcGlyphVisitor* visitor) const {
  return TraverseGlyphList(*this, visitor);
}
