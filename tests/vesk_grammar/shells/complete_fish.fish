# fish --no-config complete_fish.fish SCRIPT DIR LINE... : for each LINE, prints "@@" and then
# what `complete -C` offers for it after SCRIPT is loaded, one offer per line with its
# description after a tab. The completions run in DIR.
source $argv[1]; or exit 3
cd $argv[2]; or exit 3
for line in $argv[3..-1]
    echo @@
    complete -C $line
end
