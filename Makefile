# Thin wrapper over CMake.
#   make run   builds the program and its master-data loader, and starts it in run/ (prepared
#              with the shipped files)
#   make test  builds and runs every test, runs clang-tidy over the sources, then builds and
#              runs the tests again under AddressSanitizer and UBSan
#   make deb   builds the Debian package build/zorvante_VERSION-1_ARCH.deb
#   make bench builds and runs the benchmarks
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Warnings are errors in every build here, so that make run and make test share one build
# (WERROR=OFF turns that off, for a compiler newer than the one the tests are run with).
WERROR ?= ON

.PHONY: all deps configure build programs run test test-plain tidy test-sanitize deb bench install clean

all: build

deps:
	@tools/install-deps.sh

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The two programs and what an installation holds beside them, without the tests.
programs: configure
	cmake --build $(BUILD) -j$(JOBS) --target zorvante zorvante-master zorvante_documents

run: deps programs
	tools/prepare-run.sh $(BUILD) run
	cd run && ../$(BUILD)/zorvante

test: deps test-plain tidy test-sanitize

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The static analysis of .clang-tidy over the program's sources; any finding fails.
tidy: build
	tools/clang-tidy.sh $(BUILD)

test-sanitize:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZT_SANITIZE=ON -DZT_BENCH=OFF -DZT_WERROR=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -LE no-sanitize

deb: deps programs
	cd $(BUILD) && cpack -G DEB

bench: build
	tools/run-benchmarks.sh $(BUILD)

install: programs
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
