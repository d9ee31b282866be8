# make          release build: the game, its modules and its data (no tests, tools or benchmarks)
# make run      install what is missing, build the release build and start the game
# make test     install what is missing, build the test build (sanitizers) and run every test headless;
#               then the tests labelled "threads" again in a ThreadSanitizer build of their own
# make bench    release build, then the benchmarks
# make fuzz     build the fuzz targets with clang and run each for FUZZ_SECONDS, half the cores'
#               worth side by side (FUZZ_PARALLEL), whatever they find; what they find is kept in
#               build/fuzz/findings/ and listed at the end

JOBS        ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR    := build/test
TSAN_DIR    := build/tsan
FUZZ_DIR    := build/fuzz
FUZZ_SECONDS ?= 180
# The test binaries whose tests are labelled "threads" (tests/ui/ and tests/engine/CMakeLists.txt):
# the only ones the ThreadSanitizer build makes.
TSAN_TESTS  := ui_main_window_tests ui_app_main_tests engine_load_tests

.PHONY: all deps release run test bench fuzz clean

all: release

deps:
	@bash scripts/install-deps.sh

release: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVAK_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: release
	cd $(RELEASE_DIR) && ./tovak

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVAK_SANITIZE=ON -DTOVAK_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	bash scripts/run-tests.sh $(TEST_DIR) $(JOBS)
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVAK_TSAN=ON -DTOVAK_BENCH=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	bash scripts/run-tests.sh $(TSAN_DIR) $(JOBS) threads

bench: release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target benchmarks
	bash scripts/run-bench.sh $(RELEASE_DIR)

fuzz: deps
	bash scripts/install-fuzz-deps.sh
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVAK_FUZZ=ON -DTOVAK_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target tovak_fuzz
	bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
