/*
 * Walks a scene depth first and writes each object to the stream as it is met. ListScene puts out
 * the scene's own nodes, then for each level its heading, its axis entries and its nodes; ListNode
 * writes one node and calls itself for what hangs below it. The depth passed down sets the
 * indentation, so a caller gives one more than the depth of the line above.
 */
#include "client/korbench/scene/scene_listing.h"

#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/property_listing.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/scene/axis_locator_map.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"

namespace {
namespace scene_listing {

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// An empty name still comes out as a pair of quotes, so the word after "query" is present on the
// line.
std::string Quoted(const std::string& text) {
  if (text.empty() || text.find_first_of(" \t") != std::string::npos) return "\"" + text + "\"";
  return text;
}

// "none" stands both for a missing bound and for one whose Write fails.
std::string BoundText(const KcNftn* bound) {
  CString text;
  if (bound == nullptr || !bound->Write(text)) return "none";
  return Str(text);
}

}  // namespace scene_listing
}  // namespace

using namespace scene_listing;

std::string QuoteListingWord(const std::string& word) {
  // A quote alone is enough to need quoting: a"b is written as "a""b", while ab passes unchanged.
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string quoted = "\"";
  for (const char ch : word) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

// The node must not be null, as it is used at once. The casts below are separate tests, not
// alternatives, so a node that matches several kinds gets the parts of each, in this order.
void ListNode(KcDrawingNode* node, int depth, bool properties, std::ostream& out) {
  const std::string indent(static_cast<size_t>(2 * depth), ' ');
  KcDrawingNodeClass nodeClass;
  node->GetClass(nodeClass);
  out << indent << "node " << nodeClass.m_number << " " << Str(node->GetClassName()) << " " << Str(node->GetName());
  if (auto* link = dynamic_cast<KcDataLinkNode*>(node)) out << " query " << Quoted(Str(link->GetQueryName()));
  out << "\n";
  if (properties) ListProperties(*node, indent + "  ", out);
  if (auto* wormhole = dynamic_cast<KcWormholeNode*>(node)) ListNode(wormhole->GetSettings(), depth + 1, properties, out);
  if (auto* group = dynamic_cast<KcGroupNode*>(node)) {
    // GetNext returns the current child and moves the position on, which is why the loop has no
    // step of its own.
    for (POSITION position = group->GetChildren().GetHeadPosition(); position != nullptr;)
      ListNode(group->GetChildren().GetNext(position), depth + 1, properties, out);
  }
  if (auto* control = dynamic_cast<KcControlNode*>(node); control != nullptr && control->GetDataLink() != nullptr)
    ListNode(control->GetDataLink(), depth + 1, properties, out);
  // A data node: its link, then its template's levels.
  if (auto* data = dynamic_cast<KcDataNode*>(node)) {
    if (data->GetDataLink() != nullptr) ListNode(data->GetDataLink(), depth + 1, properties, out);
    for (int i = 0; i < data->GetTemplate()->GetLevelCount(); ++i) {
      const KcDrawingLevel* level = data->GetTemplate()->GetLevelAt(i);
      // The level's line takes the place of depth + 1, so its nodes go to depth + 2: under a node
      // at depth 1, the level is indented by four spaces and its nodes by six.
      out << indent << "  template level " << Str(level->GetName()) << "\n";
      for (POSITION at = level->GetChildren().GetHeadPosition(); at != nullptr;)
        ListNode(level->GetChildren().GetNext(at), depth + 2, properties, out);
    }
  }
}

void ListScene(KcDrawing* scene, bool properties, std::ostream& out) {
  out << "scene " << QuoteListingWord(Str(scene->GetName())) << "\n";
  if (properties) ListProperties(*scene, "  ", out);
  for (POSITION at = scene->GetSceneNodes().GetHeadPosition(); at != nullptr;)
    ListNode(scene->GetSceneNodes().GetNext(at), 1, properties, out);
  for (int i = 0; i < scene->GetLevelCount(); ++i) {
    KcDrawingLevel* level = scene->GetLevelAt(i);
    // The first level has no transition from a level above it to show, so its line carries the
    // scene's top bound instead.
    out << "  level " << Str(level->GetName()) << " "
        << BoundText(i == 0 ? scene->GetTopBound() : scene->GetTransitionOfLevel(level)) << "\n";
    for (POSITION at = level->GetAxisMap().GetHeadPosition(); at != nullptr;) {
      KcAxisLocatorMap* entry = level->GetAxisMap().GetNext(at);
      out << "    entry (" << Str(entry->GetAxisText()) << "):";
      std::string separator = " ";
      // The separator changes only after the first name is written, giving "a, b" with no comma
      // before a or after b.
      for (POSITION n = entry->m_nodes.GetHeadPosition(); n != nullptr; separator = ", ")
        out << separator << Str(entry->m_nodes.GetNext(n)->GetName());
      out << "\n";
    }
    for (POSITION at = level->GetChildren().GetHeadPosition(); at != nullptr;)
      ListNode(level->GetChildren().GetNext(at), 2, properties, out);
  }
}
