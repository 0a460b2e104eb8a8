// The properties a design object has set, one line each, for kvscene's
// "tree --props" and the studio script's "dump selection":
//   INDENTprop PATH VALUE[ | DEFAULT]<tab>NAME
// where PATH is the dispatch ids of the property's path joined by ".".
#pragma once

#include <ostream>
#include <string>

class KcProperty;
class KcPropertyBag;

// The dispatch ids of the property's path joined by ".", as kvscene's set
// takes them.
std::string PropertyPathText(const KcProperty* property);

void ListProperties(KcPropertyBag& object, const std::string& indent, std::ostream& out);
