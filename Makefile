# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
SAN ?= 0
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# WERROR=1 makes every compiler warning an error (what CI runs).
WERROR ?= 0

ifeq ($(SAN),1)
  BUILD := build-san
  CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DSCRIVLET_SANITIZE=ON
else
  CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
ifeq ($(WERROR),1)
  CMAKE_FLAGS += -DSCRIVLET_WERROR=ON
else
  CMAKE_FLAGS += -DSCRIVLET_WERROR=OFF
endif

.PHONY: run test build deps bench perf e2e fuzz clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# Configured every time, so that WERROR (or a changed flag) reaches an existing build tree.
build: deps $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: a newcomer's first `make run` need not build every test and benchmark.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target scrivlet
	$(BUILD)/scrivlet $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done

# Windowed start-up, rest and ink measurements under Xvfb beside a bare SDL2 painter.
perf: build
	bench/perf/run $(BUILD)

e2e: build
	tests/e2e/run-all $(BUILD)

# libFuzzer targets (fuzz/), built with clang and AddressSanitizer in their own folder,
# each run for FUZZ_SECONDS from seeds out of the real assets, FUZZ_JOBS at a time.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_JOBS ?= 3

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVLET_FUZZ=ON

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build build-san build-fuzz
