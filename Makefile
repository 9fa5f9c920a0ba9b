# The two everyday commands: `make run` and `make test`.
# Both install what is missing on a Debian 12 machine first.

PACKAGES := build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n \
            libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick faketime \
            fonts-liberation2 openbox qt6-svg-dev desktop-file-utils appstream dpkg-dev \
            clang libclang-rt-14-dev libofx-dev
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PREFIX ?= /usr/local

FUZZ_SECONDS ?= 60

.PHONY: run test deps bench build-release build-test install deb build-fuzz fuzz fuzz-smoke kill-test

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

build-release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

build-test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON -DVARNEL_WERROR=ON
	cmake --build build/test -j $(JOBS)

run: build-release
	./build/release/varnel-budget

test: build-test build-fuzz
	ctest --test-dir build/test --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-smoke

bench: build-release
	@set -e; for b in build/release/bench/*_bench; do echo "== $$b"; ./$$b; done
	@echo "== bench/startup.sh"; ./bench/startup.sh build/release

# Installs the program, its menu entry, icons and metainfo under $(PREFIX) (/usr/local by
# default; PREFIX=$$HOME/.local for one user).
install: build-release
	cmake --install build/release --prefix $(PREFIX)

# The Debian package, in build/release/packages/.
deb: build-release
	cd build/release && cpack -B packages

# Fuzz targets: clang's libFuzzer with ASan and UBSan over the loaders and the month's
# operations. `make fuzz` runs each for FUZZ_SECONDS (60 by default) from the seeds in
# fuzz/seeds/, keeping what it finds in build/fuzz/corpus/; `make test` runs each briefly.
build-fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz --target fuzzers -j $(JOBS)

fuzz: build-fuzz
	@set -e; for f in build/fuzz/fuzz/*_fuzz; do \
	  t=$$(basename $$f); mkdir -p build/fuzz/corpus/$$t; echo "== $$t ($(FUZZ_SECONDS) s)"; \
	  if $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build/fuzz/ \
	      build/fuzz/corpus/$$t fuzz/seeds/$$t > build/fuzz/$$t.log 2>&1; then \
	    grep "stat::number_of_executed_units" build/fuzz/$$t.log; \
	  else tail -n 40 build/fuzz/$$t.log; exit 1; fi; \
	done

fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=3

# The save killed at 1,000 random moments (make test kills it 100 times).
kill-test: build-test
	VARNEL_KILLS=1000 ./build/test/tests/common_tests --gtest_filter=Interruption.SauvegardeTueeAuHasard
