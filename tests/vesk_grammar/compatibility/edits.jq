# Edits of a grammar model, for the compatibility corpus: each case of corpus.txt is one filter
# over the committed model, written with these.

# The command at the path of names below the root (the root itself for []), changed by f.
def command($names; f):
  if ($names | length) == 0 then f
  else .subcommands |= map(if .name == $names[0] then command($names[1:]; f) else . end)
  end;

# The argument `id` of a command, changed by f; `drop_argument` removes it.
def argument($id; f): .arguments |= map(if .id == $id then f else . end);
def drop_argument($id): .arguments |= map(select(.id != $id));

# The positions of a command's positionals, counted again after arguments moved.
def renumber:
  reduce range(0; .arguments | length) as $i ({n: 0, c: .};
    if .c.arguments[$i].position == null then .
    else .c.arguments[$i].position = .n | .n += 1 end) | .c;

# A value type with the range the model gives it.
def retype($type):
  .type = $type
  | .range = (if $type == "u64" then {min: "0", max: "18446744073709551615"}
              elif $type == "u32" then {min: "0", max: "4294967295"}
              else null end);

# New declarations, with every member a model gives them.
def option_decl($id; $type):
  {id: $id, form: "option", long: ($id | gsub("_"; "-")), short: null,
   value_name: ($id | ascii_upcase), type: $type, range: null, default: null, required: false,
   conflicts_with: null, help: "", position: null} | retype($type);
def flag_decl($id):
  {id: $id, form: "flag", long: ($id | gsub("_"; "-")), short: null, value_name: null,
   type: "flag", range: null, default: null, required: false, conflicts_with: null, help: "",
   position: null};
def command_decl($name):
  {name: $name, aliases: [], about: "", version: null, hidden: false, help_when_empty: false,
   subcommand_required: false, arguments: [], subcommands: []};

# In the model: the command at $names changed by f.
def at($names; f): .root |= command($names; f);
