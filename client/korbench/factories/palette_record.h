// The record in which a palette page keeps its template nodes, and where
// it keeps it: the studio profile's section "Palettes", one binary value
// per page named after the page's caption. The record is a node list
// (u16 0x0100, u32 count, each node with its class record).
//
// Reading keeps what it could read: a damaged value (a count beyond its
// bytes, a node class the studio does not know, a cut node) gives the nodes
// before the damage. Writing builds the whole record first and stores it
// only when it was built whole, so a failure leaves the old value.
#pragma once

#include <vector>

#include "client/korbench/nodes/drawing_node.h"
#include "platform/afx/cstring.h"

class KcShapeNodeFactoryDLP;

inline constexpr LPCTSTR kPalettesSection = "Palettes";

// The template nodes of the factories, in order (one reference each);
// factories without a template are skipped.
void CollectTemplateNodes(const KcShapeNodeFactoryDLP& factories, KcDrawingNodeDLP& nodes);

// The record's bytes; throws the class library's exceptions of the node
// writers.
std::vector<BYTE> WritePaletteRecord(const KcDrawingNodeDLP& nodes);
// Appends the nodes read to the list; true when the record was read whole.
bool ReadPaletteRecord(const BYTE* data, size_t size, KcDrawingNodeDLP& nodes);

// The page's value in the profile; false when it is missing or empty.
bool LoadPaletteValue(const CString& page, std::vector<BYTE>& bytes);
// Replaces the page's value; false when it cannot be written.
bool StorePaletteValue(const CString& page, const std::vector<BYTE>& bytes);
