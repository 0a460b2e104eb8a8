// What the multivariate, pie, stock, candlestick, timeline and event-band
// kinds share: the column tests of their SetColumns and the few
// node-building steps that write a constant or a column's lookup.
#pragma once

#include "datapak/string_list.h"
#include "platform/afx/cstring.h"

class KcCartesianAxisNode;
class KcFactoryParser;
class KcGraphFactory;
class KcGraphNode;
class KcJovExtrasGraphOption;
class KcProjectDoc;
class KcPropertyBag;

// Whether the column is one of the names, compared case-sensitively; an
// empty column counts as found when it is optional, else as missing.
bool IsChosenColumnAmong(const CString& column, const KcStringDLP& names, bool optional);

// A copy of each name in the list, in order; the list's old entries go.
void CopyColumnNames(const KcStringDLP& names, KcStringDLP& copy);

// The constant, then, for a column given, the numeric lookup of the column
// as the property's formula (the constant stays as its default).
void SetNumberOrLookup(KcFactoryParser& parser, KcPropertyBag* node, LONG id, double constant,
                       const CString& column);

// A cartesian axis of the orientation (0 X, 1 Y) and scale kind (0 linear,
// 2 date-time) named by the string, taken by the graph; the graph's
// reference only is kept (null when refused).
KcCartesianAxisNode* AddNamedAxis(KcProjectDoc* document, KcGraphNode* graph, int orientation, int scaleKind,
                                  UINT nameId);

// The text of the string resource.
CString LoadResourceText(UINT id);

// A chart imported from the host query product (the host layout's mode)
// ends its records with the host extras record: that record, or null when
// the last record is another.
KcJovExtrasGraphOption* HostChartExtras(const KcGraphFactory& factory);

// The formula text of a host chart's label or tool tip as the factory's
// parser takes it: without its leading "=", in brackets, so that it joins
// other parts as one operand.
CString HostFormulaOperand(const CString& text);
