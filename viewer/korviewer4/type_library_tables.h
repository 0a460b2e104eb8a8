// The viewer control's type library, KORVIEWERLib 4.0: the dispatch
// interface _DKorViewer (its methods 6 to 41 with Refresh and AboutBox; the
// five hidden properties 1 to 5 are reachable by name and id but not
// described), the event interface _DKorViewerEvents (11 events) and the
// class KorViewer. The module carries the library as its resource TYPELIB 1,
// written at build time by korviewer4_tlb from these tables.
#pragma once

#include "platform/ole/type_library.h"

namespace korviewer {

korvane::ole::TypeLibraryDescription DescribeTypeLibrary();

}  // namespace korviewer
