// vesk's grammar declared with CLI11, the peer that parse_cli is measured against. The
// declarations are made from vesk's own command table, so both sides always describe the same
// top-level and live subcommands with the same arguments, texts, defaults and conflicts.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::bench {

// Where CLI11 stores one argument's value; every argument gets one, whatever its type.
struct Cli11Slot {
  std::string text;
  std::uint64_t u64 = 0;
  std::uint32_t u32 = 0;
  bool flag = false;
  std::vector<std::string> list;
};

// A CLI11 application for vesk with the variables its arguments are bound to. Building one is
// what a CLI11 program does at start-up; parse_cli does the equivalent on every call.
struct Cli11Grammar {
  std::unique_ptr<CLI::App> app;
  std::vector<Cli11Slot> slots;  // reserved up front: the app holds pointers into it
  // The subcommands in declaration order, asked after a parse which one was chosen, as a CLI11
  // program asks each of its subcommand handles.
  std::vector<CLI::App*> top_level;
  std::vector<CLI::App*> nested;  // the subcommands of `live`
};

Cli11Grammar build_cli11_grammar();

// What a CLI11 parse chose, or the exit code of the error CLI11 raised. The names refer to the
// grammar's own strings, so reporting the outcome allocates nothing of its own.
struct Cli11Outcome {
  bool parsed = false;
  std::string_view command;       // the chosen top-level subcommand
  std::string_view live_command;  // under `live`: its chosen subcommand
  int error_exit_code = 0;
};

// `argv` is a complete argument vector, program name first, each item NUL-terminated.
Cli11Outcome parse_with_cli11(Cli11Grammar& grammar, std::span<const char* const> argv);

}  // namespace vesk::bench
