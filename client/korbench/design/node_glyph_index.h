// KcNodeGlyphIndex: the graphic objects of the design view's compiled scene
// by name, as KcSceneObj::GetChildObj finds them, kept so that a selection
// of n nodes costs n hash look-ups rather than n walks of the scene's
// display list (Select All, the rubber band, the grips and the commit of a
// move all look up every selected node).
//
// The index is built in one walk of the scene on the first look-up after
// Clear and holds a reference to each object it names. The design view
// clears it whenever it compiles the scene again or hears that the level
// changed, so it never outlives the objects it was built from.
#pragma once

#include <memory>

#include "gpk/canvas/glyph.h"

class KcSceneObj;

class KcNodeGlyphIndex {
 public:
  KcNodeGlyphIndex();
  ~KcNodeGlyphIndex();
  KcNodeGlyphIndex(const KcNodeGlyphIndex&) = delete;
  KcNodeGlyphIndex& operator=(const KcNodeGlyphIndex&) = delete;

  // The scene's object of the name (ignoring case), or null; builds the
  // index first when it is empty or was built from another scene.
  KcGlyph* Find(KcSceneObj* scene, const CString& name);
  void Clear();
  // The object that took the place of another under the same name: the
  // index names the new one (a built index that named another object for
  // the name is cleared).
  void Replace(const KcGlyph* old, KcGlyph* glyph);
  // How often the scene was walked, and the names the last walk found.
  int GetBuildCount() const { return m_builds; }
  int GetCount() const;

 private:
  void Build(KcSceneObj* scene);
  // Adds the name unless an earlier object took it.
  void Add(KcGlyph* glyph);

  std::unique_ptr<KcGlyphHDP> m_index;
  KcSceneObj* m_scene = nullptr;
  int m_builds = 0;
};
