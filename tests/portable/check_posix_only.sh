#!/usr/bin/env bash
# Fails when the objects of a build made with VESK_PORTABLE_POSIX call one of Linux's or glibc's
# own interfaces, so that a BSD or macOS build meets only code that has run here. Two looks:
# - the functions that the objects of the runner, the grammar, the catalogue and the tools call
#   (their undefined symbols), and the paths they hold (/proc);
# - the flags and names that no symbol shows (MAP_STACK, CPU_SET, SYS_pidfd_open, ...), in the
#   project's sources and headers that those objects were compiled from, as ninja recorded them.
# Usage: check_posix_only.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

linux_functions=(
  sched_setaffinity sched_getaffinity sched_getcpu __sched_cpucount __sched_cpualloc
  __sched_cpufree pthread_setaffinity_np pthread_getaffinity_np pthread_getattr_np
  pthread_setname_np pthread_getname_np pthread_tryjoin_np pthread_timedjoin_np prctl gettid
  syscall fopencookie pipe2 dup3 accept4 on_exit getrandom sigabbrev_np sigdescr_np
  strerrorname_np strerrordesc_np memfd_create close_range get_nprocs get_nprocs_conf
  secure_getenv program_invocation_name program_invocation_short_name epoll_create epoll_create1
  epoll_ctl epoll_wait eventfd signalfd timerfd_create inotify_init inotify_init1 statx renameat2
  copy_file_range sendfile splice pidfd_open pidfd_send_signal clone unshare getauxval
  malloc_usable_size mempcpy strchrnul memrchr rawmemchr
)
linux_words='MAP_STACK|MAP_NORESERVE|MAP_POPULATE|MAP_HUGETLB|cpu_set_t|CPU_[A-Z_]+|_SC_SIGSTKSZ'
linux_words+='|O_PATH|O_TMPFILE|O_DIRECT|SYS_[A-Za-z_]+|GRND_[A-Z]+|PR_[A-Z_]+|__linux__|__GLIBC__'
linux_words+='|/proc(/|")'

mapfile -t objects < <(find "$build"/runner "$build"/src "$build"/conformance "$build"/tools \
                         -name '*.o' 2>/dev/null | sort)
if ((${#objects[@]} == 0)); then
  echo "check_posix_only: no objects under $build: build it first" >&2
  exit 2
fi

found=0
report() {
  echo "$1"
  found=1
}

# Functions called.
while read -r object symbol; do
  report "${object#"$build"/}: calls $symbol"
done < <(nm -A -u "${objects[@]}" | awk -v names="${linux_functions[*]}" '
           BEGIN { split(names, list, " "); for (i in list) wanted[list[i]] = 1 }
           { sub(/:$/, "", $1) }
           ($NF in wanted) { print $1, $NF }')

# Paths held.
for object in "${objects[@]}"; do
  # grep reads to the end: with -q, strings could die of SIGPIPE and fail the pipe.
  if strings -a "$object" | grep -E '(^|[^[:alnum:]_.])/proc(/|$)' >/dev/null; then
    report "${object#"$build"/}: holds a /proc path"
  fi
done

# Flags and names in what the objects were compiled from, comments aside.
mapfile -t sources < <(ninja -C "$build" -t deps 2>/dev/null |
                         awk -v root="$source/" 'index($1, root) == 1 { print $1 }' |
                         grep -E "^$source/(runner|src|conformance|tools)/" | sort -u)
if ((${#sources[@]} == 0)); then
  echo "check_posix_only: ninja recorded no sources in $build" >&2
  exit 2
fi
for file in "${sources[@]}"; do
  while IFS= read -r line; do
    report "${file#"$source"/}:$line"
  done < <(sed 's#//.*##' "$file" | grep -nE "(^|[^[:alnum:]_])($linux_words)" || true)
done

if ((found)); then
  echo "check_posix_only: the portable build uses interfaces of Linux's own (above)" >&2
  exit 1
fi
echo "check_posix_only: ${#objects[@]} objects from ${#sources[@]} project files call only POSIX"
