// The statements that frame others in a create method: which locator of the
// active graph places the following objects, which glyph is the glyph
// context, how an alignment panel treats its children's transforms and which
// children it arranges, and which query feeds a form control. They change the
// context's state rather than create anything, and act in the layout pass as
// well.
#pragma once

#include "axl/stmts/axl_stmt.h"
#include "datapak/string_list.h"

class KcPanelObj;

// Makes the active graph's locator of the joined axis ids the active one and
// pushes its transform, when it has one.
class KcStmtSetActiveLocator : public KcAxlStmt {
 public:
  // Takes the list (null gives an empty one).
  explicit KcStmtSetActiveLocator(KcStringDLP* axisIds = nullptr);
  KcStmtSetActiveLocator(const KcStmtSetActiveLocator& other);
  KcStmtSetActiveLocator& operator=(const KcStmtSetActiveLocator&) = delete;
  ~KcStmtSetActiveLocator() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return SetActiveLocator; }
  KcAxlStmt* Clone() const override { return new KcStmtSetActiveLocator(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  bool FollowTransforms(KcAxlContext* ctx) override {
    Perform(ctx);
    return true;
  }
  void Serialize(CArchive& ar) override;

 private:
  KcStringDLP* m_axisIds;
};

// Pops the active locator's transform, when it has one, and clears it.
class KcStmtEndActiveLocator : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return EndActiveLocator; }
  KcAxlStmt* Clone() const override { return new KcStmtEndActiveLocator(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
  bool FollowTransforms(KcAxlContext* ctx) override {
    Perform(ctx);
    return true;
  }
  void Serialize(CArchive& ar) override;
};

// The statements naming one object: a panel or a glyph context.
class KcStmtNamedObject : public KcAxlStmt {
 public:
  const CString& GetObjectName() const { return m_name; }
  void Serialize(CArchive& ar) override;

 protected:
  KcStmtNamedObject() = default;
  explicit KcStmtNamedObject(const CString& name) : m_name(name) {}
  // The glyph of the name as a panel, or null.
  KcPanelObj* FindPanel(KcAxlContext* ctx) const;

  CString m_name;
};

class KcStmtPanelClearTransforms : public KcStmtNamedObject {
 public:
  KcStmtPanelClearTransforms() = default;
  explicit KcStmtPanelClearTransforms(const CString& panelName) : KcStmtNamedObject(panelName) {}
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return PanelClearTransforms; }
  KcAxlStmt* Clone() const override { return new KcStmtPanelClearTransforms(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
};

class KcStmtPanelRestoreTransforms : public KcStmtNamedObject {
 public:
  KcStmtPanelRestoreTransforms() = default;
  explicit KcStmtPanelRestoreTransforms(const CString& panelName) : KcStmtNamedObject(panelName) {}
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return PanelRestoreTransforms; }
  KcAxlStmt* Clone() const override { return new KcStmtPanelRestoreTransforms(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
};

class KcStmtPanelSetChildren : public KcAxlStmt {
 public:
  // Takes the list (null gives an empty one).
  explicit KcStmtPanelSetChildren(const CString& panelName = CString(), KcStringDLP* objectIds = nullptr);
  KcStmtPanelSetChildren(const KcStmtPanelSetChildren& other);
  KcStmtPanelSetChildren& operator=(const KcStmtPanelSetChildren&) = delete;
  ~KcStmtPanelSetChildren() override;

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return PanelSetChildren; }
  KcAxlStmt* Clone() const override { return new KcStmtPanelSetChildren(*this); }
  // Gives the panel the named children (unknown ones are reported and
  // skipped) and places them.
  void Perform(KcAxlContext* ctx) override;
  // Places the children again.
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_panelName;
  KcStringDLP* m_objectIds;
};

class KcStmtPushGlyphContext : public KcStmtNamedObject {
 public:
  KcStmtPushGlyphContext() = default;
  explicit KcStmtPushGlyphContext(const CString& objectId) : KcStmtNamedObject(objectId) {}
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return PushGlyphContext; }
  KcAxlStmt* Clone() const override { return new KcStmtPushGlyphContext(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
};

// Pops the glyph context only when the named glyph is the current one.
class KcStmtPopGlyphContext : public KcStmtNamedObject {
 public:
  KcStmtPopGlyphContext() = default;
  explicit KcStmtPopGlyphContext(const CString& objectId) : KcStmtNamedObject(objectId) {}
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return PopGlyphContext; }
  KcAxlStmt* Clone() const override { return new KcStmtPopGlyphContext(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext* ctx) override { Perform(ctx); }
};

// Binds a control to a query through a data binding object.
class KcStmtBindControl : public KcAxlStmt {
 public:
  KcStmtBindControl() = default;
  KcStmtBindControl(const CString& objectId, const CString& queryId) : m_objectId(objectId), m_queryId(queryId) {}

  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return BindControl; }
  KcAxlStmt* Clone() const override { return new KcStmtBindControl(*this); }
  void Perform(KcAxlContext* ctx) override;
  // Keeps the binding while its query is unchanged; a changed query
  // replaces it and the binding starts again.
  void Layout(KcAxlContext* ctx) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_objectId;
  CString m_queryId;
};
