// A chart of the host's layout (graph creation mode 8) carries, after its
// dimension record and its kind's records, a host-extras record last: the
// label its items get and the host's column names that the label's formula
// may name. The spiral, horizon and cluster items show that label as a
// centred text above their middle; the trees label their boxes with it.
#pragma once

#include "platform/afx/cstring.h"

class KcDrawingLevel;
class KcFactoryParser;
class KcGraphFactory;
class KcJovExtrasGraphOption;
class KcProjectDoc;
class KcPropertyBag;
class KcTextNode;

// The factory's last record when it is a host-extras record, else null.
KcJovExtrasGraphOption* GetHostExtras(const KcGraphFactory& factory);
// The text with "=" put in front (when it lacks one) parsed over the
// host's columns as the formula of the node's property; one that does not
// parse is kept as typed, without a message (an import has nobody to
// answer one); false then.
bool SetHostFormula(KcProjectDoc* document, KcPropertyBag* node, LONG id, const KcJovExtrasGraphOption& extras,
                    const CString& text);
// Sets the host label on the text: with a label text, the text with "="
// put in front (when it lacks one) parsed as a formula over the host's
// columns, the text showing that formula; without, the constant word of
// string 18259. A formula that does not parse is kept as typed, without a
// message (an import has nobody to answer one); false then.
bool SetHostLabel(KcProjectDoc* document, KcTextNode* text, const KcJovExtrasGraphOption& extras,
                  const CString& labelText);
// The item label of a host chart's spiral, horizon or cluster: nothing
// (true) when the record asks for no label; else, added to the item level
// after the item's shape, a text at (0, height / 4), width wide and
// height / 2 high, of 10 points, not underlined and centred, labelled by
// SetHostLabel with the record's label text. False when the text cannot be
// made.
bool AddHostItemLabel(KcProjectDoc* document, KcDrawingLevel* items, const KcJovExtrasGraphOption& extras,
                      double height, double width);
