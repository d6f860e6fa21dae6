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

BUILD ?= build
ASAN_BUILD ?= $(BUILD)-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DZEMBA_WERROR=ON
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 1000000

PACKAGES := cmake g++ make pkg-config qt6-base-dev libgl1-mesa-dev libgtest-dev \
	libbenchmark-dev xvfb xdotool xclip x11-utils fontconfig fonts-freefont-ttf \
	fonts-dejavu-core qt6-qpa-plugins clang libclang-rt-14-dev
BENCH_PACKAGES := vim gnuplot-nox bc xterm libxcb-damage0-dev libxcb-xtest0-dev time

# Sanitizer reports fail the run. Leaks are not looked for: the window system's libraries
# keep their caches until the process ends.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps bench-deps configure build asan run test test-plain test-asan fuzz soak bench clean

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

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DZEMBA_SANITIZE=ON -DZEMBA_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zemba

test-plain: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan fuzz

fuzz: deps
	bash fuzz/run.sh $(FUZZ_SECONDS) $(BUILD)-fuzz

soak: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ZEMBA_SOAK_EVENTS=$(SOAK_EVENTS) ./tests/soak_test

bench: bench-deps build
	bash bench/run.sh $(BUILD)
	bash bench/outside.sh $(BUILD)
	bash bench/peer.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BUILD)-fuzz
