#!/usr/bin/env bash
# Checks that a program was linked with its hot functions and data side by side
# (cmake/VeskLinkOrder.cmake) and that its order file still names them:
# - nine in ten of the file's names are symbols of the program: otherwise the code and data that
#   a run reaches have changed since the file was written (scripts/link-order.sh writes it anew);
# - in each section that holds named symbols, nine in ten of them lie in one stretch at most twice
#   their total size, or the least that a first touch faults in where they are smaller: the
#   64 KiB window that the kernel maps of a section that is only read, two pages of one that is
#   written (an object of the C library moves whole, with the functions and variables beside
#   the named one). Linked in any other order they lie scattered over the whole section.
#
#   check_link_order.sh PROGRAM ORDER_FILE
set -euo pipefail

program=$1
order=$2

# The program's sections with an address (thread-local ones take none of their own), then
# every defined symbol with its address and size, all in decimal.
{
  readelf -SW "$program" |
    sed -nE 's/^ *\[ *[0-9]+\] +([^ ]+) +[A-Z_]+ +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([A-Z]*) .*/section \1 \2 \3 \4/p' |
    awk '$5 !~ /T/ { print }'
  nm --defined-only -n -S "$program" | awk 'NF == 4 { print "symbol", $1, $2, $4 }'
} | awk -v order="$order" '
  function decimal(hex,   i, n) {
    n = 0
    for (i = 1; i <= length(hex); i++) n = n * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
    return n
  }
  BEGIN { while ((getline name < order) > 0) { named[name] = 1; listed++ } }
  $1 == "section" && decimal($3) > 0 {
    sections++; section_name[sections] = $2; section_start[sections] = decimal($3)
    section_end[sections] = decimal($3) + decimal($4)
    section_least[sections] = $5 ~ /W/ ? 8192 : 65536
  }
  $1 == "symbol" && ($4 in named) && !($4 in found) {
    found[$4] = 1; count++
    address = decimal($2)
    for (s = 1; s <= sections; s++)
      if (section_start[s] <= address && address < section_end[s]) {
        in_section[s, ++held[s]] = address; size[s] += decimal($3)
        break
      }
  }
  END {
    if (count * 10 < listed * 9) {
      printf "%d of the %d names in %s are not in the program: write the file again " \
             "with scripts/link-order.sh\n", listed - count, listed, order
      exit 1
    }
    report = ""
    for (s = 1; s <= sections; s++) {
      if (!held[s]) continue
      # The most named symbols within any stretch of twice their total size.
      reach = 2 * size[s] > section_least[s] ? 2 * size[s] : section_least[s]
      best = 0
      last = 1
      for (first = 1; first <= held[s]; first++) {
        while (last <= held[s] && in_section[s, last] - in_section[s, first] <= reach) last++
        if (last - first > best) best = last - first
      }
      if (best * 10 < held[s] * 9) {
        printf "the %d named symbols of %s (%d bytes) are not side by side: at most %d of them " \
               "lie within %d bytes\n", held[s], section_name[s], size[s], best, reach
        exit 1
      }
      report = report sprintf(", %s %d of %d within %d bytes", section_name[s], best, held[s], reach)
    }
    printf "%d of the %d names are in the program%s\n", count, listed, report
  }'
