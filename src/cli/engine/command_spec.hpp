// The declarations of a generic command-line grammar: commands and their arguments as constant
// data. The engine matches words against them; it knows no command of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk::cli::engine {

// A constant view of a constant array, usable inside constant expressions and in recursive
// declarations (a command's subcommands are commands).
template <class T>
class Slice {
 public:
  constexpr Slice() = default;
  template <std::size_t N>
  constexpr Slice(const T (&items)[N]) : data_(items), size_(N) {}  // NOLINT: implicit by design
  template <std::size_t N>
  constexpr Slice(const std::array<T, N>& items)  // NOLINT: implicit by design
      : data_(items.data()), size_(N) {}
  // Items that the caller keeps alive and unchanged for as long as the slice is used, such as the
  // storage of a grammar read while the program runs.
  constexpr Slice(const T* data, std::size_t size) : data_(data), size_(size) {}

  constexpr const T* begin() const { return data_; }
  constexpr const T* end() const { return data_ + size_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

// A copy of `spec` with one member changed: every declaration step below is one of these.
template <class Spec, class Member, class Value>
constexpr Spec with_member(Spec spec, Member Spec::*member, Value value) {
  spec.*member = value;
  return spec;
}

enum class ValueType : std::uint8_t { Text, Path, U64, U32, Flag };

enum class ArgForm : std::uint8_t {
  Positional,  // fills the next unfilled positional slot
  Option,      // --long-name VALUE or --long-name=VALUE
  Flag,        // --long-name, no value
  List,        // takes one or more words; once started, takes every later word
};

// One argument. Its long name is its identifier with "_" written as "-"; its value name is the
// identifier in upper case unless it declares another.
struct ArgSpec {
  std::string_view id;
  ArgForm form = ArgForm::Positional;
  ValueType type = ValueType::Text;
  bool is_required = false;
  char short_name = 0;
  std::optional<std::string_view> default_value;
  std::string_view conflicts_with;  // identifier of another argument; empty for none
  std::string_view help_text;
  std::string_view declared_value_name;  // empty: the identifier in upper case

  constexpr ArgSpec required() const { return with_member(*this, &ArgSpec::is_required, true); }
  constexpr ArgSpec defaults_to(std::string_view value) const {
    return with_member(*this, &ArgSpec::default_value, value);
  }
  constexpr ArgSpec conflicts(std::string_view other_id) const {
    return with_member(*this, &ArgSpec::conflicts_with, other_id);
  }
  constexpr ArgSpec help(std::string_view text) const {
    return with_member(*this, &ArgSpec::help_text, text);
  }
  constexpr ArgSpec short_flag(char letter) const {
    return with_member(*this, &ArgSpec::short_name, letter);
  }
  constexpr ArgSpec value_name(std::string_view name) const {
    return with_member(*this, &ArgSpec::declared_value_name, name);
  }
  constexpr bool takes_value() const { return form != ArgForm::Flag; }
  constexpr bool is_named() const { return form == ArgForm::Option || form == ArgForm::Flag; }
};

constexpr ArgSpec make_arg(std::string_view id, ArgForm form, ValueType type) {
  ArgSpec arg;
  arg.id = id;
  arg.form = form;
  arg.type = type;
  return arg;
}
constexpr ArgSpec positional(std::string_view id, ValueType type = ValueType::Text) {
  return make_arg(id, ArgForm::Positional, type);
}
constexpr ArgSpec option(std::string_view id, ValueType type = ValueType::Text) {
  return make_arg(id, ArgForm::Option, type);
}
constexpr ArgSpec flag(std::string_view id) {
  return make_arg(id, ArgForm::Flag, ValueType::Flag);
}
// A list of texts by default; a list of paths keeps whatever bytes its words carry.
constexpr ArgSpec trailing_list(std::string_view id, ValueType type = ValueType::Text) {
  return make_arg(id, ArgForm::List, type);
}

// A command, declared as `command("name").about("...").with_args(kArgs)`.
struct CommandSpec {
  std::string_view name;
  std::string_view about_text;
  std::string_view version;         // empty: the command has no version flag
  bool hidden = false;              // accepted, never listed in its parent's help
  Slice<std::string_view> aliases;  // accepted in place of the name, never listed
  bool subcommand_required = false;
  bool help_when_empty = false;  // no word at all: the parse ends with this command's help
  Slice<ArgSpec> args;
  Slice<CommandSpec> subcommands;

  constexpr CommandSpec about(std::string_view text) const {
    return with_member(*this, &CommandSpec::about_text, text);
  }
  constexpr CommandSpec with_version(std::string_view text) const {
    return with_member(*this, &CommandSpec::version, text);
  }
  constexpr CommandSpec hide() const { return with_member(*this, &CommandSpec::hidden, true); }
  constexpr CommandSpec with_aliases(Slice<std::string_view> names) const {
    return with_member(*this, &CommandSpec::aliases, names);
  }
  constexpr CommandSpec require_subcommand() const {
    return with_member(*this, &CommandSpec::subcommand_required, true);
  }
  constexpr CommandSpec help_if_empty() const {
    return with_member(*this, &CommandSpec::help_when_empty, true);
  }
  constexpr CommandSpec with_args(Slice<ArgSpec> declared) const {
    return with_member(*this, &CommandSpec::args, declared);
  }
  constexpr CommandSpec with_subcommands(Slice<CommandSpec> declared) const {
    return with_member(*this, &CommandSpec::subcommands, declared);
  }
};

constexpr CommandSpec command(std::string_view name) {
  CommandSpec spec;
  spec.name = name;
  return spec;
}

// Upper bounds that let a match live on the stack; the grammar's own tests check its tables
// against them.
inline constexpr std::size_t kMaxArgsPerCommand = 16;
inline constexpr std::size_t kMaxCommandDepth = 4;

}  // namespace vesk::cli::engine
