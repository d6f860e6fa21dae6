# Thin wrapper over CMake. `make run` and `make test` first install whatever Debian packages
# are missing (apt-get as root, sudo otherwise), then configure and build.
#
#   make run      build and start Zemba
#   make test     the whole suite, once as built and once under AddressSanitizer and
#                 UndefinedBehaviorSanitizer, then every fuzz target for FUZZ_SECONDS
#   make fuzz     only the fuzz targets (FUZZ_SECONDS each, 60 unless set)
#   make soak     the soak test with a million events
#   make bench    the benchmarks: offscreen typing, start-up, the outside-in timings beside
#                 a bare Qt window and Vim in xterm (with the plots), and the key-file
#                 comparison with Vim on a pseudo-terminal
#   make package  the Debian package, zemba_VERSION_ARCH.deb in $(BUILD)/
#
# `make run` and `make package` install only what building and running need; the test,
# fuzz and benchmark tools come with `make test` and `make bench`.

BUILD ?= build
ASAN_BUILD ?= $(BUILD)-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DZEMBA_WERROR=ON
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 1000000

# Building and running; the Web Hebrew fonts are made from fonts-liberation2 with fontTools.
PACKAGES := cmake g++ make pkg-config qt6-base-dev libgl1-mesa-dev qt6-qpa-plugins \
	fontconfig fonts-freefont-ttf fonts-dejavu-core python3 python3-fonttools fonts-liberation2 \
	libxcb1-dev libxcb-xkb-dev libfontconfig-dev
PACKAGE_PACKAGES := dpkg-dev file
TEST_PACKAGES := libgtest-dev xvfb xdotool xclip x11-utils libx11-dev libxft-dev clang \
	libclang-rt-14-dev desktop-file-utils appstream x11-xkb-utils $(PACKAGE_PACKAGES)
BENCH_PACKAGES := libbenchmark-dev xvfb xdotool x11-utils vim gnuplot-nox bc xterm \
	libxcb-damage0-dev libxcb-xtest0-dev time

# Sanitizer reports fail the run. Leaks are not looked for: the window system's libraries
# keep their caches until the process ends.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps test-deps bench-deps package-deps configure build test-build asan run test \
	test-plain test-asan fuzz soak bench package clean

all: build

define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

test-deps: deps
	$(call install_missing,$(TEST_PACKAGES))

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))

package-deps: deps
	$(call install_missing,$(PACKAGE_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test-build: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZEMBA_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

asan: test-deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DZEMBA_TESTS=ON -DZEMBA_SANITIZE=ON \
	  -DZEMBA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zemba

package: package-deps build
	cmake --build $(BUILD) --target package

test-plain: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan fuzz

fuzz: test-deps
	bash fuzz/run.sh $(FUZZ_SECONDS) $(BUILD)-fuzz

soak: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ZEMBA_SOAK_EVENTS=$(SOAK_EVENTS) ./tests/soak_test

bench: bench-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZEMBA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bash bench/run.sh $(BUILD)
	bash bench/outside.sh $(BUILD)
	bash bench/peer.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BUILD)-fuzz
