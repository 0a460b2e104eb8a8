/*
 * Answers look-ups of a scene's glyphs by name from a hash table that is filled on demand. Find
 * builds the table when there is none or when the scene pointer differs, and Clear drops it so
 * that the next Find walks the scene again. Names from glyphs are upper-cased on the way in, as is
 * the name asked for. Where several objects share a name, the order in which Build visits them
 * decides which one is found.
 */
#include "client/korbench/design/node_glyph_index.h"

#include "axl/world/scene_obj.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/objects/composite_obj.h"

KcNodeGlyphIndex::KcNodeGlyphIndex() = default;

KcNodeGlyphIndex::~KcNodeGlyphIndex() = default;

int KcNodeGlyphIndex::GetCount() const { return m_index != nullptr ? static_cast<int>(m_index->GetCount()) : 0; }

void KcNodeGlyphIndex::Clear() {
  m_index.reset();
  m_scene = nullptr;
}

KcGlyph* KcNodeGlyphIndex::Find(KcSceneObj* scene, const CString& name) {
  if (scene == nullptr) return nullptr;
  // Scenes are compared by address, so a change inside the same scene goes unnoticed until Clear
  // is called.
  if (m_index == nullptr || m_scene != scene) Build(scene);
  CString key = name;
  key.MakeUpper();
  KcGlyph* glyph = nullptr;
  return m_index->Lookup(key, glyph) ? glyph : nullptr;
}

// Without a built table there is nothing to update, as the next Find will read the scene afresh.
// The entry is looked up by the new glyph's name, so a replacement under a different name normally
// ends in Clear.
void KcNodeGlyphIndex::Replace(const KcGlyph* old, KcGlyph* glyph) {
  if (m_index == nullptr || glyph == nullptr) return;
  CString key = glyph->GetGlyphName();
  key.MakeUpper();
  KcGlyph* listed = nullptr;
  if (m_index->Lookup(key, listed) && listed == old)
    m_index->SetAt(key, glyph);
  else
    Clear();
}

// Needs an existing table, which Build creates before its first call. Null is accepted, so callers
// can pass a missing label or child.
void KcNodeGlyphIndex::Add(KcGlyph* glyph) {
  if (glyph == nullptr) return;
  CString key = glyph->GetGlyphName();
  key.MakeUpper();
  KcGlyph* earlier = nullptr;
  if (!m_index->Lookup(key, earlier)) m_index->SetAt(key, glyph);
}

void KcNodeGlyphIndex::Build(KcSceneObj* scene) {
  ++m_builds;
  m_scene = scene;
  m_index = std::make_unique<KcGlyphHDP>();
  // The display list's objects and what each can name (a composite's
  // direct children, a link's label), sized for about one entry a bucket.
  const KcGraphicObjDLP& objects = scene->GetDisplayList()->get_objects();
  INT_PTR estimate = objects.GetCount();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;)
    if (auto* composite = dynamic_cast<KcCompositeObj*>(objects.GetNext(position)))
      if (composite->GetObjects() != nullptr) estimate += composite->GetObjects()->GetCount();
  // The size is always odd and at least 17: an estimate of 10 gives 11 + 16 = 27, and an empty
  // scene gives 1 + 16. It is set before the first entry goes in.
  m_index->InitHashTable(static_cast<UINT>(estimate | 1) + 16);

  // GetChildObj's order: the drawings' own tables win, then the display
  // list in order, each object before what it holds; the first object
  // of a name keeps it.
  const KcBoundedObjDLP& drawings = scene->GetObjectList();
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;) {
    const KcBoundedObj* drawing = drawings.GetNext(position);
    const KcGlyphHDP* table = drawing != nullptr ? drawing->GetLookupTable() : nullptr;
    if (table == nullptr) continue;
    for (POSITION entry = table->GetStartPosition(); entry != nullptr;) {
      CString key;
      KcGlyph* glyph = nullptr;
      table->GetNextAssoc(entry, key, glyph);
      KcGlyph* earlier = nullptr;
      // These keys are taken as the drawing's table stores them, without the upper-casing that Add
      // does.
      if (glyph != nullptr && !m_index->Lookup(key, earlier)) m_index->SetAt(key, glyph);
    }
  }
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    if (object == nullptr) continue;
    Add(object);
    if (auto* composite = dynamic_cast<KcCompositeObj*>(object)) {
      if (const KcGraphicObjDLP* children = composite->GetObjects())
        for (POSITION child = children->GetHeadPosition(); child != nullptr;) Add(children->GetNext(child));
    } else if (auto* link = dynamic_cast<KcLinkObj*>(object)) {
      Add(link->GetLabelObj());
    }
  }
}
