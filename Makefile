# Quick start: `make run` starts the system, `make test` runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
# make fuzz: each fuzzer runs FUZZ_SECONDS, or FUZZ_RUNS inputs when that is set.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
WORKSPACE ?= workspace
JOBS ?= $(shell nproc)
# WERROR=ON makes compiler warnings fatal (continuous integration does so);
# the sanitizer build always treats them as errors.
WERROR ?= OFF

.PHONY: all build run test sanitize fuzz clean

all: build

$(BUILD)/build.ninja:
	@scripts/ensure-tools.sh
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	@cmake -S . -B $(BUILD) -DLR_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/prepare-workspace.sh $(WORKSPACE) $(BUILD)/shipped
	@if [ ! -f $(WORKSPACE)/LRCONF12.CON ]; then cd $(WORKSPACE) && $(abspath $(BUILD))/lrinstal; fi
	cd $(WORKSPACE) && $(abspath $(BUILD))/lr

test: build
	@scripts/ensure-tools.sh --with-tmux
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	@scripts/ensure-tools.sh --with-tmux
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DLR_SANITIZE=ON -DLR_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzzers of fuzz/, one per reader of a stored file (see fuzz/README.md).
fuzz:
	@scripts/ensure-tools.sh --with-fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DLR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_RUNS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
