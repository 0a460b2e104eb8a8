// The execution object of a running scene: it displays the scene's objects
// and answers their events. An event is offered to the glyph that was hit,
// then to each glyph on its path outwards, then to the scene itself with the
// last glyph as the source.
#pragma once

#include "axl/world/execution_obj.h"
#include "gpk/props/color_field.h"

class KcSceneObj : public KcExecutionObj {
 public:
  explicit KcSceneObj(const CString& name, KcGraphicCanvas* canvas = nullptr,
                      KcCGMethod* createMethod = nullptr, const KcEventMethodDLP* eventMethods = nullptr)
      : KcExecutionObj(name, canvas, createMethod, eventMethods) {}

  const CString& GetName() const { return GetGlyphName(); }
  // The colour the scene's background is painted with; white at first.
  COLORREF GetBkColor() const { return m_bkColor.GetValue(); }
  void SetBkColor(COLORREF color) { m_bkColor.SetValue(color); }
  // The scene's parameters for this run: clones of the definition's
  // variables, empty at first. Never null.
  KcVariableDLP* GetLocalVariables() const { return m_localVariables; }
  // Replaces them with clones of the variables; false when memory runs out.
  bool SetLocalVariables(const KcVariableDLP* variables);

  // Runs the method when the name is the scene's or one of its displayed
  // objects' (without regard to case).
  void ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) override;
  bool OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) override;
  void UpdateObjectProperties() override {}
  // The displayed object of that name, searched through composites.
  KcGlyph* GetChildObj(const CString& name) const;

 protected:
  ~KcSceneObj() override;

 private:
  KcSFColor m_bkColor{RGB(255, 255, 255)};
  KcVariableDLP* m_localVariables = new KcVariableDLP;
};
