# The two commands a new user needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_GAME_SECONDS ?= $(FUZZ_SECONDS)
COVERAGE_BUILD ?= build-coverage
MINUTES ?= 30
WEB_BUILD ?= build-web
DEB_BUILD ?= build-deb
PORT ?= 8000

.PHONY: all deps deps-game configure configure-game game build run test test-sanitize fuzz \
	coverage soak bench install clean web run-web test-web format-check tidy deb test-deb dist

all: build

# One package list per purpose (tools/install-deps.sh): playing needs only the game's.
deps-game:
	@tools/install-deps.sh game

deps:
	@tools/install-deps.sh game test

configure-game: deps-game
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAJUTA_TESTS=ON \
		-DKAJUTA_BENCH=ON $(CMAKE_FLAGS) >/dev/null

# The game program and the files it reads, and nothing else.
game: configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target runnable

# Everything: the game, kajuta-tool, the tests.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: game
	cd $(BUILD)/game && ../kajuta

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(MAKE) --no-print-directory test BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS) -DKAJUTA_SANITIZE=ON"

# Every fuzz target (clang, libFuzzer), all at once, for FUZZ_SECONDS seconds each; the
# whole-game target for FUZZ_GAME_SECONDS.
fuzz:
	@tools/install-deps.sh game fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKAJUTA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) game=$(FUZZ_GAME_SECONDS)

# Line coverage per folder of src/ by the test suite and the fuzz corpus (a report, no gate).
coverage:
	@tools/install-deps.sh game test fuzz
	@cmake -S . -B $(COVERAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKAJUTA_COVERAGE=ON >/dev/null
	@cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	@JOBS=$(JOBS) tools/coverage.sh $(COVERAGE_BUILD) $(FUZZ_BUILD)

# The headless game under random keys through random cabins for MINUTES minutes (not in CI).
soak: build
	@cmake --build $(BUILD) -j $(JOBS) --target kajuta_soak
	cd $(BUILD) && ./kajuta_soak game $(MINUTES)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target kajuta_bench
	cd $(BUILD)/game && ../kajuta_bench

# The program, the default game files, the desktop entry, the icon and the manual under
# $(PREFIX) (DESTDIR is honoured for staged installs).
install: configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target runnable desktop_icon manual_page
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package in $(DEB_BUILD)/ (dpkg-buildpackage, debhelper and the CMake build),
# judged by lintian; tools/make-deb.sh says how.
deb: configure-game
	@tools/install-deps.sh deb
	@JOBS=$(JOBS) tools/make-deb.sh $(BUILD) $(DEB_BUILD)

# The package checked as a player's machine meets it (tools/check-deb.sh): its files, and the
# unpacked program playing the whole default set; the build in $(BUILD) gives the screen to
# compare with.
test-deb: deb game
	@tools/check-deb.sh $(DEB_BUILD) $(BUILD)

# The source tarball of the version, from git: $(BUILD)/kajuta-VERSION.tar.gz of the commit
# checked out (what is not committed is not in it).
dist: configure-game
	@read -r version date < $(BUILD)/release.txt && \
		git archive --format=tar.gz --prefix=kajuta-$$version/ \
			-o $(BUILD)/kajuta-$$version.tar.gz HEAD && \
		echo "$(BUILD)/kajuta-$$version.tar.gz" && \
		{ git diff --quiet HEAD || echo "make dist: changes that are not committed are not in it"; }

# The game as a static web page in $(WEB_BUILD)/ (emscripten). The desktop build in $(BUILD)
# supplies the game's data files and the stroke font table.
web: configure-game
	@tools/install-deps.sh web
	@cmake --build $(BUILD) -j $(JOBS) --target game_data font_table translation_table web_icons
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DKAJUTA_WEB=ON \
		-DCMAKE_BUILD_TYPE=Release -DKAJUTA_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Served as a web server should: the precompressed files, the right types.
run-web: web
	@echo "Kajuta in the browser: http://127.0.0.1:$(PORT)/"
	tools/serve_web.py --bind 127.0.0.1 --port $(PORT) $(WEB_BUILD)

# The page in headless Chromium against the desktop build's screens.
test-web: web build
	@tools/install-deps.sh web-test
	cd web && node test/run-tests.mjs $(abspath $(WEB_BUILD)) $(abspath $(BUILD))

# Every C++ file of the repository as .clang-format wants it (CI runs it); nothing is changed.
format-check:
	@tools/install-deps.sh test
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# clang-tidy with the checks of .clang-tidy over the C++ of src/, tools/, tests/, bench/ and
# fuzz/, from the build's compile_commands.json; fails on any finding (CI runs it).
tidy: build
	@tools/run-tidy.sh $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(COVERAGE_BUILD) $(WEB_BUILD) $(DEB_BUILD)
