// The execution object of a running scene: it displays the scene's objects
// and answers their events. An event is offered to the glyph that was hit,
// then to each glyph on its path outwards, then to the scene itself with the
// last glyph as the source.
#pragma once

#include "axl/world/execution_obj.h"

class KcSceneObj : public KcExecutionObj {
 public:
  explicit KcSceneObj(const CString& name, KcGraphicCanvas* canvas = nullptr,
                      KcCGMethod* createMethod = nullptr, const KcEventMethodDLP* eventMethods = nullptr)
      : KcExecutionObj(name, canvas, createMethod, eventMethods) {}

  const CString& GetName() const { return GetGlyphName(); }

  // Runs the method when the name is the scene's or one of its displayed
  // objects' (without regard to case).
  void ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) override;
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;
  void UpdateObjectProperties() override {}
  // The displayed object of that name, searched through composites.
  KcGlyph* GetChildObj(const CString& name) const;

 protected:
  ~KcSceneObj() override = default;
};
