# Top-level entry points; see README.md.
JOBS ?= $(shell nproc)
RUN_ARGS ?= --seconds 8

.PHONY: all setup build run test bench clean

all: build

setup:
	@bash tools/setup.sh

build: setup
	cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/run -j $(JOBS)

run: build
	./build/run/tools/devservers/devservers --run ./build/run/apps/client/client --data build/run/data --persist build/run/persist $(RUN_ARGS)

test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLIENT_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: setup
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in $$(find build/bench/bench -maxdepth 3 -type f -perm -u+x -name "bench_*"); do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf build
