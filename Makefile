# The commands people type. `make test` is what CI runs.
#
# Each command first installs what it needs when it is missing
# (scripts/setup.sh). `make demo` and `make install` build only the programs,
# without GoogleTest; `make test` builds everything with sanitizers.
BUILD_TEST    := build/test
BUILD_RELEASE := build/release
BUILD_BENCH   := build/bench
DEMO_DIR      := demo
PREFIX        ?= /usr/local
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
# Extra cmake options for the programs-only build (the tests pass some).
RELEASE_FLAGS ?=
# The published studies for the tests on real data (.ci/run sets it); when
# it is not given, the build looks beside the checkout.
SUITE_REALDATA ?=
REALDATA_FLAG := $(if $(SUITE_REALDATA),-DSUITE_REALDATA=$(SUITE_REALDATA))

# The programs-only build is quiet: cmake and make print their status and
# progress on standard output, which is left out; warnings and errors go to
# standard error and show.

.PHONY: all test demo install bench release clean

all: release

test:
	scripts/setup.sh test
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON $(REALDATA_FLAG)
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

release:
	@scripts/setup.sh build
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF $(RELEASE_FLAGS) >/dev/null
	@cmake --build $(BUILD_RELEASE) --target programs -j $(JOBS) >/dev/null

demo: release
	@scripts/demo.sh $(BUILD_RELEASE) $(DEMO_DIR)

install: release
	@cmake --install $(BUILD_RELEASE) --prefix $(PREFIX)

# The benchmarks use test-only tools (programs with a memory figure as an
# argument), so they get a release build of everything.
bench:
	scripts/setup.sh test
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	bench/run_all.sh $(BUILD_BENCH)

clean:
	rm -rf build
