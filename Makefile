# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
ARGS ?=

.PHONY: all setup configure build run test asan fuzz fuzz-run bench clean

all: build

setup:
	@scripts/setup

configure: setup
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default

run: build
	./$(BUILD_DIR)/chipfall $(ARGS)

test: build
	@ctest --preset default

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# Every fuzz target at once for FUZZ_SECONDS each (default 60); fails on a crash, time-out or
# out-of-memory. `make fuzz-run FUZZ_SECONDS=600` for a long run.
FUZZ_SECONDS ?= 60
fuzz-run: fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz-run

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz
