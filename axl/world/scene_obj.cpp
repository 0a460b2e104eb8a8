#include "axl/world/scene_obj.h"

KcSceneObj::~KcSceneObj() { delete m_localVariables; }

bool KcSceneObj::SetLocalVariables(const KcVariableDLP* variables) {
  KcVariableDLP* clones = variables != nullptr ? variables->Clone() : new KcVariableDLP;
  if (clones == nullptr) return false;
  delete m_localVariables;
  m_localVariables = clones;
  return true;
}

KcGlyph* KcSceneObj::GetChildObj(const CString& name) const {
  const KcGraphicObjDLP& objects = const_cast<KcSceneObj*>(this)->GetDisplayList()->get_objects();
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    KcGraphicObj* object = objects.GetNext(position);
    if (object == nullptr) continue;
    if (object->GetGlyphName().CompareNoCase(name) == 0) return object;
    KcGlyph* child = nullptr;
    if (object->GetChildGlyph(name, &child) && child != nullptr) {
      // The parent holds the child.
      child->Release();
      return child;
    }
  }
  return nullptr;
}

void KcSceneObj::ExecuteMethod(const CString& name, KcEventMethod* method, KcAxlContext* ctx) {
  if (method == nullptr || ctx == nullptr) return;
  if (name.CompareNoCase(GetName()) == 0 || GetChildObj(name) != nullptr) method->Execute(ctx);
}

bool KcSceneObj::OnEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* glyphs, KcEventInfo* info) {
  if (glyph == nullptr || info == nullptr) return false;
  bool ran = ProcessEvent(glyph, nullptr, info, glyph);
  KcGlyph* last = glyph;
  if (glyphs != nullptr) {
    // The path runs from the outermost glyph to the hit one: walk it outwards.
    for (POSITION position = glyphs->GetTailPosition(); position != nullptr;) {
      KcGlyph* outer = glyphs->GetPrev(position);
      if (outer == nullptr || outer == glyph || outer == this) continue;
      ran = ProcessEvent(outer, nullptr, info, glyph) || ran;
      last = outer;
    }
  }
  return ProcessEvent(this, nullptr, info, last) || ran;
}
