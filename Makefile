# The two commands a newcomer needs:
#   make run ARGS='...'   build in release mode and run cli_parse (all cases) with ARGS
#   make test             build and run every test: under AddressSanitizer and
#                         UndefinedBehaviorSanitizer, the threaded tests and a full run under
#                         ThreadSanitizer, each fuzzer for a bounded time, and the release
#                         build of `make run`
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30

export ASAN_OPTIONS ?= halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1

.PHONY: run test test-asan test-tsan test-fuzz test-release deps docs clean

deps:
	@scripts/install-deps.sh

run: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)
	@./build/release/runner/cli_parse $(ARGS)

test: deps test-asan test-tsan test-fuzz test-release

test-asan:
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=address,undefined
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

test-tsan:
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS) --target runner_loop_tests cli_parse
	ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -R '^runner_loop\.'
	./build/tsan/runner/cli_parse
	./build/tsan/runner/cli_parse --test-threads 8 -q

test-fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)

# What `make run` builds, with every case run once more: release builds see other warnings.
test-release:
	$(MAKE) --no-print-directory run ARGS='-q'

# The vesk reference in docs/vesk.md, from the command table (a test fails while it is stale).
docs:
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target vesk-grammar
	./build/release/tools/vesk_grammar/vesk-grammar markdown > docs/vesk.md

clean:
	rm -rf build
