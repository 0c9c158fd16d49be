# zsh -f type_in_bash.zsh SCRIPT PACKAGE DIR LINE... : types each LINE and a Tab into one
# interactive bash on a pseudo-terminal, so that readline itself splits the words and inserts the
# completion, with SCRIPT loaded (and the bash-completion package first when PACKAGE is 1), and
# prints "@@" and then the whole line as readline left it. The shell runs in DIR.
zmodload zsh/zpty || exit 3
local script=$1 package=$2 dir=$3 line output
shift 3
zpty shell bash --norc --noprofile -i || exit 3
zpty -w shell "PS1=''; bind 'set enable-bracketed-paste off' 2>/dev/null; cd ${(q)dir} || exit 3"
[[ $package == 1 ]] && zpty -w shell "source /usr/share/bash-completion/bash_completion"
zpty -w shell "source ${(q)script}"
# Control-x Control-p prints the line under edit between markers, spelt at run time so that the
# echo of what is typed never holds them.
zpty -w shell "bind -x '\"\\C-x\\C-p\": printf \"<%s>%s<%s>\\n\" LINE \"\$READLINE_LINE\" END'"
for line in "$@"; do
  print -r -- @@
  # Readline takes the keys in order: the line is printed once the completion is in it.
  zpty -w -n shell $'\C-u'"$line"$'\t\C-x\C-p'
  while zpty -r shell output; do
    if [[ $output == *'<LINE>'*'<END>'* ]]; then
      output=${output#*<LINE>}
      print -r -- "${output%%<END>*}"
      break
    fi
  done
done
zpty -w shell $'\C-u'exit
exit 0
