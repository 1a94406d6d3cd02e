BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test check sanitize fuzz demo bench clean

all: deps build

deps:
	@scripts/install-deps

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

FUZZ_SECONDS ?= 15
FUZZ_TARGETS = configuration_fuzz text_lines_fuzz number_value_fuzz pwrd_line_fuzz door_info_fuzz alias_records_fuzz

# Everything CI runs: the test suite, the same suite under the sanitizers,
# and a short pass of every fuzz target.
test: deps
	@scripts/install-deps --extra
	@$(MAKE) --no-print-directory check
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz

# The test suite alone.
check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTNDM_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

fuzz:
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTNDM_FUZZ=ON -DTNDM_TESTS=OFF \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  seeds=fuzz/seeds/$${t%_fuzz}; corpus=build-fuzz/corpus/$${t%_fuzz}; mkdir -p $$corpus; \
	  echo "fuzz $$t for $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $$corpus $$seeds \
	    >build-fuzz/$$t.log 2>&1 || { tail -40 build-fuzz/$$t.log; exit 1; }; \
	done; echo "fuzz: no findings"

demo: deps
	@$(MAKE) --no-print-directory build
	@scripts/demo $(BUILD)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTNDM_BENCH=ON -DTNDM_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do $$b || status=1; done; exit $${status:-0}

clean:
	rm -rf $(BUILD)
