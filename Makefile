# The two commands of the README: `make play` and `make test`. Both install what they need.
SHELL := /bin/bash
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Debian packages the build and the tests need.
BUILD_PACKAGES := cmake ninja-build g++ pkg-config python3 libstb-dev libgtest-dev libgmock-dev \
                  libbenchmark-dev libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev \
                  libgl1-mesa-dri xvfb xauth x11-utils x11-apps xdotool clang-format dpkg-dev \
                  desktop-file-utils appstream appstream-util lintian scdoc reuse openbox

.PHONY: soak fuzz play test deps build-release build-debug build-asan bench bench-deps assets assets-check \
        contact-sheet clean format format-check web play-web web-deps web-test bench-web package \
        arm-deps build-aarch64 build-armv7 test-arm docs-figures docs-check docs-renew

deps:
	@missing=$$(for p in $(BUILD_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build-release: deps
	cmake --preset release >/dev/null && cmake --build --preset release

# `make play` builds only the program it starts: the player with a display, else the driver.
HAVE_DISPLAY = [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]

build-debug: deps
	cmake --preset debug >/dev/null && cmake --build --preset debug

build-asan: deps
	cmake --preset asan >/dev/null && cmake --build --preset asan

play: deps
	@cmake --preset release >/dev/null
	@if $(HAVE_DISPLAY) && cmake --build --preset release --target vantorik; then \
	  build/release/platform/desktop/vantorik; \
	else \
	  cmake --build --preset release --target vantorik-driver && \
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
	$(MAKE) --no-print-directory web-test
	$(MAKE) --no-print-directory docs-check

# --- the docs' figures -----------------------------------------------------------------------
# The figures the docs quote that the build computes cheaply (the web module's sizes, the bytes
# before the first title frame, the build steps of the release tree, the files reuse counts),
# tools/docs/figures.py: `make docs-figures` prints them, `make docs-check` fails where a page
# says otherwise (and where --help, the man page and the docs name different options, or a
# link does not resolve), `make docs-renew` writes the build's values into the pages.
DOCS_FIGURES := python3 tools/docs/figures.py

docs-figures docs-check docs-renew: docs-%: build-debug web
	@cmake --preset release >/dev/null
	@$(DOCS_FIGURES) $(patsubst figures,values,$*)

# --- the phone's processors ------------------------------------------------------------------
# The engine, the game, the script driver and every native test cross-built for 64-bit ARM
# (aarch64) and 32-bit ARM (armv7-a, hard float, NEON) with Debian's cross compilers, and run
# under qemu-user (CTest calls it with the sysroot; binfmt is not needed). GoogleTest is built
# from Debian's sources with each cross compiler. Then the dumps of every e2e test are compared
# byte for byte with those of the x86-64 debug build.
ARM_PACKAGES := g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user googletest file
ARM_PRESETS := aarch64 armv7

arm-deps: deps
	@missing=$$(for p in $(ARM_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build-aarch64 build-armv7: build-%: arm-deps
	cmake --preset $* >/dev/null && cmake --build --preset $*

test-arm: build-debug build-aarch64 build-armv7
	@kinds=$$(for preset in $(ARM_PRESETS); do file -L build/$$preset/tests/*_tests | sed 's/, BuildID.*//'; done); \
	echo "$$kinds"; \
	if echo "$$kinds" | grep -qv ' ARM'; then echo "a test program of an ARM build is not ARM"; exit 1; fi
	@set -e; for preset in debug $(ARM_PRESETS); do \
	  rm -rf build/$$preset/e2e-dumps; \
	  if [ $$preset = debug ]; then ctest --preset debug -j$$(nproc) -L dumps; \
	  else ctest --preset $$preset -j$$(nproc); fi; \
	done
	python3 tests/e2e/compare_dumps.py build/debug/e2e-dumps $(patsubst %,build/%/e2e-dumps,$(ARM_PRESETS))

# The bench's references: Tux Paint's paint stroke (driven through xdotool).
BENCH_PACKAGES := tuxpaint xdotool

bench-deps:
	@missing=$$(for p in $(BENCH_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

bench: build-release bench-deps
	@echo "bench: $$(date -u '+%F %T UTC'), load $$(cut -d' ' -f1-3 /proc/loadavg), $$(nproc) cores"
	build/release/bench/bench_frame
	if [ -x build/release/bench/bench_render ]; then build/release/bench/bench_render; fi
	if [ -x build/release/bench/bench_screens ]; then SDL_VIDEODRIVER=offscreen build/release/bench/bench_screens; fi
	if [ -x build/release/bench/bare_window ]; then python3 bench/desktop_bench.py build/release; fi

# The Debian package: build/package/vantorik_VERSION_ARCH.deb, from a build of the game alone
# (the `package` preset: release, hardened, no path of this checkout in the program), dated
# by the last commit, so that every checkout of a commit makes the same bytes.
package: deps
	cmake --preset package >/dev/null && cmake --build --preset package
	cd build/package && cpack -G DEB

assets:
	$(MAKE) -C tools/assets

# The pipeline's checks of what assets/ holds, with the voice check (which needs pocketsphinx,
# so it is not part of `make test`).
assets-check:
	$(MAKE) -C tools/assets test

contact-sheet:
	$(MAKE) -C tools/assets contact-sheet

format:
	clang-format -i $(SOURCES)

clean:
	rm -rf build

# Fuzzes the readers of files that come from outside the code with libFuzzer (clang,
# AddressSanitizer and UBSan): particle descriptions, fonts (read, measured and rasterised),
# pictures, the settings file and the settings import, each for FUZZ_SECONDS (FUZZ_SECONDS=600 make fuzz runs them
# longer). Corpora and any crash land in build/fuzz/<target>/. Font seeds are the packaged fonts
# and small cuts of them (tests/fuzz/font_seeds.py, with fontTools).
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang python3-fonttools
FUZZ_FLAGS := -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
              -I. -isystem /usr/include/stb
FUZZ_FONT := engine/assets/FontFace.cpp engine/assets/FontCheck.cpp engine/assets/StbImplementation.cpp \
             engine/render/gl/TextRaster.cpp
fuzz:
	@missing=$$(for p in $(FUZZ_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
	mkdir -p build/fuzz/particle_description/corpus build/fuzz/font_face/corpus \
	  build/fuzz/picture/corpus build/fuzz/settings_file/corpus build/fuzz/settings_import/corpus
	cp -n assets/*.plist tests/data/particles/*.plist build/fuzz/particle_description/corpus/ || true
	cp -n assets/*.ttf tests/data/TestFont.ttf build/fuzz/font_face/corpus/ || true
	/usr/bin/python3 tests/fuzz/font_seeds.py build/fuzz/font_face/corpus assets/*.ttf tests/data/TestFont.ttf
	ls -Sr assets/*.png | head -24 | tr '\n' '\0' | xargs -0 cp -n -t build/fuzz/picture/corpus/ || true
	cp -n tests/data/settings/* build/fuzz/settings_file/corpus/ || true
	cp -n tests/data/settings/* build/fuzz/settings_import/corpus/ || true
	clang++ $(FUZZ_FLAGS) tests/fuzz/fuzz_particle_description.cpp engine/fx/ParticleDescription.cpp \
	  engine/fx/PropertyList.cpp -o build/fuzz/particle_description/fuzz
	clang++ $(FUZZ_FLAGS) tests/fuzz/fuzz_font_face.cpp $(FUZZ_FONT) -o build/fuzz/font_face/fuzz
	clang++ $(FUZZ_FLAGS) tests/fuzz/fuzz_picture.cpp engine/render/gl/ImageData.cpp \
	  engine/assets/Assets.cpp engine/core/Log.cpp $(FUZZ_FONT) -o build/fuzz/picture/fuzz
	clang++ $(FUZZ_FLAGS) tests/fuzz/fuzz_settings_file.cpp engine/store/FileStore.cpp \
	  engine/store/SettingsStore.cpp engine/core/Log.cpp -o build/fuzz/settings_file/fuzz
	clang++ $(FUZZ_FLAGS) tests/fuzz/fuzz_settings_import.cpp engine/store/SettingsImport.cpp \
	  engine/store/FileStore.cpp engine/store/SettingsStore.cpp engine/core/Log.cpp \
	  -o build/fuzz/settings_import/fuzz
	cd build/fuzz/particle_description && ./fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 corpus
	cd build/fuzz/font_face && ./fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=5 corpus
	cd build/fuzz/picture && ./fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=5 corpus
	cd build/fuzz/settings_file && ./fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 corpus
	cd build/fuzz/settings_import && ./fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 corpus

# The long soak, under the sanitizers: the monkey over several seeds and every frame size docs/testing.md names, then
# 1000 kills against the settings file, 300 through a settings path that is a link and 300 during an import.
# Prints the figures; failing scripts land in build/monkey.
SOAK_EVENTS ?= 17000
soak: build-asan
	@set -e; driver=build/asan/platform/headless/vantorik-driver; \
	for frame in 1080x2340 1536x2048 720x1280; do for seed in 1 2 3 4; do \
	  echo "$$frame $$seed"; done; done | \
	  xargs -P $$(nproc) -n 2 sh -c 'python3 tools/monkey/monkey.py '"$$driver"' --frame $$0 --seed $$1 --events $(SOAK_EVENTS)' \
	  | tee build/soak.log; \
	python3 tools/monkey/kill_trials.py $$driver --trials 1000 | tee -a build/soak.log; \
	python3 tools/monkey/kill_trials.py $$driver --trials 300 --mode link | tee -a build/soak.log; \
	python3 tools/monkey/kill_trials.py $$driver --trials 300 --mode import | tee -a build/soak.log; \
	! grep -qE ': (crash|hang|stuck) after|[1-9][0-9]* (damaged files|lost values)' build/soak.log

# --- the web player -------------------------------------------------------------------------
# Built with Debian's emscripten (its tools find their node modules through NODE_PATH and reach
# no network) into build/web, a folder any static web host can serve. The browser tests drive
# Debian's chromium through playwright-core, pinned in package.json and package-lock.json.
WEB_PACKAGES := emscripten chromium node-terser
WEB_BUILD := build/wasm
WEB_OUT := build/web
WEB_PORT ?= 8765
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
STB_DIR := /usr/include/stb

web-deps: deps
	@missing=$$(for p in $(WEB_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	command -v node >/dev/null || missing="$$missing nodejs"; \
	command -v npm >/dev/null || missing="$$missing npm"; \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

# The page, the game as wasm, the packed assets, the manifest and the service worker; the
# script driver for node beside it. Incremental: only what changed is built and staged again.
# -Os for the module as a whole, optimised as one program at its link (-flto); the packaged
# files' readers (engine/assets) and the atlas packing (engine/render/gl) are built -O2 in their
# own CMakeLists, since the title's pictures go through them before its first frame. The
# module's JavaScript is shortened by terser after the link (platform/web/minify.cjs).
web: web-deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" -DVANTORIK_TESTS=OFF -DVANTORIK_BENCH=OFF -DSTB_INCLUDE_DIR=$(STB_DIR) \
	  -DVANTORIK_WEB_OUT=$(CURDIR)/$(WEB_OUT) >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD)

# Serves build/web on 127.0.0.1 (WEB_PORT=N for another port) until Ctrl-C.
play-web: web
	node platform/web/serve.mjs $(WEB_OUT) --port $(WEB_PORT)

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund
	@touch $@

# The browser tests (tests/web/*.test.mjs) and the e2e scripts on the wasm driver; its seeded
# draws are compared with the native debug driver's.
web-test: web build-debug node_modules/.package-lock.json
	ctest --test-dir $(WEB_BUILD) --output-on-failure
	node --test --test-timeout=180000 tests/web/*.test.mjs

# Sizes and speed of the web player in headless Chromium.
bench-web: web node_modules/.package-lock.json
	node bench/web/bench.mjs
