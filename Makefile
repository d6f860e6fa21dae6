# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper over CMake. `make run` and `make test` first install whatever Debian packages
# are missing (apt-get as root, sudo otherwise), then configure and build.
#
#   make run      build and start Zemba
#   make test     every stage below, each run even when one before it failed, with their
#                 times; fails at the end naming the stages that failed (CI runs this):
#                   format-check  clang-format --dry-run --Werror over the C and C++ sources
#                   test-asan     a build with AddressSanitizer, UndefinedBehaviorSanitizer and
#                                 leak checking ($(ASAN_BUILD)/): the core and window tests,
#                                 the soak test (CI_SOAK_EVENTS events), every fuzz corpus
#                                 replayed
#                   test-e2e      a Release build ($(RELEASE_BUILD)/): the real program under
#                                 Xvfb, installing, packaging, saves cut short, the fonts
#                   test-package  the packages of `make package` looked into, and built twice
#                                 to the same bytes
#                   fuzz-short    every fuzz target for CI_FUZZ_SECONDS
#                   test-windows  the Windows build ($(WINDOWS_BUILD)/) under wine64: the core
#                                 and window tests as Windows programs, ZEMBA.EXE on Xvfb, and
#                                 the zip and the installer unpacked, installed and removed;
#                                 skipped (never passed) where wine or the source packages
#                                 cannot be had
#   make fuzz     the fuzz targets for longer (FUZZ_SECONDS each, 60 unless set)
#   make soak     the soak test with a million events
#   make test-plain  every test in one plain build ($(BUILD)/), as a developer runs them
#   make bench    the benchmarks of bench/README.md's table, timed from outside under Xvfb
#                 (bench/all.sh) in a Release build of their own ($(BENCH_BUILD)/), with the
#                 plot; BENCH_CPUS=LIST (taskset's) keeps them on those CPUs
#   make windows  build-windows/ZEMBA.EXE: one static program, cross-built with Debian's
#                 mingw-w64 against Qt and ICU built from Debian's source packages (once a
#                 machine, kept in ~/.cache/zemba-windows or XDG_CACHE_HOME's; windows/)
#   make windows-package  in build-windows/: zemba-VERSION-windows-x64.zip, the portable
#                 program, and zemba-VERSION-setup.exe, its per-user installer (Debian's nsis)
#   make package  the Debian packages, zemba_VERSION_ARCH.deb (the program) and
#                 fonts-webhebrew_VERSION_all.deb (the Web Hebrew fonts), in $(PACKAGE_BUILD)/
#
# `make run` and `make package` install only what building and running need; the test,
# fuzz and benchmark tools come with `make test` and `make bench`.

BUILD ?= build
ASAN_BUILD ?= $(BUILD)-asan
RELEASE_BUILD ?= $(BUILD)-release
BENCH_BUILD ?= $(BUILD)-bench
FUZZ_BUILD ?= $(BUILD)-fuzz
PACKAGE_BUILD ?= $(BUILD)-package
WINDOWS_BUILD ?= $(BUILD)-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The end-to-end tests mostly wait on the program and the X server: twice as many at once.
E2E_JOBS ?= $(shell echo $$(( $$(nproc 2>/dev/null || echo 2) * 2 )))
CMAKE_FLAGS ?= -DZEMBA_WERROR=ON
FUZZ_SECONDS ?= 60
CI_FUZZ_SECONDS ?= 10
SOAK_EVENTS ?= 1000000
CI_SOAK_EVENTS ?= 20000

# Building and running; the Web Hebrew fonts are made from fonts-liberation2 with fontTools.
PACKAGES := cmake g++ make pkg-config qt6-base-dev libgl1-mesa-dev \
	fontconfig fonts-freefont-ttf fonts-dejavu-core python3 python3-fonttools fonts-liberation2 \
	libxcb1-dev libxcb-xkb-dev libfontconfig-dev libicu-dev
PACKAGE_PACKAGES := dpkg-dev file
# The Windows build: the cross compiler, the host's Qt tools, and what unpacks and builds the
# source packages; its tests run under wine on Xvfb.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-base-dev dpkg-dev perl \
	googletest cmake python3 python3-fonttools fonts-liberation2 nsis
WINDOWS_TEST_PACKAGES := $(WINDOWS_PACKAGES) wine wine64 locales xvfb xdotool xclip x11-utils
TEST_PACKAGES := libgtest-dev xvfb xdotool xclip x11-utils libx11-dev libxft-dev clang \
	libfribidi-dev pango1.0-tools weston xwayland qt6-wayland openbox \
	at-spi2-core python3-pyatspi dbus-x11 chromium imagemagick xfce4-clipman \
	libclang-rt-14-dev clang-format desktop-file-utils appstream x11-xkb-utils lintian python3-debian \
	$(PACKAGE_PACKAGES) $(WINDOWS_TEST_PACKAGES)
BENCH_PACKAGES := libbenchmark-dev xvfb xdotool xclip x11-utils vim gnuplot-nox bc xterm \
	libxcb-damage0-dev libxcb-xtest0-dev libxcb-xfixes0-dev libx11-dev time valgrind

# Sanitizer reports fail the run, leaks included. Each test has these options from ctest
# (tests/CMakeLists.txt); ctest itself needs them for listing the GoogleTest cases.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps test-deps bench-deps package-deps windows-deps configure build test-build asan \
	release run test format-check test-asan test-e2e test-package fuzz-short test-windows \
	test-plain fuzz soak bench package windows windows-configure windows-package clean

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

windows-deps:
	$(call install_missing,$(WINDOWS_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test-build: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZEMBA_TESTS=ON -DZEMBA_UNIT_TESTS=ON -DZEMBA_E2E_TESTS=ON -DZEMBA_TEST_HOOKS=ON
	cmake --build $(BUILD) -j $(JOBS)

asan: test-deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DZEMBA_SANITIZE=ON \
	  -DZEMBA_TESTS=ON -DZEMBA_UNIT_TESTS=ON -DZEMBA_E2E_TESTS=OFF -DZEMBA_BENCH=OFF -DZEMBA_TEST_HOOKS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Release at -O2, as the package is built: GCC 12 at -O3 warns falsely inside std::string.
release: test-deps
	cmake -S . -B $(RELEASE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DZEMBA_TESTS=ON -DZEMBA_UNIT_TESTS=OFF -DZEMBA_E2E_TESTS=ON -DZEMBA_BENCH=OFF -DZEMBA_TEST_HOOKS=ON
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zemba

# The packages are built as Debian builds its own, with the flags of dpkg-buildflags and every
# hardening feature (bindnow included), in a build folder of their own that holds only what
# goes into them: no tests, no benchmarks.
# Two builds of one commit give the same packages: every date in them is SOURCE_DATE_EPOCH,
# the date of the changelog's entry unless it is set, and the binaries keep no compiler notes.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
SOURCE_DATE_EPOCH ?= $(shell date -d "$$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n1)" +%s)
export SOURCE_DATE_EPOCH
# The build folder's own name is not written into the binaries (the build id hashes it).
PACKAGE_PATH_MAP = -ffile-prefix-map=$(abspath $(PACKAGE_BUILD))=build
package: package-deps
	cmake -S . -B $(PACKAGE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=None \
	  -DZEMBA_TESTS=OFF -DZEMBA_BENCH=OFF -DCMAKE_STRIP=$(CURDIR)/packaging/strip.sh \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS) $(PACKAGE_PATH_MAP)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The packages as `make package` makes them, looked into (tests/package_test.sh), and made
# again in a folder of another name: the two are the same to the byte.
test-package: test-deps
	$(MAKE) package
	$(MAKE) package PACKAGE_BUILD=$(PACKAGE_BUILD)-again
	bash tests/package_test.sh $(PACKAGE_BUILD)
	@for deb in $(PACKAGE_BUILD)/*.deb; do \
	  cmp "$$deb" "$(PACKAGE_BUILD)-again/$$(basename "$$deb")" || \
	    { echo "FAIL: two builds of $$(basename "$$deb") differ"; exit 1; }; \
	done; echo "PASS: two builds of the packages are the same to the byte"

# The Windows build at -O2, as the Linux Release: GCC 12 at -O3 warns falsely in inifile.cpp.
# The cross-built libraries come first (windows/build-deps.sh prints where they are); when they
# are others than the build folder was configured with, it is configured afresh.
windows-configure: windows-deps
	@prefix=$$(bash windows/build-deps.sh) && prefix=$$(printf '%s\n' "$$prefix" | tail -n 1) && \
	if [ "$$(cat $(WINDOWS_BUILD)/windows-prefix 2>/dev/null)" != "$$prefix" ]; then \
	  rm -rf $(WINDOWS_BUILD)/CMakeCache.txt $(WINDOWS_BUILD)/CMakeFiles; fi && \
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_FLAGS) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/windows/mingw-toolchain.cmake \
	  -DZEMBA_WINDOWS_PREFIX="$$prefix" -DCMAKE_PREFIX_PATH="$$prefix" \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/windows/wine-run.sh \
	  -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DZEMBA_TESTS=ON -DZEMBA_BENCH=OFF && \
	echo "$$prefix" >$(WINDOWS_BUILD)/windows-prefix

windows: windows-configure
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target zemba

# The portable zip and the per-user installer (windows/package.cmake), dated SOURCE_DATE_EPOCH.
windows-package: windows-configure
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windows_package

test: test-deps
	@MAKE="$(MAKE)" bash tests/run_stages.sh format-check test-asan test-e2e test-package \
	  fuzz-short test-windows

format-check: test-deps
	bash tests/format_check.sh

test-asan: asan
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) \
	  ZEMBA_SOAK_EVENTS=$(CI_SOAK_EVENTS) ctest --output-on-failure -j $(JOBS)

test-e2e: release
	cd $(RELEASE_BUILD) && ctest --output-on-failure -j $(E2E_JOBS)

fuzz-short: test-deps
	bash fuzz/run.sh $(CI_FUZZ_SECONDS) $(FUZZ_BUILD)

test-windows: test-deps
	bash windows/test.sh $(WINDOWS_BUILD) "$(MAKE)" $(JOBS)

test-plain: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

fuzz: test-deps
	bash fuzz/run.sh $(FUZZ_SECONDS) $(FUZZ_BUILD)

soak: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ZEMBA_SOAK_EVENTS=$(SOAK_EVENTS) ./tests/soak_test

# The benchmarks measure the program as the release target builds it (-O2).
bench: bench-deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DZEMBA_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	BENCH_CPUS="$(BENCH_CPUS)" bash bench/all.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) \
	  $(PACKAGE_BUILD)-again $(WINDOWS_BUILD)
