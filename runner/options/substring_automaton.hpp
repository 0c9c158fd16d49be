// Whether a text holds any of many substrings, in one pass over the text: an automaton over the
// patterns' bytes (a trie whose nodes also lead to the node of their longest proper suffix that
// is in the trie), built once in time linear in the patterns' bytes. Selecting cases by 10 000
// substring filters thus reads each case name once instead of once per filter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::runner {

class SubstringAutomaton {
 public:
  // Patterns are byte strings; they may overlap, repeat, contain any byte value or be empty (the
  // empty pattern occurs in every text).
  explicit SubstringAutomaton(const std::vector<std::string>& patterns);

  // True when at least one pattern occurs in `text`. Reads each byte of `text` at most once and
  // follows at most as many suffix links as it has read bytes.
  bool occurs_in(std::string_view text) const;

 private:
  using Node = std::uint32_t;
  static constexpr Node kRoot = 0;

  struct Edge {
    unsigned char byte;
    Node target;
  };
  struct NodeInfo {
    std::uint32_t first_edge = 0;  // into edges_, sorted by byte
    std::uint32_t edge_count = 0;
    Node suffix = kRoot;        // the longest proper suffix that is in the trie
    bool ends_pattern = false;  // a pattern ends here or at one of its suffixes
  };

  // The child of `node` by `byte`, or kRoot when there is none (no edge leads back to the root).
  Node child(Node node, unsigned char byte) const;
  // Where reading `byte` at `node` leads.
  Node step(Node node, unsigned char byte) const;

  std::vector<NodeInfo> nodes_;
  std::vector<Edge> edges_;
  std::array<Node, 256> from_root_{};  // the root's moves, one per byte
};

}  // namespace vesk::runner
