#!/usr/bin/env bash
# complete_bash.sh SCRIPT PACKAGE WORD... : prints, one per line, what SCRIPT's completion
# function offers when the command line holds the WORDs and the cursor stands at the end of the
# last one (an empty last word: after a blank). PACKAGE is 1 to load the bash-completion package
# first, 0 to complete with bash alone.
set -u
script=$1 package=$2
shift 2
if [[ $package == 1 ]]; then
    source /usr/share/bash-completion/bash_completion || exit 3
fi
source "$script" || exit 3
registration=$(complete -p "$1") || exit 3
function=${registration#*-F }
function=${function%% *}

COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
"$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
exit 0
