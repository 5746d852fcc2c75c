# The two commands of the README: `make run` and `make test`. Each installs
# what is missing, configures, builds and generates the data folder first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: all deps configure build program run test test-sanitize test-clang bench fuzz install uninstall clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# `make run` builds only what the program needs: itself, its tools and the
# data folder. The tests and benchmarks are built by `make build` and `make test`.
PROGRAM_TARGETS = kairomi make_sample_data pack_file sample_data

program: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)

run: program
	cd $(BUILD)/bin && ./kairomi

# The tests build the whole tree with warnings as errors, under g++ here and
# under clang in test-clang.
test: configure
	cmake -S . -B $(BUILD) -DKAIROMI_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && PLATFORM_NONINTERACTIVE=1 SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize
	$(MAKE) test-clang

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer:
# the file readers are fed damaged input there.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAIROMI_SANITIZE=ON -DKAIROMI_BENCH=OFF \
	  -DKAIROMI_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && PLATFORM_NONINTERACTIVE=1 SDL_AUDIODRIVER=dummy \
	  ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -R '^unit_'

# Every target of the tree (program, tools, tests, benchmarks, fuzz targets)
# compiled by clang with warnings as errors; nothing is run.
test-clang:
	@tools/install-deps.sh fuzz
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAIROMI_WERROR=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)

# The program, its data, desktop entries and icon under PREFIX (see README).
install: program
	cmake --build $(BUILD) -j $(JOBS) --target desktop_icons
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Removes what the last `make install` from this build wrote (its
# install_manifest.txt), and the folders it made once they are empty. PREFIX,
# when given, must be where that install went.
uninstall:
	cmake -DKAIROMI_BUILD=$(abspath $(BUILD)) -DPREFIX=$(abspath $(PREFIX)) -P cmake/uninstall.cmake

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# Every fuzz target for FUZZ_SECONDS each, seeded from the generated data
# (which `program` builds). The targets are built by clang in a folder of
# their own, so the test build is left alone; the binaries are in
# $(FUZZ_BUILD)/bin. CI does not fuzz.
fuzz: program
	@tools/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAIROMI_FUZZ=ON -DKAIROMI_TESTS=OFF -DKAIROMI_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run.sh $(FUZZ_BUILD) $(BUILD)/bin/data $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)
