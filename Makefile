BUILD ?= build
SANITIZE_BUILD = build-sanitize
FUZZ_BUILD = build-fuzz
BENCH_BUILD = build-bench
JOBS ?= $(shell nproc)

.PHONY: all deps test-deps programs configure build test check sanitize fuzz demo bench clean

# The three programs (and their manual pages) and nothing else.
all: deps programs

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --tests

# A build folder made here leaves the tests out; one that has them keeps them,
# and only the programs are built.
programs:
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNDM_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target tndm tndmmgr tndmlink \
	  $$(grep -q '^TNDM_MANUALS:BOOL=ON' $(BUILD)/CMakeCache.txt && echo manual_pages)

# Everything, the tests included.
configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNDM_TESTS=ON >/dev/null

build: test-deps configure
	@cmake --build $(BUILD) -j $(JOBS)

FUZZ_SECONDS ?= 15
# Every fuzz/*_fuzz.cc is a target, as fuzz/CMakeLists.txt builds them.
FUZZ_TARGETS = $(notdir $(basename $(wildcard fuzz/*_fuzz.cc)))

# Everything CI runs: the test suite, the same suite under the sanitizers,
# and a short pass of every fuzz target.
test:
	@scripts/install-deps --extra
	@$(MAKE) --no-print-directory check
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz

# The test suite alone.
check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTNDM_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

fuzz:
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNDM_FUZZ=ON -DTNDM_TESTS=OFF \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  seeds=fuzz/seeds/$${t%_fuzz}; corpus=$(FUZZ_BUILD)/corpus/$${t%_fuzz}; mkdir -p $$corpus; \
	  echo "fuzz $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $$corpus $$seeds \
	    >$(FUZZ_BUILD)/$$t.log 2>&1 || { tail -40 $(FUZZ_BUILD)/$$t.log; exit 1; }; \
	done; echo "fuzz: no findings"

demo: deps
	@$(MAKE) --no-print-directory programs
	@scripts/demo $(BUILD)

bench: test-deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTNDM_BENCH=ON -DTNDM_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*_bench; do $$b || status=1; done; exit $${status:-0}

# Every build folder the targets above make.
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
