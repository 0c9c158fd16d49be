#include "runner/options/substring_automaton.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string_view>

namespace vesk::runner {

SubstringAutomaton::SubstringAutomaton(const std::vector<std::string>& patterns) {
  // The trie, from the patterns in byte order: each pattern shares with the one before it the
  // path of their common prefix and adds nodes for the rest. So the children of a node are made
  // in byte order, and no lookup is needed while it grows.
  std::vector<std::string_view> sorted(patterns.begin(), patterns.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<bool> ends{false};
  std::vector<Node> parents{kRoot};
  std::vector<unsigned char> bytes{0};
  std::vector<Node> path{kRoot};  // the nodes of the pattern before, by depth
  std::string_view before;
  for (const std::string_view pattern : sorted) {
    const std::size_t shared = static_cast<std::size_t>(
        std::mismatch(pattern.begin(), pattern.end(), before.begin(), before.end()).first -
        pattern.begin());
    path.resize(shared + 1);
    for (std::size_t depth = shared; depth < pattern.size(); ++depth) {
      path.push_back(Node(ends.size()));
      parents.push_back(path[depth]);
      bytes.push_back(static_cast<unsigned char>(pattern[depth]));
      ends.push_back(false);
    }
    ends[path[pattern.size()]] = true;
    before = pattern;
  }

  // Each node's edges side by side (a counting sort by parent keeps them in byte order).
  nodes_.resize(ends.size());
  for (Node node = 1; node < nodes_.size(); ++node) ++nodes_[parents[node]].edge_count;
  std::uint32_t next_edge = 0;
  for (NodeInfo& info : nodes_) {
    info.first_edge = next_edge;
    next_edge += info.edge_count;
  }
  edges_.resize(next_edge);
  std::vector<std::uint32_t> filled(nodes_.size(), 0);
  for (Node node = 1; node < nodes_.size(); ++node) {
    const Node parent = parents[node];
    edges_[nodes_[parent].first_edge + filled[parent]++] = Edge{bytes[node], node};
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
