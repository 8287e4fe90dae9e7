# Top-level entry points; see README.md and docs/build.md.
JOBS ?= $(shell nproc)
RUN_ARGS ?= --seconds 600 --console road
# Each benchmark program runs with these: many short repetitions in random order, so that the
# two entries of a speed target are measured side by side (see bench/targets.txt).
BENCH_ARGS ?= --benchmark_repetitions=20 --benchmark_min_time=0.05 --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true
BENCH_RESULTS := build/bench/results

.PHONY: all setup build run tuned test bench clean

all: build

setup:
	@bash tools/setup.sh

# Only what `make run` runs: the client, the servers and the tools that pack the sample data.
build: setup
	cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=OFF
	cmake --build build/run -j $(JOBS)

run: build
	./build/run/tools/devservers/devservers --run ./build/run/apps/client/client --data build/run/data --persist build/run/persist $(RUN_ARGS)

# The client compiled with the idle town's profile and linked in its frame's order (lld), in a
# tree of its own beside make build's: what tools/fleet.sh measures against the plain one.
tuned: setup
	cmake -S . -B build/tuned -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=OFF -DCLIENT_TUNED=ON
	cmake --build build/tuned -j $(JOBS)

test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 300

# Every benchmark program writes its JSON to $(BENCH_RESULTS); the last lines are the verdicts
# on the speed targets of bench/targets.txt.
bench: setup
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_BENCH=ON -DCLIENT_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	@rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS)
	@failed=0; \
	for b in $$(find build/bench/bench -type f -perm -u+x -name "bench_*" | sort); do \
	  echo "== $$b"; \
	  "$$b" $(BENCH_ARGS) --benchmark_out=$(BENCH_RESULTS)/$$(basename $$b).json --benchmark_out_format=json || failed=1; \
	done; \
	echo "== speed targets (bench/targets.txt)"; \
	./build/bench/tools/benchreport/benchreport bench/targets.txt $(BENCH_RESULTS)/*.json && exit $$failed

clean:
	rm -rf build
