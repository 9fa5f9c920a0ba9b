# The two everyday commands: `make run` and `make test`.
# Both install what is missing on a Debian 12 machine first.

PACKAGES := build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n \
            libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick faketime \
            fonts-liberation2 openbox
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test deps bench build-release build-test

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

test: build-test
	ctest --test-dir build/test --output-on-failure -j $(JOBS)

bench: build-release
	@set -e; for b in build/release/bench/*_bench; do echo "== $$b"; ./$$b; done
	@echo "== bench/startup.sh"; ./bench/startup.sh build/release
