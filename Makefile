# The two commands a newcomer needs:
#   make run ARGS='...'   build in release mode and run cli_parse (all cases) with ARGS; the
#                         build's own output goes to standard error, so standard output is
#                         exactly cli_parse's (`make run ARGS=... > report` holds the report alone)
#   make test             build and run every test: under AddressSanitizer and
#                         UndefinedBehaviorSanitizer, the threaded tests and a full run under
#                         ThreadSanitizer, each fuzzer for a bounded time, the release build of
#                         `make run`, and the checks of what users plug the cases into: Bazel,
#                         the Debian packages, reproducible executables
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30

# "Entering directory" lines would land in `make run`'s standard output.
MAKEFLAGS += --no-print-directory

export ASAN_OPTIONS ?= halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1

.PHONY: run release package test test-timed test-asan test-tsan test-fuzz test-release test-bazel \
	test-package test-reproducible test-examples test-windows test-portable deps docs clean

deps:
	@scripts/install-deps.sh

release: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) >&2

run: release
	@./build/release/conformance/cli_parse $(ARGS)

# The Debian packages of the release build, in build/release/packages/.
package: release
	cd build/release && cpack -G DEB

# The stages of `make test`, in the order they run.
TEST_STAGES := test-asan test-tsan test-fuzz test-release test-examples test-bazel test-package \
	test-reproducible test-windows test-portable
SKIP_REPORTS := build/test/ctest-junit.xml build/tsan/ctest-junit.xml build/windows/ctest-junit.xml \
	build/portable/ctest-junit.xml build/static-link/ctest-junit.xml

test: deps $(TEST_STAGES)
	@scripts/skipped-tests.sh $(SKIP_REPORTS)

# `make test` one stage after another, ending with the wall time of each stage and of the whole.
test-timed: deps
	@scripts/timed-stages.sh $(TEST_STAGES)
	@scripts/skipped-tests.sh $(SKIP_REPORTS)

test-asan:
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=address,undefined
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS) \
	  --output-junit $(CURDIR)/build/test/ctest-junit.xml

test-tsan:
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS) --target runner_loop_tests cli_parse
	ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -R '^runner_loop\.' \
	  --output-junit $(CURDIR)/build/tsan/ctest-junit.xml
	./build/tsan/conformance/cli_parse
	./build/tsan/conformance/cli_parse --test-threads 8 -q
	./build/tsan/conformance/cli_parse --isolate -q

test-fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)

# What `make run` builds, with every case run once more (release builds see other warnings),
# `make run` redirected to a file, which must hold cli_parse's report alone, and the capture
# tests in a release executable linked statically as cli_parse is.
test-release:
	$(MAKE) run ARGS='-q'
	tests/make_run/check.sh
	@# The capture of the standard iostreams in a statically linked release executable, as
	@# cli_parse is linked (tests/runner/static_link), and the order of cli_parse's hot functions
	@# (tests/link_order): only a build without sanitizers has them.
	cmake -S . -B build/static-link -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/static-link -j $(JOBS) \
	  --target runner_static_capture_tests runner_static_without_iostreams cli_parse
	ctest --test-dir build/static-link --output-on-failure -j $(JOBS) \
	  -R '^(runner_static\.|cli_parse_link_order$$)' \
	  --output-junit $(CURDIR)/build/static-link/ctest-junit.xml

# Both examples of examples/ against the release build installed into a temporary prefix, and
# as a subproject of this tree.
test-examples: release
	JOBS=$(JOBS) tests/examples/run.sh build/release

# The cases as one Bazel test in four shards (tests/bazel/README.md).
test-bazel: release
	tests/bazel/run.sh build/release/conformance/cli_parse build/bazel

# The grammar's executables, cli_parse, and the tests of the grammar, the text helpers and the
# runner, cross-built for Windows with MinGW-w64: the tests run under Wine through ctest, and the
# executables beside the release build's, word vector by word vector (tests/windows/run.sh).
test-windows: export WINEDEBUG = -all
test-windows: export WINEPREFIX = $(CURDIR)/build/windows/wine-prefix
test-windows: release
	cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DVESK_INSTALL=OFF
	cmake -S . -B build/windows-debug -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DVESK_INSTALL=OFF
	@# Wine's server runs from before the first program the build starts under Wine until the tests
	@# end, and is ended then, passed or not: left to itself it ends as soon as its last program
	@# does, and a program that starts in that moment finds it gone ("Connection reset by peer").
	@# Wine's first start makes its prefix (some seconds), before the build lists the tests. The
	@# Debug build gives the reports of cases that end the process, after a stack overflow too,
	@# with the most stack taken.
	@# Now and then Wine ends a program at once, before it runs, with no output at all: a test is
	@# run up to three times there, and a fault of the program, which fails each time, still fails.
	mkdir -p "$$WINEPREFIX"; wineserver -k 2>/dev/null; wineserver -p; status=0; \
	{ wineboot --init >/dev/null 2>&1 && \
	  cmake --build build/windows -j $(JOBS) \
	    --target cli_parse vesk-parse vesk-grammar common_test text_form_test engine_test \
	    parse_cli_test runner_services_windows_test runner_console_windows_test runner_options_test \
	    runner_report_test runner_loop_tests runner_entry_test runner_engine_test \
	    runner_isolation_test misbehaving_windows_cases && \
	  cmake --build build/windows-debug -j $(JOBS) --target misbehaving_windows_cases && \
	  ctest --test-dir build/windows --output-on-failure -j $(JOBS) --repeat until-pass:3 \
	    --output-junit $(CURDIR)/build/windows/ctest-junit.xml && \
	  tests/windows/run.sh build/release build/windows build/windows-debug; } || status=$$?; \
	wineserver -k 2>/dev/null || true; exit $$status

# The POSIX build without Linux's interfaces (VESK_PORTABLE_POSIX), which a BSD or macOS build
# gets: everything built and every test run, those of what it leaves out skipping with the reason;
# one of them (tests/portable/check_posix_only.sh) fails on any call of Linux's own interfaces.
# Then every case on 64 workers, in the runner's process and each in its own.
test-portable:
	cmake -S . -B build/portable -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_PORTABLE_POSIX=ON
	cmake --build build/portable -j $(JOBS)
	ctest --test-dir build/portable --output-on-failure -j $(JOBS) \
	  --output-junit $(CURDIR)/build/portable/ctest-junit.xml
	./build/portable/conformance/cli_parse --test-threads 64 -q
	./build/portable/conformance/cli_parse --isolate --test-threads 64 -q

# cpack, lintian, dpkg -i and dpkg -r of the two Debian packages (needs root, as dpkg -i does).
test-package: release
	tests/package/check.sh build/release

# Two release builds from two directories, compared byte for byte (builds twice, no cache).
test-reproducible: deps
	tests/reproducible/check.sh $(JOBS)

# The vesk reference in docs/vesk.md, from the command table (a test fails while it is stale).
docs:
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target vesk-grammar
	./build/release/tools/vesk_grammar/vesk-grammar markdown > docs/vesk.md

clean:
	if [ -d build/bazel ]; then chmod -R u+w build/bazel; fi  # Bazel leaves its output read-only
	rm -rf build
