// Connection points: invisible glyphs at which links start and end. The
// run-time world recognises them among the objects a run creates and keeps
// them apart for the links.
//
// The class starts as the abstract base the run-time world needs; the
// location, tokens, link creation and the four kinds join with their own
// classes.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/objects/graphic_obj.h"

class KcConnectionPointObj : public KcGraphicObj {
 protected:
  explicit KcConnectionPointObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {}
};

// Connection points holding one reference each.
class KcConnectionPointObjDLP : public TRefPtrList<KcConnectionPointObj> {};
