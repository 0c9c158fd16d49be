/*
 * Sorts the command-line words into option values, kept by table row, and free arguments, or stops
 * with a syntax error. The long, short and value steps share one cursor into the words, so a step
 * that takes the next word as a value also moves the main loop past it. Repetition is checked only
 * after the walk, so any other syntax fault is reported in preference to an option given twice.
 */
#include "runner/options/command_line_matcher.hpp"

#include <algorithm>
#include <optional>

#include "common/utf8.hpp"
#include "runner/options/option_messages.hpp"

namespace vesk::runner {

// The pointer leads into this object and is valid only while the stored values stay unchanged.
const std::string* MatchedOptions::value(std::size_t row) const {
  const auto& given = values(row);
  return given.empty() ? nullptr : &given.front();
}

namespace {

bool is_one_character(std::string_view text) {
  // The length announced by the first byte must be the whole size; the bytes after it are not
  // looked at.
  return !text.empty() && utf8::announced_length(text.front()) == text.size();
}

const OptionSpec* find_short(std::span<const OptionSpec> table, std::string_view name) {
  for (const OptionSpec& spec : table) {
    if (!spec.short_name.empty() && spec.short_name == name) return &spec;
  }
  return nullptr;
}

const OptionSpec* find_long(std::span<const OptionSpec> table, std::string_view name) {
  for (const OptionSpec& spec : table) {
    // The empty check matters for `--=x`, whose name is empty and would otherwise match a row that
    // has only a short name.
    if (!spec.long_name.empty() && spec.long_name == name) return &spec;
  }
  return nullptr;
}

// Walks the words once, left to right; the first fault ends the walk.
class CommandLineMatcher {
 public:
  CommandLineMatcher(std::span<const OptionSpec> table, std::span<const std::string> words)
      : table_(table), words_(words), matched_(table.size()) {}

  std::variant<MatchedOptions, SyntaxError> run() {
    while (next_ < words_.size()) {
      const std::string& item = words_[next_++];
      if (item == "--") {
        while (next_ < words_.size()) matched_.add_free_argument(words_[next_++]);
      } else if (item.size() < 2 || item.front() != '-') {
        matched_.add_free_argument(item);
      } else if (item[1] == '-') {
        if (auto error = long_option(std::string_view(item).substr(2))) return *error;
      } else {
        if (auto error = short_cluster(std::string_view(item).substr(1))) return *error;
      }
    }
    // Rows are checked in table order, so with two repeated options the earlier row is reported,
    // not the one typed first.
    for (std::size_t row = 0; row < table_.size(); ++row) {
      if (!table_[row].repeatable && matched_.values(row).size() > 1) {
        return SyntaxError{messages::option_given_twice(table_[row].key())};
      }
    }
    // The result is moved out of the member, so a matcher is good for one run.
    return std::move(matched_);
  }

 private:
  std::optional<SyntaxError> long_option(std::string_view body) {
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    // A one-character name after two dashes is looked up among the short names only, so `--x`
    // finds the same row as `-x`.
    const OptionSpec* spec =
        is_one_character(name) ? find_short(table_, name) : find_long(table_, name);
    if (spec == nullptr) return SyntaxError{messages::unrecognized_option(name)};
    if (equals != std::string_view::npos) {
      if (!spec->takes_value()) return SyntaxError{messages::flag_takes_no_argument(name)};
      matched_.add(row_of(*spec), std::string(body.substr(equals + 1)));
      return std::nullopt;
    }
    return take_value(*spec, name);
  }

  std::optional<SyntaxError> short_cluster(std::string_view cluster) {
    while (!cluster.empty()) {
      // A character cut off at the end of the word may announce more bytes than remain; without
      // the limit, `remove_prefix` would run past the end.
      const std::size_t length = std::min(utf8::announced_length(cluster.front()), cluster.size());
      const std::string_view name = cluster.substr(0, length);
      cluster.remove_prefix(length);
      const OptionSpec* spec = find_short(table_, name);
      if (spec == nullptr) return SyntaxError{messages::unrecognized_option(name)};
      // The rest of the word is the value, unchanged: for an option `j` that takes one, `-j4`
      // records "4" and `-j=4` records "=4".
      if (spec->takes_value() && !cluster.empty()) {
        matched_.add(row_of(*spec), std::string(cluster));
        return std::nullopt;
      }
      if (auto error = take_value(*spec, name)) return error;
    }
    return std::nullopt;
  }

  // A flag is recorded as it is; an option without an attached value takes the next word,
  // whatever that word looks like.
  std::optional<SyntaxError> take_value(const OptionSpec& spec, std::string_view name_as_typed) {
    if (!spec.takes_value()) {
      matched_.add(row_of(spec), std::string());
      return std::nullopt;
    }
    if (next_ >= words_.size()) {
      return SyntaxError{messages::missing_option_argument(name_as_typed)};
    }
    matched_.add(row_of(spec), words_[next_++]);
    return std::nullopt;
  }

  std::size_t row_of(const OptionSpec& spec) const {
    // The row is the distance from the table's start, so `spec` must be an element of the table
    // itself, not a copy.
    return static_cast<std::size_t>(&spec - table_.data());
  }

  std::span<const OptionSpec> table_;
  std::span<const std::string> words_;
  std::size_t next_ = 0;
  MatchedOptions matched_;
};

}  // namespace

std::variant<MatchedOptions, SyntaxError> match_command_line(std::span<const OptionSpec> table,
                                                             std::span<const std::string> words) {
  return CommandLineMatcher(table, words).run();
}

}  // namespace vesk::runner
