// Visitors walk glyph trees. A glyph's Traverse pushes the glyph on the
// visitor's stack, asks the visitor whether to go into the glyph's children
// and visits the glyph before them (forward) or after them (backward):
//
//   1. PushGlyph(glyph).
//   2. TraverseChildren for the glyph's kind; false: visit the glyph alone.
//   3. Forward: visit the glyph; when that answers true and the glyph has
//      children, the children's traversal is the answer.
//   4. Backward: traverse the children first; false ends the branch with
//      false without visiting the glyph; then visit the glyph.
//   5. PopGlyph before returning, on every path.
//
// A false visit ends the traversal of that branch and is passed up; a false
// TraverseChildren only skips the children. Drawing, hit testing, selection,
// printing and callback traversal are all visitors of this one base.
#pragma once

#include "datapak/ptr_list.h"

class KcGlyph;
class KcGraphicObj;
class KcGraphicObjDLP;
class KcLinkObj;

class KcGlyphVisitor {
 public:
  KcGlyphVisitor(const KcGlyphVisitor&) = delete;
  KcGlyphVisitor& operator=(const KcGlyphVisitor&) = delete;
  // Releases whatever is still stacked.
  virtual ~KcGlyphVisitor();

  // True: go on.
  virtual bool VisitGlyphObj(KcGlyph* glyph);
  // VisitGlyphObj of the link or object.
  virtual bool VisitLinkObj(KcLinkObj* link);
  virtual bool VisitGraphicObj(KcGraphicObj* object);
  // TraverseChildren of the object or link as a glyph.
  virtual bool TraverseChildren(KcGraphicObj* object);
  virtual bool TraverseChildren(KcLinkObj* link);
  // True: the visitor wants the glyph's children.
  virtual bool TraverseChildren(KcGlyph* glyph);
  // The traversal of a composite's children, once TraverseChildren agreed:
  // each child's Traverse in the visitor's order (KcGraphicObjDLP::
  // Traverse). A visitor may leave out children that could not change its
  // answer.
  virtual bool TraverseObjects(KcGraphicObj* owner, const KcGraphicObjDLP& children);
  // The top of the stack, or null when it is empty.
  virtual KcGlyph* GetCurrentGlyph() const;
  // Appends the glyph with a reference.
  virtual void PushGlyph(KcGlyph* glyph);
  // Takes the top off and releases it; nothing on an empty stack.
  virtual void PopGlyph();

  // Whether glyphs are visited before their children.
  bool ForwardTraversal() const { return m_forward; }
  // The glyphs being visited, outermost first.
  const TRefPtrList<KcGlyph>* GetGlyphStack() const { return &m_stack; }

 protected:
  explicit KcGlyphVisitor(bool forward) : m_forward(forward) {}

 private:
  TRefPtrList<KcGlyph> m_stack;
  bool m_forward;
};

// Calls a function with its data on every glyph visited, forward, and
// answers what it answers.
class KcGlyphCallbackVisitor : public KcGlyphVisitor {
 public:
  typedef bool (*Callback)(KcGlyph* glyph, void* data);

  KcGlyphCallbackVisitor(Callback callback, void* data)
      : KcGlyphVisitor(true), m_callback(callback), m_data(data) {}

  bool VisitGlyphObj(KcGlyph* glyph) override { return m_callback(glyph, m_data); }

 private:
  Callback m_callback;
  void* m_data;
};
