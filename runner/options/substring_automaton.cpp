#include "runner/options/substring_automaton.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <unordered_map>

namespace vesk::runner {
namespace {

// A trie edge while the trie is built: from `parent` by `byte` to `child`.
struct BuildEdge {
  std::uint32_t parent;
  unsigned char byte;
  std::uint32_t child;
};

}  // namespace

SubstringAutomaton::SubstringAutomaton(const std::vector<std::string>& patterns) {
  // The trie: nodes numbered in creation order, edges found through a map while it grows.
  std::vector<bool> ends{false};
  std::vector<BuildEdge> build_edges;
  std::unordered_map<std::uint64_t, Node> by_parent_and_byte;
  for (const std::string& pattern : patterns) {
    Node node = kRoot;
    for (const char signed_byte : pattern) {
      const auto byte = static_cast<unsigned char>(signed_byte);
      const std::uint64_t key = (std::uint64_t{node} << 8) | byte;
      const auto [found, added] = by_parent_and_byte.try_emplace(key, Node(ends.size()));
      if (added) {
        build_edges.push_back(BuildEdge{node, byte, found->second});
        ends.push_back(false);
      }
      node = found->second;
    }
    ends[node] = true;
  }
  by_parent_and_byte = {};

  // Each node's edges side by side, sorted by byte.
  std::sort(build_edges.begin(), build_edges.end(), [](const BuildEdge& a, const BuildEdge& b) {
    return a.parent != b.parent ? a.parent < b.parent : a.byte < b.byte;
  });
  nodes_.resize(ends.size());
  edges_.reserve(build_edges.size());
  for (const BuildEdge& edge : build_edges) {
    NodeInfo& parent = nodes_[edge.parent];
    if (parent.edge_count == 0) parent.first_edge = static_cast<std::uint32_t>(edges_.size());
    ++parent.edge_count;
    edges_.push_back(Edge{edge.byte, edge.child});
  }
  for (std::size_t node = 0; node < nodes_.size(); ++node) nodes_[node].ends_pattern = ends[node];

  // Suffix links, breadth first: a node's link is found from its parent's, which lies nearer
  // the root. A node ends a pattern when its suffix does, so a match never needs the chain.
  from_root_.fill(kRoot);
  std::deque<Node> queue;
  const NodeInfo& root = nodes_[kRoot];
  for (std::uint32_t i = root.first_edge; i < root.first_edge + root.edge_count; ++i) {
    from_root_[edges_[i].byte] = edges_[i].target;
    queue.push_back(edges_[i].target);  // their suffix is the root
  }
  while (!queue.empty()) {
    const Node parent = queue.front();
    queue.pop_front();
    const NodeInfo info = nodes_[parent];
    for (std::uint32_t i = info.first_edge; i < info.first_edge + info.edge_count; ++i) {
      const Node node = edges_[i].target;
      NodeInfo& child_info = nodes_[node];
      child_info.suffix = step(info.suffix, edges_[i].byte);
      child_info.ends_pattern = child_info.ends_pattern || nodes_[child_info.suffix].ends_pattern;
      queue.push_back(node);
    }
  }
}

SubstringAutomaton::Node SubstringAutomaton::child(Node node, unsigned char byte) const {
  const NodeInfo& info = nodes_[node];
  const auto first = edges_.begin() + info.first_edge;
  const auto last = first + info.edge_count;
  const auto found = std::lower_bound(
      first, last, byte, [](const Edge& edge, unsigned char wanted) { return edge.byte < wanted; });
  return found != last && found->byte == byte ? found->target : kRoot;
}

SubstringAutomaton::Node SubstringAutomaton::step(Node node, unsigned char byte) const {
  while (node != kRoot) {
    if (const Node next = child(node, byte); next != kRoot) return next;
    node = nodes_[node].suffix;
  }
  return from_root_[byte];
}

bool SubstringAutomaton::occurs_in(std::string_view text) const {
  if (nodes_[kRoot].ends_pattern) return true;  // the empty pattern
  Node node = kRoot;
  for (const char signed_byte : text) {
    node = step(node, static_cast<unsigned char>(signed_byte));
    if (nodes_[node].ends_pattern) return true;
  }
  return false;
}

}  // namespace vesk::runner
