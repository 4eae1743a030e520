# Thin wrapper over the CMake presets, so a fresh machine needs one command.
.PHONY: all deps build run test asan windows bench package format clean

EXAMPLE := examples/client-individual.FRM
CUFORM  := build/release/cli/cuform

all: build

deps:
	scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release

# The main job: the substitute host writes its fields into the sample client's form, starts the
# workstation on it (a display is needed; without one it says so), logs the workstation's
# messages, then validates the form and writes its ELS file. The run keeps its settings, window
# station and form in build/run; cuform shows the form afterwards.
RUNDIR := build/run
run: build
	mkdir -p $(RUNDIR)
	cp -n $(EXAMPLE) $(RUNDIR)/1234.FRM
	TAXORVEX_REGISTRY=$(CURDIR)/$(RUNDIR)/registry.reg TAXORVEX_RUNTIME_DIR=$(CURDIR)/$(RUNDIR)/station \
	    build/release/hostsim/orvex-central --client 1234 --dir $(RUNDIR)
	$(CUFORM) show $(RUNDIR)/1234.FRM

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test: build
	ctest --preset release
	$(MAKE) asan
	$(MAKE) windows

# The host library as a 32-bit Windows DLL (build/win32/bin/tx2004CUdll.dll), cross-built with
# MinGW-w64 and tested by a Windows host program under Wine.
windows: deps
	cmake --preset win32
	cmake --build --preset win32
	ctest --preset win32

bench: build
	for b in build/release/bench/*_bench; do $$b; done

# The Debian package of the optimised build: build/release/package/tx2004cu_VERSION_ARCH.deb.
package: build
	cpack --config build/release/CPackConfig.cmake

format:
	find base engine platform controls print workstation hostlib hostsim cli tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
