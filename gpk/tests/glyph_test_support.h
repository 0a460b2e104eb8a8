// Small glyphs and event sinks for the tests of the glyph base, its
// visitors and its connection point: a plain glyph with child glyphs that
// follows the traversal protocol, a sink that logs what it is told, and a
// visitor that logs the order of its calls.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/glyph_event_sink.h"
#include "gpk/canvas/glyph_visitor.h"
#include "gpk/objects/graphic_obj_traversal.h"

namespace gpk_test {

// A glyph with children (one reference each), visited through
// VisitGlyphObj and entered through TraverseChildren for glyphs.
class TreeGlyph : public KcGlyph {
 public:
  explicit TreeGlyph(const char* name, KcGraphicCanvas* canvas = nullptr) : KcGlyph(canvas) {
    SetGlyphName(name);
  }

  // Takes over the creator's reference on a new child and becomes its
  // parent.
  TreeGlyph* Add(TreeGlyph* child) {
    m_children.AddTail(child);
    child->SetParent(this);
    child->Release();
    return child;
  }

  using KcGlyph::Traverse;
  bool Traverse(KcGlyphVisitor* visitor) override {
    visitor->PushGlyph(this);
    bool result;
    if (!visitor->TraverseChildren(static_cast<KcGlyph*>(this))) {
      result = visitor->VisitGlyphObj(this);
    } else if (visitor->ForwardTraversal()) {
      result = visitor->VisitGlyphObj(this);
      if (result && !m_children.IsEmpty()) result = TraverseGlyphList(m_children, visitor);
    } else {
      result = TraverseGlyphList(m_children, visitor) && visitor->VisitGlyphObj(this);
    }
    visitor->PopGlyph();
    return result;
  }

  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void SetLineColor(COLORREF) override {}
  void SetLineType(KeLineType) override {}
  void SetLineWidth(double) override {}
  bool Visible() const override { return true; }
  CRgn* CreateRgn() override { return m_makeRegion ? m_makeRegion() : nullptr; }

  void SetBox(const KcWBox& box) { ChangeWorldBox() = box; }
  void SetRegionMaker(std::function<CRgn*()> maker) { m_makeRegion = std::move(maker); }
  // Runs in OnFinalRelease, when the count has reached 0.
  void SetFinalReleaseHook(std::function<void(TreeGlyph*)> hook) { m_onFinalRelease = hook; }
  // Set to true by the destructor.
  void WatchDestruction(bool* destroyed) { m_destroyed = destroyed; }

 protected:
  ~TreeGlyph() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }
  void OnFinalRelease() override {
    if (m_onFinalRelease) m_onFinalRelease(this);
  }

 private:
  TRefPtrList<KcGlyph> m_children;
  std::function<CRgn*()> m_makeRegion;
  std::function<void(TreeGlyph*)> m_onFinalRelease;
  bool* m_destroyed = nullptr;
};

// Releases a glyph at the end of a scope.
template <class T>
class Held {
 public:
  explicit Held(T* glyph) : m_glyph(glyph) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (m_glyph != nullptr) m_glyph->Release();
  }
  T* get() const { return m_glyph; }
  T* operator->() const { return m_glyph; }

 private:
  T* m_glyph;
};

// Logs every call as "<sink>:<what>:<glyph>" into a shared log and counts
// its references; its answers are set by the test.
class LoggingSink : public KiGlyphEventSink {
 public:
  LoggingSink(std::string name, std::vector<std::string>* log)
      : m_name(std::move(name)), m_log(log) {}

  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }
  bool HandleMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>*, KeMouseEvent, KeMouseButton, UINT,
                        const KcSPoint&) override {
    Log("mouse", glyph);
    if (onMouse) onMouse();
    return takesMouse;
  }
  bool GetToolTip(KcGlyph* glyph, const KcSPoint&, CString& text) override {
    Log("tip", glyph);
    if (tip.empty()) return false;
    text = tip.c_str();
    return true;
  }
  void OnGlyphMoved(KcGlyph* glyph) override { Log("moved", glyph); }
  void OnAncestorVisibilityChange(KcGlyph* glyph, KcGlyph* ancestor, bool visible) override {
    Log(std::string("visibility(") + ancestor->GetGlyphName().GetString() +
            (visible ? ",shown)" : ",hidden)"),
        glyph);
  }
  void OnGlyphDestroyed(KcGlyph* glyph) override { Log("destroyed", glyph); }

  // References taken and not given back.
  long Refs() const { return m_refs; }

  bool takesMouse = false;
  std::string tip;
  std::function<void()> onMouse;

 private:
  void Log(const std::string& what, KcGlyph* glyph) {
    m_log->push_back(m_name + ":" + what + ":" + glyph->GetGlyphName().GetString());
  }

  std::string m_name;
  std::vector<std::string>* m_log;
  long m_refs = 0;
};

// Logs "visit:<name>" and "enter:<name>" in call order and answers false
// for the names given. Records whether GetCurrentGlyph was the glyph being
// visited every time.
class LoggingVisitor : public KcGlyphVisitor {
 public:
  explicit LoggingVisitor(bool forward, std::set<std::string> refuseVisit = {},
                          std::set<std::string> refuseEnter = {})
      : KcGlyphVisitor(forward),
        m_refuseVisit(std::move(refuseVisit)),
        m_refuseEnter(std::move(refuseEnter)) {}

  bool VisitGlyphObj(KcGlyph* glyph) override {
    const std::string name = glyph->GetGlyphName().GetString();
    log.push_back("visit:" + name);
    currentWasVisited = currentWasVisited && GetCurrentGlyph() == glyph;
    return m_refuseVisit.count(name) == 0;
  }
  bool TraverseChildren(KcGlyph* glyph) override {
    const std::string name = glyph->GetGlyphName().GetString();
    log.push_back("enter:" + name);
    return m_refuseEnter.count(name) == 0;
  }
  using KcGlyphVisitor::TraverseChildren;

  std::vector<std::string> log;
  bool currentWasVisited = true;

 private:
  std::set<std::string> m_refuseVisit;
  std::set<std::string> m_refuseEnter;
};

}  // namespace gpk_test
