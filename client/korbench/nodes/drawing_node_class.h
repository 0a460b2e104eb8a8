// KcDrawingNodeClass: the class number stored before every node record of a
// scene, a level, a group or the clipboard, which says which node class to
// build when the record is read back. The table of numbers and class names
// is fixed; a number builds a node once its class has joined the table with
// RegisterNodeClass (the classes of this library join when first asked).
//
// Records (little-endian, in the class library's archive):
//   class record       u16 0x0100, u32 class number
//   node with class    the class record, then the node's own record
#pragma once

#include "platform/afx/archive.h"
#include "platform/kernel/win_types.h"

class KcDrawingNode;

class KcDrawingNodeClass {
 public:
  // The number a reader starts with: all bits set, no class.
  static constexpr DWORD kNoClass = 0xFFFFFFFFu;

  KcDrawingNodeClass() = default;
  explicit KcDrawingNodeClass(DWORD number) : m_number(number) {}
  virtual ~KcDrawingNodeClass() = default;

  // A new, empty node of the class (reference count 1); null for a number
  // without a class or whose class has not joined.
  KcDrawingNode* CreateNode() const;
  // The class name of the table ("rectangle", "composite" ...);
  // "!!!UNKNOWN!!!" for a number without a class.
  CString GetClassName() const;

  DWORD m_number = kNoClass;
};

// Makes the empty node of one class number.
using KcNodeClassCreator = KcDrawingNode* (*)();
// Joins a node class to the table: from now on its number builds nodes
// with `create`. A number without a class in the table is refused (false).
bool RegisterNodeClass(DWORD number, KcNodeClassCreator create);

void WriteNodeClass(CArchive& ar, const KcDrawingNodeClass& nodeClass);
// A version other than 0x0100 is the scene-format error.
void ReadNodeClass(CArchive& ar, KcDrawingNodeClass& nodeClass);
// The node's class record, then its record.
void WriteNodeWithClass(CArchive& ar, KcDrawingNode* node);
// A new node (reference count 1) of the class record's number with its
// record read; an obsolete class is replaced by its successor. A number
// without a class, or no replacement, is the scene-format error.
KcDrawingNode* ReadNodeWithClass(CArchive& ar);
