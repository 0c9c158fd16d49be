# zsh -f complete_zsh.zsh FPATH_DIR DIR LINE... : types each LINE and a Tab into one interactive
# zsh on a pseudo-terminal, with the completion system and FPATH_DIR's completion functions
# loaded, and prints "@@" and then, one per line, every match that the completion offers. The
# shell runs in DIR.
#
# The matches are caught where every completion function adds them: a wrapper of compadd asks the
# builtin for the matches it would add (-O) and prints them before adding them as usual. Calls
# that only ask (-O, -A, -D) are passed through untouched. After each completion nothing is
# inserted or listed, and the line is cleared for the next one.
zmodload zsh/zpty || exit 3
local fpath_dir=$1 dir=$2 line output
shift 2
zpty shell zsh -f -i || exit 3
zpty -w shell "PS1=''; PROMPT_EOL_MARK=''; unsetopt zle_bracketed_paste 2>/dev/null; bindkey -e"
zpty -w shell "cd ${(q)dir} && fpath=(${(q)fpath_dir} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w shell 'compadd() {
  if [[ " ${@[1,(i)(-|--)]} " == *" -"[OAD]" "* ]]; then builtin compadd "$@"; return; fi
  local -a caught; builtin compadd -O caught "$@"; local m
  for m in $caught; do print -r -- "<${(U):-match}>$m"; done
  builtin compadd "$@"; }'
# The markers are spelt at run time, so that the echo of the typed lines never holds them.
zpty -w shell '__done() { compstate[list]=""; compstate[insert]=""; print -r -- "<${(U):-done}>"; }'
for line in "$@"; do
  print -r -- @@
  # The completion system empties comppostfuncs after every completion.
  zpty -w shell $'\C-u''comppostfuncs=(__done)'
  zpty -w -n shell "$line"$'\t'
  while zpty -r shell output; do
    [[ $output == *'<DONE>'* ]] && break
    [[ $output == *'<MATCH>'* ]] && print -r -- "${${${output#*<MATCH>}%$'\n'}%$'\r'}"
  done
done
zpty -d shell
