// KcAxisLocatorMap: one entry of a level's axis-locator map. It names the
// axes (none, one, or X then Y) under whose locator a set of the level's
// top-level nodes is placed. Axes and nodes are named, so that a map
// survives copying and reading while the axis nodes live in the data set's
// graph; a read or copied entry holds the node names until RebindNodes
// finds the nodes among the level's children.
//
// Entry record: u16 0x0100, the axis names (string list), u32 count, the
// node names. Map record: u16 0x0100, u32 count, the entries.
#pragma once

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/indexed_node_list.h"
#include "datapak/string_list.h"

class KcStmtSetActiveLocator;

class KcAxisLocatorMap {
 public:
  KcAxisLocatorMap() = default;
  // The axis names are the names of the nodes given (nulls left out).
  KcAxisLocatorMap(KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  // The axis names, and the names of the other's nodes as stored names.
  KcAxisLocatorMap(const KcAxisLocatorMap& other);
  KcAxisLocatorMap& operator=(const KcAxisLocatorMap&) = delete;
  virtual ~KcAxisLocatorMap();

  void Serialize(CArchive& ar);
  // The same entry, or one whose axis names are the same set (exactly).
  bool Equals(const KcAxisLocatorMap& other) const;
  // The statement that makes the entry's locator active: the axis names
  // without white space, or no list for an entry without axes.
  KcStmtSetActiveLocator* CreateSetActiveLocator() const;
  // Finds each stored name among the children (as stored, case ignored)
  // and takes the node; a name no child carries is skipped (the entry
  // keeps the others). False when one was missing.
  bool RebindNodes(const KcDrawingNodeDLP& children);
  // The axis name equal to the old one takes the node's current name.
  void RenameAxis(KcDrawingNode* axis, const CString& oldName);
  bool HasAxes() const { return !m_axisNames.IsEmpty(); }
  // The axis names joined by ",".
  CString GetAxisText() const;

  KcStringDLP m_axisNames;
  KcIndexedNodeDLP m_nodes;
  KcStringDLP m_nodeNames;
};

class KcAxisLocatorMapDLP : public TPtrList<KcAxisLocatorMap> {
 public:
  KcAxisLocatorMapDLP() = default;
  KcAxisLocatorMapDLP(const KcAxisLocatorMapDLP&) = delete;
  KcAxisLocatorMapDLP& operator=(const KcAxisLocatorMapDLP&) = delete;
  ~KcAxisLocatorMapDLP() { DeleteAll(); }
  using TPtrList<KcAxisLocatorMap>::Find;

  void DeleteAll() {
    while (!IsEmpty()) delete RemoveHead();
  }
  // The map record; counts are bounded by the bytes left.
  void Serialize(CArchive& ar);
  // The entry of the pair, in either order (one axis: the entry of that
  // axis alone; none: the entry without axes). With `create`, a missing
  // entry is made from the axes and appended; otherwise null.
  KcAxisLocatorMap* Find(KcDrawingNode* xAxis, KcDrawingNode* yAxis, bool create = true);
  // The entry of the axis names given (as Find, by names); created when
  // missing and asked.
  KcAxisLocatorMap* FindByNames(const CStringArray& axisNames, bool create);
  // The entry of the axis nodes given (any number, any order), made from
  // them and appended when missing.
  KcAxisLocatorMap* FindForAxes(const KcDrawingNodeDLP& axes);
  // The first entry holding the node; with deep, one holding a node of the
  // node's name at any depth, when that node is the node.
  KcAxisLocatorMap* FindByNode(const KcDrawingNode* node, bool deep = false) const;
  bool IsPlaced(const KcDrawingNode* node) const { return FindByNode(node) != nullptr; }
};

typedef TPtrListIterator<KcAxisLocatorMap> KcAxisLocatorMapDLPiter;
