/*
 * Lists what a canvas shows by running Traverse callbacks over its display list, with a KsWalk
 * passed as the untyped data pointer to carry both the settings and the results. ListShownRows
 * starts AddDataSetRows on each top object; for each completed row of a data set that starts a
 * second, inner walk with AddNamedGlyph over the row's own objects. ListShownGlyphs runs
 * AddNamedGlyph directly. The walk's `row` and `glyphs` pointers decide where a glyph lands, so
 * one of them must be set before AddNamedGlyph runs.
 */
#include "axl/world/shown_rows.h"

#include <strings.h>

#include <set>

#include "axl/world/data_set_obj.h"
#include "axl/world/row_context.h"
#include "datapak/row.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_obj.h"

namespace {

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

struct KsWalk {
  KcGraphicCanvas* canvas;
  // Null in a walk made by ListShownGlyphs, which never runs AddDataSetRows.
  std::vector<KsShownRow>* rows;
  // Where a walk of named glyphs puts them: a row's glyphs or a list.
  KsShownRow* row = nullptr;
  std::vector<KsShownGlyph>* glyphs = nullptr;
  // A data set is reached through every object of the display list that
  // holds it: its rows are listed once.
  std::set<const KcDataSetObj*> listed;
};

bool AddNamedGlyph(KcGlyph* glyph, void* data) {
  auto* walk = static_cast<KsWalk*>(data);
  // A glyph hidden (a value label the layout left out where it would cover
  // another) is not shown.
  if (glyph->GetGlyphName().IsEmpty() || !glyph->Visible()) return true;
  KcSBox box;
  walk->canvas->Convert(glyph->get_bbox(), box);
  // The current row wins over the plain list, which is dereferenced unchecked when `row` is null.
  std::vector<KsShownGlyph>& glyphs = walk->row != nullptr ? walk->row->glyphs : *walk->glyphs;
  glyphs.push_back({Str(glyph->GetGlyphName()), box.left(), box.top(), box.right(), box.bottom()});
  return true;
}

bool AddDataSetRows(KcGlyph* glyph, void* data) {
  auto* set = dynamic_cast<KcDataSetObj*>(glyph);
  if (set == nullptr) return true;
  auto* walk = static_cast<KsWalk*>(data);
  // insert() reports false in `second` for a data set met before, which ends the visit before its
  // rows are added again.
  if (!walk->listed.insert(set).second) return true;
  const KcRowContextDLP& rows = set->GetCompletedRows();
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    const KcRowContext* context = rows.GetNext(position);
    KsShownRow shown;
    shown.dataSet = Str(set->GetGlyphName());
    // A context without a row still yields an entry: its values stay empty but its glyphs are
    // listed.
    if (const KcRow* row = context->GetRow())
      for (int index = 0; index < row->GetColumnCount(); ++index) {
        CString name, text;
        row->GetColumnName(index, name);
        row->GetColumnValue(index, text);
        shown.values.emplace_back(Str(name), Str(text));
      }
    walk->row = &shown;
    const KcBoundedObjDLP& bounded = context->GetBoundedObjs();
    for (POSITION at = bounded.GetHeadPosition(); at != nullptr;)
      if (KcGraphicObj* object = bounded.GetNext(at)->GetObject()) object->Traverse(AddNamedGlyph, walk);
    // `shown` dies at the end of this pass, so the walk must not keep pointing at it once its
    // glyphs are gathered.
    walk->row = nullptr;
    walk->rows->push_back(std::move(shown));
  }
  return true;
}

}  // namespace

// When two columns match, the first in row order wins. An empty result can also mean a column
// whose text is empty.
std::string KsShownRow::Value(const std::string& column) const {
  for (const auto& [name, text] : values)
    if (strcasecmp(name.c_str(), column.c_str()) == 0) return text;
  return std::string();
}

// Names are compared exactly, case included, unlike in Value. The pointer leads into `glyphs`, so
// it holds only while this row and that vector stay unchanged.
const KsShownGlyph* KsShownRow::Glyph(const std::string& name) const {
  for (const KsShownGlyph& glyph : glyphs)
    if (glyph.name == name) return &glyph;
  return nullptr;
}

std::vector<KsShownRow> ListShownRows(KcGraphicCanvas* canvas) {
  std::vector<KsShownRow> rows;
  if (canvas == nullptr || canvas->GetDisplayList() == nullptr) return rows;
  KsWalk walk{canvas, &rows, nullptr, nullptr, {}};
  const KcGraphicObjDLP& objects = canvas->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    objects.GetNext(position)->Traverse(AddDataSetRows, &walk);
  return rows;
}

std::vector<KsShownGlyph> ListShownGlyphs(KcGraphicCanvas* canvas) {
  std::vector<KsShownGlyph> glyphs;
  if (canvas == nullptr || canvas->GetDisplayList() == nullptr) return glyphs;
  KsWalk walk{canvas, nullptr, nullptr, &glyphs, {}};
  const KcGraphicObjDLP& objects = canvas->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    objects.GetNext(position)->Traverse(AddNamedGlyph, &walk);
  return glyphs;
}
