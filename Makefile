# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
SAN ?= 0
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SAN),1)
  BUILD := build-san
  CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DSCRIVLET_SANITIZE=ON
else
  CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: run test build deps bench e2e fuzz clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/scrivlet $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	@for b in $(BUILD)/*_bench; do echo "== $$b"; $$b; done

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
