# The two commands a newcomer needs:
#   make run ARGS='...'   build in release mode and run cli_parse (all cases) with ARGS
#   make test             build with sanitizers and run every test through CTest
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: run test deps clean

deps:
	@scripts/install-deps.sh

run: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)
	@if [ -x build/release/runner/cli_parse ]; then \
	  ./build/release/runner/cli_parse $(ARGS); \
	else \
	  ./build/release/tools/vesk-parse $(ARGS); \
	fi

test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=address,undefined
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

clean:
	rm -rf build
