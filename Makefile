# The two everyday commands: `make run` and `make test`.
# Both install what is missing on a Debian 12 machine first.

PACKAGES := build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n \
            libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick faketime \
            fonts-liberation2 openbox qt6-svg-dev desktop-file-utils appstream dpkg-dev \
            clang clang-format libclang-rt-14-dev libzstd-dev pkg-config qt6-charts-dev libqt6opengl6-dev \
            poppler-utils libofx-dev libxxhash-dev libxdamage-dev libxtst-dev
# The package's own check, run by `make test` on the package `make deb` builds.
PACKAGES += lintian
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PREFIX ?= /usr/local

# 10 million inputs per target, the targets in turn on every core (FUZZ_WORKERS=0), the whole run
# bounded by FUZZ_SECONDS (58 minutes: the fuzz build takes under a minute on 8 cores, and
# `make fuzz` ends within the hour).
FUZZ_RUNS ?= 10000000
FUZZ_SECONDS ?= 3480
FUZZ_WORKERS ?= 0

.PHONY: run test check format format-check deps bench build-release build-test build-deb install uninstall deb build-fuzz fuzz fuzz-smoke kill-test

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

# Only the program and what it needs: the tests and the benches are built by `make test` and
# `make bench`. Warnings are errors here too: the optimiser sees what the test build does not.
build-release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_WERROR=ON
	cmake --build build/release -j $(JOBS) --target varnel-budget

# The package's build: Debian's hardening flags, debug symbols kept for the -dbgsym package.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all
build-deb: deps
	$(DEB_FLAGS) CXXFLAGS="$$($(DEB_FLAGS) dpkg-buildflags --get CXXFLAGS) $$($(DEB_FLAGS) dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$($(DEB_FLAGS) dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/deb -j $(JOBS) --target varnel-budget icons docs

build-test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON -DVARNEL_WERROR=ON
	cmake --build build/test -j $(JOBS)

run: build-release
	./build/release/varnel-budget

test: format-check build-test build-release build-fuzz build-deb
	ctest --test-dir build/test --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-smoke

# The quick inner loop: the test build and its tests, nothing else.
check: build-test
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

# Every C++ file in the house's format (.clang-format); `make test` refuses a file that is not.
format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

format-check: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror \
	  || { echo "some files are not formatted: run make format"; exit 1; }

bench: build-release
	cmake --build build/release -j $(JOBS) --target bench/all
	@set -e; for b in build/release/bench/*_bench; do echo "== $$b"; ./$$b; done
	@echo "== bench/startup.sh"; ./bench/startup.sh build/release

# Installs the program, its menu entry, icons and metainfo under $(PREFIX) (/usr/local by
# default; PREFIX=$$HOME/.local for one user).
install: build-release
	cmake --build build/release -j $(JOBS) --target icons docs
	cmake --install build/release --prefix $(PREFIX)

# Removes what `make install` put under $(PREFIX): the same list of files, found by installing
# into a scratch folder.
uninstall: build-release
	cmake --build build/release -j $(JOBS) --target icons docs
	@tmp=$$(mktemp -d) && cmake --install build/release --prefix "$$tmp" > /dev/null && \
	cd "$$tmp" && find . -type f | while read -r f; do \
	  if [ -e "$(PREFIX)/$${f#./}" ]; then echo "rm $(PREFIX)/$${f#./}"; rm -f "$(PREFIX)/$${f#./}"; fi; \
	done; rm -rf "$$tmp"

# The Debian package and its -dbgsym package, in build/deb/packages/.
deb: build-deb
	cd build/deb && cpack -B packages

# Fuzz targets: clang's libFuzzer with ASan and UBSan over the loaders, the journal's
# recovery, the tables' editing and the month's operations. `make fuzz` runs them in turn, each
# on FUZZ_WORKERS processes (one per core by default) for FUZZ_RUNS inputs, inputs up to 1 MB,
# from the seeds in fuzz/seeds/, keeping what it finds in build/fuzz/corpus/; `make test` runs
# each briefly.
build-fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz --target fuzzers -j $(JOBS)

fuzz: build-fuzz
	@sh fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_RUNS) $(FUZZ_WORKERS)

fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=120 FUZZ_RUNS=10000 FUZZ_WORKERS=$(JOBS)

# The save and the restore killed at 1,000 random moments each (make test kills them 100 times).
kill-test: build-test
	VARNEL_KILLS=1000 ./build/test/tests/common_tests --gtest_filter='Interruption.*TueeAuHasard'
