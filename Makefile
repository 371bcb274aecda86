# The front door. CMake and Ninja do the building; README.md says what each target is for.

BUILD ?= build
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)

# Debian's interpreter, because the modules that we use are Debian's packages.
PYTHON := /usr/bin/python3
SOURCES = $(shell find . -name '.?*' -prune -o -path './build*' -prune -o -path ./third_party -prune \
            -o \( -name '*.h' -o -name '*.cpp' \) -print)
CONFIGURE = cmake -S . -G Ninja --log-level=NOTICE $(if $(DEPENDENCY_DIR),-DDEPENDENCY_DIR=$(abspath $(DEPENDENCY_DIR)))

export BUILD_DIR := $(abspath $(BUILD))

.PHONY: firmware run test bench fuzz format tidy clean configure packages
.NOTPARALLEL:

firmware: configure
	ninja -C $(BUILD) flash_image

run: firmware
	$(PYTHON) -m tools.run_board --firmware $(BUILD)/firmware --state $(BUILD)/virtual-board $(if $(DISK),--disk "$(DISK)")

test: configure
	ninja -C $(BUILD)
	@clang-format-16 --dry-run --Werror $(SOURCES)
	ctest --test-dir $(BUILD) -j$(JOBS) --progress --output-on-failure --no-tests=error
	$(PYTHON) -m pytest -q -n$(JOBS) -p no:cacheprovider tests/tools tests/machine

bench: configure
	ninja -C $(BUILD)
	$(PYTHON) tests/bench/run.py

fuzz: packages
	$(CONFIGURE) -B $(BUILD)/fuzz -DFUZZING=ON -DFUZZ_SECONDS=$(FUZZ_SECONDS)
	ninja -C $(BUILD)/fuzz fuzzers
	ctest --test-dir $(BUILD)/fuzz -j$(JOBS) --output-on-failure -R '^fuzz\.'

format: packages
	@clang-format-16 -i $(SOURCES)

tidy: configure
	ninja -C $(BUILD) generated_headers
	run-clang-tidy-16 -quiet -p $(BUILD) '^$(CURDIR)/(board|boot|codec|driver|engine|gui|platform|toolkit|update)/'

clean:
	ninja -C $(BUILD) clean

configure: packages $(BUILD)/build.ninja

# Once this exists, Ninja runs CMake again by itself when it must.
$(BUILD)/build.ninja:
	$(CONFIGURE) -B $(BUILD)

packages:
	@tools/install_packages.sh
