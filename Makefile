# The commands people type. `make test` is what CI runs.
BUILD_TEST    := build/test
BUILD_RELEASE := build/release
PREFIX        ?= /usr/local
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all test demo install bench release clean

all: release

test:
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

release:
	cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

demo: release
	scripts/demo.sh $(BUILD_RELEASE)

install: release
	cmake --install $(BUILD_RELEASE) --prefix $(PREFIX)

bench: release
	bench/run_all.sh $(BUILD_RELEASE)

clean:
	rm -rf build
