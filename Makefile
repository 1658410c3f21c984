# Thin wrapper over CMake.
#   make run   builds the program and starts it in run/ (prepared with the shipped files)
#   make test  builds and runs every test, then again under AddressSanitizer and UBSan
#   make bench builds and runs the benchmarks
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# The test builds treat warnings as errors; a build for running does not.
WERROR ?= OFF

.PHONY: all deps build run test test-plain test-sanitize bench install clean

all: build

deps:
	@tools/install-deps.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	tools/prepare-run.sh $(BUILD) run
	cd run && ../$(BUILD)/zorvante

test: deps test-plain test-sanitize

test-plain: WERROR = ON
test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZT_SANITIZE=ON -DZT_BENCH=OFF -DZT_WERROR=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -LE no-sanitize

bench: build
	tools/run-benchmarks.sh $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
