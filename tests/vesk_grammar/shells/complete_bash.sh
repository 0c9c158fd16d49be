#!/usr/bin/env bash
# complete_bash.sh SCRIPT PACKAGE DIR LINE... : for each LINE, prints "@@" and then, one per
# line, what SCRIPT's completion function offers with LINE on the command line and the cursor at
# its end. The words of a LINE are separated by single blanks; a LINE that ends in a blank
# completes an empty word. PACKAGE is 1 to load the bash-completion package first, 0 to complete
# with bash alone. The completions run in DIR.
set -u
script=$1 package=$2 dir=$3
shift 3
if [[ $package == 1 ]]; then
    source /usr/share/bash-completion/bash_completion || exit 3
fi
source "$script" || exit 3
# compopt fails outside a completion that readline started; within one it succeeds.
compopt() { :; }
cd "$dir" || exit 3

for line in "$@"; do
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    registration=$(complete -p "${COMP_WORDS[0]}") || exit 3
    function=${registration#*-F }
    function=${function%% *}
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    # Without the package (whose own functions stop under errexit), as in an interactive shell
    # with errexit on: a command of the completion function that fails ends the shell.
    [[ $package == 1 ]] || set -e
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    set +e
    echo @@
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
done
exit 0
