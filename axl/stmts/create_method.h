// Create methods: the named statement lists that build one object of a
// scene, the scene's drawing or the item a data set makes for each row.
// Running one performs its statements in an execution context and returns
// the object named by its return id wrapped in a bounded object, which also
// carries the elevations at which the object stands, the table of the
// objects made by name and the connection points made on the way.
//
// A simple method (KcSimpleCGM) holds one list, valid at every elevation. A
// complex method (KcComplexCGM) holds one segment (KcRangeStmt) per level of
// detail, in the order of falling elevation, and runs the segment of the
// context's elevation: a segment covers the elevations above the next
// segment's bound (above m_downTo, or 0, for the last) up to and including
// its own.
//
// Archive forms (little-endian):
//   method reference   16-bit type (1 simple, 2 complex, -1 none), record
//   method record      version 256, name
//   simple             method record, version 256, return id, statement list
//   complex            method record, version 256, segment list, m_downTo as
//                      a member of any family
//   segment list       version 256, 32-bit count, segment references
//   segment reference  16-bit 0 (-1 none), then version 256, statement list,
//                      upper bound as a member of any family, return id
#pragma once

#include <atomic>

#include "axl/stmts/axl_stmt.h"
#include "datapak/string_list.h"

class KcBoundedObj;
class KcColumnSet;
class KcDisplayMgr;
class KcGraphicObj;
class KcNftn;

class KcCGMethod : public KcXMLizer {
 public:
  enum KeMethodType : int { Simple = 1, Complex = 2 };

  // "name".
  void StoreXML(KcXMLArchive& archive) const override;
  // An empty name is refused (0).
  virtual int SetName(const CString& name);
  virtual KcBoundedObj* DoExecute(KcAxlContext* ctx) = 0;
  virtual KcBoundedObj* DoUpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object) = 0;
  // The first time, keeps the context's display manager; always true.
  virtual bool Init(KcAxlContext* ctx);
  // True when the last segment's bound is a constant below the elevation.
  virtual bool HasMoreDetail(double elevation) const;
  // Whether the statements read ViewerX, ViewerY or ViewerZoom.
  virtual bool DependsOnCameraLocation();
  // Whether the statements read the identifier (without regard to case);
  // the dependencies are found once, on the first question.
  virtual bool DependsOnIdentifierValue(const CString& name);
  // Finds the identifiers the statements read: ViewerZoom always, every
  // lookup, and ViewerX and ViewerY for a drawing.
  virtual bool UpdateDependencies();
  virtual bool Traverse(KcFunctionVisitor* visitor) const = 0;
  // Whether the statements that run at the context's elevation create an
  // object (a creation statement other than the composite).
  virtual bool ElevationHasContent(KcAxlContext* ctx) = 0;
  // Empties the method.
  virtual void DeleteContents();
  // A deep copy, or null when memory runs out.
  virtual KcCGMethod* Clone() const = 0;
  // Becomes a deep copy of the other method through its record: the record is
  // read into a new method, whose contents this one takes on success, so a
  // failed copy leaves this method as it was. 1 on success, else 0.
  virtual int Copy(const KcCGMethod* other);
  virtual int GetType() const = 0;
  virtual void Serialize(CArchive& ar);
  virtual ~KcCGMethod();

  // Runs the method; the caller owns the bounded object's reference. Out of
  // memory releases what was made and tells the display manager; null then.
  KcBoundedObj* Execute(KcAxlContext* ctx);
  // Re-applies the properties to an object made before (none: as Execute).
  KcBoundedObj* UpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object);
  // Places the objects made before (the bounded object's) again on the
  // context's transforms from the values they hold, evaluating no formula:
  // each statement's FollowTransforms in order, the names looked up in the
  // object's own table. An update gives the same when the statements'
  // values come out as before (ReadsOnlyTheRow). False for an object with
  // connection points, and where a statement or an object cannot take part,
  // with the context's transforms and active locator put back: the caller
  // updates the object then.
  bool FollowTransforms(KcAxlContext* ctx, KcBoundedObj* object);
  // Whether every formula of the statements reads nothing but constants,
  // its operands and the columns the set finds in its row, so that the
  // statements of any row of the set's query give the values they gave
  // before. False for a complex method (its segment follows the elevation).
  bool ReadsOnlyTheRow(KcColumnSet* columns) const;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();

  const CString& GetName() const { return m_name; }
  KcDisplayMgr* GetDisplayMgr() const { return m_displayMgr; }
  bool IsInitialized() const { return m_initialized; }

  // A new empty method of the type, or null.
  static KcCGMethod* CreateObject(int type);

 protected:
  KcCGMethod();
  explicit KcCGMethod(const CString& name);
  // Takes the name; starts uninitialised with no dependencies known.
  KcCGMethod(const KcCGMethod& other);
  KcCGMethod& operator=(const KcCGMethod&) = delete;

  // Exchanges the contents (name and the kind's members) with a method of the
  // same type.
  virtual void SwapContents(KcCGMethod& other);
  // The statements' part of FollowTransforms, with the object's names
  // looked up; false in the base.
  virtual bool DoFollowTransforms(KcAxlContext* ctx, KcBoundedObj* object);
  // Finds the return object, makes it immovable; reports a missing one.
  static KcGraphicObj* FindReturnObject(KcAxlContext* ctx, const CString& id);

 private:
  std::atomic<ULONG> m_refCount{1};
  CString m_name;
  KcDisplayMgr* m_displayMgr = nullptr;
  bool m_initialized = false;
  KcStringDLP* m_dependencies;
  bool m_dependenciesKnown = false;
};

CArchive& operator<<(CArchive& ar, const KcCGMethod* method);
// Types other than 1, 2 and -1 raise the user exception; a method whose
// record fails is released and the pointer left null.
CArchive& operator>>(CArchive& ar, KcCGMethod*& method);

class KcSimpleCGM : public KcCGMethod {
 public:
  KcSimpleCGM();
  // Adopts the list (null gives an empty one).
  KcSimpleCGM(const CString& name, KcAxlStmtDLP* statements, const CString& returnObjectId);
  KcSimpleCGM(const KcSimpleCGM& other);

  // The base's element, "returnObjectId", "statements".
  void StoreXML(KcXMLArchive& archive) const override;
  KcBoundedObj* DoExecute(KcAxlContext* ctx) override;
  KcBoundedObj* DoUpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  bool ElevationHasContent(KcAxlContext* ctx) override;
  void DeleteContents() override;
  KcCGMethod* Clone() const override;
  int GetType() const override { return Simple; }
  void Serialize(CArchive& ar) override;
  ~KcSimpleCGM() override;
  // An empty id is refused (0).
  virtual int SetReturnObjectId(const CString& id);

  KcAxlStmtDLP* GetStatements() const { return m_stmts; }
  const CString& GetReturnObjectId() const { return m_returnObjectId; }

 protected:
  void SwapContents(KcCGMethod& other) override;
  bool DoFollowTransforms(KcAxlContext* ctx, KcBoundedObj* object) override;

 private:
  KcAxlStmtDLP* m_stmts;
  CString m_returnObjectId;
};

// One level of detail of a complex method.
class KcRangeStmt : public KcXMLizer {
 public:
  KcRangeStmt();
  // Adopts the bound and the list (null gives an empty list).
  KcRangeStmt(KcNftn* upperBound, KcAxlStmtDLP* statements, const CString& returnObjectId);
  KcRangeStmt(const KcRangeStmt& other);
  KcRangeStmt& operator=(const KcRangeStmt&) = delete;

  // "stmts", "upperBound", "returnObjectId".
  void StoreXML(KcXMLArchive& archive) const override;
  virtual ~KcRangeStmt();
  // A deep copy, or null when memory runs out.
  virtual KcRangeStmt* Clone() const;
  virtual void Serialize(CArchive& ar);

  void Perform(KcAxlContext* ctx);
  void Layout(KcAxlContext* ctx);
  // Deletes the old bound and adopts the new one.
  void SetBound(KcNftn* upperBound);
  const KcNftn* GetBound() const { return m_upperBound; }
  void SetReturnObjectId(const CString& id) { m_returnObjectId = id; }
  const CString& GetReturnObjectId() const { return m_returnObjectId; }
  KcAxlStmtDLP* GetStatements() const { return m_stmts; }

 private:
  KcNftn* m_upperBound = nullptr;
  KcAxlStmtDLP* m_stmts;
  CString m_returnObjectId;
};

CArchive& operator<<(CArchive& ar, const KcRangeStmt* segment);
CArchive& operator>>(CArchive& ar, KcRangeStmt*& segment);

// The segments of a complex method; the method deletes them.
class KcRangeStmtDLP : public TOwnedList<KcRangeStmtDLP, KcRangeStmt, int> {
 public:
  // One element "stmt" per segment.
  void StoreXML(KcXMLArchive& archive) const override;
};

typedef TPtrListIterator<KcRangeStmt> KcRangeStmtDLPiter;

class KcComplexCGM : public KcCGMethod {
 public:
  KcComplexCGM();
  // Adopts both (a null list gives an empty one).
  KcComplexCGM(const CString& name, KcRangeStmtDLP* segments, KcNftn* downTo);
  KcComplexCGM(const KcComplexCGM& other);

  // The base's element, "segments", "downTo".
  void StoreXML(KcXMLArchive& archive) const override;
  KcBoundedObj* DoExecute(KcAxlContext* ctx) override;
  KcBoundedObj* DoUpdateObjectProperties(KcAxlContext* ctx, KcBoundedObj* object) override;
  bool Traverse(KcFunctionVisitor* visitor) const override;
  bool ElevationHasContent(KcAxlContext* ctx) override;
  void DeleteContents() override;
  KcCGMethod* Clone() const override;
  int GetType() const override { return Complex; }
  void Serialize(CArchive& ar) override;
  ~KcComplexCGM() override;

  // Deletes the old expression and adopts the new one.
  bool SetDownTo(KcNftn* downTo);
  const KcNftn* GetDownTo() const { return m_downTo; }
  KcRangeStmtDLP* GetSegments() const { return m_segments; }
  // The segment of the context's elevation with its index and bounds (each
  // output may be null); null when none covers it.
  KcRangeStmt* GetActiveSegment(KcAxlContext* ctx, int* index, double* lower, double* upper) const;

 protected:
  void SwapContents(KcCGMethod& other) override;

 private:
  KcRangeStmtDLP* m_segments;
  KcNftn* m_downTo = nullptr;
};
