# zsh -f complete_zsh.zsh FPATH_DIR LINE : types LINE and a Tab into an interactive zsh on a
# pseudo-terminal, with the completion system and FPATH_DIR's completion functions loaded, and
# prints, one per line, every match that the completion offers.
#
# The matches are caught where every completion function adds them: a wrapper of compadd asks the
# builtin for the matches it would add (-O) and prints them before adding them as usual. Calls
# that only ask (-O, -A, -D) are passed through untouched.
zmodload zsh/zpty || exit 3
local fpath_dir=$1 line=$2
zpty shell zsh -f -i || exit 3
zpty -w shell "PS1=''; PROMPT_EOL_MARK=''; unsetopt zle_bracketed_paste 2>/dev/null"
zpty -w shell "fpath=(${(q)fpath_dir} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w shell 'compadd() {
  if [[ " ${@[1,(i)(-|--)]} " == *" -"[OAD]" "* ]]; then builtin compadd "$@"; return; fi
  local -a caught; builtin compadd -O caught "$@"; local m
  for m in $caught; do print -r -- "<${(U):-match}>$m"; done
  builtin compadd "$@"; }'
# Printed once the completion has run; the markers are spelt at run time so that the echo of
# the typed lines never holds them.
zpty -w shell 'comppostfuncs=(__done); __done() { print -r -- "<${(U):-done}>"; exit }'
zpty -w shell "$line"$'\t'
local output
while zpty -r shell output; do
  [[ $output == *'<DONE>'* ]] && break
  [[ $output == *'<MATCH>'* ]] && print -r -- "${${output#*<MATCH>}%$'\r'}"
done
zpty -d shell
