// CreateWormhole: makes a wormhole object (a window onto another scene of the
// world) with the statement's name, the context's canvas, the name of the
// scene to show and the create event, and registers it in the context under
// its name. The layout pass does nothing.
//
// Record (after the statement's type word; another version raises the user
// exception): version 256, name id, drawing id, the create event's
// reference (16-bit 0 and its record, or -1 for none).
#pragma once

#include "axl/stmts/axl_stmt.h"

class KcEventMethod;

class KcStmtCreateWormhole : public KcAxlStmt {
 public:
  KcStmtCreateWormhole() = default;
  // Takes a reference to the create event (which may be null).
  KcStmtCreateWormhole(const CString& nameId, const CString& drawingId, KcEventMethod* createEvent);
  KcStmtCreateWormhole(const KcStmtCreateWormhole& other);
  KcStmtCreateWormhole& operator=(const KcStmtCreateWormhole&) = delete;
  ~KcStmtCreateWormhole() override;

  // "m_nameId", "m_drawingId", "m_createEvent".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return CreateWormhole; }
  KcAxlStmt* Clone() const override { return new KcStmtCreateWormhole(*this); }
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  // The drawing shown, then the create event's expressions.
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

  const CString& GetNameId() const { return m_nameId; }
  const CString& GetDrawingId() const { return m_drawingId; }
  KcEventMethod* GetCreateEvent() const { return m_createEvent; }

 private:
  CString m_nameId;
  CString m_drawingId;
  KcEventMethod* m_createEvent = nullptr;
};
