# make run    builds and starts the editor
# make test   builds and runs every test
# make bench  runs the benchmarks; make fuzz runs the fuzz targets briefly
# make install [PREFIX=/usr/local] [DESTDIR=...]  installs the built program
# make package builds the Debian package (build/dravik-devtools_*.deb)
SANITIZE ?=
BUILD ?= $(if $(SANITIZE),build-sanitize,build)
PREFIX ?= /usr/local
ROOT_ENV := $(if $(filter 0,$(shell id -u)),QTWEBENGINE_DISABLE_SANDBOX=1,)
# Sanitizer runs: undefined behaviour fails the test; leaks fail it unless a
# frame of their allocation lies in Qt WebEngine, fontconfig or udev (the
# suppressions);
# sized-delete checks are off, since Qt WebEngine's own code trips them.
SAN_ENV := $(if $(SANITIZE),ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer-leaks.supp:print_suppressions=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1,)

.PHONY: all deps build run test bench fuzz install package clean

all: build

deps:
	@scripts/install-deps
	@third_party/qscintilla/fetch-source download

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DSANITIZE=$(SANITIZE) > /dev/null
	@cmake --build $(BUILD)

run: build
	@scripts/run-editor $(ARGS)

test: build
	@cd $(BUILD) && env $(ROOT_ENV) $(SAN_ENV) ctest --output-on-failure -j2

bench: build
	@cmake --build $(BUILD) --target benchmarks
	@scripts/run-benchmarks $(BUILD)

install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB

fuzz:
	@scripts/install-deps --fuzz
	@scripts/run-fuzzers

clean:
	rm -rf build build-sanitize build-fuzz
