# The two commands of the README: `make play` and `make test`. Both install what they need.
SHELL := /bin/bash
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build and the tests need.
BUILD_PACKAGES := cmake ninja-build g++ pkg-config python3 libstb-dev libgtest-dev libgmock-dev \
                  libbenchmark-dev libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev \
                  libgl1-mesa-dri xvfb xauth clang-format dpkg-dev desktop-file-utils appstream

.PHONY: soak fuzz play test deps build-release build-debug build-asan bench assets contact-sheet clean format \
        format-check package

deps:
	@missing=$$(for p in $(BUILD_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build-release: deps
	cmake --preset release >/dev/null && cmake --build --preset release

build-debug: deps
	cmake --preset debug >/dev/null && cmake --build --preset debug

build-asan: deps
	cmake --preset asan >/dev/null && cmake --build --preset asan

play: build-release
	@if [ -x build/release/platform/desktop/vantorik ] && { [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; }; then \
	  build/release/platform/desktop/vantorik; \
	else \
	  build/release/platform/headless/vantorik-driver --script tools/play/title-to-menu.script --seed 1 | python3 tools/play/describe.py; \
	fi

# The C++ sources as the repository holds them (every file, outside a git checkout).
SOURCES = $$(git ls-files '*.cpp' '*.hpp' 2>/dev/null || find bench engine game platform tests tools \( -name '*.cpp' -o -name '*.hpp' \))

# `make test` fails on a formatting difference too; `make format` fixes it.
format-check: deps
	@clang-format --dry-run --Werror $(SOURCES) && echo "clang-format: every source is formatted"

test: format-check build-debug build-asan
	ctest --preset debug -j$$(nproc)
	ctest --preset asan -j$$(nproc)

bench: build-release
	build/release/bench/bench_frame
	if [ -x build/release/bench/bench_render ]; then build/release/bench/bench_render; fi
	if [ -x build/release/bench/bench_screens ]; then SDL_VIDEODRIVER=offscreen build/release/bench/bench_screens; fi
	if [ -x build/release/bench/bare_window ]; then python3 bench/desktop_bench.py build/release; fi

# The Debian package of the release build: build/release/vantorik_VERSION_ARCH.deb.
package: build-release
	cd build/release && cpack -G DEB

assets:
	$(MAKE) -C tools/assets

contact-sheet:
	$(MAKE) -C tools/assets contact-sheet

format:
	clang-format -i $(SOURCES)

clean:
	rm -rf build

# Fuzzes the particle description reader with libFuzzer (clang, AddressSanitizer and UBSan).
# FUZZ_SECONDS=600 make fuzz runs it longer; crashes land in build/fuzz/.
FUZZ_SECONDS ?= 60
fuzz:
	mkdir -p build/fuzz/corpus
	cp -n assets/*.plist tests/data/particles/*.plist build/fuzz/corpus/ 2>/dev/null || true
	clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
	  tests/fuzz/fuzz_particle_description.cpp engine/fx/ParticleDescription.cpp \
	  engine/fx/PropertyList.cpp -o build/fuzz/fuzz_particle_description
	cd build/fuzz && ./fuzz_particle_description -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -timeout=5 corpus

# The long soak: the monkey over several seeds and every frame size the README names, then
# 1000 kills against the settings file. Prints the figures; failing scripts land in build/monkey.
SOAK_EVENTS ?= 17000
soak: build-release
	@set -e; driver=build/release/platform/headless/vantorik-driver; \
	for frame in 1080x2340 1536x2048 720x1280; do for seed in 1 2 3 4; do \
	  echo "$$frame $$seed"; done; done | \
	  xargs -P $$(nproc) -n 2 sh -c 'python3 tools/monkey/monkey.py '"$$driver"' --frame $$0 --seed $$1 --events $(SOAK_EVENTS)' \
	  | tee build/soak.log; \
	python3 tools/monkey/kill_trials.py $$driver --trials 1000 | tee -a build/soak.log; \
	! grep -qE ': (crash|hang|stuck) after|[1-9][0-9]* (damaged files|lost values)' build/soak.log
