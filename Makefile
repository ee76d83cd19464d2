# The front door: `make run` starts Plovex, `make test` runs every test, `make bench` the benchmarks.
# Each installs what is missing and builds first. The program is built at build/plovex.

# scripts/install-deps brings a Node into .tools/node where the system's is too old for the lock
# file; every recipe, npx and the scripts find it first (a folder not made yet is passed over).
export PATH := $(CURDIR)/.tools/node/bin:$(PATH)

BUILD   := build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps wasm web configure native build run test bench fuzz clean

all: build

deps:
	@scripts/install-deps

# The mesh welding in WebAssembly, from C without a C library: Debian's clang for wasm32 and lld's
# wasm-ld. The workbench loads it beside its scripts (src/mesh/ops/wasmWeld.ts).
WASM_WELD := $(BUILD)/wasm/weld.wasm

wasm: deps $(WASM_WELD)

$(WASM_WELD): src/mesh/wasm/weld.c
	@mkdir -p $(dir $@)
	clang --target=wasm32 -std=c11 -O3 -ffreestanding -nostdlib -mbulk-memory -Wall -Wextra -Werror \
	  -Wl,--no-entry -Wl,--strip-all -o $@ $<

web: deps wasm
	npx tsc --noEmit -p tsconfig.json
	npx vite build --logLevel warn

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S native -B $(BUILD) -G Ninja $(CMAKE_FLAGS); fi

native: configure
	cmake --build $(BUILD) -j $(JOBS)

build: web native

run: build
	@scripts/run

test: build
	@scripts/test

bench: build
	@scripts/bench

fuzz: deps
	@scripts/fuzz
	@scripts/fuzz-step
	@scripts/fuzz-updater

clean:
	rm -rf $(BUILD) dist
