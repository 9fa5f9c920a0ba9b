# The two everyday commands: `make run` and `make test`.
# Both install what is missing on a Debian 12 machine first.

PACKAGES := build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n \
            libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick faketime \
            fonts-liberation2 openbox qt6-svg-dev desktop-file-utils appstream dpkg-dev
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

PREFIX ?= /usr/local

.PHONY: run test deps bench build-release build-test install deb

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

# Installs the program, its menu entry, icons and metainfo under $(PREFIX) (/usr/local by
# default; PREFIX=$$HOME/.local for one user).
install: build-release
	cmake --install build/release --prefix $(PREFIX)

# The Debian package, in build/release/packages/.
deb: build-release
	cd build/release && cpack -B packages
