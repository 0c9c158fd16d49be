#!/usr/bin/env bash
# Checks that a program was linked with its hot functions side by side (cmake/VeskLinkOrder.cmake)
# and that its order file still names them:
# - nine in ten of the file's names are functions of the program: otherwise the functions that a
#   run reaches have changed since the file was written (scripts/link-order.sh writes it anew);
# - nine in ten of those functions lie in one stretch at most twice their total size (an object
#   of the C library moves whole, with the functions beside the named one). Linked in any other
#   order they lie scattered over the whole program.
#
#   check_link_order.sh PROGRAM ORDER_FILE
set -euo pipefail

program=$1
order=$2

# Address, size and name of every function of the program, by address, in decimal; the named
# ones among them in that order.
nm --defined-only -n -S -t d "$program" | awk '$3 ~ /^[tTwWi]$/ && NF == 4 { print $1, $2, $4 }' |
  awk -v order="$order" '
    BEGIN { while ((getline name < order) > 0) { named[name] = 1; listed++ } }
    $3 in named && !($3 in found) {
      found[$3] = 1; address[++count] = $1 + 0; size += $2
    }
    END {
      if (count * 10 < listed * 9) {
        printf "%d of the %d functions in %s are not in the program: write the file again " \
               "with scripts/link-order.sh\n", listed - count, listed, order
        exit 1
      }
      # The most named functions within any stretch of twice their total size.
      best = 0
      last = 1
      for (first = 1; first <= count; first++) {
        while (last <= count && address[last] - address[first] <= 2 * size) last++
        if (last - first > best) best = last - first
      }
      if (best * 10 < count * 9) {
        printf "the %d named functions (%d bytes) are not side by side: at most %d of them " \
               "lie within %d bytes\n", count, size, best, 2 * size
        exit 1
      }
      printf "%d of the %d named functions are in the program, %d of them within %d bytes\n",
             count, listed, best, 2 * size
    }'
