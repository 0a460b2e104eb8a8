// A scene written as text, one line per scene, level, axis entry and node
// (depth by indentation): what kvscene tree prints and the studio script's
// "dump nodes" shows. With properties, each object's properties follow it
// (nodes/property_listing.h). Data-set and form templates are listed below
// their node, level by level.
#pragma once

#include <ostream>
#include <string>

class KcDrawing;
class KcDrawingNode;

void ListScene(KcDrawing* scene, bool properties, std::ostream& out);
void ListNode(KcDrawingNode* node, int depth, bool properties, std::ostream& out);
// A word as the listing writes it: in double quotes when empty or holding
// blanks or quotes (a quote doubled).
std::string QuoteListingWord(const std::string& word);
